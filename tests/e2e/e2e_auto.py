#!/usr/bin/env python3
"""End-to-end tests of automatic protection in Quellibor.exe under Wine:
the two settings through the system menu by keyboard and read back from the
registry, sticks announced by the system's notice in each state, the
notification icon with its tooltip, menu and balloons in Wine's tray,
/tray, and a second start handing over to the first copy. Sticks whose Unix
symbolic links lead outside them leave the outside folder as it was.

Wine's tray is its own window on the display (no tray of a desktop runs on
Xvfb): each icon is a child window there that real clicks reach, and its
tooltips and balloons are tooltip windows of the tray's process, read by
the probe. Wine sends no keyboard events for an icon (Enter, space,
Shift+F10): the probe sends the window what the notification area would.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import link_sticks  # noqa: E402
from e2e_drives import (AUTORUN_FILE, DriveListTest, IMMUNIZED, NOT_IMMUNIZED, PARTIAL, REMOVABLE,  # noqa: E402
                        UNREADABLE, empty_slot, immunize_folder, plug, slot, tree)
from e2e_quellibor import (BUILD_WIN, E2E_OUT, LOG_START, PAGE_BYTES, PAGE_NAME, WINE_RUN, Quellibor, display_env,  # noqa: E402
                           run, save_screenshot, wait_for, xdotool)

SETTINGS_KEY = r"HKCU\Software\Xyr\Quellibor"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
SQUATTER_EXE = os.environ.get("SQUATTER_EXE", "")
TOOLTIP = "Quellibor：插入时自动免疫"
TTS_BALLOON = 0x40
IMMUNIZED_TREE = {"Autorun.inf/", "Autorun.inf/Con/", "Autorun.inf/Con/" + PAGE_NAME}
AUTORUN_BYTES = b"[autorun]\r\nopen=worm.exe\r\n"


def reg(*args):
    return run([WINE_RUN, "reg"] + list(args), capture_output=True)


def balloon_lines(tip):
    """A balloon's text as its lines were logged: without the blanks that end
    each line, room for Wine's balloon (tests/app/form1_tray_test.cpp)."""
    return "\r\n".join(line.rstrip(" ") for line in tip["text"].split("\r\n"))


def reg_value(key, name):
    """(type, data) of a registry value as `reg query` shows it, or None."""
    out = reg("query", key, "/v", name).stdout.decode("utf-8", "replace")
    for line in out.splitlines():
        match = re.match(r"^\s+(\S+)\s+(REG_\w+)\s+(.*)$", line)
        if match and match.group(1) == name:
            return match.group(2), match.group(3)
    return None


def clear_settings():
    reg("delete", SETTINGS_KEY, "/f")
    reg("delete", RUN_KEY, "/v", "Quellibor", "/f")


def end_process(process):
    if process.poll() is None:
        process.kill()
    process.wait()
    for pipe in (process.stdin, process.stdout):
        if pipe:
            pipe.close()


def windows_path(path):
    return run(["winepath", "-w", path], capture_output=True, check=True).stdout.decode().strip()


class AutoTest(DriveListTest):
    """Settings cleared and slots emptied around each test; the test starts the window."""
    auto = False  # 插入时自动免疫 as the registry holds it at the start

    def setUp(self):
        super().setUp()
        clear_settings()
        self.addCleanup(clear_settings)
        if self.auto:
            reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")

    def start(self, args=(), shown=True, place=None):
        self.app = Quellibor(self.letter, args=args, shown=shown, place=place)
        self.addCleanup(self.app.close)
        if shown:
            self.point_at_form()

    def quellibor_processes(self):
        """The command lines of this run's Quellibor.exe processes."""
        out = subprocess.run(["ps", "-eo", "args"], capture_output=True, text=True).stdout
        return [line for line in out.splitlines() if self.app.run_name in line and "Quellibor.exe" in line]

    def tray(self):
        result = self.app.probe("tray")
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout.decode("utf-8"))

    def wait_icon(self, held):
        wait_for(lambda: self.tray()["icon"] == held and bool(self.tray()["icons"]) == bool(held), timeout=10)
        tray = self.tray()
        self.assertEqual((tray["icon"], bool(tray["icons"])), (held, bool(held)), tray)
        return tray

    def icon_centre(self):
        r = self.wait_icon(1)["icons"][0]
        return (r[0] + r[2]) // 2, (r[1] + r[3]) // 2

    def system_menu(self, key):
        self.point_at_form()
        xdotool("key", "alt+space")
        self.assertTrue(wait_for(lambda: self.app.read()["menus"], timeout=5), "no system menu")
        xdotool("key", key)
        wait_for(lambda: not self.app.read()["menus"], timeout=5)

    def visible(self):
        return self.app.read()["form"]["visible"]

    def wait_visible(self, shown):
        wait_for(lambda: self.visible() == shown, timeout=10)
        self.assertEqual(self.visible(), shown)

    def wait_active(self):
        wait_for(lambda: self.app.read()["active"] == self.app.read()["form"]["hwnd"], timeout=10)
        state = self.app.read()
        self.assertEqual(state["active"], state["form"]["hwnd"])


class SettingsTests(AutoTest):
    def test_the_option_on_and_off_through_the_system_menu_by_keyboard(self):
        self.start()
        self.wait_icon(0)
        self.system_menu("i")
        wait_for(lambda: reg_value(SETTINGS_KEY, "AutoImmunize") == ("REG_DWORD", "0x1"))
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), ("REG_DWORD", "0x1"))
        x, y = self.icon_centre()
        xdotool("mousemove", x + 2, y)
        xdotool("mousemove", x, y)
        tips = wait_for(lambda: [t for t in self.tray()["tips"] if t["text"] == TOOLTIP], timeout=5)
        self.assertTrue(tips, self.tray())
        self.system_menu("i")
        wait_for(lambda: reg_value(SETTINGS_KEY, "AutoImmunize") == ("REG_DWORD", "0x0"))
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), ("REG_DWORD", "0x0"))
        self.wait_icon(0)
        self.assertEqual(self.visible(), 1)
        self.assertEqual(self.app.log_text(), LOG_START)
        self.assertIsNone(reg_value(RUN_KEY, "Quellibor"))  # nothing else written

    def test_start_at_logon_writes_the_run_value_exactly_and_removes_it(self):
        self.start()
        self.system_menu("b")
        expected = '"%s" /tray' % windows_path(os.path.join(self.app.appdir, "Quellibor.exe"))
        wait_for(lambda: reg_value(RUN_KEY, "Quellibor"))
        self.assertEqual(reg_value(RUN_KEY, "Quellibor"), ("REG_SZ", expected))
        self.system_menu("b")
        wait_for(lambda: reg_value(RUN_KEY, "Quellibor") is None)
        self.assertIsNone(reg_value(RUN_KEY, "Quellibor"))
        self.assertIsNone(reg_value(SETTINGS_KEY, "AutoImmunize"))
        self.assertEqual(self.app.log_text(), LOG_START)

    def test_each_start_follows_a_moved_program(self):
        reg("add", RUN_KEY, "/v", "Quellibor", "/t", "REG_SZ", "/d", '"C:\\old place\\Quellibor.exe" /tray', "/f")
        self.start()
        expected = '"%s" /tray' % windows_path(os.path.join(self.app.appdir, "Quellibor.exe"))
        self.assertEqual(reg_value(RUN_KEY, "Quellibor"), ("REG_SZ", expected))

    def test_start_at_logon_is_refused_from_a_removable_drive(self):
        plug("e")
        self.start(place=(slot("e"), "e:"))
        self.system_menu("b")
        self.wait_log(LOG_START + "程序在可移动磁盘上，下次开机时可能不在，未设为开机时启动\r\n")
        self.assertIsNone(reg_value(RUN_KEY, "Quellibor"))


class PlugTests(AutoTest):
    auto = True

    def test_a_stick_plugged_in_is_handled_by_its_state(self):
        self.start()
        # 强制免疫 checked changes nothing: the file stays.
        self.app.click_control("Check1")
        wait_for(lambda: self.app.control("Check1")["check"] == 1)
        outside = tempfile.mkdtemp(prefix="auto-outside.", dir=BUILD_WIN)
        self.addCleanup(shutil.rmtree, outside, True)

        def linked(stick):
            return lambda root: link_sticks.make_stick(stick, root, outside)

        con_entries = {"Autorun.inf/", "Autorun.inf/Con"}
        cases = [
            # name          make the stick                          line                       entries after   state
            ("not immunized", lambda root: None, "e盘免疫成功！", IMMUNIZED_TREE, IMMUNIZED),
            ("half made", lambda root: os.makedirs(os.path.join(root, "Autorun.inf")), "e盘免疫成功！",
             IMMUNIZED_TREE, IMMUNIZED),
            ("immunized", immunize_folder, "e盘已免疫", IMMUNIZED_TREE, IMMUNIZED),
            ("autorun file", lambda root: open(os.path.join(root, "autorun.INF"), "wb").write(AUTORUN_BYTES),
             "e盘有Autorun.inf文件，未自动免疫", {"autorun.INF"}, AUTORUN_FILE),
            # A tree that cannot be completed is the failure it is, whatever exists.
            ("Con a file", linked("con-file"), "e盘免疫失败：路径/文件访问错误", con_entries, PARTIAL),
            # Links lead outside the stick: in the way like a file, or content not ours.
            ("Autorun.inf a link", linked("autorun-to-folder"), "e盘有Autorun.inf文件，未自动免疫",
             {"Autorun.inf"}, AUTORUN_FILE),
            ("Con a link", linked("con-to-folder"), "e盘免疫失败：是链接，未跟随", con_entries, PARTIAL),
            ("the page a link", linked("page-to-file"), "e盘已免疫", IMMUNIZED_TREE, IMMUNIZED),
            ("empty slot", None, "e盘：设备不可用", None, UNREADABLE),
        ]
        log = LOG_START
        for name, make, line, after, state in cases:
            shutil.rmtree(outside)
            os.makedirs(outside)
            if make is None:
                empty_slot("e")
            else:
                make(plug("e"))
            before = link_sticks.snapshot(outside)
            self.device("arrive", "e")
            log += "已插入磁盘 e:\r\n" + line + "\r\n"
            self.wait_log(log)
            self.assertEqual(link_sticks.snapshot(outside), before, name)
            if after is None:
                self.assertFalse(os.path.exists(slot("e")), name)
                self.assertEqual(self.entry_of("e"), "e: %s %s" % (REMOVABLE, UNREADABLE))
                continue
            self.assertEqual(link_sticks.entries(slot("e")), after, name)
            if after == IMMUNIZED_TREE and name != "the page a link":
                with open(os.path.join(slot("e"), "Autorun.inf", "Con", PAGE_NAME), "rb") as f:
                    self.assertEqual(f.read(), PAGE_BYTES, name)
            if state == AUTORUN_FILE and name == "autorun file":
                with open(os.path.join(slot("e"), "autorun.INF"), "rb") as f:
                    self.assertEqual(f.read(), AUTORUN_BYTES)
            self.wait_current("e: %s %s" % (REMOVABLE, state))

        # A fixed drive announced is listed and left alone.
        self.app.map_extra("j")
        self.device("arrive", "j")
        log += "已插入磁盘 j:\r\n"
        self.wait_log(log)
        time.sleep(0.5)
        self.assertEqual(self.app.log_text(), log)
        self.assertEqual(tree(os.path.join(self.app.base, "drive-j")), set())

    def mounted_stick(self, size):
        """A tmpfs of that size, unmounted at the end; None where nothing can be mounted."""
        if os.geteuid() != 0:
            return None
        os.makedirs(E2E_OUT, exist_ok=True)
        folder = tempfile.mkdtemp(prefix="medium-", dir=E2E_OUT)
        self.addCleanup(shutil.rmtree, folder, True)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder]).returncode != 0:
            return None
        self.addCleanup(subprocess.run, ["umount", "-l", folder])
        return folder

    def test_each_line_of_a_read_only_a_full_and_an_empty_stick_names_its_drive(self):
        read_only, full = self.mounted_stick("1m"), self.mounted_stick("64k")
        if not (read_only and full):
            self.skipTest("no tmpfs can be mounted here")
        self.assertEqual(subprocess.run(["mount", "-o", "remount,ro", read_only]).returncode, 0)
        filler = os.open(os.path.join(full, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, b"\0" * 4096):
                pass
        except OSError:
            pass
        os.close(filler)
        plug("e", read_only)
        plug("f", full)
        empty_slot("g")
        self.start()
        # At start, the sticks with a medium; Wine words a read-only mount
        # as access denied.
        e_lines = ("e盘免疫失败：权限被拒绝\r\n", "e盘免疫失败：磁盘被写保护\r\n")
        wait_for(lambda: self.app.log_text().startswith(tuple(LOG_START + e for e in e_lines)), timeout=10)
        e_line = self.app.log_text()[len(LOG_START):].split("\r\n")[0] + "\r\n"
        self.assertIn(e_line, e_lines)
        log = LOG_START + e_line + "f盘免疫失败：磁盘已满\r\n"
        self.wait_log(log)
        # Three sticks in one notice: each line says which one it is about.
        self.device("arrive", "efg")
        self.wait_log(log + "已插入磁盘 e:\r\n" + e_line + "已插入磁盘 f:\r\nf盘免疫失败：磁盘已满\r\n" +
                      "已插入磁盘 g:\r\ng盘：设备不可用\r\n")

    def test_the_removable_sticks_present_at_start_are_handled(self):
        plug("e")
        with open(os.path.join(plug("f"), "Autorun.inf"), "wb") as f:
            f.write(AUTORUN_BYTES)
        plug("l")  # a RAM disk and a CD: never touched
        plug("v")
        self.start()
        self.wait_log(LOG_START + "e盘免疫成功！\r\nf盘有Autorun.inf文件，未自动免疫\r\n")
        self.assertEqual(tree(slot("e")), IMMUNIZED_TREE)
        self.assertEqual(tree(slot("f")), {"Autorun.inf"})
        self.assertEqual((tree(slot("l")), tree(slot("v"))), (set(), set()))
        self.assertEqual(tree(self.app.drive), set())  # s:, the fixed start drive
        self.assertEqual(self.entry_of("e"), "e: %s %s" % (REMOVABLE, IMMUNIZED))


class TrayTests(AutoTest):
    auto = True

    def hide_by_minimizing(self):
        self.system_menu("n")
        self.wait_visible(0)

    def test_minimized_to_the_icon_with_a_balloon_and_back_by_a_click(self):
        self.start()
        self.wait_icon(1)
        self.hide_by_minimizing()
        self.wait_icon(1)
        plug("e")
        self.device("arrive", "e")
        balloons = wait_for(lambda: [t for t in self.tray()["tips"] if t["style"] & TTS_BALLOON], timeout=10)
        self.assertEqual([balloon_lines(b) for b in balloons], ["e盘免疫成功！"])
        b = balloons[0]["rect"]
        save_screenshot((0, 0, max(b[2], 200) + 4, b[3] + 4), "tray-balloon.png")
        self.assertEqual(tree(slot("e")), IMMUNIZED_TREE)
        self.click_at_icon(1)
        self.wait_visible(1)
        self.wait_active()
        self.assertEqual(self.app.log_text(), LOG_START + "已插入磁盘 e:\r\ne盘免疫成功！\r\n")
        # Shown, the window tells it in its log alone.
        empty_slot("e")
        plug("f")
        self.device("arrive", "f")
        self.wait_log(LOG_START + "已插入磁盘 e:\r\ne盘免疫成功！\r\n已插入磁盘 f:\r\nf盘免疫成功！\r\n")
        self.assertEqual([balloon_lines(t) for t in self.tray()["tips"] if t["style"] & TTS_BALLOON
                          and balloon_lines(t) != "e盘免疫成功！"], [])

    def click_at_icon(self, button):
        x, y = self.icon_centre()
        xdotool("mousemove", x, y, "click", button)

    def open_icon_menu(self, how):
        if how == "mouse":
            self.click_at_icon(3)
        else:
            self.assertEqual(self.app.probe("notify", "contextmenu").returncode, 0)
        menus = wait_for(lambda: self.app.read()["menus"], timeout=5)
        self.assertTrue(menus, "no menu of the icon by " + how)
        # The keys that choose an item go to the window under the pointer.
        r = menus[0]["rect"]
        xdotool("mousemove", r[2] - 3, r[3] - 3)
        return menus[0]

    def test_the_icon_menu_and_keys(self):
        self.start()
        self.hide_by_minimizing()
        # Enter or space on the icon shows and activates the window.
        self.assertEqual(self.app.probe("notify", "keyselect").returncode, 0)
        self.wait_visible(1)
        self.wait_active()

        self.hide_by_minimizing()
        menu = self.open_icon_menu("mouse")
        time.sleep(0.5)
        r = menu["rect"]
        save_screenshot((0, 0, r[2] + 4, r[3] + 4), "tray-menu.png")  # the icon with its menu
        xdotool("key", "w")
        self.wait_visible(1)
        self.wait_active()

        # From the keyboard's menu: the option off takes the icon away.
        self.hide_by_minimizing()
        self.open_icon_menu("keyboard")
        xdotool("key", "i")
        self.wait_icon(0)
        self.wait_visible(1)
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), ("REG_DWORD", "0x0"))
        # Without the icon, minimizing no longer hides the window.
        self.system_menu("n")
        time.sleep(1)
        self.assertEqual(self.visible(), 1)

    def test_exit_in_the_icon_menu_ends_the_program_and_its_icon(self):
        self.start()
        self.open_icon_menu("mouse")
        xdotool("key", "x")
        self.assertEqual(self.app.process.wait(timeout=15), 0)
        self.wait_icon(0)

    def test_the_icon_comes_back_when_the_notification_area_starts_again(self):
        self.start()
        self.wait_icon(1)
        self.assertEqual(self.app.probe("tray-lost").returncode, 0)
        self.wait_icon(0)
        self.assertEqual(self.app.probe("taskbar-created").returncode, 0)
        self.wait_icon(1)
        self.hide_by_minimizing()
        self.click_at_icon(1)
        self.wait_visible(1)


class CopyTests(AutoTest):
    def test_tray_start_hides_the_window_behind_its_icon_whatever_the_option(self):
        for auto, args in (("1", ("/tray",)), ("0", ("/TRAY", "ignored"))):
            reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", auto, "/f")
            self.start(args=args, shown=False)
            self.wait_icon(1)
            time.sleep(1)
            self.assertEqual(self.visible(), 0, auto)
            # The icon brings the window up, and minimizing hides it again.
            self.assertEqual(self.app.probe("notify", "keyselect").returncode, 0)
            self.wait_visible(1)
            self.system_menu("n")
            self.wait_visible(0)
            self.wait_icon(1)
            self.app.close()
            self.wait_icon(0)
        # Without /tray and with the option off: the window, and no icon.
        self.start(args=("ignored",))
        self.assertEqual(self.visible(), 1)
        self.wait_icon(0)

    def test_a_second_start_brings_the_first_copy_up_and_ends(self):
        reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")
        self.start(args=("/tray",), shown=False)
        self.wait_icon(1)
        first = self.app.read()["form"]["pid"]
        second = subprocess.run([WINE_RUN, self.app.exe, "/tray"], cwd=self.app.drive, capture_output=True,
                                timeout=60)
        self.assertEqual(second.returncode, 0)
        self.wait_visible(1)
        self.wait_active()
        self.assertEqual(self.app.read()["form"]["pid"], first)
        self.assertEqual(len(self.quellibor_processes()), 1, self.quellibor_processes())

    def test_three_copies_started_at_once_leave_one(self):
        others = []

        def start_two_more(app):
            for _ in range(2):
                others.append(subprocess.Popen([WINE_RUN, app.exe], cwd=app.cwd, stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                               env=display_env()))
        self.app = Quellibor(self.letter, prepare=start_two_more)
        self.addCleanup(self.app.close)
        for other in others:
            self.addCleanup(end_process, other)
        # Any of the three may be the first: the other two hand over and end.
        copies = others + [self.app.process]
        wait_for(lambda: sum(copy.poll() is not None for copy in copies) == 2, timeout=30)
        self.assertEqual(sorted(copy.poll() for copy in copies if copy.poll() is not None), [0, 0],
                         self.quellibor_processes())
        time.sleep(1)
        self.assertEqual(len(self.quellibor_processes()), 1, self.quellibor_processes())
        self.assertEqual(self.visible(), 1)

    def test_a_squatted_mapping_neither_stops_the_tool_nor_takes_the_hand_over(self):
        # Another program publishes a window of the tool's class first and
        # answers whatever is handed to it.
        squatter = subprocess.Popen([WINE_RUN, SQUATTER_EXE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, env=display_env())
        self.addCleanup(end_process, squatter)
        self.assertEqual(squatter.stdout.readline().strip(), b"ready")
        reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")
        self.start(args=("/tray",), shown=False)
        self.wait_icon(1)
        first = self.app.read()["form"]["pid"]
        second = subprocess.run([WINE_RUN, self.app.exe], cwd=self.app.drive, capture_output=True, timeout=60)
        self.assertEqual(second.returncode, 0)
        self.wait_visible(1)
        self.wait_active()
        self.assertEqual(self.app.read()["form"]["pid"], first)
        self.assertEqual(len(self.quellibor_processes()), 1, self.quellibor_processes())
        squatter.stdin.close()
        taken = squatter.stdout.read().decode()
        squatter.wait(timeout=30)
        self.assertEqual(taken, "", "the squatter's window was handed over to")
        self.assertEqual(squatter.returncode, 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
