#!/usr/bin/env python3
"""End-to-end repair of sticks that the shortcut worm went through.

A fixture stick of either variant is made on drive k: (the removable slot of
these tests) the worm's way (worm_stick.exe: the shell's own link object for
the decoys, SetFileAttributesW for hiding), then repaired with real input
through the drive list's context menu of Quellibor.exe, and through
quellibor-cli.exe. What is left is read from the
Linux side: names, bytes, and the hidden and system marks that Wine keeps in
the extended attribute user.DOSATTRIB.

Environment (set by CTest): as e2e_quellibor.py, plus WORM_STICK_EXE and
QUELLIBOR_CLI_EXE.
"""
import json
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
import e2e_quellibor as e2e  # noqa: E402

WORM_STICK_EXE = os.environ.get("WORM_STICK_EXE", "")
CLI_EXE = os.environ.get("QUELLIBOR_CLI_EXE", "")
LETTER = "k"
SLOT = os.path.join(e2e.BUILD_WIN, "drives", LETTER)  # the session links k: here
HIDDEN, SYSTEM = 0x2, 0x4
WORK_DOCS = "工作文档"

REPAIRED = ("k盘已修复：恢复 6 个隐藏项，删除 3 个快捷方式\r\n"
            "可疑文件：k:\\helper.exe\r\n"
            "可疑文件：k:\\x.vbs\r\n")
CLEAN = "k盘未发现隐藏项\r\n"
DECOYS = ["Photos.lnk", "report.docx.lnk", WORK_DOCS + ".lnk"]
SHOWN = ["Notes", "Photos", "report.docx", "x.vbs", WORK_DOCS, "helper.exe"]
PAYLOADS = ["helper.exe", "x.vbs"]
# What stays as it was: names and their hidden and system marks.
KEPT_MARKS = {"secret.txt": HIDDEN, "System Volume Information": HIDDEN | SYSTEM,
              "Music": 0, "Music.lnk": 0, "Notes.lnk": 0, "readme.txt": 0,
              os.path.join("Photos", "beach.jpg"): 0}
PAYLOAD_BYTES = {"x.vbs": b'WScript.Echo "payload stand-in"\r\n', "helper.exe": b"MZ stand-in\r\n"}

# The one-folder variant: everything in a hidden folder named U+00A0.
NBSP = "\u00a0"
FOLDER_REPAIRED = ("k盘已修复：恢复 3 个隐藏项，删除 2 个快捷方式\r\n"
                   "可疑文件：k:\\run.vbs\r\n"
                   "可疑文件：k:\\wsvc.dll\r\n"
                   "名称空白的文件夹：k:\\" + NBSP + " (U+00A0)\r\n")
FOLDER_DECOYS = ["KINGSTON.lnk", "可移动磁盘 (8GB).lnk"]
FOLDER_SHOWN = ["wsvc.dll", NBSP, "run.vbs"]
FOLDER_KEPT_MARKS = {"desktop.ini": HIDDEN | SYSTEM, "System Volume Information": HIDDEN | SYSTEM,
                     "build.lnk": 0, "Stick.lnk": 0, "make.bat": 0}

# The variant whose one decoy holds its target in its ID list alone: its
# scripts in cfsdaacdfawd, the owner's files in .android_secure.
ANDROID_DECOYS = ["USB DRIVE.lnk"]
ANDROID_PAYLOADS = ["cfsdaacdfawd\\aiasfacoiaksf.vbss", "cfsdaacdfawd\\ovsdkcniw.VBSS"]
ANDROID_SHOWN = [".android_secure", "cfsdaacdfawd"] + ANDROID_PAYLOADS


def on_k(names):
    return ["K:\\" + name for name in names]


def dos_marks(path):
    """The hidden and system bits that Wine keeps for a file; 0 when none."""
    try:
        value = os.getxattr(path, "user.DOSATTRIB").rstrip(b"\0").decode()
    except OSError:
        return 0
    return int(value.split(",")[0], 16) & (HIDDEN | SYSTEM)


def read_only(path):
    """Wine keeps the read-only attribute as a file without write permission."""
    return not os.stat(path).st_mode & 0o222


def snapshot(folder):
    """Every path below folder: its marks, read-only mode and bytes."""
    found = {}
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(top, name)
            contents = None
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    contents = f.read()
            found[os.path.relpath(path, folder)] = (dos_marks(path), read_only(path), contents)
    return found


def make_huge_stick(folder, count):
    """count files in the root, hidden and system as Wine keeps the marks, made from the Linux side."""
    for i in range(count):
        path = os.path.join(folder, "f%05d.txt" % i)
        with open(path, "w") as f:
            f.write("x")
        os.setxattr(path, "user.DOSATTRIB", b"0x26")


def make_stick(letter, variant="make"):
    """variant: make (a decoy beside each entry) or make-folder (one blank folder)."""
    result = e2e.run([e2e.WINE_RUN, WORM_STICK_EXE, variant, letter + ":"], capture_output=True)
    if result.returncode != 0:
        raise AssertionError("making the fixture stick failed: %r" % result.stdout)


class RepairChecks:
    def assert_repaired(self, folder):
        for decoy in DECOYS:
            self.assertFalse(os.path.lexists(os.path.join(folder, decoy)), decoy)
        for name in SHOWN:
            path = os.path.join(folder, name)
            self.assertTrue(os.path.lexists(path), name)
            self.assertEqual(dos_marks(path), 0, name)
        for name, marks in KEPT_MARKS.items():
            path = os.path.join(folder, name)
            self.assertTrue(os.path.lexists(path), name)
            self.assertEqual(dos_marks(path), marks, name)
        for name, contents in PAYLOAD_BYTES.items():
            with open(os.path.join(folder, name), "rb") as f:
                self.assertEqual(f.read(), contents, name)
        # Other attributes stay: report.docx is still read-only.
        self.assertTrue(read_only(os.path.join(folder, "report.docx")))

    def assert_folder_stick_repaired(self, folder, inside):
        """inside: the snapshot of the blank folder before the repair."""
        self.assertEqual(sorted(os.listdir(folder)),
                         sorted(FOLDER_SHOWN + list(FOLDER_KEPT_MARKS)))  # decoys gone, no name changed
        for name in FOLDER_SHOWN:
            self.assertEqual(dos_marks(os.path.join(folder, name)), 0, name)
        for name, marks in FOLDER_KEPT_MARKS.items():
            self.assertEqual(dos_marks(os.path.join(folder, name)), marks, name)
        self.assertEqual(snapshot(os.path.join(folder, NBSP)), inside)


class RepairMenuTests(e2e.QuelliborTest, RepairChecks):
    letter = LETTER

    def setUp(self):
        # The run maps k: to a folder of its own; the slot's link comes back after it.
        self.addCleanup(e2e.map_drive, LETTER, SLOT)

    def plug_stick(self, variant, hidden, repaired):
        # Made before the window starts, as if elsewhere: the window tells
        # it at once, with the payloads that the repair then reports.
        self.app = e2e.Quellibor(LETTER, prepare=lambda run: make_stick(LETTER, variant))
        self.addCleanup(self.app.close)
        payloads = [line for line in repaired.split("\r\n") if line.startswith("可疑文件：")]
        self.start_log = e2e.LOG_START + "".join(
            line + "\r\n" for line in ["警告：%s盘插入时已带有快捷方式病毒" % LETTER] + payloads)
        self.wait_log(self.start_log, timeout=10)
        self.assertEqual(dos_marks(self.drive_path(hidden)), HIDDEN | SYSTEM)

    def choose_repair(self, open_menu, screenshot=None):
        open_menu()
        menus = e2e.wait_for(lambda: self.app.read()["menus"], timeout=5)
        self.assertTrue(menus, "no context menu")
        # Its items cannot be read from another process: the key h choosing
        # the repair shows it is there, the screenshot shows its text.
        menu = menus[0]
        if screenshot:
            r = menu["rect"]
            left, top = self.app.read()["form"]["rect"][:2]
            e2e.save_screenshot((min(left, r[0]) - 2, min(top, r[1]) - 2, max(r[2], left + 440) + 2,
                                 max(r[3], top + 250) + 2), screenshot)
        e2e.xdotool("key", "h")
        e2e.wait_for(lambda: not self.app.read()["menus"], timeout=5)

    def right_click_drive_list(self):
        self.app.click_at(self.app.control_centre("Drive1"), button=3)

    def menu_key_on_drive_list(self):
        if self.app.focus_name() != "Drive1":
            self.app.click_control("Text1")
            e2e.xdotool("key", "shift+Tab", "shift+Tab")  # Text1 -> Command1 -> Drive1
        e2e.wait_for(lambda: self.app.focus_name() == "Drive1", timeout=3)
        self.assertEqual(self.app.focus_name(), "Drive1")
        e2e.xdotool("key", "shift+F10")

    def test_context_menu_repairs_and_a_second_repair_finds_nothing(self):
        self.plug_stick("make", "Photos", REPAIRED)
        self.choose_repair(self.right_click_drive_list, "repair-menu-open.png")
        self.wait_log(self.start_log + REPAIRED)
        self.assert_repaired(self.app.drive)
        after = snapshot(self.app.drive)
        e2e.save_screenshot(self.app.read()["form"]["client"], "repair-log.png")

        self.choose_repair(self.menu_key_on_drive_list)
        self.wait_log(self.start_log + REPAIRED + CLEAN)
        self.assertEqual(snapshot(self.app.drive), after)

    def test_the_window_answers_while_a_long_repair_runs_and_the_button_and_menu_wait(self):
        hidden = 50000  # a repair of several seconds under Wine
        self.app = e2e.Quellibor(LETTER, prepare=lambda run: make_huge_stick(run.drive, hidden))
        self.addCleanup(self.app.close)
        done = e2e.LOG_START + "k盘已修复：恢复 %d 个隐藏项，删除 0 个快捷方式\r\n" % hidden
        self.choose_repair(self.right_click_drive_list)
        # While it runs, the window answers a message within the probe's 2 s
        # (a device notice that changes nothing), again and again; the button
        # is disabled, and the menu's repair is grayed: its key chooses nothing.
        for _ in range(3):
            self.assertEqual(self.app.probe("device", "nodes", "-").returncode, 0, "no answer within 2 s")
        self.assertEqual(self.app.control("Command1")["enabled"], 0)
        self.assertEqual(self.app.log_text(), e2e.LOG_START, "the repair ended before the window was asked")
        self.choose_repair(self.right_click_drive_list, "repair-menu-while-repairing.png")
        e2e.xdotool("key", "Escape")
        self.assertEqual(self.app.log_text(), e2e.LOG_START)
        self.wait_log(done, timeout=120)
        self.assertEqual(self.app.control("Command1")["enabled"], 1)
        self.assertEqual(dos_marks(self.drive_path("f%05d.txt" % (hidden - 1))), 0)
        self.app.click_control("Command1")  # the button works again, and no second repair comes
        self.wait_log(done + "k盘免疫成功！\r\n")

    def test_context_menu_repairs_the_one_folder_stick_and_names_its_folder(self):
        self.plug_stick("make-folder", NBSP, FOLDER_REPAIRED)
        inside = snapshot(self.drive_path(NBSP))
        self.assertTrue(inside)
        self.choose_repair(self.right_click_drive_list)
        self.wait_log(self.start_log + FOLDER_REPAIRED)
        e2e.save_screenshot(self.app.read()["form"]["client"], "repair-folder-log.png")
        self.assert_folder_stick_repaired(self.app.drive, inside)


class RepairCliTests(unittest.TestCase, RepairChecks):
    def setUp(self):
        # A fresh stick plugged into the slot, pulled again afterwards.
        self.folder = SLOT
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.addCleanup(shutil.rmtree, self.folder, True)
        make_stick(LETTER)

    def remake_stick(self, variant="make"):
        for name in os.listdir(self.folder):
            path = os.path.join(self.folder, name)
            if os.path.isdir(path):
                shutil.rmtree(path)
            else:
                os.chmod(path, 0o644)
                os.remove(path)
        make_stick(LETTER, variant)

    def cli(self, *args):
        result = e2e.run([e2e.WINE_RUN, CLI_EXE] + list(args), capture_output=True)
        return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8", "replace")

    def json_lines(self, *args):
        code, out, err = self.cli(*args)
        lines = [json.loads(line) for line in out.splitlines() if line.strip()]
        return code, lines, err

    def test_dry_run_tells_the_repair_and_leaves_everything(self):
        before = snapshot(self.folder)
        code, lines, err = self.json_lines("repair", "--dry-run", "--json", LETTER + ":")
        self.assertEqual(code, 0, err)
        self.assertEqual(len(lines), 1)
        line = lines[0]
        self.assertEqual((line["target"], line["action"], line["result"]), ("K:", "repair", "would-repair"))
        self.assertEqual(line["deleted"], on_k(DECOYS))
        self.assertEqual(line["shown"], on_k(SHOWN))
        self.assertEqual(line["payloads"], on_k(PAYLOADS))
        self.assertEqual(snapshot(self.folder), before)

        code, text, err = self.cli("repair", "--dry-run", "--lang", "en", LETTER)
        self.assertEqual(code, 0, err)
        self.assertEqual(text.splitlines(), ["K: dry run, nothing changed: would show 6 hidden entries again "
                                             "and delete 3 shortcuts; suspicious files: K:\\helper.exe, "
                                             "K:\\x.vbs"])
        self.assertEqual(snapshot(self.folder), before)

    def test_repair_then_clean_with_json_lines(self):
        code, text, err = self.cli("repair", LETTER + ":")
        self.assertEqual(code, 0, err)
        self.assertEqual(text.splitlines(), ["K: 已修复：恢复 6 个隐藏项，删除 3 个快捷方式；可疑文件：K:\\helper.exe, K:\\x.vbs"])
        self.assert_repaired(self.folder)
        self.remake_stick()
        code, lines, err = self.json_lines("repair", "--json", LETTER + ":", "k:\\no such folder")
        self.assertEqual(code, 1, err)  # the second target fails, the first is still done
        self.assertEqual([l["result"] for l in lines], ["repaired", "failed"])
        self.assertEqual(lines[1]["target"], "k:\\no such folder")
        self.assertEqual(lines[0]["deleted"], on_k(DECOYS))
        self.assertEqual(lines[0]["shown"], on_k(SHOWN))
        self.assertEqual(lines[0]["payloads"], on_k(PAYLOADS))
        self.assert_repaired(self.folder)
        after = snapshot(self.folder)

        code, text, err = self.cli("repair", "K:\\")
        self.assertEqual((code, text.splitlines()), (0, ["K: 未发现隐藏项"]), err)
        code, lines, err = self.json_lines("repair", "--json", LETTER)
        self.assertEqual(code, 0, err)
        self.assertEqual(lines[0]["result"], "clean")
        self.assertEqual((lines[0]["deleted"], lines[0]["shown"], lines[0]["payloads"]), ([], [], []))
        self.assertEqual(snapshot(self.folder), after)


    def test_one_folder_stick_dry_run_then_repair_with_json(self):
        self.remake_stick("make-folder")
        inside = snapshot(os.path.join(self.folder, NBSP))
        before = snapshot(self.folder)
        blank = "K:\\" + NBSP + " (U+00A0)"
        code, text, err = self.cli("repair", "--dry-run", LETTER)
        self.assertEqual((code, text.splitlines()),
                         (0, ["K: 试运行，未做更改：将恢复 3 个隐藏项，删除 2 个快捷方式；"
                              "可疑文件：K:\\run.vbs, K:\\wsvc.dll；名称空白的文件夹：" + blank]), err)
        code, text, err = self.cli("repair", "--dry-run", "--lang", "en", LETTER)
        self.assertEqual((code, text.splitlines()),
                         (0, ["K: dry run, nothing changed: would show 3 hidden entries again and delete "
                              "2 shortcuts; suspicious files: K:\\run.vbs, K:\\wsvc.dll; "
                              "folders with blank names: " + blank]), err)
        self.assertEqual(snapshot(self.folder), before)

        code, lines, err = self.json_lines("repair", "--json", LETTER)
        self.assertEqual((code, len(lines)), (0, 1), err)
        line = lines[0]
        self.assertEqual(line["result"], "repaired")
        self.assertEqual(line["message"], "已修复：恢复 3 个隐藏项，删除 2 个快捷方式；"
                                          "可疑文件：K:\\run.vbs, K:\\wsvc.dll；名称空白的文件夹：" + blank)
        self.assertEqual(line["deleted"], on_k(FOLDER_DECOYS))
        self.assertEqual(line["shown"], on_k(FOLDER_SHOWN))
        self.assertEqual(line["payloads"], on_k(["run.vbs", "wsvc.dll"]))
        self.assertEqual(line["blank"], on_k([NBSP]))
        self.assert_folder_stick_repaired(self.folder, inside)

    def test_stick_with_an_id_list_decoy_repaired_and_its_scripts_reported(self):
        self.remake_stick("make-android")
        before = snapshot(self.folder)
        code, text, err = self.cli("repair", "--dry-run", "--lang", "en", LETTER)
        self.assertEqual((code, text.splitlines()),
                         (0, ["K: dry run, nothing changed: would show 4 hidden entries again and delete "
                              "1 shortcut; suspicious files: " + ", ".join(on_k(ANDROID_PAYLOADS))]), err)
        self.assertEqual(snapshot(self.folder), before)

        code, lines, err = self.json_lines("repair", "--json", LETTER)
        self.assertEqual((code, len(lines)), (0, 1), err)
        line = lines[0]
        self.assertEqual(line["result"], "repaired")
        self.assertEqual(line["message"], "已修复：恢复 4 个隐藏项，删除 1 个快捷方式；可疑文件：" +
                         ", ".join(on_k(ANDROID_PAYLOADS)))
        self.assertEqual(line["deleted"], on_k(ANDROID_DECOYS))
        self.assertEqual(line["shown"], on_k(ANDROID_SHOWN))
        self.assertEqual(line["payloads"], on_k(ANDROID_PAYLOADS))
        self.assertFalse(os.path.lexists(os.path.join(self.folder, ANDROID_DECOYS[0])))
        for name in ANDROID_SHOWN:
            self.assertEqual(dos_marks(os.path.join(self.folder, *name.split("\\"))), 0, name)
        scripts = os.path.join(self.folder, "cfsdaacdfawd")
        self.assertEqual(dos_marks(os.path.join(scripts, "settings.dat")), HIDDEN | SYSTEM)
        with open(os.path.join(scripts, "aiasfacoiaksf.vbss"), "rb") as f:
            self.assertEqual(f.read(), b'WScript.Echo "payload stand-in"\r\n')
        self.assertEqual(sorted(os.listdir(os.path.join(self.folder, ".android_secure"))),
                         ["Photos", "report.docx"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
