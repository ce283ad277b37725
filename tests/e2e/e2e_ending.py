#!/usr/bin/env python3
"""End-to-end tests of Quellibor.exe at the end of a session under Wine:
the Restart Manager of Windows Installer closing a /tray copy for an update
(WM_QUERYENDSESSION, then WM_ENDSESSION with ENDSESSION_CLOSEAPP) while a
repair is under way, an end that someone cancels, a logoff, and the restart
that the program registers.

The probe sends what the Restart Manager sends. Wine keeps no restart
settings (RegisterApplicationRestart is a stub there that traces its
arguments, and GetApplicationRestartSettings answers E_NOTIMPL): the
registration is read from Wine's trace, and from the probe where a Wine
answers.
"""
import json
import os
import re
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "repair"))
import e2e_auto  # noqa: E402
from e2e_auto import SETTINGS_KEY, AutoTest, end_process, reg, reg_value  # noqa: E402
from e2e_drives import plug, tree  # noqa: E402
from e2e_quellibor import PROBE_EXE, WINE_RUN, Quellibor, display_env, map_drive, wait_for  # noqa: E402
from e2e_repair import SLOT, dos_marks, make_huge_stick  # noqa: E402

# Wine's trace of the restart registered, and of each event reported.
TRACE = "fixme+process,+eventlog,+advapi"
RESTART = re.compile(r'fixme:process:RegisterApplicationRestart \((L"(.*)"|NULL|\(null\)),(\d+)\)')
EVENT = re.compile(r"(?:fixme|trace):advapi:ReportEventW \(\w+,0x[0-9a-f]+,0x[0-9a-f]+,0x([0-9a-f]+),")
EV_IMMUNIZED, EV_REPAIRED = 1, 11
E_NOTIMPL = -2147467263  # 0x80004001
# Restarted after an update only: RESTART_NO_CRASH | RESTART_NO_HANG | RESTART_NO_REBOOT.
RESTART_FLAGS = 1 | 2 | 8
# Enough hidden files that the repair takes a second or so under Wine,
# well within the few seconds that the end gives it.
HIDDEN_FILES = 1000
IMMUNIZED_TREE = {"Autorun.inf/", "Autorun.inf/Con/", "Autorun.inf/Con/磁盘免疫成功！.html"}


class EndingTest(AutoTest):
    letter = "k"  # the removable slot that the repair tests use

    def setUp(self):
        super().setUp()
        self.addCleanup(map_drive, "k", SLOT)  # the run maps k: to a folder of its own

    def start_traced(self, args, prepare=None):
        self.app = Quellibor(self.letter, args=args, shown=False, prepare=prepare,
                             env=dict(display_env(), WINEDEBUG=TRACE))
        self.addCleanup(self.app.close)

    def wine_said(self):
        self.app.log.flush()
        with open(self.app.log.name, encoding="utf-8", errors="replace") as f:
            return f.read()

    def restarts_registered(self):
        """(command line or None, flags) of each RegisterApplicationRestart."""
        return [(m.group(2) if m.group(2) is not None else None, int(m.group(3)))
                for m in RESTART.finditer(self.wine_said())]

    def events(self):
        return [int(m.group(1), 16) for m in EVENT.finditer(self.wine_said())]

    def probe_json(self, *args):
        result = self.app.probe(*args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout.decode("utf-8"))

    def assert_restart(self, line):
        """The restart as the program registered it; as Windows keeps it where Wine answers."""
        wait_for(self.restarts_registered, timeout=5)
        self.assertEqual(self.restarts_registered(), [(line, RESTART_FLAGS)])
        kept = self.probe_json("restart")
        if kept["hr"] == E_NOTIMPL:
            return
        self.assertEqual(kept["hr"], 0, kept)
        self.assertEqual((kept["line"], kept["flags"]), (line or "", RESTART_FLAGS))

    def repair_then_end(self):
        """The repair of k: asked for by a later copy, as Explorer's verb asks,
        and the end sent as soon as the window's button shows it under way."""
        ender = subprocess.Popen([WINE_RUN, PROBE_EXE, "end-while-busy", self.app.run_name], stdout=subprocess.PIPE,
                                 env=display_env())
        self.addCleanup(end_process, ender)
        self.assertEqual(subprocess.run([WINE_RUN, self.app.exe, "/repair", "k:"], cwd=self.app.drive,
                                        env=display_env(), timeout=60).returncode, 0)
        ended = json.loads(ender.communicate(timeout=60)[0].decode("utf-8"))
        self.assertTrue(ended["busy"], "the repair was not under way when the end came: " + repr(ended))
        self.assertEqual((ended["answer"], ended["sent"]), (1, 1), ended)

    def assert_ends_with_0(self):
        try:
            self.assertEqual(self.app.process.wait(timeout=20), 0)
        except subprocess.TimeoutExpired:
            self.fail("the program still runs 20 s after its session ended")

    def start_copy(self, *args):
        """Another copy of the run's program, ended after the test."""
        copy = subprocess.Popen([WINE_RUN, self.app.exe] + list(args), cwd=self.app.drive, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=display_env())
        self.addCleanup(end_process, copy)
        return copy


class RestartManagerTests(EndingTest):
    def test_a_tray_copy_closed_for_an_update_finishes_its_repair_and_comes_back(self):
        self.start_traced(("/tray",), prepare=lambda run: make_huge_stick(run.drive, HIDDEN_FILES))
        self.wait_icon(1)
        # A setting turned just before: 插入时自动免疫 on, from the icon's menu.
        e2e_auto.TrayTests.open_icon_menu(self, "keyboard")  # its menu as the tray tests open it
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), None)
        subprocess.run(["xdotool", "key", "i"], env=display_env(), check=True)
        wait_for(lambda: reg_value(SETTINGS_KEY, "AutoImmunize") == ("REG_DWORD", "0x1"))
        self.repair_then_end()
        # The program ends by itself with 0 (no box holds it), its icon gone.
        self.assert_ends_with_0()
        self.wait_icon(0)
        # Nothing lost: the repair finished and reported, the setting kept.
        self.assertEqual([f for f in os.listdir(self.app.drive) if dos_marks(os.path.join(self.app.drive, f))], [])
        self.assertEqual(self.events(), [EV_REPAIRED])
        self.assertEqual(reg_value(SETTINGS_KEY, "AutoImmunize"), ("REG_DWORD", "0x1"))
        # What Windows then starts with the registered line runs, and takes
        # the sticks with the setting turned.
        plug_e = plug("e")
        again = self.start_copy("/tray")
        wait_for(lambda: self.app.try_state() and self.tray()["icon"] == 1, timeout=30)
        self.assertEqual(self.tray()["icon"], 1)
        self.assertEqual(self.app.read()["form"]["visible"], 0)
        self.assertIsNone(again.poll())
        self.app.process = again
        wait_for(lambda: tree(plug_e) == IMMUNIZED_TREE, timeout=10)
        self.assertEqual(tree(plug_e), IMMUNIZED_TREE)

    def test_a_copy_started_as_the_first_one_ends_is_not_handed_to_it(self):
        self.start_traced(("/tray",), prepare=lambda run: make_huge_stick(run.drive, HIDDEN_FILES))
        self.wait_icon(1)
        first = self.app.read()["form"]["pid"]
        self.repair_then_end()
        # Started at once, while the first copy may still be on its way out:
        # it waits for the session's mutex and runs, behind its icon.
        again = self.start_copy("/tray")
        self.assert_ends_with_0()
        wait_for(lambda: self.app.try_state() and self.app.state["form"]["pid"] != first, timeout=30)
        self.assertNotEqual(self.app.read()["form"]["pid"], first)
        self.wait_icon(1)
        self.assertIsNone(again.poll())
        self.app.process = again

    def test_the_restart_is_registered_with_the_arguments_it_ran_with(self):
        for args, line in (((), None), (("/lang", "en"), "/lang en"), (("/tray", "/lang", "en"), "/tray /lang en")):
            with self.subTest(args=args):
                self.start_traced(args)
                try:
                    self.assert_restart(line)
                finally:
                    self.app.close()


class CancelAndLogoffTests(EndingTest):
    def test_an_end_that_is_cancelled_leaves_the_program_running(self):
        self.start_traced(("/tray",))
        self.wait_icon(1)
        self.assertEqual(self.probe_json("query-end")["answer"], 1)
        self.assertEqual(self.probe_json("end-session", "no", "closeapp")["sent"], 1)
        time.sleep(2)
        self.assertIsNone(self.app.process.poll())
        self.wait_icon(1)
        # It goes on as before: a later copy hands over and the window comes up.
        self.assertEqual(subprocess.run([WINE_RUN, self.app.exe], cwd=self.app.drive, env=display_env(),
                                        timeout=60).returncode, 0)
        self.wait_visible(1)

    def test_at_a_logoff_the_icon_goes_and_no_stick_is_touched_any_more(self):
        reg("add", SETTINGS_KEY, "/v", "AutoImmunize", "/t", "REG_DWORD", "/d", "1", "/f")
        self.start_traced(("/tray",))
        self.wait_icon(1)
        self.assertEqual(self.probe_json("query-end")["answer"], 1)
        self.assertEqual(self.probe_json("end-session", "yes", "logoff")["sent"], 1)
        self.wait_icon(0)
        # Windows ends the program itself at a logoff; until then a stick
        # plugged in is left as it is.
        log = self.app.log_text()
        stick = plug("e")
        self.assertEqual(self.app.probe("device", "arrive", "e").returncode, 0)
        time.sleep(1)
        self.assertEqual(tree(stick), set())
        self.assertEqual(self.app.log_text(), log)
        # Nor is a later copy's request taken: the window stays hidden, and
        # the copy waits for this one to be gone.
        later = self.start_copy()
        time.sleep(3)
        self.assertIsNone(later.poll())
        self.assertEqual(self.visible(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
