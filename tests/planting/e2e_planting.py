#!/usr/bin/env python3
"""Files planted beside the programs never run. Under Wine, a folder holds
Quellibor.exe and quellibor-cli.exe together with fakes of comctl32.dll,
shcore.dll and explorer.exe; a second folder, the current one, holds the
same fakes. Each fake leaves a marker beside itself when it runs (the
libraries NAME.ran, the stand-in Explorer its explorer-calls.txt). Wine is
told to take a library found on its search path before its own builtin
one, for those names, as Windows does for every DLL that is not a
KnownDLL; else Wine's builtins would hide the fault.

The window is driven with real input, step by step: start, hover and leave
the button (the fade blends), a tooltip, each link label, 打开 on the drive;
then the command line's status, immunize and repair. After each step no
marker may be there, the window must work as before, and the explorer.exe
of the Windows folder must get the same arguments and show state as ever.

msimg32.dll is left to the import check: Wine's own theme library loads it
by bare name from the program's folder whatever the program does.

Environment (set by CTest): as for tests/e2e, plus SKIN_PROBE_EXE,
QUELLIBOR_CLI and PLANTED_DIR (the folder of the fake libraries).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(TESTS, "e2e"))
sys.path.insert(0, os.path.join(TESTS, "skin_attach"))
import e2e_quellibor as e2e  # noqa: E402
from e2e_skin import FACE_SAMPLES, FADE_LIMIT, HOVER, NORMAL, face_mismatches, point_in, rgb, skin_state  # noqa: E402

CLI_EXE = os.environ.get("QUELLIBOR_CLI", "")
PLANTED_DIR = os.environ.get("PLANTED_DIR", "")
NATIVE_FIRST = "comctl32,shcore,explorer.exe=n,b"
CURRENT = "planted"  # the current folder, on the program's drive


def wine_env():
    """The session's Wine environment, with the planted names searched first."""
    env = e2e.display_env()
    env.update(WINEPREFIX=os.path.dirname(e2e.DOSDEVICES), WINEARCH="win32", WINEDEBUG="-all",
               LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8",
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;" + NATIVE_FIRST)
    return env


def plant(folder):
    """The fakes into folder."""
    os.makedirs(folder, exist_ok=True)
    for library in os.listdir(PLANTED_DIR):
        shutil.copy(os.path.join(PLANTED_DIR, library), os.path.join(folder, library))
    shutil.copy(e2e.STANDIN_EXE, os.path.join(folder, "explorer.exe"))


def markers(folder):
    return sorted(name for name in os.listdir(folder)
                  if name.lower().endswith(".ran") or name == e2e.EXPLORER_RECORD)


def blend_seen(rect, timeout=FADE_LIMIT):
    """True once a face sample of the button shows a colour between the
    hover and the normal face: the leave fade is blending them."""
    (x, y), colours = FACE_SAMPLES[1]
    px, py = point_in(rect, x, y)
    hover, normal = rgb(colours[HOVER]), rgb(colours[NORMAL])
    deadline = time.time() + timeout
    while time.time() < deadline:
        got = e2e.grab((rect[0] + px, rect[1] + py, rect[0] + px + 1, rect[1] + py + 1))[0][0]
        # Red tells the faces apart best (61 on hover, 236 normal).
        if min(hover[0], normal[0]) + 8 < got[0] < max(hover[0], normal[0]) - 8:
            return True
    return False


class PlantedFolders(unittest.TestCase):
    """folders maps each planted folder to what it is, for the messages."""

    def setUp(self):
        self.assertEqual(sorted(os.listdir(PLANTED_DIR)), ["comctl32.dll", "shcore.dll"])
        self.assertTrue(CLI_EXE, "QUELLIBOR_CLI must be set")
        e2e.xdotool("mousemove", 0, 0)  # off the window: the button starts at rest
        self.seen = set()

    def assert_no_marker(self, step):
        """No marker, and no start of a planted Explorer, since the last step."""
        new = []
        for folder, what in self.folders.items():
            for name in markers(folder):
                lines = e2e.read_lines(os.path.join(folder, name)) if name == e2e.EXPLORER_RECORD else [""]
                for number, line in enumerate(lines):
                    if (folder, name, number) not in self.seen:
                        self.seen.add((folder, name, number))
                        new.append(" ".join(w for w in (what, name, line) if w))
        self.assertEqual(new, [], "%s: a planted file ran:\n  %s" % (step, "\n  ".join(new)))


class WindowTests(PlantedFolders):
    def start(self):
        def prepare(app):
            plant(app.appdir)
            app.cwd = os.path.join(app.drive, CURRENT)
            plant(app.cwd)
        self.app = e2e.Quellibor("s", prepare=prepare, env=wine_env(), wine="wine")
        self.addCleanup(self.app.close)
        self.folders = {self.app.appdir: "beside the program:", self.app.cwd: "in the current folder:"}

    def test_nothing_planted_runs_while_the_window_is_used(self):
        self.start()
        app = self.app
        with self.subTest(step="start"):
            self.assert_no_marker("start")

        with self.subTest(step="hover and leave the button"):
            rect = app.control("Command1")["rect"]
            button = lambda: [w for w in skin_state(app)["children"] if w["hwnd"] == app.names["Command1"]][0]
            e2e.xdotool("mousemove", (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
            self.assertTrue(e2e.wait_for(lambda: button()["OLDSTATE"] == HOVER and button()["TIMERID"] == 0,
                                         timeout=FADE_LIMIT), "the hover fade ends")
            self.assertEqual(face_mismatches(rect, HOVER), [])
            e2e.xdotool("mousemove", rect[0] - 40, rect[3] + 60)
            self.assertTrue(blend_seen(rect), "the leave fade blends the faces")
            self.assertTrue(e2e.wait_for(lambda: button()["OLDSTATE"] == NORMAL and button()["MOUSEFLAG"] == 0
                                         and button()["TIMERID"] == 0, timeout=FADE_LIMIT), button())
            self.assertEqual(face_mismatches(rect, NORMAL), [])
            self.assert_no_marker("fade")

        with self.subTest(step="tooltip"):
            point = app.label_point("Label1")
            e2e.xdotool("mousemove", point[0] + 2, point[1])
            e2e.xdotool("mousemove", point[0], point[1])
            shown = e2e.wait_for(lambda: [t for t in app.read()["tooltips"] if t["visible"]], timeout=5)
            self.assertTrue(shown, "no tooltip came up over Label1")
            self.assert_no_marker("tooltip")

        with self.subTest(step="link labels"):
            for count, name in enumerate(("Label1", "Label2", "Label3"), 1):
                app.click_at(app.label_point(name))
                e2e.wait_for(lambda: len(app.explorer_calls()) == count or markers(app.appdir), timeout=5)
            self.assert_no_marker("link labels")
            self.assertEqual(app.explorer_calls(), ["%s %s\tshow=1" % (e2e.EXPLORER, e2e.URL)] * 3)

        with self.subTest(step="打开 on the drive"):
            before = len(app.explorer_calls())
            app.click_at(app.control_centre("Drive1"), button=3)
            menus = e2e.wait_for(lambda: app.read()["menus"], timeout=5)
            self.assertTrue(menus, "no context menu on a right click")
            r = menus[0]["rect"]
            app.click_at(((r[0] + r[2]) // 2, (r[1] + r[3]) // 2))  # 打开, the second of three items
            e2e.wait_for(lambda: len(app.explorer_calls()) > before or markers(app.appdir), timeout=5)
            self.assert_no_marker("打开")
            self.assertEqual(app.explorer_calls()[before:], [e2e.EXPLORER + " s:\\\tshow=1"])
        self.assertEqual(app.log_text(), e2e.LOG_START)


class CommandLineTests(PlantedFolders):
    def setUp(self):
        super().setUp()
        os.makedirs(e2e.E2E_OUT, exist_ok=True)
        base = tempfile.mkdtemp(prefix="cli-", dir=e2e.E2E_OUT)
        self.addCleanup(shutil.rmtree, base, True)
        self.appdir, self.drive = os.path.join(base, "app"), os.path.join(base, "drive")
        self.cwd = os.path.join(self.drive, CURRENT)
        self.folders = {self.appdir: "beside the program:", self.cwd: "in the current folder:"}
        for folder in self.folders:
            plant(folder)
        shutil.copy(CLI_EXE, os.path.join(self.appdir, "quellibor-cli.exe"))
        e2e.map_drive("s", self.drive)
        self.addCleanup(e2e.unmap_drive, "s")

    def cli(self, *args):
        done = subprocess.run(["wine", os.path.join(self.appdir, "quellibor-cli.exe")] + list(args),
                              cwd=self.cwd, env=wine_env(), capture_output=True, timeout=60)
        return done.returncode, done.stdout.decode("utf-8").splitlines()

    def test_nothing_planted_runs_for_status_immunize_and_repair(self):
        steps = [(("status", "s"), ["S: 未免疫"]),
                 (("immunize", "s"), ["S: 已免疫"]),
                 (("repair", "s"), ["S: 未发现隐藏项"])]
        for args, lines in steps:
            with self.subTest(step=" ".join(args)):
                self.assertEqual(self.cli(*args), (0, lines))
                self.assert_no_marker(args[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
