#!/usr/bin/env python3
"""The Linux program `quellibor` on real directories: every command, its
lines and JSON, exit statuses, bad targets, case variants of Autorun.inf,
read-only and full tmpfs media (as root), sticks whose links lead outside
them and one whose tree cannot be completed, drive discovery on copies of the
mount table and /sys/block, and watch with its signals.

Environment (set by CTest): QUELLIBOR (the program).
"""
import errno
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unicodedata
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import link_sticks  # noqa: E402
from cli_fixtures import (BLOCKER, IMMUNE_TREE, PAGE_BYTES, PAGE_NAME, Run, check_immunized, losetup,  # noqa: E402
                         make_tree, tree)

QUELLIBOR = os.path.abspath(os.environ["QUELLIBOR"]) if os.environ.get("QUELLIBOR") else ""
ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}
CHINESE = {"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}


def env_with(**values):
    env = dict(os.environ)
    env.update(values)
    return env


def quellibor(*args, env=None, cwd=None):
    return Run([QUELLIBOR] + list(args), env=env_with(**(env or ENGLISH)), cwd=cwd)


class Folder(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="cli-host.")
        self.addCleanup(shutil.rmtree, self.top, True)

    def dir(self, name, entries=()):
        path = os.path.join(self.top, name)
        os.makedirs(path, exist_ok=True)
        make_tree(path, entries)
        return path


class Status(Folder):
    CASES = [
        # entries                                     key              Chinese words
        ([], "not-immunized", "未免疫"),
        (sorted(IMMUNE_TREE), "immunized", "已免疫"),
        (["Autorun.inf/"], "partial", "部分免疫"),
        (["AUTORUN.INF"], "autorun-file", "有Autorun.inf文件"),
        (["notes.txt", "Autorun.inf.bak"], "not-immunized", "未免疫"),
        # Case-sensitive file systems: a file beside the directory is what immunize refuses.
        (sorted(IMMUNE_TREE) + ["autorun.inf"], "autorun-file", "有Autorun.inf文件：autorun.inf"),
        (["AUTORUN.INF/", "Autorun.inf", "autorun.INF"], "autorun-file", "有Autorun.inf文件：Autorun.inf, autorun.INF"),
    ]

    def test_each_state_in_argument_order(self):
        paths = [self.dir("d%d" % i, entries) for i, (entries, _, _) in enumerate(self.CASES)]
        before = [tree(p) for p in paths]
        run = quellibor("status", "--json", *paths)
        self.assertEqual(run.status, 0, run)
        self.assertEqual(run.results(), [(p, key) for p, (_, key, _) in zip(paths, self.CASES)])
        self.assertEqual({j["action"] for j in run.json}, {"status"})
        self.assertEqual([tree(p) for p in paths], before)
        chinese = quellibor("status", *paths, env=CHINESE)
        self.assertEqual(chinese.lines, ["%s: %s" % (p, words) for p, (_, _, words) in zip(paths, self.CASES)])

    # Whatever immunize refuses without --force, status calls autorun-file.
    AGREEMENT = [
        ["Autorun.inf"],
        ["Autorun.inf/", "AUTORUN.INF"],
        ["Autorun.inf/", "Autorun.inf/Con/", "autorun.inf"],
        sorted(IMMUNE_TREE) + ["AUTORUN.INF"],
        sorted(IMMUNE_TREE),
        ["Autorun.inf/"],
        ["Autorun.inf/", "Autorun.inf/Con/"],
        [],
    ]

    def test_status_calls_autorun_file_whatever_immunize_refuses(self):
        for i, entries in enumerate(self.AGREEMENT):
            with self.subTest(entries=entries):
                path = self.dir("a%d" % i, entries)
                status = quellibor("status", "--json", path).json[0]["result"]
                refused = quellibor("immunize", "--json", path).json[0]["message"].startswith(
                    "an Autorun.inf file is in the way")
                in_the_way = any("/" not in e for e in entries)
                self.assertEqual((status == "autorun-file", refused), (in_the_way, in_the_way))

    def test_a_missing_target_is_unreadable_and_fails(self):
        good = self.dir("good")
        run = quellibor("status", os.path.join(self.top, "gone"), good)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.lines, [os.path.join(self.top, "gone") + ": unreadable: no such directory",
                                     good + ": not immunized"])


class SameWords(Folder):
    # One failure, one wording, whichever command meets it.
    WORDS = [
        # command, on a file, on a missing directory
        ("status", "unreadable: not a directory", "unreadable: no such directory"),
        ("immunize", "not a directory", "no such directory"),
        ("remove", "not a directory", "no such directory"),
    ]

    def test_a_file_and_a_missing_directory_in_the_same_words(self):
        a_file, missing = os.path.join(self.top, "plain.txt"), os.path.join(self.top, "missing")
        open(a_file, "w").close()
        for command, on_file, on_missing in self.WORDS:
            with self.subTest(command=command):
                run = quellibor(command, "--json", a_file, missing)
                self.assertEqual(run.status, 1, run)
                result = "unreadable" if command == "status" else "failed"
                self.assertEqual([(j["result"], j["message"]) for j in run.json],
                                 [(result, on_file), (result, on_missing)])


class Immunize(Folder):
    def test_makes_the_windows_tree_then_is_already_immunized(self):
        a, b = self.dir("a", ["photo.jpg"]), self.dir("b")
        run = quellibor("immunize", "--json", a, b)
        self.assertEqual(run.status, 0, run)
        self.assertEqual(run.results(), [(a, "immunized"), (b, "immunized")])
        for path in (a, b):
            check_immunized(self, path)
        self.assertEqual(tree(b), IMMUNE_TREE)
        page = os.path.join(a, "Autorun.inf", "Con", PAGE_NAME)
        stamp = os.stat(page).st_mtime_ns
        again = quellibor("immunize", a, env=CHINESE)
        self.assertEqual((again.status, again.lines), (0, [a + ": 已免疫，未做更改"]))
        self.assertEqual(os.stat(page).st_mtime_ns, stamp)

    # Windows reads every case variant as Autorun.inf: none may stay beside
    # the new directory, and without --force none is touched.
    CASE_VARIANTS = [
        ["Autorun.inf"],
        ["AUTORUN.INF"],
        ["autorun.inf", "AUTORUN.INF", "Autorun.INF"],
        ["AUTORUN.INF"] + sorted(IMMUNE_TREE),
    ]

    def test_autorun_files_in_any_case(self):
        for i, entries in enumerate(self.CASE_VARIANTS):
            with self.subTest(entries=entries):
                path = self.dir("v%d" % i, entries)
                before = tree(path)
                refused = quellibor("immunize", "--json", path)
                self.assertEqual(refused.status, 1, refused)
                self.assertEqual(refused.results(), [(path, "failed")])
                self.assertIn("--force", refused.json[0]["message"])
                self.assertEqual(tree(path), before)
                forced = quellibor("immunize", "--force", "--json", path)
                self.assertEqual(forced.status, 0, forced)
                self.assertEqual(forced.results(), [(path, "immunized")])
                self.assertEqual(tree(path), IMMUNE_TREE)
                check_immunized(self, path)

    def test_a_half_made_immunity_is_completed_in_its_own_case(self):
        path = self.dir("half", ["AUTORUN.INF/"])
        run = quellibor("immunize", path)
        self.assertEqual((run.status, run.lines), (0, [path + ": immunized"]))
        self.assertEqual(tree(path), {"AUTORUN.INF/", "AUTORUN.INF/Con/", "AUTORUN.INF/Con/" + PAGE_NAME})

    # The directories protect; a page missing or cut short is told by
    # status and written whole by immunize, in the case it was found in.
    UPPER = ["AUTORUN.INF/", "AUTORUN.INF/CON/", "AUTORUN.INF/CON/" + PAGE_NAME.upper()]
    PAGES = [
        # entries, page bytes (None: none), status message, immunize message, tree after
        (["Autorun.inf/", "Autorun.inf/Con/"], None, "immunized; the page is missing (immunize writes it)",
         "immunized", IMMUNE_TREE),
        (sorted(IMMUNE_TREE), PAGE_BYTES[:30], "immunized; the page is cut short (immunize writes it whole)",
         "immunized", IMMUNE_TREE),
        (sorted(IMMUNE_TREE), b"", "immunized; the page is cut short (immunize writes it whole)",
         "immunized", IMMUNE_TREE),
        (UPPER, PAGE_BYTES[:-1], "immunized; the page is cut short (immunize writes it whole)",
         "immunized", set(UPPER)),
        (sorted(IMMUNE_TREE), PAGE_BYTES, "immunized", "already immunized, nothing changed", IMMUNE_TREE),
        (sorted(IMMUNE_TREE), b"<html>mine</html>", "immunized", "already immunized, nothing changed",
         IMMUNE_TREE),
    ]

    def test_a_missing_or_cut_short_page_is_told_and_written_whole(self):
        for i, (entries, page, told, done, after) in enumerate(self.PAGES):
            with self.subTest(entries=entries, page=page):
                path = self.dir("p%d" % i, [e for e in entries if e.endswith("/")])
                page_path = os.path.join(path, next((e for e in entries if not e.endswith("/")),
                                                    "Autorun.inf/Con/" + PAGE_NAME))
                if page is not None:
                    with open(page_path, "wb") as f:
                        f.write(page)
                status = quellibor("status", "--json", path)
                self.assertEqual((status.status, status.json[0]["result"], status.json[0]["message"]),
                                 (0, "immunized", told))
                run = quellibor("immunize", path)
                self.assertEqual((run.status, run.lines), (0, [path + ": " + done]))
                self.assertEqual(tree(path), after)
                with open(page_path, "rb") as f:
                    self.assertEqual(f.read(), PAGE_BYTES if done == "immunized" else page)

    def test_bad_targets_each_get_their_line_and_the_rest_is_done(self):
        first, last = self.dir("first"), self.dir("last")
        a_file = os.path.join(self.top, "plain.txt")
        open(a_file, "w").close()
        too_long = os.path.join(self.top, "x" * 300)
        deep = self.top + ("/" + "d" * 200) * 21
        missing = os.path.join(self.top, "missing")
        run = quellibor("immunize", "--json", first, missing, a_file, too_long, deep, first, last)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [(first, "immunized"), (missing, "failed"), (a_file, "failed"),
                                         (too_long, "failed"), (deep, "failed"),
                                         (first, "already-immunized"), (last, "immunized")])
        messages = [j["message"] for j in run.json]
        self.assertEqual(messages[1:5], ["no such directory", "not a directory", "path too long", "path too long"])
        check_immunized(self, last)
        self.assertFalse(os.path.exists(missing))

    def test_a_relative_directory_named_like_a_drive_is_a_directory(self):
        self.dir("e:")
        run = quellibor("immunize", "e:", cwd=self.top)
        self.assertEqual((run.status, run.lines), (0, ["e:: immunized"]))
        self.assertEqual(tree(os.path.join(self.top, "e:")), IMMUNE_TREE)


class Remove(Folder):
    def test_remove_undoes_exactly_and_refuses_foreign_content(self):
        mine = self.dir("mine", sorted(IMMUNE_TREE) + ["keep.txt"])
        foreign = self.dir("foreign", sorted(IMMUNE_TREE) + ["Autorun.inf/Con/x.exe"])
        plain = self.dir("plain", ["Autorun.inf"])
        before = tree(foreign)
        run = quellibor("remove", "--json", mine, foreign, plain)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [(mine, "removed"), (foreign, "failed"), (plain, "not-immunized")])
        self.assertIn("Autorun.inf/Con/x.exe", run.json[1]["message"])
        self.assertEqual(tree(mine), {"keep.txt"})
        self.assertEqual(tree(foreign), before)
        self.assertEqual(tree(plain), {"Autorun.inf"})
        self.assertEqual(quellibor("remove", mine).lines, [mine + ": not immunized, nothing changed"])


class Repair(Folder):
    # A plain folder keeps no hidden and system marks: the repair says so,
    # naming its file system as the mount table does, and changes nothing;
    # a missing target fails in the words of every command.
    REFUSED = {"en": "cannot read hidden and system marks on %s, nothing changed",
               "zh": "无法读取 %s 上的隐藏和系统属性，未做更改"}
    CASES = [
        # arguments after the command, language, lines (target index, words)
        ([0], ENGLISH, [(0, "en")]),
        (["--dry-run", 0], CHINESE, [(0, "zh")]),
        ([0, 1], ENGLISH, [(0, "en"), (1, "no such directory")]),
    ]

    def test_a_folder_without_marks_is_refused_and_left_as_it_is(self):
        paths = [self.dir("stick", ["Photos/", "Photos.lnk"]), os.path.join(self.top, "missing")]
        found = subprocess.run(["findmnt", "-n", "-o", "FSTYPE", "-T", paths[0]], capture_output=True, text=True)
        file_system = found.stdout.strip()
        self.assertTrue(file_system, found.stderr)
        before = tree(paths[0])
        for args, env, said in self.CASES:
            words = [(i, self.REFUSED[w] % file_system if w in self.REFUSED else w) for i, w in said]
            with self.subTest(args=args, env=env):
                targets = [paths[a] if isinstance(a, int) else a for a in args]
                run = quellibor("repair", *targets, env=env)
                self.assertEqual((run.status, run.lines, run.err),
                                 (1, [paths[i] + ": " + w for i, w in words], ""), run)
                run = quellibor("repair", "--json", *targets, env=env)
                self.assertEqual(run.status, 1, run)
                got = [(j["target"], j["action"], j["result"], j.get("dryRun"), j["message"]) for j in run.json]
                dry = True if "--dry-run" in args else None
                self.assertEqual(got, [(paths[i], "repair", "failed", dry, w) for i, w in words])
        self.assertEqual(tree(paths[0]), before)
        self.assertEqual(quellibor("repair").status, 2)


class Links(Folder):
    """Symbolic links on a stick are never followed, whatever the command:
    nothing outside the stick is made, deleted or changed."""
    IN_THE_WAY = ("an Autorun.inf file is in the way, not immunized (--force deletes it and immunizes)")
    AUTORUN_LINK = "has an Autorun.inf file; Autorun.inf is a link (not followed)"
    CASES = [
        # stick, command, result, message, the stick's entries after
        ("autorun-to-folder", ["status"], "autorun-file", AUTORUN_LINK, {"Autorun.inf"}),
        ("autorun-to-folder", ["immunize"], "failed", IN_THE_WAY, {"Autorun.inf"}),
        ("autorun-to-folder", ["immunize", "--force"], "immunized", "immunized", IMMUNE_TREE),
        ("autorun-to-folder", ["remove"], "not-immunized", "not immunized, nothing changed", {"Autorun.inf"}),
        ("autorun-to-file", ["status"], "autorun-file", AUTORUN_LINK, {"Autorun.inf"}),
        ("autorun-to-file", ["immunize", "--force"], "immunized", "immunized", IMMUNE_TREE),
        ("autorun-to-file", ["remove"], "not-immunized", "not immunized, nothing changed", {"Autorun.inf"}),
    ] + link_sticks.cases_alike_on_both("/")

    def test_each_command_on_each_stick_stays_on_the_stick(self):
        made = []

        def plugged():
            made.append(self.dir("stick%d" % len(made)))
            return made[-1], self.dir("outside%d" % len(made))

        def run(command):
            return quellibor(command[0], "--json", *command[1:], made[-1]), made[-1]

        link_sticks.check_each(self, self.CASES, plugged, run)
        # What --force made in place of the links is the tree immunizing makes.
        for root, (stick, command, _, _, after) in zip(made, self.CASES):
            if after == IMMUNE_TREE and stick != "page-to-file":
                check_immunized(self, root)


class Output(Folder):
    def test_json_stays_valid_for_any_name(self):
        names = [b'quote"', b"back\\slash", b"latin1-\xe9", b"cut-\xe7\x9b", b"surrogate-\xed\xa0\x80",
                 "盘符".encode()]
        names += [b"control-%02x-" % c + bytes([c]) for c in list(range(1, 0x20)) + [0x7F]]
        top = os.fsencode(self.top)
        paths = []
        for name in names:
            os.mkdir(os.path.join(top, name))
            paths.append(os.path.join(top, name))
        run = Run([os.fsencode(QUELLIBOR), b"--json", b"status"] + paths, env=env_with(**ENGLISH))
        self.assertEqual(run.status, 0, run)
        self.assertEqual(len(run.json), len(names))
        for path, line in zip(paths, run.json):
            self.assertEqual(line["target"], path.decode("utf-8", "replace"))
            self.assertEqual(line["result"], "not-immunized")
        self.assertEqual([b for b in run.raw if (b < 0x20 and b != 0x0A) or b == 0x7F], [])

    # Each target keeps one line in plain output too.
    CONTROL_NAMES = [
        (b"new\nline", "new\\nline"), (b"tab\tx", "tab\\tx"), (b"cr\rx", "cr\\rx"), (b"one\x01", "one\\x01"),
        (b"esc\x1b[31m", "esc\\x1b[31m"), (b"del\x7f", "del\\x7f"), (b"back\\slash", "back\\slash"),
    ]

    def test_plain_lines_show_control_characters_escaped(self):
        top = os.fsencode(self.top)
        paths = [os.path.join(top, name) for name, _ in self.CONTROL_NAMES]
        for path in paths:
            os.mkdir(path)
        run = Run([os.fsencode(QUELLIBOR), b"status"] + paths, env=env_with(**ENGLISH))
        self.assertEqual(run.lines, [self.top + "/" + shown + ": not immunized" for _, shown in self.CONTROL_NAMES])
        # Also inside a message: the entry that remove refuses to touch.
        foreign = os.path.join(paths[0], b"Autorun.inf")
        os.makedirs(os.path.join(foreign, b"Con"))
        open(os.path.join(foreign, b"x\ty"), "w").close()
        run = Run([os.fsencode(QUELLIBOR), b"remove", paths[0]], env=env_with(**ENGLISH))
        self.assertEqual(run.lines, [self.top + "/new\\nline: Autorun.inf holds something that immunizing "
                                     "did not make, nothing removed: Autorun.inf/x\\ty"])

    USAGE_ERRORS = [
        [], ["bogus"], ["status", "--bogus"], ["immunize"], ["remove"], ["immunize", ""],
        ["watch", "/tmp"], ["status", "--force"], ["remove", "--all-removable"],
        ["immunize", "--all-removable", "/tmp"], ["--lang", "fr", "status"], ["status", "--lang"],
    ]

    def test_usage_errors_exit_2_with_the_usage(self):
        for args in self.USAGE_ERRORS + [["--json"] + args for args in self.USAGE_ERRORS]:
            with self.subTest(args=args):
                run = quellibor(*args)
                self.assertEqual(run.status, 2, run)
                self.assertEqual(run.out, "")
                self.assertIn("usage:", run.err)

    def test_language_from_the_environment_and_lang(self):
        path = self.dir("x")
        cases = [
            ({"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}, [], "未免疫"),
            ({"LANG": "en_US.UTF-8", "LC_ALL": "zh_TW.UTF-8", "LC_MESSAGES": ""}, [], "未免疫"),
            ({"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": "C"}, [], "not immunized"),
            ({"LANG": "", "LC_ALL": "", "LC_MESSAGES": ""}, [], "not immunized"),
            ({"LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}, ["--lang", "zh"], "未免疫"),
            ({"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}, ["--lang=en"], "not immunized"),
        ]
        for env, args, words in cases:
            with self.subTest(env=env, args=args):
                run = quellibor(*(args + ["status", path]), env=env)
                self.assertEqual(run.lines, [path + ": " + words], run)

    def test_three_tables_by_locale_and_lang(self):
        # A state, a failure and a usage error, worded apart in each script.
        path = self.dir("x", ["Autorun.inf"])
        missing = os.path.join(self.top, "missing")
        simplified = ("有Autorun.inf文件", "目录不存在", "未知的命令")
        traditional = ("有Autorun.inf檔案", "目錄不存在", "未知的命令")
        english = ("has an Autorun.inf file", "no such directory", "unknown command")
        cases = [
            ("zh_CN.UTF-8", [], simplified),
            ("zh_SG.UTF-8", [], simplified),
            ("zh_TW.UTF-8", [], traditional),
            ("zh_HK.UTF-8", [], traditional),
            ("zh_MO", [], traditional),
            ("en_US.UTF-8", [], english),
            ("en_US.UTF-8", ["--lang", "zh-Hant"], traditional),
            ("zh_TW.UTF-8", ["--lang", "zh"], simplified),
            ("zh_TW.UTF-8", ["--lang=zh-Hans"], simplified),
            ("zh_TW.UTF-8", ["--lang", "en"], english),
        ]
        for locale, args, (state, failure, usage) in cases:
            with self.subTest(locale=locale, args=args):
                env = {"LANG": locale, "LC_ALL": "", "LC_MESSAGES": ""}
                self.assertEqual(quellibor(*(args + ["status", path]), env=env).lines, [path + ": " + state])
                run = quellibor(*(args + ["immunize", missing]), env=env)
                self.assertIn(failure, run.lines[0], run)
                run = quellibor(*(args + ["bogus"]), env=env)
                self.assertEqual(run.status, 2, run)
                self.assertIn(usage, run.err)
                # The result words of JSON are the same in every language.
                run = quellibor(*(args + ["--json", "status", path]), env=env)
                self.assertEqual(json.loads(run.lines[0])["result"], "autorun-file")

    def test_help_and_version(self):
        for args in (["--help"], ["-h"]):
            run = quellibor(*args)
            self.assertEqual(run.status, 0)
            self.assertIn("quellibor immunize [--force] TARGET... | --all-removable", run.out)
        run = quellibor("--version")
        self.assertEqual((run.status, run.lines), (0, ["quellibor 1.0"]))

    COMMAND_HELP = [
        # command, first line in English and in Chinese, its own options
        ("status", "usage: quellibor status [TARGET...]", "用法：quellibor status [目标...]", []),
        ("immunize", "usage: quellibor immunize [--force] TARGET... | --all-removable",
         "用法：quellibor immunize [--force] 目标... | --all-removable", ["--force", "--all-removable"]),
        ("remove", "usage: quellibor remove TARGET...", "用法：quellibor remove 目标...", []),
        ("watch", "usage: quellibor watch [--force] [--repair]", "用法：quellibor watch [--force] [--repair]",
         ["--force", "--repair"]),
        ("repair", "usage: quellibor repair [--dry-run] TARGET...", "用法：quellibor repair [--dry-run] 目标...",
         ["--dry-run"]),
    ]

    def test_each_command_has_its_own_help(self):
        commands = [c for c, _, _, _ in self.COMMAND_HELP]
        for command, english, chinese, options in self.COMMAND_HELP:
            for args, env, first in (([command, "--help"], ENGLISH, english), (["-h", command], CHINESE, chinese)):
                with self.subTest(args=args):
                    run = quellibor(*args, env=env)
                    self.assertEqual((run.status, run.lines[:1]), (0, [first]), run)
                    for option in options:
                        self.assertTrue(any(line.startswith("  " + option + " ") for line in run.lines), run)
                    for other in commands:
                        if other != command:
                            self.assertNotIn("quellibor " + other, run.out)
                    # Within an 80-column terminal (a Chinese character takes two),
                    # and no word of attributes this system has none of.
                    for line in run.lines:
                        width = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line)
                        self.assertLess(width, 80, line)
                    self.assertNotIn("hidden, system", run.out)
                    self.assertNotIn("隐藏、系统", run.out)


def mount_tmpfs(test, path, size="64k", inodes=None):
    os.makedirs(path, exist_ok=True)
    options = "size=%s,mode=0777" % size + (",nr_inodes=%d" % inodes if inodes else "")
    if subprocess.run(["mount", "-t", "tmpfs", "-o", options, "cli-test", path]).returncode:
        test.skipTest("mounting a tmpfs failed")
    test.addCleanup(lambda: subprocess.run(["umount", "-l", path]))


@unittest.skipUnless(os.geteuid() == 0, "read-only and full media are tmpfs mounts, which need root")
class Media(Folder):
    def test_read_only_medium_fails_and_the_next_target_is_done(self):
        ro, ok = os.path.join(self.top, "ro"), self.dir("ok")
        mount_tmpfs(self, ro)
        subprocess.run(["mount", "-o", "remount,ro", ro], check=True)
        run = quellibor("immunize", "--json", ro, ok)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [(ro, "failed"), (ok, "immunized")])
        self.assertEqual(run.json[0]["message"], "disk write-protected; nothing was made")
        self.assertEqual(tree(ro), set())

    # A medium with room for some of the tree: each run's message says what
    # it left, status tells the same, and with room made immunize finishes.
    LEFT = [
        # inodes, the root's own among them (None: every block taken), language, message, status after
        (1, ENGLISH, "disk full; nothing was made", "not immunized"),
        (2, ENGLISH, "disk full; an empty Autorun.inf directory was left (partly immunized)", "partly immunized"),
        (3, ENGLISH, "disk full; Con was left without its page",
         "immunized; the page is missing (immunize writes it)"),
        (None, ENGLISH, "disk full; the page was left cut short",
         "immunized; the page is cut short (immunize writes it whole)"),
        (None, CHINESE, "磁盘已满；页面未写完，已留在磁盘上", "已免疫；页面不完整（immunize 会重写）"),
    ]

    def test_a_full_medium_tells_what_it_left_and_is_finished_later(self):
        for i, (inodes, language, told, state) in enumerate(self.LEFT):
            with self.subTest(inodes=inodes, told=told):
                point = os.path.join(self.top, "m%d" % i)
                mount_tmpfs(self, point, inodes=inodes)
                filler = os.path.join(point, "filler")
                if inodes is None:
                    subprocess.run("cat /dev/zero > '%s'" % filler, shell=True, stderr=subprocess.DEVNULL)
                run = quellibor("immunize", point, env=language)
                self.assertEqual((run.status, run.lines), (1, [point + ": " + told]))
                self.assertEqual(quellibor("status", point, env=language).lines, [point + ": " + state])
                if inodes is None:
                    os.unlink(filler)
                else:
                    subprocess.run(["mount", "-o", "remount,nr_inodes=64", point], check=True)
                again = quellibor("immunize", point)
                self.assertEqual((again.status, again.lines), (0, [point + ": immunized"]))
                self.assertEqual(tree(point), IMMUNE_TREE)
                check_immunized(self, point)


# A copy of /sys/block as a machine with a SATA disk, a USB stick seen as
# removable, a USB disk that is not, an SD card and a loop device has it.
SYS_DEVICES = {
    "sda": ("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0", ["sda1", "sda2"]),
    "sdb": ("devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "1", ["sdb1"]),
    "sdc": ("devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host7/target7:0:0/7:0:0:0/block/sdc", "0", ["sdc1"]),
    "mmcblk0": ("devices/platform/sdhci/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0", "1", ["mmcblk0p1"]),
    "loop0": ("devices/virtual/block/loop0", "0", []),
}


def make_sys_block(top, devices=SYS_DEVICES):
    sys_root = os.path.join(top, "sys")
    block = os.path.join(sys_root, "block")
    os.makedirs(block, exist_ok=True)
    for name, (where, removable, partitions) in devices.items():
        device = os.path.join(sys_root, where)
        os.makedirs(device, exist_ok=True)
        with open(os.path.join(device, "removable"), "w") as f:
            f.write(removable + "\n")
        for part in partitions:
            os.makedirs(os.path.join(device, part), exist_ok=True)
        os.symlink(os.path.relpath(device, block), os.path.join(block, name))
    return block


class MountTableCopy(Folder):
    def setUp(self):
        super().setUp()
        self.block = make_sys_block(self.top)
        self.points = {name: self.dir("media/" + name) for name in
                       ("system", "usb stick", "usb disk", "sd", "snap", "tmp")}
        escaped = {k: v.replace(" ", "\\040") for k, v in self.points.items()}
        self.mounts = os.path.join(self.top, "mounts")
        with open(self.mounts, "w") as f:
            f.write("sysfs /sys sysfs rw,nosuid,nodev,noexec,relatime 0 0\n"
                    "/dev/sda2 %(system)s ext4 rw,relatime 0 0\n"
                    "/dev/sdb1 %(usb stick)s vfat rw,nosuid,nodev,relatime,uid=1000 0 0\n"
                    "/dev/loop0 %(snap)s squashfs ro,nodev,relatime 0 0\n"
                    "/dev/sdc1 %(usb disk)s exfat rw,nosuid,nodev,relatime 0 0\n"
                    "tmpfs %(tmp)s tmpfs rw,nosuid,nodev 0 0\n"
                    "/dev/mmcblk0p1 %(sd)s vfat rw,relatime 0 0\n"
                    "/dev/sdb1 %(usb stick)s vfat rw,relatime 0 0\n" % escaped)
        self.env = dict(ENGLISH, QUELLIBOR_MOUNTS=self.mounts, QUELLIBOR_SYS_BLOCK=self.block)


class Discovery(MountTableCopy):
    def test_status_lists_removable_and_usb_file_systems_once(self):
        run = quellibor("status", "--json", env=self.env)
        self.assertEqual(run.status, 0, run)
        self.assertEqual([j["target"] for j in run.json],
                         [self.points["usb stick"], self.points["usb disk"], self.points["sd"]])

    NOTHING_FOUND = [
        (["status"], ENGLISH, "quellibor: no removable drives found\n"),
        (["--json", "status"], ENGLISH, "quellibor: no removable drives found\n"),
        (["immunize", "--all-removable"], CHINESE, "quellibor: 未找到可移动磁盘\n"),
        (["immunize", "--all-removable", "--json"], ENGLISH, "quellibor: no removable drives found\n"),
    ]

    def test_no_removable_drive_is_said_on_standard_error(self):
        with open(self.mounts, "w") as f:
            f.write("/dev/sda2 %s ext4 rw,relatime 0 0\n/dev/loop0 %s squashfs ro 0 0\n"
                    % (self.points["system"], self.points["snap"]))
        for args, language, said in self.NOTHING_FOUND:
            with self.subTest(args=args):
                run = quellibor(*args, env=dict(self.env, **language))
                self.assertEqual((run.status, run.out, run.err), (0, "", said))
        self.assertEqual([tree(p) for p in self.points.values()], [set()] * len(self.points))

    def test_all_removable_immunizes_only_those(self):
        run = quellibor("immunize", "--all-removable", env=self.env)
        self.assertEqual(run.status, 0, run)
        for name, path in self.points.items():
            with self.subTest(name=name):
                self.assertEqual(tree(path) == IMMUNE_TREE, name in ("usb stick", "usb disk", "sd"))


def start_watch(test, env, *args):
    """quellibor watch --json with env over this environment, ended after the test."""
    # Unbuffered: select() then sees every line that is not read yet.
    process = subprocess.Popen([QUELLIBOR, "watch", "--json"] + list(args), stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=env_with(**env), bufsize=0)
    test.addCleanup(process.stdout.close)
    test.addCleanup(process.stderr.close)
    test.addCleanup(lambda: process.poll() is None and process.kill())
    return process


class Watch(MountTableCopy):
    def read_line(self, process, timeout=10):
        ready, _, _ = select.select([process.stdout], [], [], timeout)
        self.assertTrue(ready, "no line from watch within %d s" % timeout)
        return json.loads(process.stdout.readline())

    def test_drives_at_start_then_arrivals_until_a_signal(self):
        make_tree(self.points["sd"], sorted(IMMUNE_TREE))
        env = dict(self.env, QUELLIBOR_RESCAN_MS="50")
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig):
                for name in ("usb stick", "usb disk"):
                    shutil.rmtree(self.points[name])
                    os.makedirs(self.points[name])
                with open(self.mounts) as f:
                    lines = f.read().splitlines(True)
                usb_disk = [line for line in lines if "/dev/sdc1" in line]
                with open(self.mounts, "w") as f:  # the USB disk is not plugged yet
                    f.writelines(line for line in lines if line not in usb_disk)
                watch = start_watch(self, env)
                seen = [self.read_line(watch) for _ in range(2)]
                self.assertEqual([(j["target"], j["result"]) for j in seen],
                                 [(self.points["usb stick"], "immunized"), (self.points["sd"], "already-immunized")])
                with open(self.mounts, "a") as f:  # a new mount comes last, as in the kernel's table
                    f.writelines(usb_disk)
                arrived = self.read_line(watch)
                self.assertEqual((arrived["target"], arrived["result"]), (self.points["usb disk"], "immunized"))
                check_immunized(self, self.points["usb disk"])
                watch.send_signal(sig)
                self.assertEqual(watch.wait(10), 0)

    def test_a_signal_never_cuts_a_page_short(self):
        for sig in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig):
                # Enough sticks that the signal comes while they are being done.
                sticks = [self.dir("many-%d/%04d" % (sig, i)) for i in range(3000)]
                with open(self.mounts, "w") as f:
                    f.writelines("/dev/sdb1 %s vfat rw 0 0\n" % s for s in sticks)
                watch = start_watch(self, self.env)
                self.read_line(watch)
                watch.send_signal(sig)
                # Read on: a full pipe holds the program at its next line, never in a page.
                watch.communicate(timeout=30)
                self.assertEqual(watch.returncode, 0)
                done = [s for s in sticks if tree(s)]
                self.assertLess(len(done), len(sticks), "every stick was done before the signal")
                for stick in done:
                    check_immunized(self, stick)
                    self.assertEqual(tree(stick), IMMUNE_TREE)


class Journal(MountTableCopy):
    """Under systemd the service's output is the journal's stream, named in
    JOURNAL_STREAM ("device:inode"): there each failure line begins with
    its priority, <4> (warning) for a stick that failed and <3> (error)
    for a watch that cannot run; any other stream gets the plain lines."""

    def watch_into(self, stream_of, env, seconds=1.0):
        """Output and error of watch in one file; JOURNAL_STREAM as stream_of(file) says."""
        path = os.path.join(self.top, "journal-%d.txt" % len(os.listdir(self.top)))
        with open(path, "wb") as out:
            status = os.fstat(out.fileno())
            env = dict(env, JOURNAL_STREAM=stream_of(status))
            process = subprocess.Popen([QUELLIBOR, "watch"], stdout=out, stderr=out, env=env_with(**env))
            try:
                process.wait(seconds)
            except subprocess.TimeoutExpired:
                process.send_signal(signal.SIGTERM)
                process.wait(10)
        with open(path, encoding="utf-8") as f:
            return f.read().splitlines()

    def test_failures_carry_their_priority_only_on_the_journal_stream(self):
        make_tree(self.points["usb disk"], ["AUTORUN.INF"])  # refused: a file in the way
        journal = lambda status: "%d:%d" % (status.st_dev, status.st_ino)
        lines = self.watch_into(journal, self.env)
        self.assertIn(self.points["usb stick"] + ": immunized", lines)
        failed = [line for line in lines if self.points["usb disk"] in line]
        self.assertEqual(len(failed), 1, lines)
        self.assertTrue(failed[0].startswith("<4>" + self.points["usb disk"] + ": "), lines)
        self.assertEqual([line for line in lines if line.startswith("<")], failed)
        # Another stream, or none named: plain lines.
        for stream_of in (lambda status: "%d:%d" % (status.st_dev, status.st_ino + 1), lambda status: ""):
            for point in ("usb stick", "sd"):
                shutil.rmtree(self.points[point])
                os.makedirs(self.points[point])
            lines = self.watch_into(stream_of, self.env)
            self.assertIn(self.points["usb stick"] + ": immunized", lines)
            self.assertFalse([line for line in lines if line.startswith("<")], lines)

    def test_a_watch_that_cannot_run_is_an_error(self):
        env = dict(self.env, QUELLIBOR_MOUNTS=os.path.join(self.top, "no-such-table"))
        lines = self.watch_into(lambda status: "%d:%d" % (status.st_dev, status.st_ino), env)
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("<3>"), lines)

    # A table that cannot be opened, and one that opens but cannot be read
    # (a directory): the line names the call that failed, the table and the
    # system's cause, in the user's language.
    TABLE_FAILURES = [
        # table            language  head                                              cause
        ("no-such-table", ENGLISH, "cannot watch for plugged drives: cannot open the mount table ", errno.ENOENT),
        ("a-directory", ENGLISH, "cannot watch for plugged drives: cannot read the mount table ", errno.EISDIR),
        ("no-such-table", CHINESE, "无法监视磁盘的插入：无法打开挂载表 ", errno.ENOENT),
        ("a-directory", CHINESE, "无法监视磁盘的插入：无法读取挂载表 ", errno.EISDIR),
    ]

    def test_a_watch_that_cannot_run_tells_why(self):
        os.makedirs(os.path.join(self.top, "a-directory"), exist_ok=True)
        journal = lambda status: "%d:%d" % (status.st_dev, status.st_ino)
        colons = {"en_US.UTF-8": ": ", "zh_CN.UTF-8": "："}
        for table, language, head, cause in self.TABLE_FAILURES:
            with self.subTest(table=table, language=language["LANG"]):
                path = os.path.join(self.top, table)
                env = dict(self.env, QUELLIBOR_MOUNTS=path, **language)
                lines = self.watch_into(journal, env)
                self.assertEqual(lines, ["<3>" + head + path + colons[language["LANG"]] + os.strerror(cause)])


@unittest.skipUnless(os.geteuid() == 0 and os.path.exists("/dev/fuse") and shutil.which("mount.exfat-fuse"),
                     "an exFAT stick needs root, FUSE and exfat-fuse")
class WatchRealMount(Folder):
    def test_an_exfat_stick_mounted_while_watching(self):
        image = os.path.join(self.top, "stick.img")
        with open(image, "wb") as f:
            f.truncate(8 << 20)
        device = losetup(self, image)
        subprocess.run(["mkfs.exfat", "-L", "STICK", device], check=True, capture_output=True)
        name = os.path.basename(device)
        # The machine's own block devices stay as they are; only this loop
        # device is said to be removable.
        block = make_sys_block(self.top, {name: ("devices/virtual/block/" + name, "1", [])})
        point = self.dir("media/STICK")
        watch = start_watch(self, dict(ENGLISH, QUELLIBOR_SYS_BLOCK=block))
        ready, _, _ = select.select([watch.stderr], [], [], 10)
        self.assertTrue(ready and watch.stderr.readline().startswith(b"waiting"))
        if subprocess.run(["mount.exfat-fuse", device, point]).returncode:
            self.skipTest("mount.exfat-fuse failed")
        self.addCleanup(lambda: subprocess.run(["umount", "-l", point]))
        ready, _, _ = select.select([watch.stdout], [], [], 10)
        self.assertTrue(ready, "watch did not see the mount")
        line = json.loads(watch.stdout.readline())
        self.assertEqual((line["target"], line["result"]), (point, "immunized"))
        check_immunized(self, point)
        watch.send_signal(signal.SIGINT)
        self.assertEqual(watch.wait(10), 0)


if __name__ == "__main__":
    if not QUELLIBOR:
        sys.exit("QUELLIBOR must name the program")
    unittest.main(verbosity=2)
