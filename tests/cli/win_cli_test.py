#!/usr/bin/env python3
"""quellibor-cli.exe under Wine: drive letters in every form on removable
slots g h i (plugged and pulled), directories on the fixed letter w, its
output through a pipe (UTF-8) and on a console in another code page (tmux),
sticks whose Unix symbolic links lead outside them, and watch hearing
WM_DEVICECHANGE sent from another process.

Environment (set by CTest, inside a Wine session): BUILD_WIN, DRIVE_SLOTS,
QUELLIBOR_CLI (the program), DEVICE_NOTICE (the sender), WORM_STICK (the
fixture maker, for shortcuts and hidden marks).
"""
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import link_sticks  # noqa: E402
from cli_fixtures import (BUILD_WIN, IMMUNE_TREE, PAGE_BYTES, PAGE_NAME, Run, check_immunized,  # noqa: E402
                         make_tree, map_letter, tree, wine_env)

SLOTS = os.environ.get("DRIVE_SLOTS") or os.path.join(BUILD_WIN, "drives")
CLI = os.environ.get("QUELLIBOR_CLI", "")
NOTICE = os.environ.get("DEVICE_NOTICE", "")
WORM_STICK = os.environ.get("WORM_STICK", "")
MY_SLOTS = "ghi"
FIXED = "w"


def cli(*args, locale="zh_CN.UTF-8", cwd=None):
    return Run(["wine", CLI] + list(args), env=wine_env(locale), cwd=cwd, timeout=120)


def slot(letter):
    return os.path.join(SLOTS, letter)


def plug(letter, entries=()):
    path = slot(letter)
    if os.path.islink(path):
        os.unlink(path)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    make_tree(path, entries)
    return path


def pull(letter):
    path = slot(letter)
    if os.path.islink(path):
        os.unlink(path)
    shutil.rmtree(path, ignore_errors=True)


class Drives(unittest.TestCase):
    def setUp(self):
        for letter in MY_SLOTS:
            pull(letter)
            self.addCleanup(pull, letter)
        self.fixed = tempfile.mkdtemp(prefix="cli-w.", dir=BUILD_WIN)
        self.addCleanup(shutil.rmtree, self.fixed, True)
        map_letter(self, FIXED, self.fixed)


class Commands(Drives):
    def test_every_form_of_a_letter_is_the_drive(self):
        plug("g")
        for form in ("g", "g:", "G:\\", "G:/", "G"):
            with self.subTest(form=form):
                run = cli("status", "--json", form)
                self.assertEqual((run.status, run.results()), (0, [("G:", "not-immunized")]), run)
                self.assertEqual(cli("status", form).lines, ["G: 未免疫"])

    def test_a_batch_with_a_pulled_stick_does_the_others(self):
        plug("g", ["photo.jpg"])
        plug("i")
        run = cli("immunize", "--json", "g", "h:", "I:\\", "g")
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [("G:", "immunized"), ("H:", "failed"), ("I:", "immunized"),
                                         ("G:", "already-immunized")])
        self.assertEqual(run.json[1]["message"], "设备不可用")
        for letter in "gi":
            check_immunized(self, slot(letter))
        self.assertEqual(tree(slot("i")), IMMUNE_TREE)
        status = cli("status", "g", "h", "i")
        self.assertEqual((status.status, status.lines), (1, ["G: 已免疫", "H: 无法读取：设备不可用", "I: 已免疫"]))
        removed = cli("remove", "--json", "g", "i", "i")
        self.assertEqual(removed.results(), [("G:", "removed"), ("I:", "removed"), ("I:", "not-immunized")])
        self.assertEqual((removed.status, tree(slot("g")), tree(slot("i"))), (0, {"photo.jpg"}, set()))

    def test_force_deletes_a_hidden_system_read_only_file(self):
        plug("g", ["AUTORUN.INF"])
        for flag in ("+h", "+s", "+r"):  # one at a time: Wine's attrib takes one
            subprocess.run(["wine", "cmd", "/c", "attrib", flag, "g:\\AUTORUN.INF"], env=wine_env(),
                           capture_output=True, timeout=60)
        listing = subprocess.run(["wine", "cmd", "/c", "attrib", "g:\\AUTORUN.INF"], env=wine_env(),
                                 capture_output=True, timeout=60).stdout
        flags = listing.upper().split(b"G:")[0]
        for flag in (b"H", b"S", b"R"):
            self.assertIn(flag, flags, "the fixture's attributes did not take: %r" % listing)
        refused = cli("immunize", "g", locale="C.UTF-8")
        self.assertEqual(refused.status, 1, refused)
        self.assertIn("--force", refused.lines[0])
        self.assertTrue(os.path.exists(os.path.join(slot("g"), "AUTORUN.INF")))
        forced = cli("immunize", "--force", "--json", "g")
        self.assertEqual((forced.status, forced.results()), (0, [("G:", "immunized")]), forced)
        self.assertEqual(tree(slot("g")), IMMUNE_TREE)
        check_immunized(self, slot("g"))

    def test_directories_as_given_and_bad_paths(self):
        make_tree(self.fixed, ["sub dir/", "plain.txt"])
        long_path = "w:\\" + "\\".join(["d" * 50] * 5)
        run = cli("immunize", "--json", "w:\\sub dir", "w:/missing", "w:\\plain.txt", long_path,
                  locale="C.UTF-8")
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [("w:\\sub dir", "immunized"), ("w:/missing", "failed"),
                                         ("w:\\plain.txt", "failed"), (long_path, "failed")])
        self.assertEqual([j["message"] for j in run.json[1:]],
                         ["no such directory", "not a directory", "path too long"])
        self.assertEqual(tree(os.path.join(self.fixed, "sub dir")), IMMUNE_TREE)
        # A relative path, from the current directory of the Windows side.
        os.mkdir(os.path.join(self.fixed, "rel"))
        rel = cli("status", "rel", cwd=self.fixed)
        self.assertEqual(rel.lines, ["rel: 未免疫"], rel)

    def test_status_lists_the_slots_and_all_removable_takes_those_with_a_stick(self):
        plug("g")
        plug("i", sorted(IMMUNE_TREE))
        make_tree(self.fixed, [])
        listing = cli("status", "--json")
        mine = {j["target"]: j["result"] for j in listing.json if j["target"][0] in "GHIW"}
        self.assertEqual(mine, {"G:": "not-immunized", "H:": "unreadable", "I:": "immunized",
                                "W:": "not-immunized"}, listing)
        run = cli("immunize", "--all-removable", "--json")
        done = {j["target"]: j["result"] for j in run.json}
        self.assertEqual((done.get("G:"), done.get("I:")), ("immunized", "already-immunized"), run)
        self.assertNotIn("H:", done)
        self.assertNotIn("W:", done)
        self.assertEqual(tree(self.fixed), set())

    def test_pipe_output_is_utf8_and_english_elsewhere(self):
        plug("g")
        run = cli("status", "g")
        self.assertEqual(run.raw, "G: 未免疫\r\n".encode("utf-8"))
        self.assertEqual(cli("status", "g", locale="C.UTF-8").lines, ["G: not immunized"])
        self.assertEqual(cli("--lang", "en", "status", "g").lines, ["G: not immunized"])
        usage = cli("bogus")
        self.assertEqual((usage.status, usage.out), (2, ""))
        self.assertIn("quellibor-cli immunize", usage.err)

    def test_three_tables_by_the_user_interface_language_and_lang(self):
        plug("g", ["Autorun.inf"])
        simplified, traditional, english = "G: 有Autorun.inf文件", "G: 有Autorun.inf檔案", "G: has an Autorun.inf file"
        cases = [("zh_CN.UTF-8", [], simplified), ("zh_TW.UTF-8", [], traditional),
                 ("en_US.UTF-8", [], english),
                 ("en_US.UTF-8", ["--lang", "zh-Hant"], traditional), ("zh_TW.UTF-8", ["--lang", "zh"], simplified)]
        for locale, args, line in cases:
            with self.subTest(locale=locale, args=args):
                self.assertEqual(cli(*(args + ["status", "g"]), locale=locale).lines, [line])
                run = cli(*(args + ["--json", "status", "g"]), locale=locale)
                self.assertEqual(run.json[0]["result"], "autorun-file")


class Conventions(Drives):
    def test_help_as_windows_asks_for_it_and_command_names_in_any_case(self):
        for args in (["/?"], ["-h"], ["--help"]):
            with self.subTest(args=args):
                run = cli(*args)
                self.assertEqual(run.status, 0, run)
                self.assertIn("quellibor-cli immunize [--force] 目标... | --all-removable", run.out)
        for args, first in ((["status", "/?"], "用法：quellibor-cli status [目标...]"),
                            (["REPAIR", "--help"], "用法：quellibor-cli repair [--dry-run] 目标...")):
            with self.subTest(args=args):
                run = cli(*args)
                self.assertEqual((run.status, run.lines[:1]), (0, [first]), run)
        plug("g")
        for name in ("STATUS", "Status", "status"):
            with self.subTest(name=name):
                run = cli(name, "--json", "g")
                self.assertEqual((run.status, run.results()), (0, [("G:", "not-immunized")]), run)

    def test_paths_in_messages_have_backslashes(self):
        plug("g", sorted(IMMUNE_TREE) + ["Autorun.inf/Con/x.txt"])
        run = cli("remove", "g", locale="C.UTF-8")
        self.assertEqual((run.status, run.lines), (1, ["G: Autorun.inf holds something that immunizing did not "
                                                       "make, nothing removed: Autorun.inf\\Con\\x.txt"]))

    def test_repair_counts_agree_and_a_dry_run_says_so(self):
        plug("g", ["Photos/"])
        for flag in ("+h", "+s"):  # one at a time: Wine's attrib takes one
            subprocess.run(["wine", "cmd", "/c", "attrib", flag, "g:\\Photos"], env=wine_env(),
                           capture_output=True, timeout=60)
        dry = cli("repair", "--dry-run", "g", locale="C.UTF-8")
        self.assertEqual((dry.status, dry.lines),
                         (0, ["G: dry run, nothing changed: would show 1 hidden entry again and delete 0 shortcuts"]))
        dry = cli("repair", "--dry-run", "--json", "g")
        self.assertEqual((dry.json[0]["result"], dry.json[0].get("dryRun")), ("would-repair", True), dry)
        done = cli("repair", "--json", "g", locale="C.UTF-8")
        self.assertEqual((done.status, done.json[0]["message"]), (0, "repaired: 1 hidden entry shown again, "
                                                                  "0 shortcuts deleted"), done)
        self.assertNotIn("dryRun", done.json[0])

    def test_no_removable_drive_is_said_on_standard_error(self):
        others = [l for l in "efk" if os.path.exists(slot(l))]
        if others:
            self.skipTest("a stick is in " + ", ".join(others))
        for args, locale, said in ((["immunize", "--all-removable"], "zh_CN.UTF-8", "quellibor-cli: 未找到可移动磁盘"),
                                   (["--json", "immunize", "--all-removable"], "C.UTF-8",
                                    "quellibor-cli: no removable drives found")):
            with self.subTest(args=args):
                run = cli(*args, locale=locale)
                self.assertEqual((run.status, run.out, run.err.splitlines()), (0, "", [said]))

    # One failure, one wording, whichever command meets it.
    WORDS = [
        ("status", "unreadable: not a directory", "unreadable: no such directory"),
        ("immunize", "not a directory", "no such directory"),
        ("remove", "not a directory", "no such directory"),
        ("repair", "not a directory", "no such directory"),
    ]

    def test_a_file_and_a_missing_directory_in_the_same_words(self):
        make_tree(self.fixed, ["plain.txt"])
        for command, on_file, on_missing in self.WORDS:
            with self.subTest(command=command):
                run = cli(command, "--json", "w:\\plain.txt", "w:\\missing", locale="C.UTF-8")
                self.assertEqual(run.status, 1, run)
                self.assertEqual([j["message"] for j in run.json], [on_file, on_missing])


def windows_path(path):
    return subprocess.run(["winepath", "-w", path], env=wine_env(), capture_output=True,
                          check=True).stdout.decode().strip()


def worm_stick(*args):
    done = subprocess.run(["wine", WORM_STICK] + list(args), env=wine_env(), capture_output=True, timeout=60)
    assert done.returncode == 0, done.stdout


class Links(Drives):
    """Wine shows a Unix symbolic link to a folder as a folder with
    FILE_ATTRIBUTE_REPARSE_POINT, one to a file as a plain file, and follows
    every one whatever a program asks: deleting either deletes its target,
    marking it marks its target. The program must never act through one:
    nothing outside the stick is made, deleted or changed, its DOS
    attributes (user.DOSATTRIB) included."""
    IN_THE_WAY = "an Autorun.inf file is in the way, not immunized (--force deletes it and immunizes)"
    NOT_DELETED = "cannot delete the Autorun.inf file: a link, not followed"
    NOT_IMMUNIZED = "not immunized, nothing changed"
    CLEAN = "no hidden entries found"
    CASES = [
        # stick, command, result, message, the stick's entries after
        ("autorun-to-folder", ["status"], "autorun-file", "has an Autorun.inf file; Autorun.inf is a link (not followed)",
         {"Autorun.inf"}),
        ("autorun-to-folder", ["immunize"], "failed", IN_THE_WAY, {"Autorun.inf"}),
        ("autorun-to-folder", ["immunize", "--force"], "failed", NOT_DELETED, {"Autorun.inf"}),
        ("autorun-to-folder", ["remove"], "not-immunized", NOT_IMMUNIZED, {"Autorun.inf"}),
        ("autorun-to-folder", ["repair"], "clean", CLEAN, {"Autorun.inf"}),
        # Wine does not mark a link to a file: it reads as a file, but is no file to delete.
        ("autorun-to-file", ["status"], "autorun-file", "has an Autorun.inf file", {"Autorun.inf"}),
        ("autorun-to-file", ["immunize", "--force"], "failed", NOT_DELETED, {"Autorun.inf"}),
        ("autorun-to-file", ["remove"], "not-immunized", NOT_IMMUNIZED, {"Autorun.inf"}),
    ] + link_sticks.cases_alike_on_both("\\")

    def outside(self):
        path = tempfile.mkdtemp(prefix="cli-outside.", dir=BUILD_WIN)
        self.addCleanup(shutil.rmtree, path, True)
        return path

    def test_each_command_on_each_stick_stays_on_the_stick(self):
        link_sticks.check_each(self, self.CASES, lambda: (plug("g"), self.outside()),
                               lambda command: (cli("--lang", "en", command[0], "--json", *command[1:], "g"), "G:"))

    def test_a_hidden_link_of_the_root_is_reported_and_nothing_inside_it_changes(self):
        # J leads to a folder of the computer that the worm's marks make look
        # hidden on the stick; a decoy beside it starts a script inside it.
        outside = self.outside()
        folder = os.path.join(outside, "folder")
        os.makedirs(folder)
        with open(os.path.join(folder, "secret.vbs"), "wb") as f:
            f.write(b"WScript.Echo 1\r\n")
        for path in (folder, os.path.join(folder, "secret.vbs")):
            worm_stick("hide", windows_path(path))
        root = plug("g")
        os.symlink(folder, os.path.join(root, "J"))
        worm_stick("link", "g:\\J.lnk", "C:\\windows\\system32\\cmd.exe", "/c start J\\secret.vbs & explorer J")
        before = link_sticks.snapshot(outside)
        self.assertIsNotNone(before["folder"][2], "the outside folder is not marked hidden")
        dry = cli("--lang", "en", "repair", "--dry-run", "--json", "g")
        self.assertEqual((dry.status, dry.json[0]["payloads"], dry.json[0]["links"]), (0, [], ["G:\\J"]), dry)
        run = cli("--lang", "en", "repair", "--json", "g")
        self.assertEqual((run.status, run.results()), (0, [("G:", "repaired")]), run)
        self.assertEqual(run.json[0]["message"], "repaired: 0 hidden entries shown again, 1 shortcut deleted; "
                                                 "links not followed, left as they are: G:\\J")
        self.assertEqual((run.json[0]["shown"], run.json[0]["deleted"], run.json[0]["links"]),
                         ([], ["G:\\J.lnk"], ["G:\\J"]))
        self.assertEqual(link_sticks.entries(root), {"J"})
        self.assertEqual(link_sticks.snapshot(outside), before)
        again = cli("repair", "g")
        self.assertEqual((again.status, again.lines), (0, ["G: 未发现隐藏项；未跟随的链接：G:\\J"]), again)
        self.assertEqual(link_sticks.snapshot(outside), before)


def plug_mount(test, letter, read_only=False, full=False, inodes=None):
    """A stick that is a small tmpfs: read-only, with every block taken, or
    with so many inodes (its root's own among them)."""
    pull(letter)
    point = tempfile.mkdtemp(prefix="cli-media.", dir=BUILD_WIN)
    test.addCleanup(shutil.rmtree, point, True)
    options = "size=64k,mode=0777" + (",nr_inodes=%d" % inodes if inodes else "")
    if subprocess.run(["mount", "-t", "tmpfs", "-o", options, "cli-media", point]).returncode:
        test.skipTest("mounting a tmpfs failed")
    test.addCleanup(subprocess.run, ["umount", "-l", point])
    if full:
        subprocess.run("cat /dev/zero > '%s/filler'" % point, shell=True, stderr=subprocess.DEVNULL)
    if read_only:
        subprocess.run(["mount", "-o", "remount,ro", point], check=True)
    os.symlink(point, slot(letter))
    return point


@unittest.skipUnless(os.geteuid() == 0, "read-only and full sticks are tmpfs mounts, which need root")
class Media(Drives):
    def test_read_only_and_full_sticks_fail_with_their_reasons(self):
        read_only = plug_mount(self, "h", read_only=True)
        full = plug_mount(self, "i", full=True)
        plug("g")
        run = cli("immunize", "--json", "h", "i", "g")
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [("H:", "failed"), ("I:", "failed"), ("G:", "immunized")])
        # Wine words a read-only mount as access denied; Windows itself says
        # write-protected (ERROR_WRITE_PROTECT), which maps to 磁盘被写保护.
        self.assertEqual(run.json[0]["message"], "权限被拒绝；未创建任何内容")
        self.assertEqual(run.json[1]["message"], "磁盘已满；页面未写完，已留在磁盘上")
        self.assertEqual(tree(read_only), set())
        self.assertEqual(cli("remove", "--json", "i").results(), [("I:", "removed")])
        self.assertEqual(tree(full), {"filler"})

    def test_a_stick_without_room_for_the_page_is_finished_later(self):
        point = plug_mount(self, "h", inodes=3)
        run = cli("immunize", "h")
        self.assertEqual((run.status, run.lines), (1, ["H: 磁盘已满；已留下没有页面的Con目录"]))
        self.assertEqual(cli("status", "h").lines, ["H: 已免疫；缺少页面（immunize 会写入）"])
        subprocess.run(["mount", "-o", "remount,nr_inodes=64", point], check=True)
        again = cli("immunize", "h")
        self.assertEqual((again.status, again.lines), (0, ["H: 已免疫"]))
        self.assertEqual(tree(point), IMMUNE_TREE)
        check_immunized(self, point)


@unittest.skipUnless(shutil.which("tmux"), "tmux is needed to give the program a console")
class Console(Drives):
    def test_console_reads_right_in_code_page_437(self):
        plug("g")
        session = "cli-console-%d" % os.getpid()
        done = os.path.join(self.fixed, "done")
        script = "chcp 437 & %s status g: & %s --lang en status g: & echo x > w:\\done" % (CLI, CLI)
        command = "wine cmd /c '%s'; sleep 60" % script
        subprocess.run(["tmux", "new-session", "-d", "-s", session, "-x", "120", "-y", "20", command],
                       env=wine_env(), check=True)
        self.addCleanup(subprocess.run, ["tmux", "kill-session", "-t", session])
        for _ in range(300):
            if os.path.exists(done):
                break
            time.sleep(0.1)
        screen = subprocess.run(["tmux", "capture-pane", "-p", "-t", session], capture_output=True).stdout.decode()
        self.assertIn("437", screen)
        self.assertIn("G: 未免疫", screen)
        self.assertIn("G: not immunized", screen)


class Watch(Drives):
    def start(self):
        # Unbuffered: select() then sees every line that is not read yet.
        watch = subprocess.Popen(["wine", CLI, "watch", "--json"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                 env=wine_env(), bufsize=0)
        self.addCleanup(lambda: watch.poll() is None and watch.kill())
        self.addCleanup(watch.stdout.close)
        self.addCleanup(watch.stderr.close)
        return watch

    def line(self, watch, timeout=30):
        ready, _, _ = select.select([watch.stdout], [], [], timeout)
        self.assertTrue(ready, "no line from watch in %d s" % timeout)
        return json.loads(watch.stdout.readline())

    def notice(self, *args):
        done = subprocess.run(["wine", NOTICE] + list(args), env=wine_env(), capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout)

    def test_sticks_at_start_then_plugged_ones_until_ctrl_c(self):
        plug("g")
        plug("i", sorted(IMMUNE_TREE))
        watch = self.start()
        self.assertEqual([(j["target"], j["result"]) for j in (self.line(watch), self.line(watch))],
                         [("G:", "immunized"), ("I:", "already-immunized")])
        # Ignored: malformed notices, and an arrival of the fixed drive.
        self.notice("malformed", "h")
        self.notice("arrive", "w")
        plug("h")
        self.notice("arrive", "h")
        arrived = self.line(watch)
        self.assertEqual((arrived["target"], arrived["result"]), ("H:", "immunized"))
        check_immunized(self, slot("h"))
        self.assertEqual(tree(self.fixed), set())
        # Announced, but pulled again before it could be read: said so.
        pull("g")
        self.notice("arrive", "g")
        gone = self.line(watch)
        self.assertEqual((gone["target"], gone["result"], gone["message"]), ("G:", "failed", "设备不可用"))
        watch.send_signal(signal.SIGINT)
        self.assertEqual(watch.wait(30), 0)
        self.assertEqual(watch.stdout.read(), b"")

    def test_a_close_request_ends_it_with_status_0(self):
        watch = self.start()
        self.notice("close")
        self.assertEqual(watch.wait(30), 0)


if __name__ == "__main__":
    if not (BUILD_WIN and CLI and NOTICE and WORM_STICK):
        sys.exit("BUILD_WIN, QUELLIBOR_CLI, DEVICE_NOTICE and WORM_STICK must be set")
    unittest.main(verbosity=2)
