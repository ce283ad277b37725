#!/usr/bin/env python3
"""The administrator's policies and the event log end to end under Wine:
the real Quellibor.exe and quellibor-cli.exe in the session's prefix, the
policies written into its registry as the Group Policy template's enabled
and disabled values say (so that the template's round trip holds), sticks
announced by the system's notice, menus opened by real keys and read from
screenshots (another process cannot read a menu's items: a greyed item is
drawn without black, a checked one has its mark left of the text).

Wine's event log keeps nothing: it writes each report to its debug
channels, the event ID on +advapi and each string on +eventlog. The
programs run with WINEDEBUG=+eventlog,+advapi here, and the events are
read back from their output.

    e2e_policy.py WindowTests|SettingTests|EventTests|CommandLineTests|WatchTests

Environment (set by CTest): as e2e_quellibor.py, plus WORM_STICK_EXE,
QUELLIBOR_CLI_EXE, WATCH_PROBE_EXE and DEVICE_NOTICE_EXE.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest
from collections import Counter

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
for area in ("e2e", "cli", "repair", "rootwatch"):
    sys.path.insert(0, os.path.join(TESTS, area))
sys.path.insert(0, HERE)
import admx  # noqa: E402
import e2e_quellibor as e2e  # noqa: E402
from e2e_repair import WORK_DOCS  # noqa: E402
from cli_fixtures import IMMUNE_TREE, make_tree, tree, wine_env  # noqa: E402
from e2e_auto import RUN_KEY, SETTINGS_KEY, AutoTest, clear_settings, reg, reg_value, windows_path  # noqa: E402
from e2e_drives import immunize_folder, plug, slot  # noqa: E402
from e2e_quellibor import LOG_START, wait_for, xdotool  # noqa: E402
import e2e_rootwatch  # noqa: E402
from e2e_verbs import SHELL_KEY, clear_verbs, expected_verbs, exported_keys, ours  # noqa: E402

CLI_EXE = os.environ.get("QUELLIBOR_CLI_EXE", "")
POLICIES = admx.policies()
HIVES = {"machine": "HKLM", "user": "HKCU"}
EVENT_DEBUG = "+eventlog,+advapi"
IMMUNIZED_LINE = "e盘免疫成功！\r\n"
REMOVAL_REFUSED = "管理员已关闭解除免疫，未删除任何文件"
# Where the installer writes the machine default of every user's settings.
MACHINE_SETTINGS_KEY = "HKLM\\" + SETTINGS_KEY.split("\\", 1)[1]


def policy_key(scope):
    return HIVES[scope] + "\\" + POLICIES["AutoImmunize"][0]


def set_policy(name, state, scope="machine"):
    """The policy enabled or disabled as the template writes it."""
    key, value, enabled, disabled, _ = POLICIES[name]
    reg("add", HIVES[scope] + "\\" + key, "/v", value, "/t", "REG_DWORD", "/d",
        str(enabled if state else disabled), "/f")


def set_language_policy(language, scope="machine"):
    """The Language policy enabled with one of the template's list, as it writes it."""
    key, value, items, _ = admx.choices()["Language"]
    assert language in items, language
    reg("add", HIVES[scope] + "\\" + key, "/v", value, "/t", "REG_SZ", "/d", language, "/f")


def clear_policies():
    for scope in HIVES:
        reg("delete", policy_key(scope), "/f")
    reg("delete", "HKLM\\" + RUN_KEY.split("\\", 1)[1], "/v", "Quellibor", "/f")
    reg("delete", MACHINE_SETTINGS_KEY, "/v", "AutoImmunize", "/f")


def user_setting(on):
    reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1" if on else "0", "/f")


def machine_default_on():
    """As the installer writes it with AUTOIMMUNIZE=1."""
    reg("add", MACHINE_SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")


# Wine's debug lines of one report: the call with its type and ID, then a
# line per string.
REPORT = re.compile(r"^([0-9a-f]+):(?:fixme|trace):advapi:ReportEventW \(\w+,0x([0-9a-f]+),0x[0-9a-f]+,0x([0-9a-f]+),")
STRING = re.compile(r'^([0-9a-f]+):(?:trace|warn|err):eventlog:ReportEventW L"(.*)"$')
LEVELS = {1: "error", 2: "warning", 4: "information"}


def unescaped(debug):
    """A string as Wine's debugstr_w wrote it: \\xxxx for each character outside ASCII."""
    out, i = "", 0
    while i < len(debug):
        if debug[i] == "\\" and i + 1 < len(debug):
            nxt = debug[i + 1]
            if nxt in "\\\"":
                out += nxt
                i += 2
                continue
            if nxt in "nrt":
                out += {"n": "\n", "r": "\r", "t": "\t"}[nxt]
                i += 2
                continue
            out += chr(int(debug[i + 1:i + 5], 16))
            i += 5
            continue
        out += debug[i]
        i += 1
    return out


def events_in(text):
    """(ID, level, [strings]) of each report in Wine's output, in order."""
    events, open_by_thread = [], {}
    for line in text.splitlines():
        report = REPORT.match(line)
        if report:
            event = [int(report.group(3), 16), LEVELS.get(int(report.group(2), 16)), []]
            events.append(event)
            open_by_thread[report.group(1)] = event
            continue
        string = STRING.match(line)
        if string and string.group(1) in open_by_thread:
            open_by_thread[string.group(1)][2].append(unescaped(string.group(2)))
    return [tuple(e[:2]) + (e[2],) for e in events]


SERIAL = re.compile(r"^[0-9A-F]{4}-[0-9A-F]{4}$")
# The details in English whatever the program speaks, on one line, the drive as E:.
PAYLOADS_DETAIL = "{0}:\\helper.exe, {0}:\\x.vbs"
REPAIRED_DETAIL = "6 hidden entries shown again, 3 shortcuts deleted; suspicious files: " + PAYLOADS_DETAIL
# ReportEventW takes each string up to 31,839 characters; the programs keep
# the four strings of an event together far below that.
MOST_RECORD_CHARS = 8192
DECOY_SHORTCUT = os.path.join(TESTS, "repair", "fixtures", "wscript_decoy.lnk")
THOUSAND_DECOYS = re.compile(r"^(E:\\d\d{4}\.lnk, ){9}E:\\d\d{4}\.lnk and 990 more$")


def thousand_decoys(root):
    """The worm's work at its widest: a hidden and system folder, and the
    most shortcuts that an inspection reads, 1,000, each starting wscript.exe
    on it (the fixture's arguments name it): 1,000 decoys and no payload, so
    that the alarm names every decoy. The folder first, so that no
    inspection sees a shortcut before what it starts is hidden."""
    folder = os.path.join(root, WORK_DOCS)
    os.makedirs(folder)
    os.setxattr(folder, "user.DOSATTRIB", b"0x6")
    with open(DECOY_SHORTCUT, "rb") as f:
        shortcut = f.read()
    for n in range(1000):
        with open(os.path.join(root, "d%04d.lnk" % n), "wb") as f:
            f.write(shortcut)


def menu_items(rows, margin=3, check_width=20):
    """The items of a menu's screenshot, top to bottom, separators left out:
    greyed (no black in its text, grey instead) and checked (a mark left of
    the text)."""
    width = len(rows[0])
    background = Counter(p for row in rows for p in row).most_common(1)[0][0]
    ink = [[x for x in range(margin, width - margin) if row[x] != background] for row in rows]
    bands, start = [], None
    for y, xs in enumerate(ink + [[]]):
        if xs and start is None:
            start = y
        elif not xs and start is not None:
            bands.append((start, y))
            start = None
    items = []
    for top, bottom in bands:
        if bottom - top <= 3:
            continue  # a separator
        pixels = [(x, rows[y][x]) for y in range(top, bottom) for x in ink[y]]
        dark = sum(1 for x, p in pixels if x >= check_width and max(p) < 64)
        grey = sum(1 for x, p in pixels if x >= check_width and 96 <= min(p) and max(p) <= 176)
        items.append({"greyed": dark == 0 and grey > 0, "checked": any(x < check_width for x, _ in pixels)})
    return items


class PolicyTest(AutoTest, e2e_rootwatch.RootHandles):
    """Policies, settings and slots cleared around each test."""

    def setUp(self):
        super().setUp()
        clear_policies()
        self.addCleanup(clear_policies)

    def start(self, args=(), shown=True):
        self.app = e2e.Quellibor(self.letter, args=args, shown=shown,
                                 env=dict(e2e.display_env(), WINEDEBUG=EVENT_DEBUG))
        self.addCleanup(self.app.close)
        self.run_name = self.app.run_name  # for the root watch's handles
        if shown:
            self.point_at_form()

    def events(self):
        self.app.log.flush()
        with open(self.app.log.name, encoding="utf-8", errors="replace") as f:
            return events_in(f.read())

    def menu_shown(self):
        """The open menu's rectangle and items."""
        menus = wait_for(lambda: self.app.read()["menus"], timeout=5)
        self.assertTrue(menus, "no menu")
        time.sleep(0.5)  # drawn
        r = menus[0]["rect"]
        return r, menu_items(e2e.grab(r))

    def open_menu(self, keys):
        xdotool("key", keys)
        return self.menu_shown()

    def system_menu_items(self, name):
        """插入时自动免疫 and 开机时启动, before 在资源管理器中显示 at the system menu's end."""
        return self.setting_items(name)[:2]

    def setting_items(self, name):
        """插入时自动免疫, 开机时启动 and 在资源管理器中显示, the system menu's last three."""
        self.point_at_form()
        r, items = self.open_menu("alt+space")
        e2e.save_screenshot(r, name)
        return items[-3:]

    def close_menu(self):
        xdotool("key", "Escape")
        wait_for(lambda: not self.app.read()["menus"], timeout=5)
        self.assertFalse(self.app.read()["menus"])

    def arrive(self, letter, line):
        self.log += "已插入磁盘 %s:\r\n" % letter + line
        self.device("arrive", letter)
        self.wait_log(self.log)

    def policy_changed(self):
        self.assertEqual(self.app.probe("setting-change", "Policy").returncode, 0)


class WindowTests(PolicyTest):
    def test_the_machines_auto_immunize_over_the_users_own_off(self):
        user_setting(False)
        set_policy("AutoImmunize", True, "user")   # the user's policy says the same: no matter
        set_policy("AutoImmunize", True)
        self.start()
        self.log = LOG_START
        self.wait_icon(1)
        plug("e")
        self.arrive("e", IMMUNIZED_LINE)
        self.assertEqual(tree(slot("e")), IMMUNE_TREE)
        auto, logon = self.system_menu_items("policy-auto-on.png")
        self.assertEqual(auto, {"greyed": True, "checked": True})
        self.assertEqual(logon, {"greyed": False, "checked": False})
        # Its key changes nothing: the menu stays open on a greyed item.
        xdotool("key", "i")
        time.sleep(0.5)
        self.close_menu()
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), ("REG_DWORD", "0x0"))
        self.wait_icon(1)
        # The icon's menu shows it the same way (显示窗口, 插入时自动免疫, 开机时启动, 退出).
        self.assertEqual(self.app.probe("notify", "contextmenu").returncode, 0)
        r, items = self.menu_shown()
        e2e.save_screenshot(r, "policy-auto-on-tray.png")
        self.assertEqual(items[1:3], [{"greyed": True, "checked": True}, {"greyed": False, "checked": False}])
        self.close_menu()

    def test_the_machines_off_over_the_users_own_on_and_over_the_users_policy(self):
        user_setting(True)
        set_policy("AutoImmunize", True, "user")
        set_policy("AutoImmunize", False)
        self.start()
        self.log = LOG_START
        plug("e")
        self.arrive("e", "")
        self.assertEqual(tree(slot("e")), set())
        self.wait_icon(0)
        auto, _ = self.system_menu_items("policy-auto-off.png")
        self.assertEqual(auto, {"greyed": True, "checked": False})
        self.close_menu()

    def test_a_policy_changed_while_running_takes_effect_on_the_policy_message(self):
        user_setting(False)
        self.start()
        self.log = LOG_START
        auto, _ = self.system_menu_items("policy-none.png")
        self.assertEqual(auto, {"greyed": False, "checked": False})
        self.close_menu()
        set_policy("AutoImmunize", True)
        # Written, not yet announced: nothing changes.
        plug("e")
        self.arrive("e", "")
        self.assertEqual(tree(slot("e")), set())
        self.policy_changed()
        self.wait_icon(1)
        plug("f")
        self.arrive("f", IMMUNIZED_LINE.replace("e", "f"))
        auto, _ = self.system_menu_items("policy-changed-on.png")
        self.assertEqual(auto, {"greyed": True, "checked": True})
        self.close_menu()
        # Hidden behind the icon, then the policy turned off: the window comes back.
        self.system_menu("n")
        self.wait_visible(0)
        set_policy("AutoImmunize", False)
        self.policy_changed()
        self.wait_icon(0)
        self.wait_visible(1)
        plug("e")
        self.arrive("e", "")
        self.assertEqual(tree(slot("e")), set())
        # The policy gone: the user's own setting (off) again, and it can be turned.
        clear_policies()
        self.policy_changed()
        self.point_at_form()
        auto, _ = self.system_menu_items("policy-cleared.png")
        self.assertEqual(auto, {"greyed": False, "checked": False})
        xdotool("key", "i")
        wait_for(lambda: reg_value(SETTINGS_KEY, "AutoImmunize") == ("REG_DWORD", "0x1"))
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), ("REG_DWORD", "0x1"))
        self.wait_icon(1)

    def start_and_plug(self, immunizes, menu_shot):
        """The window started, a stick plugged in: immunized or left alone;
        then 插入时自动免疫 in the system menu."""
        self.start()
        self.log = LOG_START
        self.wait_icon(1 if immunizes else 0)
        plug("e")
        self.arrive("e", IMMUNIZED_LINE if immunizes else "")
        self.assertEqual(tree(slot("e")), IMMUNE_TREE if immunizes else set())
        auto, _ = self.system_menu_items(menu_shot)
        return auto

    def test_the_machine_default_for_a_user_who_has_not_chosen(self):
        machine_default_on()
        auto = self.start_and_plug(True, "default-on.png")
        self.assertEqual(auto, {"greyed": False, "checked": True})
        self.close_menu()
        # The icon's menu shows it the same way; reading the default wrote nothing.
        self.assertEqual(self.app.probe("notify", "contextmenu").returncode, 0)
        r, items = self.menu_shown()
        e2e.save_screenshot(r, "default-on-tray.png")
        self.assertEqual(items[1], {"greyed": False, "checked": True})
        self.close_menu()
        self.assertIsNone(reg_value(SETTINGS_KEY, "AutoImmunize"))
        # Turned off, it is the user's own choice from now on.
        self.system_menu("i")
        wait_for(lambda: reg_value(SETTINGS_KEY, "AutoImmunize") == ("REG_DWORD", "0x0"))
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), ("REG_DWORD", "0x0"))
        self.wait_icon(0)
        plug("f")
        self.arrive("f", "")
        self.assertEqual(tree(slot("f")), set())

    def test_the_users_own_off_over_the_machine_default(self):
        machine_default_on()
        user_setting(False)
        auto = self.start_and_plug(False, "default-user-off.png")
        self.assertEqual(auto, {"greyed": False, "checked": False})
        self.close_menu()
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), ("REG_DWORD", "0x0"))

    def test_the_policy_off_over_the_machine_default(self):
        machine_default_on()
        set_policy("AutoImmunize", False)
        auto = self.start_and_plug(False, "default-policy-off.png")
        self.assertEqual(auto, {"greyed": True, "checked": False})
        self.close_menu()
        self.assertIsNone(reg_value(SETTINGS_KEY, "AutoImmunize"))
        # The policy gone and announced: the default again, the user still without a choice.
        clear_policies()
        machine_default_on()
        self.policy_changed()
        self.wait_icon(1)
        plug("f")
        self.arrive("f", IMMUNIZED_LINE.replace("e", "f"))
        self.assertIsNone(reg_value(SETTINGS_KEY, "AutoImmunize"))

    def test_no_remove_immunity_greys_the_undo_and_its_key_does_nothing(self):
        immunize_folder(plug("e"))
        set_policy("NoRemoveImmunity", True)
        self.start()
        self.choose("e")
        r, items = self.open_menu("shift+F10")
        e2e.save_screenshot(r, "policy-no-remove.png")
        self.assertEqual([i["greyed"] for i in items], [True, False, False])
        xdotool("key", "r")
        time.sleep(0.5)
        self.close_menu()
        self.assertEqual(self.app.log_text(), LOG_START)
        self.assertEqual(tree(slot("e")), IMMUNE_TREE)
        # Disabled, as the template writes it, and announced: the undo works.
        set_policy("NoRemoveImmunity", False)
        self.policy_changed()
        self.focus_drive1()
        r, items = self.open_menu("shift+F10")
        self.assertEqual([i["greyed"] for i in items], [False, False, False])
        xdotool("key", "r")
        self.wait_log(LOG_START + "e盘已解除免疫\r\n")
        self.assertEqual(tree(slot("e")), set())

    def test_start_at_logon_for_every_user_from_the_machines_run_key(self):
        machine_run = "HKLM\\" + RUN_KEY.split("\\", 1)[1]
        for names_this, decided in [(True, True), (False, False)]:
            with self.subTest(names_this=names_this):
                # As the installer writes it for every user, before the program starts.
                def prepare(run):
                    program = windows_path(run.exe) if names_this else "C:\\Other\\Quellibor.exe"
                    reg("add", machine_run, "/v", "Quellibor", "/t", "REG_SZ", "/d",
                        '"%s" /tray' % program.upper(), "/f")
                self.app = e2e.Quellibor(self.letter, prepare=prepare)
                self.addCleanup(self.app.close)
                self.point_at_form()
                _, logon = self.system_menu_items("policy-logon.png")
                self.assertEqual(logon, {"greyed": decided, "checked": decided})
                xdotool("key", "b")  # turns the user's own on where it is not decided
                time.sleep(0.5)
                if decided:
                    self.close_menu()
                    self.assertIsNone(reg_value(RUN_KEY, "Quellibor"))
                else:
                    wait_for(lambda: reg_value(RUN_KEY, "Quellibor") is not None)
                    self.assertEqual(reg_value(RUN_KEY, "Quellibor")[0], "REG_SZ")
                self.app.close()
                clear_settings()


# The web links along the window's bottom, in their colours (0x008000 and
# 0x0000C0 as COLORREFs), and the strip of the client area that holds them.
LINKS = ("Label1", "Label2", "Label3")
LINK_COLOURS = {(0, 128, 0), (192, 0, 0)}
LINK_STRIP_TOP = 195
ENGLISH_LOG_START = "Drives read...\r\n"


class SettingTests(PolicyTest):
    def link_colours(self):
        left, top, right, bottom = self.app.read()["form"]["client"]
        rows = e2e.grab((left, top + LINK_STRIP_TOP, right, bottom))
        return {p for row in rows for p in row} & LINK_COLOURS

    def click_links(self):
        for name in LINKS:
            self.app.click_at(self.app.label_point(name))
            xdotool("key", "Return", "space")
        time.sleep(1)  # a start of the browser would have been recorded by now

    def test_hide_web_links_neither_draws_the_links_nor_opens_anything(self):
        set_policy("HideWebLinks", False, "user")  # the machine's wins
        set_policy("HideWebLinks", True)
        self.start()
        path = e2e.save_screenshot(self.app.read()["form"]["rect"], "policy-hide-web-links.png")
        print("screenshot:", path)
        self.assertEqual(self.link_colours(), set())
        self.click_links()
        self.assertEqual(self.app.explorer_calls(), [])
        # No tooltip over where Label1 was.
        point = self.app.label_point("Label1")
        xdotool("mousemove", point[0] + 2, point[1])
        xdotool("mousemove", point[0], point[1])
        time.sleep(2)
        self.assertEqual([t for t in self.app.read()["tooltips"] if t["visible"]], [])
        # Tab goes round the controls alone.
        self.point_at_form()
        focused = []
        for _ in range(5):
            xdotool("key", "Tab")
            time.sleep(0.3)
            focused.append(self.app.focus_name())
        self.assertEqual(focused, ["Command1", "Text1", "Check1", "Drive1", "Command1"])
        self.assertEqual(self.app.explorer_calls(), [])
        self.assertEqual(self.app.log_text(), LOG_START)
        # Disabled and announced: the links are back and open the page.
        set_policy("HideWebLinks", False)
        self.policy_changed()
        wait_for(lambda: self.link_colours() == LINK_COLOURS)
        self.assertEqual(self.link_colours(), LINK_COLOURS)
        self.app.click_at(self.app.label_point("Label3"))
        wait_for(lambda: self.app.explorer_calls())
        self.assertEqual(self.app.explorer_calls(), ["%s %s\tshow=1" % (e2e.EXPLORER, e2e.URL)])
        # Enabled again and announced: gone again.
        set_policy("HideWebLinks", True)
        self.policy_changed()
        wait_for(lambda: not self.link_colours())
        self.assertEqual(self.link_colours(), set())
        self.click_links()
        self.assertEqual(len(self.app.explorer_calls()), 1)

    def test_language_policy_over_the_argument_and_the_users_policy(self):
        set_language_policy("zh-Hant", "user")
        set_language_policy("en")
        self.start(args=("/lang", "zh-Hans"))
        self.assertEqual(self.app.log_text(), ENGLISH_LOG_START)
        self.assertEqual(self.app.read()["form"]["text"], "Vorlantix 2012 [Xyr One-Click Series]")
        e2e.save_screenshot(self.app.read()["form"]["rect"], "policy-language-en.png")
        self.app.close()
        # The machine's value outside the list counts as not set: the user's policy decides.
        reg("add", policy_key("machine"), "/v", "Language", "/t", "REG_SZ", "/d", "English", "/f")
        self.start(args=("/lang", "zh-Hans"))
        self.assertEqual(self.app.log_text(), "磁碟已取得...\r\n")

    def test_start_at_logon_policy_writes_or_removes_the_users_run_value(self):
        for on in (False, True):
            with self.subTest(on=on):
                self.check_start_at_logon_policy(on)
            # The next start without a copy running, from the user's settings alone.
            self.app.close()
            clear_settings()
            clear_policies()

    def check_start_at_logon_policy(self, on):
        reg("add", RUN_KEY, "/v", "Quellibor", "/t", "REG_SZ", "/d", '"C:\\Other\\Quellibor.exe" /tray', "/f")
        set_policy("StartAtLogon", on)
        self.start()
        expected = ("REG_SZ", '"%s" /tray' % windows_path(self.app.exe)) if on else None
        self.assertEqual(reg_value(RUN_KEY, "Quellibor"), expected)
        _, logon, verbs = self.setting_items("policy-logon-%d.png" % on)
        self.assertEqual((logon, verbs), ({"greyed": True, "checked": on}, {"greyed": False, "checked": False}))
        xdotool("key", "b")  # greyed: nothing
        time.sleep(0.5)
        self.close_menu()
        self.assertEqual(reg_value(RUN_KEY, "Quellibor"), expected)
        # Written back by hand while it runs: the next announcement puts it right.
        reg("add", RUN_KEY, "/v", "Quellibor", "/t", "REG_SZ", "/d", "other.exe", "/f")
        self.policy_changed()
        wait_for(lambda: reg_value(RUN_KEY, "Quellibor") == expected)
        self.assertEqual(reg_value(RUN_KEY, "Quellibor"), expected)

    def test_explorer_menu_policy_writes_the_verbs_and_greys_the_item(self):
        clear_verbs()
        self.addCleanup(clear_verbs)
        set_policy("ExplorerMenu", True)
        self.start()
        program = windows_path(self.app.exe)
        self.assertEqual(ours(exported_keys(SHELL_KEY)), expected_verbs(program))
        _, logon, verbs = self.setting_items("policy-explorer-menu.png")
        self.assertEqual((logon, verbs), ({"greyed": False, "checked": False}, {"greyed": True, "checked": True}))
        xdotool("key", "e")  # greyed: nothing
        time.sleep(0.5)
        self.close_menu()
        self.assertEqual(ours(exported_keys(SHELL_KEY)), expected_verbs(program))
        # Disabled and announced: removed, and the item still greyed.
        set_policy("ExplorerMenu", False)
        self.policy_changed()
        wait_for(lambda: not ours(exported_keys(SHELL_KEY)))
        self.assertEqual(ours(exported_keys(SHELL_KEY)), {})
        _, _, verbs = self.setting_items("policy-explorer-menu-off.png")
        self.assertEqual(verbs, {"greyed": True, "checked": False})
        self.close_menu()


class EventTests(PolicyTest):
    def test_the_button_automatic_immunizing_a_failure_an_alarm_and_a_repair(self):
        # RepairOnAlarm enabled with automatic immunizing off: the alarm's repair follows.
        set_policy("RepairOnAlarm", True)
        self.start()
        self.log = LOG_START
        plug("e")
        self.arrive("e", "")
        self.choose("e")
        xdotool("key", "alt+z")                      # the button
        self.log += IMMUNIZED_LINE
        self.wait_log(self.log)
        xdotool("key", "alt+z")                      # a failure: immunized already
        self.log += "路径/文件访问错误\r\n"
        self.wait_log(self.log)
        set_policy("AutoImmunize", True)
        self.policy_changed()
        self.wait_icon(1)
        e2e_rootwatch.plug("f")
        self.arrive("f", IMMUNIZED_LINE.replace("e", "f"))   # automatically
        self.wait_watched("f")
        e2e_rootwatch.infect("f")                     # the alarm, and the repair after it
        repaired = e2e_rootwatch.REPAIRED.replace("k盘", "f盘").replace("k:\\", "f:\\")
        self.log += e2e_rootwatch.window_alarm("f") + repaired
        wait_for(lambda: self.app.log_text() == self.log, timeout=e2e_rootwatch.LINE_WAIT)
        self.assertEqual(self.app.log_text(), self.log)
        events = wait_for(lambda: len(self.events()) >= 5 and self.events(), timeout=10)
        print("events read back:", *events, sep="\n  ")
        self.assertEqual([(e[0], e[1]) for e in events],
                         [(1, "information"), (2, "warning"), (1, "information"), (10, "error"),
                          (11, "information")])
        for event in events:
            self.assertEqual(len(event[2]), 4, event)
            self.assertTrue(SERIAL.match(event[2][2]), event)
        # The details in English while the window speaks Chinese.
        self.assertEqual([(e[2][0], e[2][3]) for e in events[:3]],
                         [("E:", "button"), ("E:", "path/file access error"), ("F:", "automatic")])
        self.assertEqual((events[3][2][0], events[3][2][3]), ("F:", PAYLOADS_DETAIL.format("F")))
        self.assertEqual((events[4][2][0], events[4][2][3]), ("F:", REPAIRED_DETAIL.format("F")))
        # Each drive's label and serial number the same in all its events.
        self.assertEqual(events[0][2][1:3], events[1][2][1:3])
        self.assertEqual(events[2][2][1:3], events[3][2][1:3])

    def test_repair_on_alarm_disabled_keeps_the_stick_as_the_worm_left_it(self):
        user_setting(True)
        set_policy("RepairOnAlarm", False)
        self.start()
        self.log = LOG_START
        e2e_rootwatch.plug("e")
        self.arrive("e", IMMUNIZED_LINE)
        self.wait_watched("e")
        e2e_rootwatch.infect("e")
        self.log += e2e_rootwatch.window_alarm("e")
        wait_for(lambda: self.app.log_text() == self.log, timeout=e2e_rootwatch.LINE_WAIT)
        time.sleep(1)  # a repair would have followed at once
        self.assertEqual(self.app.log_text(), self.log)
        for decoy in e2e_rootwatch.DECOYS:
            self.assertTrue(os.path.exists(os.path.join(slot("e"), decoy)), decoy)
        self.assertEqual([e[0] for e in self.events()], [1, 10])

    def test_a_stick_that_arrives_infected_and_its_repair_tell_the_same_in_each_language(self):
        set_policy("RepairOnAlarm", True)  # the repair follows the warning
        arrived = {"zh-Hans": "警告：e盘插入时已带有快捷方式病毒\r\n",
                   "en": "Warning: drive e: came with the shortcut worm when plugged in\r\n"}
        for language, args in (("zh-Hans", ()), ("en", ("/lang", "en"))):
            with self.subTest(language=language):
                self.start(args)
                e2e_rootwatch.plug("e")
                e2e_rootwatch.infect("e")  # before it is plugged in: elsewhere
                self.device("arrive", "e")
                events = wait_for(lambda: len(self.events()) >= 2 and self.events(),
                                  timeout=e2e_rootwatch.LINE_WAIT) or self.events()
                log = self.app.log_text()
                self.app.close()  # the next language's window is a first copy again
                print(language, "events read back:", *events, sep="\n  ")
                self.assertEqual([(e[0], e[1]) for e in events], [(13, "warning"), (11, "information")])
                for event in events:
                    self.assertEqual(len(event[2]), 4, event)
                    self.assertEqual(event[2][0], "E:")
                    self.assertTrue(SERIAL.match(event[2][2]), event)
                self.assertEqual([e[2][3] for e in events], [PAYLOADS_DETAIL.format("E"), REPAIRED_DETAIL.format("E")])
                # The user's own lines stay in the window's language.
                self.assertIn(arrived[language], log)

    def test_the_alarm_of_a_thousand_decoys_is_written_whole(self):
        self.start()
        e2e_rootwatch.plug("e")
        self.device("arrive", "e")
        self.wait_watched("e")
        thousand_decoys(slot("e"))
        events = wait_for(self.events, timeout=e2e_rootwatch.LINE_WAIT) or []
        print("events read back:", *[(e[0], e[1], [s[:120] for s in e[2]]) for e in events], sep="\n  ")
        self.assertEqual([(e[0], e[1]) for e in events], [(10, "error")])
        strings = events[0][2]
        self.assertEqual(len(strings), 4, strings)
        self.assertEqual(strings[0], "E:")
        self.assertTrue(THOUSAND_DECOYS.match(strings[3]), strings[3][:300])
        self.assertLess(sum(len(s) for s in strings), MOST_RECORD_CHARS)


def cli(*args, debug="-all"):
    env = dict(wine_env(), WINEDEBUG=debug)
    done = subprocess.run(["wine", CLI_EXE] + list(args), capture_output=True, env=env, timeout=120)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8", "replace")


class CommandLineTests(unittest.TestCase):
    def setUp(self):
        clear_policies()
        self.addCleanup(clear_policies)
        for letter in "ef":
            plug(letter)
        self.addCleanup(lambda: [e2e_rootwatch.pull(letter) for letter in "ef"])

    def test_no_remove_immunity_refuses_every_target_and_removes_nothing(self):
        for letter in "ef":
            immunize_folder(slot(letter))
        for scope in ("machine", "user"):
            with self.subTest(scope=scope):
                clear_policies()
                set_policy("NoRemoveImmunity", True, scope)
                status, out, err = cli("remove", "e", "f")
                self.assertEqual((status, out.splitlines()), (1, ["E: " + REMOVAL_REFUSED, "F: " + REMOVAL_REFUSED]))
                status, out, _ = cli("--json", "--lang", "en", "remove", "e")
                self.assertEqual(status, 1)
                self.assertIn('"result": "disabled"', out)
                self.assertIn("the administrator has turned removal off", out)
                self.assertEqual([tree(slot(letter)) for letter in "ef"], [IMMUNE_TREE, IMMUNE_TREE])
        # The machine's disabled value over the user's enabled one: removal works, and is an event.
        set_policy("NoRemoveImmunity", True, "user")
        set_policy("NoRemoveImmunity", False, "machine")
        status, out, err = cli("remove", "e", debug=EVENT_DEBUG)
        self.assertEqual((status, out.splitlines()), (0, ["E: 已解除免疫"]), err[-2000:])
        self.assertEqual(tree(slot("e")), set())
        events = events_in(err)
        self.assertEqual([(e[0], e[1], e[2][0], e[2][3]) for e in events], [(3, "information", "E:", "command line")])

    def test_the_language_policy_over_lang(self):
        set_language_policy("en")
        for args in (["--lang", "zh", "frobnicate"], ["--lang=zh-Hant", "frobnicate"], ["frobnicate"]):
            with self.subTest(args=args):
                status, _, err = cli(*args)
                self.assertEqual(status, 2, err)
                self.assertIn("unknown command", err)
        # --lang is still checked, and its complaint in the policy's language.
        status, _, err = cli("--lang", "fr", "status", "e")
        self.assertEqual(status, 2)
        self.assertIn("--lang takes zh, zh-Hant or en", err)
        # Not set: --lang speaks again.
        clear_policies()
        status, _, err = cli("--lang", "zh", "frobnicate")
        self.assertIn("未知的命令", err)

    def test_events_of_immunize_and_none_for_status_or_a_dry_run(self):
        make_tree(slot("f"), ["AUTORUN.INF"])
        status, out, err = cli("--lang", "en", "immunize", "e", "f", debug=EVENT_DEBUG)
        self.assertEqual(status, 1, out)
        events = events_in(err)
        self.assertEqual([(e[0], e[1], e[2][0]) for e in events], [(1, "information", "E:"), (2, "warning", "F:")])
        self.assertEqual(events[0][2][3], "command line")
        self.assertIn("Autorun.inf", events[1][2][3])
        for args in (["status", "e", "f"], ["repair", "--dry-run", "e"], ["immunize", "e"]):
            with self.subTest(args=args):
                _, _, err = cli(*args, debug=EVENT_DEBUG)
                self.assertEqual(events_in(err), [])


class WatchTests(e2e_rootwatch.Sticks, e2e_rootwatch.RootHandles):
    """quellibor-cli.exe watch: RepairOnAlarm decides over --repair."""
    run_name = e2e_rootwatch.CliTests.run_name
    start = e2e_rootwatch.CliTests.start
    line = e2e_rootwatch.CliTests.line
    expect_immunized = e2e_rootwatch.CliTests.expect_immunized
    stop = e2e_rootwatch.CliTests.stop

    def setUp(self):
        super().setUp()
        clear_policies()
        self.addCleanup(clear_policies)

    def alarm(self, *options):
        e2e_rootwatch.plug("e")
        self.start("--json", *options)
        self.expect_immunized("e")
        self.wait_watched("e")
        e2e_rootwatch.infect("e")
        self.assertEqual(self.line()["result"], "infected-here")

    def test_enabled_repairs_without_the_option(self):
        set_policy("RepairOnAlarm", True)
        self.alarm()
        self.assertEqual(self.line()["result"], "repaired")
        for decoy in e2e_rootwatch.DECOYS:
            self.assertFalse(os.path.lexists(os.path.join(slot("e"), decoy)), decoy)
        self.assertEqual(self.stop(), 1)

    def test_a_stick_that_arrives_infected_is_told_by_event_13_and_its_repair_as_by_the_window(self):
        set_policy("RepairOnAlarm", True)
        debug = tempfile.TemporaryFile()
        self.addCleanup(debug.close)
        e2e_rootwatch.plug("f")
        self.watch = subprocess.Popen(["wine", CLI_EXE, "watch", "--json"], stdout=subprocess.PIPE, stderr=debug,
                                      env=dict(wine_env(), WINEDEBUG=EVENT_DEBUG), bufsize=0)
        self.addCleanup(lambda: self.watch.poll() is None and self.watch.kill())
        self.addCleanup(self.watch.stdout.close)
        self.expect_immunized("f")  # the sticks present are done: e: comes as a plugged one
        e2e_rootwatch.plug("e")
        e2e_rootwatch.infect("e")  # before it is plugged in: elsewhere
        done = subprocess.run(["wine", os.environ["DEVICE_NOTICE_EXE"], "arrive", "e"], env=wine_env(),
                              capture_output=True, timeout=60)
        self.assertEqual(done.returncode, 0, done.stdout)
        self.expect_immunized("e")
        arrival = self.line()
        self.assertEqual(arrival["result"], "infected-on-arrival")
        self.assertIn("插入时已带有快捷方式病毒", arrival["message"])  # the user's own line in Chinese
        self.assertEqual(self.line()["result"], "repaired")
        self.assertEqual(self.stop(), 1)
        debug.seek(0)
        events = events_in(debug.read().decode("utf-8", "replace"))
        print("events read back:", *events, sep="\n  ")
        self.assertEqual([(e[0], e[1], e[2][0], e[2][3]) for e in events],
                         [(1, "information", "F:", "watch"), (1, "information", "E:", "watch"),
                          (13, "warning", "E:", PAYLOADS_DETAIL.format("E")),
                          (11, "information", "E:", REPAIRED_DETAIL.format("E"))])

    def test_disabled_never_repairs_also_with_the_option(self):
        set_policy("RepairOnAlarm", False)
        self.alarm("--repair")
        time.sleep(2)  # the repair would have followed at once
        for decoy in e2e_rootwatch.DECOYS:
            self.assertTrue(os.path.lexists(os.path.join(slot("e"), decoy)), decoy)
        self.assertEqual(self.stop(), 1)  # and nothing more was printed


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
