#!/usr/bin/env python3
"""End-to-end tests of Explorer's verbs on drives under Wine: the setting
在资源管理器中显示 through the system menu and the icon's menu, read back
from the registry value by value; the registered command run as Explorer
runs it (the whole command line, %1 replaced by the drive's root), with a
copy running and with none; each form of the drive and each bad command
handed to a running copy; /repair on the worm's fixture stick; the
setting refused from a removable drive.
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "repair"))
from e2e_auto import (IMMUNIZED_TREE, SETTINGS_KEY, TTS_BALLOON, AutoTest, balloon_lines, reg,  # noqa: E402
                      windows_path)
from e2e_drives import plug, slot, tree  # noqa: E402
from e2e_quellibor import (LOG_START, WINE_RUN, Quellibor, display_env, map_drive, unmap_drive, wait_for,  # noqa: E402
                           xdotool)
from e2e_repair import REPAIRED, RepairChecks, make_stick  # noqa: E402

SHELL_KEY = r"HKEY_CURRENT_USER\Software\Classes\Drive\shell"
VERBS = {"Quellibor.Immunize": ("免疫此磁盘(&Q)", "/immunize"), "Quellibor.Repair": ("修复隐藏文件(&H)", "/repair")}
APPLIES_TO = ("System.Volume.IsMappedDrive:=System.StructuredQueryType.Boolean#False"
              " AND NOT System.Volume.FileSystem:=CDFS AND NOT System.Volume.FileSystem:=UDF")
EXPORT = "verbs.reg"
LAUNCH_WAIT_MS = 30000


def exported_keys(key):
    """Every key below key (itself included) with its values, as `reg export` writes them:
    {key: {name: text}}, "@" for the default value; strings unescaped, others as written."""
    path = os.path.join(os.environ.get("E2E_OUT", "."), EXPORT)
    if os.path.exists(path):
        os.remove(path)
    result = reg("export", key, windows_path(path), "/y")
    if result.returncode != 0:
        return {}
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-16") if raw[:2] == b"\xff\xfe" else raw.decode("utf-8")
    keys, current = {}, None
    for line in text.splitlines():
        if line.startswith("[") and line.endswith("]"):
            current = keys.setdefault(line[1:-1], {})
        elif current is not None and "=" in line:
            name, value = line.split("=", 1)
            name = "@" if name == "@" else unquote(name)
            current[name] = unquote(value) if value.startswith('"') else value
    return keys


def unquote(text):
    assert text.startswith('"') and text.endswith('"'), text
    out, i = "", 1
    while i < len(text) - 1:
        if text[i] == "\\":
            i += 1
        out += text[i]
        i += 1
    return out


# The names in the window's other languages, as /lang chooses them.
NAMES_IN = {
    "zh-Hant": {"Quellibor.Immunize": "免疫此磁碟(&Q)", "Quellibor.Repair": "修復隱藏檔案(&H)"},
    "en": {"Quellibor.Immunize": "Immunize with Quellibor (&Q)", "Quellibor.Repair": "Repair hidden files (&H)"},
}


def expected_verbs(program, names=None):
    keys = {}
    for name, (words, command) in VERBS.items():
        words = names[name] if names else words
        keys[SHELL_KEY + "\\" + name] = {"@": words, "Icon": program + ",0", "AppliesTo": APPLIES_TO}
        keys[SHELL_KEY + "\\" + name + "\\command"] = {"@": '"%s" %s "%%1"' % (program, command)}
    return keys


def ours(keys):
    return {key: values for key, values in keys.items() if "Quellibor" in key}


def clear_verbs():
    for name in VERBS:
        reg("delete", SHELL_KEY + "\\" + name, "/f")


class VerbTest(AutoTest):
    def setUp(self):
        super().setUp()
        clear_verbs()
        self.addCleanup(clear_verbs)

    def program(self):
        return windows_path(os.path.join(self.app.appdir, "Quellibor.exe"))

    def registered_command(self, verb):
        return exported_keys(SHELL_KEY)[SHELL_KEY + "\\" + verb + "\\command"]["@"]

    def launch(self, command_line, wait_ms=LAUNCH_WAIT_MS):
        """Runs the line as Explorer runs a verb's command; the exit code, or -1 while it runs."""
        env = display_env()
        env["PROBE_COMMAND_LINE"] = command_line
        # A file, not a pipe: a window that the command starts keeps what it inherits open.
        with tempfile.TemporaryFile() as out:
            code = subprocess.call([WINE_RUN, os.environ["PROBE_EXE"], "launch", self.app.run_name, str(wait_ms)],
                                   env=env, stdout=out, stderr=subprocess.DEVNULL, timeout=wait_ms / 1000 + 30)
            out.seek(0)
            printed = out.read().decode()
        self.assertEqual(code, 0, printed)
        return json.loads(printed)["exit"]

    def as_explorer_runs(self, verb, root):
        return self.registered_command(verb).replace("%1", root)

    def register(self):
        self.system_menu("e")
        wait_for(lambda: ours(exported_keys(SHELL_KEY)), timeout=10)

    def current_letter(self):
        return self.app.control("Drive1")["text"][:1]


class VerbSettingTests(VerbTest):
    def test_the_setting_writes_exactly_the_verbs_and_turning_it_off_removes_every_value(self):
        self.start()
        self.register()
        self.assertEqual(ours(exported_keys(SHELL_KEY)), expected_verbs(self.program()))
        self.system_menu("e")
        wait_for(lambda: not ours(exported_keys(SHELL_KEY)), timeout=10)
        self.assertEqual(ours(exported_keys(SHELL_KEY)), {})
        self.assertEqual(self.app.log_text(), LOG_START)

    def test_the_icon_menu_turns_the_verbs_on_and_off(self):
        reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")
        self.start()
        self.wait_icon(1)
        for on in (True, False):
            self.assertEqual(self.app.probe("notify", "contextmenu").returncode, 0)
            menus = wait_for(lambda: self.app.read()["menus"], timeout=5)
            self.assertTrue(menus, "no menu of the icon")
            r = menus[0]["rect"]
            xdotool("mousemove", r[2] - 3, r[3] - 3)  # the keys go to the window under the pointer
            xdotool("key", "e")
            wait_for(lambda: bool(ours(exported_keys(SHELL_KEY))) == on, timeout=10)
            self.assertEqual(ours(exported_keys(SHELL_KEY)), expected_verbs(self.program()) if on else {})

    def test_each_start_rewrites_the_verbs_of_a_moved_program(self):
        for name, (words, command) in VERBS.items():
            reg("add", SHELL_KEY + "\\" + name, "/ve", "/d", words, "/f")
            reg("add", SHELL_KEY + "\\" + name + "\\command", "/ve", "/d",
                '"C:\\old place\\Quellibor.exe" %s "%%1"' % command, "/f")
        self.start()
        self.assertEqual(ours(exported_keys(SHELL_KEY)), expected_verbs(self.program()))

    def test_the_verbs_are_named_in_the_windows_language(self):
        for language, names in NAMES_IN.items():
            with self.subTest(language=language):
                try:
                    self.check_verbs_renamed_in(language, names)
                finally:  # the next language starts without a copy running
                    self.app.close()
                    clear_verbs()

    def check_verbs_renamed_in(self, language, names):
        # Written in Simplified by an earlier start: this start renames them.
        self.start()
        self.register()
        self.app.close()
        self.start(args=("/lang", language))
        self.assertEqual(ours(exported_keys(SHELL_KEY)), expected_verbs(self.program(), names))
        # Off and on again from the system menu: the same names.
        for on in (False, True):
            self.system_menu("e")
            wait_for(lambda: bool(ours(exported_keys(SHELL_KEY))) == on, timeout=10)
        self.assertEqual(ours(exported_keys(SHELL_KEY)), expected_verbs(self.program(), names))

    def test_the_verbs_are_refused_from_a_removable_drive(self):
        plug("e")
        self.start(place=(slot("e"), "e:"))
        self.system_menu("e")
        self.wait_log(LOG_START + "程序在可移动磁盘上，拔出后资源管理器中的命令将无法使用，未在资源管理器中显示\r\n")
        self.assertEqual(ours(exported_keys(SHELL_KEY)), {})


class VerbCommandTests(VerbTest):
    def test_the_verb_immunizes_a_stick_with_a_copy_running_and_with_none(self):
        self.start()
        self.register()
        plug("e")
        first = self.app.read()["form"]["pid"]
        self.assertEqual(self.launch(self.as_explorer_runs("Quellibor.Immunize", "E:\\")), 0)
        self.wait_log(LOG_START + "e盘免疫成功！\r\n")
        self.assertEqual(tree(slot("e")), IMMUNIZED_TREE)
        self.assertEqual(self.current_letter(), "e")
        self.wait_active()
        self.assertEqual(self.app.read()["form"]["pid"], first)
        self.assertEqual(len(self.quellibor_processes()), 1, self.quellibor_processes())

        # None running: the command starts the window, which does it.
        self.assertEqual(self.app.probe("close").returncode, 0)
        self.app.process.wait(timeout=10)
        self.addCleanup(self.close_launched)
        plug("e")
        self.assertEqual(self.launch(self.as_explorer_runs("Quellibor.Immunize", "E:\\"), wait_ms=3000), -1)
        wait_for(lambda: self.app.try_state() and self.app.state["form"]["visible"], timeout=30)
        self.assertNotEqual(self.app.read()["form"]["pid"], first)
        self.app.names = {}  # the new window's controls
        self.assertTrue(wait_for(self.app.name_controls))
        self.wait_log(LOG_START + "e盘免疫成功！\r\n", timeout=10)
        self.assertEqual(tree(slot("e")), IMMUNIZED_TREE)
        self.assertEqual(self.current_letter(), "e")
        self.assertEqual(len(self.quellibor_processes()), 1, self.quellibor_processes())

    def close_launched(self):
        if self.app.try_state():
            self.app.probe("close")
        wait_for(lambda: not self.quellibor_processes(), timeout=10)

    def test_each_form_and_each_bad_command_handed_to_a_running_copy(self):
        unmap_drive("q")
        plug("u")  # a network drive and a CD drive with their media in
        plug("v")
        self.start()
        program = self.program()
        log = LOG_START
        cases = [
            ("/immunize E:", "e盘免疫成功！"),
            ("/immunize E:\\", "e盘免疫成功！"),
            ("/immunize e", "e盘免疫成功！"),
            ('/IMMUNIZE "e:/"', "e盘免疫成功！"),
            ("/immunize u:", "u盘是网络驱动器，未执行命令"),
            ("/immunize V:\\", "v盘是光驱，未执行命令"),
            ("/repair q:", "q盘不存在，未执行命令"),
            ("/immunize f:", "设备不可用"),  # an empty card-reader slot, as the button finds it
            ("/immunize E:\\x", "命令行参数无效，未执行：应为 /immunize E: 或 /repair E:"),
            ("/repair", "命令行参数无效，未执行：应为 /immunize E: 或 /repair E:"),
        ]
        for arguments, line in cases:
            plug("e")
            self.assertEqual(self.launch('"%s" %s' % (program, arguments)), 0, arguments)
            log += line + "\r\n"
            self.wait_log(log)
            self.assertEqual(tree(slot("e")), IMMUNIZED_TREE if "免疫成功" in line else set(), arguments)
        self.assertEqual(len(self.quellibor_processes()), 1, self.quellibor_processes())

    def test_a_verb_handed_to_a_copy_behind_its_icon_shows_a_balloon(self):
        reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")
        self.start(args=("/tray",), shown=False)
        self.wait_icon(1)
        self.register_hidden()
        plug("e")
        self.assertEqual(self.launch(self.as_explorer_runs("Quellibor.Immunize", "E:\\")), 0)
        balloons = wait_for(lambda: [t for t in self.tray()["tips"] if t["style"] & TTS_BALLOON], timeout=10)
        self.assertEqual([balloon_lines(b) for b in balloons], ["e盘免疫成功！"])
        self.assertEqual(self.visible(), 0)
        self.assertEqual(tree(slot("e")), IMMUNIZED_TREE)
        self.assertEqual(self.app.log_text(), LOG_START + "e盘免疫成功！\r\n")

    def register_hidden(self):
        # Written as the setting writes it, for the window waiting behind its icon.
        program = self.program()
        for key, values in expected_verbs(program).items():
            for name, value in values.items():
                reg("add", key, *(("/ve",) if name == "@" else ("/v", name)), "/d", value, "/f")
        self.assertEqual(ours(exported_keys(SHELL_KEY)), expected_verbs(program))


class VerbRepairTests(VerbTest, RepairChecks):
    letter = "k"

    def test_the_repair_verb_repairs_the_fixture_stick(self):
        k_slot = os.path.join(os.environ["BUILD_WIN"], "drives", "k")
        self.addCleanup(map_drive, "k", k_slot)  # the run maps k: to a folder of its own
        # Made before the window starts, as if elsewhere: the window tells
        # it on arrival, with the payloads that the repair then reports.
        self.app = Quellibor("k", prepare=lambda run: make_stick("k"))
        self.addCleanup(self.app.close)
        arrival = LOG_START + "警告：k盘插入时已带有快捷方式病毒\r\n" + "".join(
            line + "\r\n" for line in REPAIRED.split("\r\n") if line.startswith("可疑文件："))
        self.wait_log(arrival, timeout=10)
        self.register()
        self.assertEqual(self.launch(self.as_explorer_runs("Quellibor.Repair", "K:\\")), 0)
        self.wait_log(arrival + REPAIRED, timeout=30)
        self.assert_repaired(self.app.drive)
        self.assertEqual(self.current_letter(), "k")


if __name__ == "__main__":
    unittest.main(verbosity=2)
