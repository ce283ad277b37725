#!/usr/bin/env python3
"""End-to-end tests of Quellibor.exe's drive list under Wine: each drive's
kind and state, drives plugged in and pulled out, the context menu and the
undo of an immunity, on real folders behind drive letters of each kind.

The session gives letters their kinds before Wine starts: e and f are
removable slots, l a RAM disk, v a CD-ROM drive, u a network drive, each a
link to $BUILD_WIN/drives/<letter>. A missing slot folder is an empty
reader slot; making the folder plugs a stick in. Volume notices come from
the probe in another Wine process, as the system would send them.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2e_quellibor import (BUILD_WIN, E2E_OUT, EXPLORER, LOG_START, PAGE_BYTES, PAGE_NAME, REFRESHED,  # noqa: E402
                           QuelliborTest, run, save_screenshot, wait_for, xdotool)

DRIVE_SLOTS = os.path.join(BUILD_WIN, "drives")
SLOTS = ("e", "f", "l", "v", "u")  # this file's letters

REMOVABLE, FIXED, NETWORK, CDROM, RAMDISK = "可移动磁盘", "本地磁盘", "网络驱动器", "光驱", "内存盘"
IMMUNIZED, PARTIAL, AUTORUN_FILE, NOT_IMMUNIZED, UNREADABLE = (
    "已免疫", "部分免疫", "有Autorun.inf文件", "未免疫", "无法读取")
FOREIGN_LINE = "s盘的Autorun.inf中有免疫时未创建的内容，未删除任何文件\r\n"


def slot(letter):
    return os.path.join(DRIVE_SLOTS, letter)


def empty_slot(letter):
    path = slot(letter)
    if os.path.islink(path):
        os.remove(path)
    elif os.path.isdir(path):
        for top, dirs, files in os.walk(path):
            for name in files:
                if not os.path.islink(os.path.join(top, name)):  # never through a fixture's links
                    os.chmod(os.path.join(top, name), 0o644)  # a fixture's read-only files
        shutil.rmtree(path)


def plug(letter, target=None):
    """A stick in the slot: a fresh folder, or a link to a mounted file system."""
    empty_slot(letter)
    if target:
        os.symlink(target, slot(letter))
    else:
        os.makedirs(slot(letter))
    return slot(letter)


def immunize_folder(root):
    """What the window's immunize command leaves, made from outside."""
    os.makedirs(os.path.join(root, "Autorun.inf", "Con"))
    with open(os.path.join(root, "Autorun.inf", "Con", PAGE_NAME), "wb") as f:
        f.write(PAGE_BYTES)


def tree(root):
    found = set()
    for base, dirs, files in os.walk(root):
        for name in dirs:
            found.add(os.path.relpath(os.path.join(base, name), root) + "/")
        for name in files:
            found.add(os.path.relpath(os.path.join(base, name), root))
    return found


class DriveListTest(QuelliborTest):
    """Slots emptied before and after each test; the window is started by the test."""

    def setUp(self):
        for letter in SLOTS:
            empty_slot(letter)
        self.addCleanup(lambda: [empty_slot(letter) for letter in SLOTS])

    def start(self):
        QuelliborTest.setUp(self)

    def drive1(self):
        return self.app.control("Drive1")

    def entry_of(self, letter):
        for entry in self.drive1()["entries"]:
            if entry.startswith(letter + ":"):
                return entry
        return None

    def current(self):
        return self.drive1()["text"]

    def wait_current(self, expected, timeout=5.0):
        wait_for(lambda: self.current() == expected, timeout)
        self.assertEqual(self.current(), expected)

    def device(self, event, letters):
        result = self.app.probe("device", event, letters)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout.decode()

    def focus_drive1(self):
        self.point_at_form()
        if self.app.focus_name() != "Drive1":
            self.app.click_control("Text1")
            xdotool("key", "shift+Tab", "shift+Tab")  # Text1 -> Command1 -> Drive1
        wait_for(lambda: self.app.focus_name() == "Drive1", timeout=3)
        self.assertEqual(self.app.focus_name(), "Drive1")

    def choose(self, letter):
        """Picks a drive as a user does: focus on the list, then its letter's key."""
        self.focus_drive1()
        xdotool("key", letter)
        wait_for(lambda: self.current().startswith(letter + ":"), timeout=3)
        self.assertTrue(self.current().startswith(letter + ":"), self.current())

    def open_menu_by_key(self, key):
        self.focus_drive1()
        xdotool("key", key)
        menus = wait_for(lambda: self.app.read()["menus"], timeout=5)
        self.assertTrue(menus, "no context menu after " + key)
        return menus[0]

    def undo_by_keyboard(self):
        self.open_menu_by_key("shift+F10")
        xdotool("key", "r")
        wait_for(lambda: not self.app.read()["menus"], timeout=5)


class StateTests(DriveListTest):
    def test_each_drive_shows_its_kind_and_state_at_start(self):
        # No label here: Wine keeps the label that it first read of a drive
        # letter, so a stick plugged in during the session never shows one.
        with open(os.path.join(plug("e"), "AUTORUN.INF"), "w") as f:
            f.write("[autorun]\r\nopen=worm.exe\r\n")
        os.makedirs(os.path.join(plug("l"), "Autorun.inf"))  # another tool's, or a run cut short
        immunize_folder(plug("v"))
        plug("u")
        immunize_folder(slot("u"))  # a network drive is not read at all
        self.start()
        entries = self.drive1()["entries"]
        expected = {
            "e": "e: %s %s" % (REMOVABLE, AUTORUN_FILE),
            "f": "f: %s %s" % (REMOVABLE, UNREADABLE),  # an empty reader slot stays listed
            "l": "l: %s %s" % (RAMDISK, PARTIAL),
            "v": "v: %s %s" % (CDROM, IMMUNIZED),
            "u": "u: %s" % NETWORK,
            "s": "s: %s %s" % (FIXED, NOT_IMMUNIZED),
        }
        for letter, text in expected.items():
            self.assertIn(text, entries)
        self.assertEqual(self.current(), expected["s"])
        self.assertEqual(self.app.read()["boxes"], [])  # no "insert a disk" box for f:
        self.assertEqual(self.app.log_text(), LOG_START)

        drive1 = self.drive1()
        xdotool("key", "alt+Down")
        wait_for(lambda: self.drive1()["dropped"] == 1, timeout=3)
        time.sleep(0.5)
        rect = self.drive1()["rect"]
        save_screenshot((rect[0] - 4, rect[1] - 4, rect[0] + drive1["droppedWidth"] + 8, rect[1] + 220),
                        "drive-list-dropped.png")
        xdotool("key", "Escape")
        wait_for(lambda: self.drive1()["dropped"] == 0, timeout=3)

    def test_the_entry_follows_forced_normal_and_undo_in_place(self):
        self.start()
        with open(self.drive_path("Autorun.inf"), "w") as f:
            f.write("[autorun]\r\n")
        self.app.click_at(self.app.label_point("Label7"))
        self.wait_log(LOG_START + REFRESHED)
        self.wait_current("s: %s %s" % (FIXED, AUTORUN_FILE))
        selected = self.drive1()["selected"]

        self.app.click_control("Check1")
        wait_for(lambda: self.app.control("Check1")["check"] == 1)
        xdotool("key", "alt+z")
        self.wait_current("s: %s %s" % (FIXED, NOT_IMMUNIZED))
        self.app.click_control("Check1")
        wait_for(lambda: self.app.control("Check1")["check"] == 0)
        xdotool("key", "alt+z")
        self.wait_current("s: %s %s" % (FIXED, IMMUNIZED))
        self.assertEqual(self.app.log_text(), LOG_START + REFRESHED + "s盘免疫成功！\r\n")
        self.assert_immunized()

        self.undo_by_keyboard()
        self.wait_log(LOG_START + REFRESHED + "s盘免疫成功！\r\ns盘已解除免疫\r\n")
        self.wait_current("s: %s %s" % (FIXED, NOT_IMMUNIZED))
        self.assertEqual(os.listdir(self.app.drive), [])  # the page, Con and Autorun.inf all gone
        self.assertEqual(self.drive1()["selected"], selected)

        # Undo again: nothing to undo, nothing changes.
        self.undo_by_keyboard()
        self.wait_log(LOG_START + REFRESHED + "s盘免疫成功！\r\ns盘已解除免疫\r\ns盘未免疫\r\n")

    def test_undo_refuses_what_immunizing_did_not_make(self):
        self.start()
        con, page = "Autorun.inf/Con", "Autorun.inf/Con/" + PAGE_NAME
        cases = [
            # what the root holds (None: a directory)                                  state
            ("a file of its own in Con", {"Autorun.inf": None, con: None, page: PAGE_BYTES,
                                          "Autorun.inf/Con/run.exe": b"MZ"}, IMMUNIZED),
            ("a page that is not ours", {"Autorun.inf": None, con: None, page: b"<html>not ours</html>"},
             IMMUNIZED),
            ("a file beside Con", {"Autorun.inf": None, con: None, "Autorun.inf/desktop.ini": b"[x]"}, IMMUNIZED),
            ("a file Autorun.inf", {"Autorun.inf": b"[autorun]\r\n"}, AUTORUN_FILE),
        ]
        log = LOG_START
        for name, entries, state in cases:
            for path, content in entries.items():
                if content is None:
                    os.makedirs(self.drive_path(path))
                else:
                    with open(self.drive_path(path), "wb") as f:
                        f.write(content)
            before = tree(self.app.drive)
            self.app.click_at(self.app.label_point("Label7"))
            log += REFRESHED
            self.wait_log(log)
            self.wait_current("s: %s %s" % (FIXED, state))
            self.undo_by_keyboard()
            log += FOREIGN_LINE if state == IMMUNIZED else "s盘未免疫\r\n"
            self.wait_log(log)
            self.assertEqual(tree(self.app.drive), before, name)
            self.assertEqual(self.current(), "s: %s %s" % (FIXED, state), name)
            if os.path.isdir(self.drive_path("Autorun.inf")):
                shutil.rmtree(self.drive_path("Autorun.inf"))
            else:
                os.remove(self.drive_path("Autorun.inf"))


class MenuTests(DriveListTest):
    def test_right_click_opens_the_menu_and_open_starts_explorer_on_the_root(self):
        self.start()
        self.app.click_at(self.app.control_centre("Drive1"), button=3)
        menus = wait_for(lambda: self.app.read()["menus"], timeout=5)
        self.assertTrue(menus, "no context menu on a right click")
        menu = menus[0]
        # Another process cannot read a menu's items; the toolkit's test reads
        # them in-process, and the screenshot shows them.
        save_screenshot((menu["rect"][0] - 2, menu["rect"][1] - 2, menu["rect"][2] + 2, menu["rect"][3] + 2),
                        "drive-menu.png")
        r = menu["rect"]
        self.app.click_at(((r[0] + r[2]) // 2, (r[1] + r[3]) // 2))  # the second of three items
        wait_for(lambda: self.app.explorer_calls(), timeout=5)
        self.assertEqual(self.app.explorer_calls(), [EXPLORER + " s:\\\tshow=1"])
        self.assertEqual(self.app.log_text(), LOG_START)

    def test_menu_key_and_escape(self):
        plug("e")
        self.start()
        self.choose("e")
        self.open_menu_by_key("Menu")
        xdotool("key", "Escape")
        wait_for(lambda: not self.app.read()["menus"], timeout=5)
        self.assertEqual(self.app.explorer_calls(), [])
        self.open_menu_by_key("Menu")
        xdotool("key", "o")
        wait_for(lambda: self.app.explorer_calls(), timeout=5)
        self.assertEqual(self.app.explorer_calls(), [EXPLORER + " e:\\\tshow=1"])
        self.assertEqual(self.app.log_text(), LOG_START)


class PlugTests(DriveListTest):
    def test_plugged_sticks_become_current_and_pulled_ones_go_back_to_the_start_drive(self):
        self.start()
        self.assertEqual(self.entry_of("e"), "e: %s %s" % (REMOVABLE, UNREADABLE))
        e = plug("e")
        self.assertIn('"result":1', self.device("arrive", "e"))
        self.wait_log(LOG_START + "已插入磁盘 e:\r\n")
        self.wait_current("e: %s %s" % (REMOVABLE, NOT_IMMUNIZED))
        # Plug a stick, press the button.
        xdotool("key", "alt+z")
        log = LOG_START + "已插入磁盘 e:\r\ne盘免疫成功！\r\n"
        self.wait_log(log)
        self.wait_current("e: %s %s" % (REMOVABLE, IMMUNIZED))
        self.assertTrue(os.path.isdir(os.path.join(e, "Autorun.inf", "Con")))

        # Two at once, in letter order; the last one becomes current.
        plug("f")
        plug("l")
        self.device("arrive", "lf")
        log += "已插入磁盘 f:\r\n已插入磁盘 l:\r\n"
        self.wait_log(log)
        self.wait_current("l: %s %s" % (RAMDISK, NOT_IMMUNIZED))

        # Pulling another drive keeps the current one.
        empty_slot("f")
        self.device("remove", "f")
        log += "已移除磁盘 f:\r\n"
        self.wait_log(log)
        self.assertEqual(self.current(), "l: %s %s" % (RAMDISK, NOT_IMMUNIZED))
        self.assertEqual(self.entry_of("f"), "f: %s %s" % (REMOVABLE, UNREADABLE))

        # Pulling the current one goes back to the drive the list started at.
        empty_slot("l")
        self.device("remove", "l")
        log += "已移除磁盘 l:\r\n"
        self.wait_log(log)
        self.wait_current("s: %s %s" % (FIXED, NOT_IMMUNIZED))
        self.assertEqual(self.app.read()["boxes"], [])

        # The stick pulled while current gives an undo failure, not a hang.
        self.choose("e")
        empty_slot("e")
        self.undo_by_keyboard()
        log += "设备不可用\r\n"
        self.wait_log(log)
        self.wait_current("e: %s %s" % (REMOVABLE, UNREADABLE))

    def test_other_and_malformed_notices_change_nothing(self):
        self.start()
        plug("e")
        before = self.drive1()
        for event, letters in (("query", "e"), ("nodes", "-"), ("null", "e"), ("short", "e"), ("port", "e"),
                               ("arrive", "-"), ("remove", "-")):
            self.assertIn('"result":1', self.device(event, letters), event)  # never refuses
        time.sleep(0.5)
        self.assertEqual(self.app.log_text(), LOG_START)
        after = self.drive1()
        self.assertEqual((after["entries"], after["text"]), (before["entries"], before["text"]))
        # Still answering: a refresh and a real notice work as before.
        self.app.click_at(self.app.label_point("Label7"))
        self.wait_log(LOG_START + REFRESHED)
        self.device("arrive", "e")
        self.wait_log(LOG_START + REFRESHED + "已插入磁盘 e:\r\n")

    def test_notices_are_followed_while_the_about_box_is_open(self):
        self.start()
        self.app.click_at(self.app.label_point("Label6"))
        boxes = wait_for(lambda: self.app.read()["boxes"], timeout=5)
        self.assertEqual(len(boxes), 1)
        plug("e")
        self.device("arrive", "e")
        self.wait_log(LOG_START + "已插入磁盘 e:\r\n")
        self.wait_current("e: %s %s" % (REMOVABLE, NOT_IMMUNIZED))
        xdotool("key", "Return")
        wait_for(lambda: not self.app.read()["boxes"], timeout=5)
        self.assertEqual(self.app.read()["boxes"], [])
        self.assertEqual(self.app.log_text(), LOG_START + "已插入磁盘 e:\r\n")


def root_reason():
    if os.geteuid() != 0:
        return "not root: no mounts"
    return None


def command(args, **kwargs):
    return subprocess.run(args, capture_output=True, timeout=60, **kwargs)


class MediaTests(DriveListTest):
    def mount_folder(self):
        folder = tempfile.mkdtemp(prefix="medium-", dir=E2E_OUT)
        self.addCleanup(shutil.rmtree, folder, True)
        return folder

    def test_undo_on_a_write_protected_stick_fails_and_keeps_the_immunity(self):
        reason = root_reason()
        if reason:
            self.skipTest(reason)
        os.makedirs(E2E_OUT, exist_ok=True)
        folder = self.mount_folder()
        if command(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", folder]).returncode != 0:
            self.skipTest("tmpfs cannot be mounted here")
        self.addCleanup(command, ["umount", "-l", folder])
        immunize_folder(folder)
        self.assertEqual(command(["mount", "-o", "remount,ro", folder]).returncode, 0)
        plug("e", folder)
        self.start()
        self.assertEqual(self.entry_of("e"), "e: %s %s" % (REMOVABLE, IMMUNIZED))
        self.choose("e")
        self.undo_by_keyboard()
        wait_for(lambda: self.app.log_text() != LOG_START)
        # The page's deletion is the step that fails (Wine words a read-only
        # mount as access denied), not the removal of Con after it.
        line = self.app.log_text()[len(LOG_START):]
        self.assertIn(line, ("磁盘被写保护\r\n", "权限被拒绝\r\n"))
        self.assertEqual(tree(folder), {"Autorun.inf/", "Autorun.inf/Con/", "Autorun.inf/Con/" + PAGE_NAME})
        self.assertEqual(self.current(), "e: %s %s" % (REMOVABLE, IMMUNIZED))

    def test_immunize_and_undo_on_an_exfat_stick(self):
        reason = root_reason()
        for tool in ("mkfs.exfat", "fsck.exfat", "mount.exfat-fuse", "losetup"):
            if not reason and not shutil.which(tool):
                reason = tool + " is missing"
        if not reason and not os.path.exists("/dev/fuse"):
            reason = "no /dev/fuse"
        if reason:
            self.skipTest(reason)
        os.makedirs(E2E_OUT, exist_ok=True)
        work = self.mount_folder()
        image, mount = os.path.join(work, "stick.img"), os.path.join(work, "mnt")
        os.makedirs(mount)
        with open(image, "wb") as f:
            f.truncate(16 * 1024 * 1024)
        self.assertEqual(command(["mkfs.exfat", "-L", "QSTICK", image]).returncode, 0)
        loop = command(["losetup", "-f", "--show", image])
        if loop.returncode != 0:
            self.skipTest("no loop device: " + loop.stderr.decode().strip())
        device = loop.stdout.decode().strip()
        self.addCleanup(command, ["losetup", "-d", device])
        if command(["mount.exfat-fuse", device, mount]).returncode != 0:
            self.skipTest("exfat-fuse cannot mount here")
        mounted = [True]

        def unmount():
            if mounted[0]:
                if command(["umount", mount]).returncode != 0:
                    command(["umount", "-l", mount])
                mounted[0] = False
        self.addCleanup(unmount)

        plug("f", mount)
        self.start()
        self.assertEqual(self.entry_of("f"), "f: %s %s" % (REMOVABLE, NOT_IMMUNIZED))
        self.choose("f")
        xdotool("key", "alt+z")
        self.wait_log(LOG_START + "f盘免疫成功！\r\n")
        self.wait_current("f: %s %s" % (REMOVABLE, IMMUNIZED))
        with open(os.path.join(mount, "Autorun.inf", "Con", PAGE_NAME), "rb") as f:
            self.assertEqual(f.read(), PAGE_BYTES)
        self.undo_by_keyboard()
        self.wait_log(LOG_START + "f盘免疫成功！\r\nf盘已解除免疫\r\n")
        self.wait_current("f: %s %s" % (REMOVABLE, NOT_IMMUNIZED))
        self.assertEqual(tree(mount), set())
        self.app.close()
        empty_slot("f")
        unmount()
        fsck = command(["fsck.exfat", "-n", device])
        self.assertEqual(fsck.returncode, 0, fsck.stdout.decode() + fsck.stderr.decode())


if __name__ == "__main__":
    unittest.main(verbosity=2)
