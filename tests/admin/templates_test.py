#!/usr/bin/env python3
"""The Group Policy templates against the program: every policy of the
ADMX names a key and value that the program reads (as its own table,
printed by policy_table, has them) and every one that it reads has a
policy; enabling writes 1 and disabling 0, which the program (through
policy_table) takes for on and off, and each item of a list writes a
string that the program takes for a language of its own; every string
and presentation that the ADMX refers to is in each of the three ADML
files, which hold the same ids.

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


def program_takes(value, kind, data):
    """What the program makes of the value set at the machine, as policy_table prints it."""
    done = subprocess.run([POLICY_TABLE, value, kind, str(data)], capture_output=True, check=True)
    return done.stdout.decode().strip()


LANGUAGE_NAMES = {"zh-Hans", "zh-Hant", "en"}
HELP_WORDS = {"en-US": ("If you enable", "If you disable", "not configure"),
              "zh-CN": ("如果启用", "如果禁用", "未配置"),
              "zh-TW": ("如果啟用", "如果停用", "未設定")}


class Templates(unittest.TestCase):
    def test_every_policy_names_a_value_the_program_reads_and_back(self):
        reads = program_reads()
        self.assertEqual(len(reads), 7, reads)
        named = [(key, value) for key, value, _, _, _ in admx.policies(FOLDER).values()]
        named += [(key, value) for key, value, _, _ in admx.choices(FOLDER).values()]
        self.assertEqual(len(named), len(admx.all_policies(FOLDER)))  # each policy named once
        self.assertEqual(set(named), reads)
        self.assertEqual(len(set(named)), len(named))

    def test_enabled_is_on_and_disabled_off_as_the_program_reads_them(self):
        for name, (key, value, enabled, disabled, scope) in admx.policies(FOLDER).items():
            self.assertEqual((enabled, disabled), (1, 0), name)
            self.assertEqual((program_takes(value, "dword", enabled), program_takes(value, "dword", disabled)),
                             ("on", "off"), name)
            self.assertEqual(scope, "Both", name)

    def test_each_language_of_the_list_is_one_the_program_takes(self):
        self.assertEqual(set(admx.choices(FOLDER)), {"Language"})
        key, value, items, scope = admx.choices(FOLDER)["Language"]
        self.assertEqual(scope, "Both")
        self.assertEqual(sorted(items), sorted(LANGUAGE_NAMES))
        for item in items:
            self.assertEqual(program_takes(value, "string", item), item)
        # The program takes none but these: another spelling is not set.
        for other in ("zh", "ZH-HANT", "English", "zh-TW"):
            self.assertEqual(program_takes(value, "string", other), "not set", other)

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

    def test_every_reference_is_in_every_language(self):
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
        self.assertEqual(tables["en-US"], tables["zh-TW"])

    def test_each_explanation_tells_enabled_disabled_and_not_configured(self):
        for language, words in HELP_WORDS.items():
            strings, _ = admx.resource_ids(language, FOLDER)
            for name in admx.all_policies(FOLDER):
                for word in words:
                    self.assertIn(word, strings[name + "_Help"], "%s: %s" % (language, name))

    def test_the_list_is_presented_in_each_language(self):
        for language in admx.LANGUAGES:
            root = admx.adml(language, FOLDER)
            lists = [d.get("refId") for d in
                     root.iterfind("p:resources/p:presentationTable/p:presentation/p:dropdownList", admx.NS)]
            self.assertEqual(lists, ["Language"], language)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
