#!/usr/bin/env python3
"""The Group Policy templates against the program: every policy of the
ADMX names a key and value that the program reads (as its own table,
printed by policy_table, has them) and every one that it reads has a
policy; enabling writes 1 and disabling 0, what the program takes for on
and off; every string and presentation that the ADMX refers to is in both
ADML files, which hold the same ids.

    templates_test.py POLICY_TABLE POLICY_DIR
"""
import subprocess
import sys
import unittest

import admx

POLICY_TABLE = sys.argv[1] if len(sys.argv) > 1 else "policy_table"
FOLDER = sys.argv[2] if len(sys.argv) > 2 else admx.POLICY_DIR


def program_reads():
    out = subprocess.run([POLICY_TABLE], capture_output=True, check=True).stdout.decode()
    return {tuple(line.split("\t")) for line in out.splitlines()}


class Templates(unittest.TestCase):
    def test_every_policy_names_a_value_the_program_reads_and_back(self):
        reads = program_reads()
        self.assertEqual(len(reads), 3, reads)
        named = {(key, value) for key, value, _, _, _ in admx.policies(FOLDER).values()}
        self.assertEqual(named, reads)

    def test_enabled_is_one_and_disabled_zero_for_computer_and_user(self):
        for name, (key, value, enabled, disabled, scope) in admx.policies(FOLDER).items():
            self.assertEqual((enabled, disabled), (1, 0), name)
            self.assertEqual(scope, "Both", name)

    def test_one_category_and_windows_7(self):
        root = admx.admx(FOLDER)
        categories = [c.get("name") for c in root.iterfind("p:categories/p:category", admx.NS)]
        self.assertEqual(categories, ["Quellibor"])
        supported = {d.get("name") for d in root.iterfind("p:supportedOn/p:definitions/p:definition", admx.NS)}
        for policy in root.iterfind("p:policies/p:policy", admx.NS):
            self.assertEqual(policy.find("p:parentCategory", admx.NS).get("ref"), "Quellibor")
            self.assertIn(policy.find("p:supportedOn", admx.NS).get("ref"), supported)
        strings, _ = admx.resource_ids("en-US", FOLDER)
        self.assertIn("Windows 7", strings["SUPPORTED_Windows7"])

    def test_every_reference_is_in_both_languages(self):
        wanted = admx.references(FOLDER)
        self.assertTrue(any(kind == "string" for kind, _ in wanted))
        tables = {}
        for language in admx.LANGUAGES:
            strings, presentations = admx.resource_ids(language, FOLDER)
            tables[language] = (set(strings), presentations)
            for kind, ident in wanted:
                have = strings if kind == "string" else presentations
                self.assertIn(ident, have, "%s lacks %s.%s" % (language, kind, ident))
            for ident, text in strings.items():
                self.assertTrue(text.strip(), "%s: %s is empty" % (language, ident))
        self.assertEqual(tables["en-US"], tables["zh-CN"])

    def test_each_explanation_tells_enabled_disabled_and_not_configured(self):
        strings, _ = admx.resource_ids("en-US", FOLDER)
        for name in admx.policies(FOLDER):
            help_text = strings[name + "_Help"]
            for words in ("If you enable", "If you disable", "not configure"):
                self.assertIn(words, help_text, name)
        chinese, _ = admx.resource_ids("zh-CN", FOLDER)
        for name in admx.policies(FOLDER):
            for words in ("如果启用", "如果禁用", "未配置"):
                self.assertIn(words, chinese[name + "_Help"], name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
