#!/usr/bin/env python3
"""End-to-end tests of Quellibor.exe under Wine on the test display.

Each test starts the real program from a folder of its own, with a fresh
folder mapped to a drive letter as its current drive and a stand-in for
the explorer.exe of the Windows folder, which records how it was started;
it drives the program with real input (xdotool) and reads it from outside
with the probe and with screenshots.

Environment (set by CTest): BUILD_WIN, QUELLIBOR_EXE, PROBE_EXE,
STANDIN_EXE, E2E_OUT (a folder of the build tree for runs and screenshots).
"""
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")
BUILD_WIN = os.environ.get("BUILD_WIN", "")
QUELLIBOR_EXE = os.environ.get("QUELLIBOR_EXE", "")
PROBE_EXE = os.environ.get("PROBE_EXE", "")
STANDIN_EXE = os.environ.get("STANDIN_EXE", "")
E2E_OUT = os.environ.get("E2E_OUT", "")
DOSDEVICES = os.path.join(BUILD_WIN, "wineprefix", "dosdevices")

URL = "http://xyr.test/"
# How the program names Explorer: by its full path in the Windows folder.
EXPLORER = '"C:\\windows\\explorer.exe"'
EXPLORER_RECORD = "explorer-calls.txt"  # written by the stand-in beside itself
CAPTION = "Vorlantix 2012【Xyr一键系列】"
LOG_START = "磁盘已获取...\r\n"
REFRESHED = "磁盘列表已刷新\r\n"
PAGE_NAME = "磁盘免疫成功！.html"
PAGE_BYTES = (b"<html>\r\n<head>\r\n<meta http-equiv='refresh' content='0.1;url=" + URL.encode() +
              b"'>\r\n</head>\r\n</html>\r\n")
# Outside GBK: kept only when the program's ANSI code page is UTF-8.
NOTE = "便条✓한"

FORM_CLASS = "ThunderRT6FormDC"
CLIENT_SIZE = (425, 213)
WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_THICKFRAME, WS_CAPTION, WS_SYSMENU = 0x10000, 0x20000, 0x40000, 0xC00000, 0x80000
WS_TABSTOP, WS_VSCROLL, WS_HSCROLL = 0x10000, 0x200000, 0x100000
WS_EX_CLIENTEDGE = 0x200
ES_MULTILINE, CBS_DROPDOWNLIST, BS_TYPEMASK, BS_AUTOCHECKBOX = 0x4, 0x3, 0xF, 0x3
BS_PUSHBUTTON, BS_OWNERDRAW = 0x0, 0xB  # the skin engine draws the command button itself

# Client-area positions of the controls, in pixels at 96 dpi.
CONTROLS = {
    # name      class                      id   left top  width height
    "Check1":   ("ThunderRT6CheckBox",      101, 192, 48,  73,  12),
    "Text1":    ("ThunderRT6TextBox",       102, 16,  64,  393, 129),
    "Command1": ("ThunderRT6CommandButton", 103, 272, 8,   137, 49),
    "Drive1":   ("ThunderRT6DriveListBox",  104, 16,  8,   249, 20),
}
# Labels are no windows: a point inside each, from its left and top.
LABEL_POINTS = {"Label1": (6, 5), "Label2": (6, 5), "Label3": (6, 5), "Label6": (6, 5), "Label7": (6, 5)}
LABEL_ORIGINS = {"Label1": (0, 200), "Label2": (321, 201), "Label3": (368, 199), "Label4": (16, 32),
                 "Label5": (16, 53), "Label6": (264, 200), "Label7": (216, 32)}
LABEL7_REST = (128, 64, 0)   # 0x00004080
BLACK = (0, 0, 0)
IDOK = 1


def display_env():
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        with open(os.path.join(BUILD_WIN, "display")) as f:
            env["DISPLAY"] = f.read().strip()
    return env


COMMAND_TIMEOUT = 30  # seconds for any one outside command


def run(args, **kwargs):
    return subprocess.run(args, env=display_env(), timeout=COMMAND_TIMEOUT, **kwargs)


def xdotool(*args):
    run(["xdotool"] + [str(a) for a in args], check=True)


def grab(rect):
    """Pixels of a screen rectangle (left, top, right, bottom) as rows of RGB tuples."""
    left, top, right, bottom = rect
    width, height = right - left, bottom - top
    raw = run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, left, top),
               "+repage", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return [[tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


def save_screenshot(rect, name):
    left, top, right, bottom = rect
    path = os.path.join(E2E_OUT, name)
    run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
         "+repage", path], check=True)
    return path


def wait_for(condition, timeout=10.0, step=0.2):
    deadline = time.time() + timeout
    while True:
        value = condition()
        if value or time.time() > deadline:
            return value
        time.sleep(step)


def map_drive(letter, folder):
    link = os.path.join(DOSDEVICES, letter + ":")
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(folder, link)


def unmap_drive(letter):
    link = os.path.join(DOSDEVICES, letter + ":")
    if os.path.lexists(link):
        os.remove(link)


def windows_folder():
    """The Windows folder of the prefix the harness runs in, on the Linux side."""
    return os.path.join(os.path.dirname(DOSDEVICES), "drive_c", "windows")


def put_explorer_standin():
    """The stand-in becomes the Windows folder's explorer.exe, its record empty."""
    folder = windows_folder()
    shutil.copy(STANDIN_EXE, os.path.join(folder, "explorer.exe"))
    record = os.path.join(folder, EXPLORER_RECORD)
    if os.path.exists(record):
        os.remove(record)


def restore_explorer():
    """Wine's own explorer.exe back in the Windows folder (the one in system32
    is the same file), so that a run killed half-way leaves nothing behind
    once the next run ends."""
    folder = windows_folder()
    shutil.copy(os.path.join(folder, "system32", "explorer.exe"), os.path.join(folder, "explorer.exe"))
    record = os.path.join(folder, EXPLORER_RECORD)
    if os.path.exists(record):
        os.remove(record)


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


class Quellibor:
    """One run of the program on its own mapped drive. prepare(run), when
    given, is called once the folders are made and before the program
    starts: it may put files beside the program (run.appdir) or choose
    another current folder (run.cwd); env replaces the environment, and
    wine the runner of the program. args are the program's arguments; with
    shown false the window is only waited for, not for it to show. place, a
    host folder and the Windows path of the same folder, runs the program
    from a folder of the run's name in there (on a stick, say) instead of
    the run's own folder."""

    def __init__(self, letter="s", prepare=None, env=None, wine=None, args=(), shown=True, place=None):
        os.makedirs(E2E_OUT, exist_ok=True)
        self.letter = letter
        self.base = tempfile.mkdtemp(prefix="run-", dir=E2E_OUT)
        self.run_name = os.path.basename(self.base)
        self.appdir = os.path.join(self.base, "app")
        self.exe = os.path.join(self.appdir, "Quellibor.exe")
        if place:
            self.appdir = os.path.join(place[0], self.run_name)
            self.exe = place[1] + "\\" + self.run_name + "\\Quellibor.exe"
        self.drive = os.path.join(self.base, "drive")
        os.makedirs(self.appdir)
        os.makedirs(self.drive)
        shutil.copy(QUELLIBOR_EXE, os.path.join(self.appdir, "Quellibor.exe"))
        put_explorer_standin()
        self.cwd = self.drive
        self.extra_letters = []
        self.last_probe = None
        map_drive(letter, self.drive)
        if prepare:
            prepare(self)
        self.log = open(os.path.join(self.base, "wine.log"), "w")
        self.process = subprocess.Popen([wine or WINE_RUN, self.exe] + list(args), cwd=self.cwd,
                                        stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log,
                                        env=env or display_env())
        if not wait_for(lambda: self.try_state() and (self.state["form"]["visible"] or not shown), timeout=30):
            self.log.flush()
            with open(self.log.name, errors="replace") as f:
                log = f.read()
            self.close()
            raise AssertionError("the Quellibor window did not show; Wine said:\n%s\nthe probe said: %r"
                                 % (log[-2000:], self.last_probe))
        self.names = {}
        # Read again until every control is named: twice under a loaded
        # machine the first state with the window shown lacked one of them.
        wait_for(self.name_controls)

    def name_controls(self):
        if not self.try_state():
            return False
        for control in self.state["controls"]:
            for name, design in CONTROLS.items():
                if control["id"] == design[1]:
                    self.names[name] = control["hwnd"]
        return len(self.names) == len(CONTROLS)

    def probe(self, *args):
        return run([WINE_RUN, PROBE_EXE, args[0], self.run_name] + [str(a) for a in args[1:]],
                   capture_output=True)

    def try_state(self):
        try:
            result = self.probe("state")
        except subprocess.TimeoutExpired as timeout:
            self.last_probe = "timed out: %s" % timeout
            return False
        self.last_probe = (result.returncode, result.stdout[-500:], result.stderr[-500:])
        try:
            self.state = json.loads(result.stdout.decode("utf-8"))
        except ValueError:
            return False
        return self.state.get("form") is not None

    def read(self):
        if not self.try_state():
            raise AssertionError("the Quellibor window is gone")
        return self.state

    def control(self, name):
        for control in self.read()["controls"]:
            if control["hwnd"] == self.names[name]:
                return control
        raise AssertionError(name + " is missing")

    def log_text(self):
        return self.control("Text1")["text"]

    def focus_name(self):
        focus = self.read()["focus"]
        for name, hwnd in self.names.items():
            if hwnd == focus:
                return name
        return focus

    def client(self):
        return self.state["form"]["client"]

    def screen_point(self, x, y):
        left, top = self.client()[:2]
        return left + x, top + y

    def label_point(self, name):
        ox, oy = LABEL_ORIGINS[name]
        dx, dy = LABEL_POINTS[name]
        return self.screen_point(ox + dx, oy + dy)

    def control_centre(self, name):
        r = self.control(name)["rect"]
        return (r[0] + r[2]) // 2, (r[1] + r[3]) // 2

    def click_at(self, point, button=1):
        xdotool("mousemove", point[0], point[1], "click", button)

    def click_control(self, name):
        self.click_at(self.control_centre(name))

    def map_extra(self, letter):
        folder = os.path.join(self.base, "drive-" + letter)
        os.makedirs(folder, exist_ok=True)
        map_drive(letter, folder)
        self.extra_letters.append(letter)

    def explorer_calls(self):
        """Command line and show state of each start of the Windows folder's Explorer."""
        return read_lines(os.path.join(windows_folder(), EXPLORER_RECORD))

    def close(self):
        if self.process.poll() is None:
            try:
                self.probe("close")
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        for letter in [self.letter] + self.extra_letters:
            unmap_drive(letter)
        restore_explorer()
        shutil.rmtree(self.base, ignore_errors=True)


class QuelliborTest(unittest.TestCase):
    letter = "s"
    extra_letters = ()  # mapped by the test itself, so not mapped at the start

    def setUp(self):
        for letter in self.extra_letters:
            unmap_drive(letter)
        self.app = Quellibor(self.letter)
        self.addCleanup(self.app.close)

    def point_at_form(self):
        # Without a window manager the keys go to the window under the
        # pointer, wherever an earlier test left it: put it on an empty
        # spot of the window (between Label1 and Label6).
        xdotool("mousemove", *self.app.screen_point(200, 206))

    def wait_log(self, expected, timeout=5.0):
        wait_for(lambda: self.app.log_text() == expected, timeout)
        self.assertEqual(self.app.log_text(), expected)

    def settle(self, seconds=0.6):
        time.sleep(seconds)

    def drive_path(self, *parts):
        return os.path.join(self.app.drive, *parts)

    def assert_immunized(self):
        self.assertTrue(os.path.isdir(self.drive_path("Autorun.inf")))
        self.assertTrue(os.path.isdir(self.drive_path("Autorun.inf", "Con")))
        self.assertEqual(os.listdir(self.drive_path("Autorun.inf", "Con")), [PAGE_NAME])
        with open(self.drive_path("Autorun.inf", "Con", PAGE_NAME), "rb") as f:
            self.assertEqual(f.read(), PAGE_BYTES)


class StartTests(QuelliborTest):
    def test_window_controls_and_texts_at_start(self):
        state = self.app.read()
        form = state["form"]
        self.assertEqual(form["class"], FORM_CLASS)
        self.assertEqual(form["text"], CAPTION)
        client = form["client"]
        self.assertEqual((client[2] - client[0], client[3] - client[1]), CLIENT_SIZE)
        style = form["style"]
        for bit in (WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX):
            self.assertTrue(style & bit, hex(bit))
        self.assertFalse(style & WS_MAXIMIZEBOX)
        # Centred on the screen (integer halves may differ by one pixel).
        rect, screen = form["rect"], state["screen"]
        self.assertLessEqual(abs((rect[0] + rect[2]) - screen[0]), 1)
        self.assertLessEqual(abs((rect[1] + rect[3]) - screen[1]), 1)

        for name, (cls, cid, left, top, width, height) in CONTROLS.items():
            control = self.app.control(name)
            self.assertEqual(control["class"], cls, name)
            r = control["rect"]
            self.assertEqual((r[0] - client[0], r[1] - client[1], r[2] - r[0]), (left, top, width), name)
            if name == "Drive1":
                # Its closed height follows its font; it stays above Label4.
                self.assertGreaterEqual(r[3] - r[1], height)
                self.assertLessEqual(r[3] - client[1], LABEL_ORIGINS["Label4"][1])
            else:
                self.assertEqual(r[3] - r[1], height, name)

        check, text, button, drives = (self.app.control(n) for n in ("Check1", "Text1", "Command1", "Drive1"))
        self.assertEqual(check["text"], "强制免疫")
        self.assertEqual(check["style"] & BS_TYPEMASK, BS_AUTOCHECKBOX)
        self.assertEqual(check["check"], 0)
        self.assertEqual(text["text"], LOG_START)
        self.assertTrue(text["style"] & ES_MULTILINE and text["style"] & WS_VSCROLL)
        self.assertFalse(text["style"] & WS_HSCROLL)
        self.assertGreaterEqual(text["limit"], 0x7FFFFFFE)
        self.assertEqual(button["text"], "一键免疫(&Z)")
        self.assertIn(button["style"] & BS_TYPEMASK, (BS_PUSHBUTTON, BS_OWNERDRAW))  # never the default button
        self.assertEqual(drives["style"] & 0x3, CBS_DROPDOWNLIST)
        for name in ("Text1", "Drive1"):
            self.assertTrue(self.app.control(name)["exstyle"] & WS_EX_CLIENTEDGE, name)
        for name in ("Check1", "Command1"):
            self.assertFalse(self.app.control(name)["exstyle"] & WS_EX_CLIENTEDGE, name)

    def test_drive_list_starts_at_the_current_drive(self):
        drives = self.app.control("Drive1")
        entries = drives["entries"]
        # The letter, then the label, the kind and the state, each when known.
        for entry in entries:
            self.assertRegex(entry, r"^[a-z]:( \[.*\])?( (可移动磁盘|本地磁盘|网络驱动器|光驱|内存盘))?"
                                    r"( (已免疫|部分免疫|有Autorun.inf文件|未免疫|无法读取))?$")
        letters = [e[0] for e in entries]
        self.assertEqual(letters, sorted(letters))
        for letter in ("c", "s", "z"):
            self.assertIn(letter, letters)
        self.assertEqual(entries[drives["selected"]], "s: 本地磁盘 未免疫")
        self.assertEqual(drives["text"], entries[drives["selected"]])

    def test_a_pasted_note_outside_gbk_survives_an_append(self):
        # Appending reads and writes the whole log in the ANSI code page: the
        # manifest's UTF-8 keeps what GBK cannot hold.
        self.assertEqual(self.app.probe("clipboard", NOTE).returncode, 0)
        text = self.app.control("Text1")["rect"]
        self.app.click_at(((text[0] + text[2]) // 2, (text[1] + text[3]) // 2))
        xdotool("key", "ctrl+End", "ctrl+v")
        self.wait_log(LOG_START + NOTE)
        self.app.click_at(self.app.label_point("Label7"))
        self.wait_log(LOG_START + NOTE + REFRESHED)

    def test_screenshot(self):
        self.settle(1.0)
        client = self.app.read()["form"]["client"]
        path = save_screenshot(client, "quellibor.png")
        self.assertTrue(os.path.getsize(path) > 0)
        # Label4 in blue and Label7 in its brown are painted on the form.
        pixels = grab(client)
        def colours_in(name, width, height):
            ox, oy = LABEL_ORIGINS[name]
            return {pixels[y][x] for y in range(oy, oy + height) for x in range(ox, ox + width)}
        self.assertIn((0, 0, 255), colours_in("Label4", 60, 16))
        self.assertIn(LABEL7_REST, colours_in("Label7", 48, 16))


class CommandTests(QuelliborTest):
    def test_click_alt_z_and_check_box_through_the_typical_sequence(self):
        # The root holds a file Autorun.inf: a normal run fails at once.
        with open(self.drive_path("Autorun.inf"), "wb") as f:
            f.write(b"[autorun]\r\nopen=evil.exe\r\n")
        self.app.click_control("Command1")
        wait_for(lambda: self.app.log_text() != LOG_START)
        log = self.app.log_text()
        self.assertTrue(log.startswith(LOG_START))
        failure = log[len(LOG_START):]
        self.assertTrue(failure.endswith("\r\n") and failure.count("\r\n") == 1, repr(failure))
        self.assertNotIn("盘免疫成功", failure)
        self.assertTrue(os.path.isfile(self.drive_path("Autorun.inf")))

        # Forced: the file goes, nothing is logged.
        self.app.click_control("Check1")
        wait_for(lambda: self.app.control("Check1")["check"] == 1)
        self.assertEqual(self.app.control("Check1")["check"], 1)
        xdotool("key", "alt+z")
        wait_for(lambda: not os.path.exists(self.drive_path("Autorun.inf")))
        self.assertFalse(os.path.exists(self.drive_path("Autorun.inf")))
        self.settle()
        self.assertEqual(self.app.log_text(), log)

        # Cleared again: the drive is immunized and the success line logged.
        self.app.click_control("Check1")
        wait_for(lambda: self.app.control("Check1")["check"] == 0)
        self.assertEqual(self.app.control("Check1")["check"], 0)
        xdotool("key", "alt+z")
        self.wait_log(log + "s盘免疫成功！\r\n")
        self.assert_immunized()

    def test_second_press_on_an_immunized_drive_fails_and_keeps_the_page(self):
        self.app.click_control("Command1")
        self.wait_log(LOG_START + "s盘免疫成功！\r\n")
        self.assert_immunized()
        xdotool("key", "alt+z")
        wait_for(lambda: self.app.log_text().count("\r\n") == 3)
        lines = self.app.log_text().split("\r\n")
        self.assertEqual(len(lines), 4)
        self.assertTrue(lines[2] and lines[2] != "s盘免疫成功！", lines)
        self.assertEqual(lines[3], "")
        self.assert_immunized()


class LogTests(QuelliborTest):
    """The log follows its last line, by real clicks on 刷新列表 (one line each)."""

    def add_lines(self, count, log):
        point = self.app.label_point("Label7")
        for _ in range(count):
            self.app.click_at(point)
            log += REFRESHED
            self.wait_log(log)
        return log

    def view(self):
        return self.app.control("Text1")

    def test_the_last_line_stays_in_view_unless_the_user_scrolled_up(self):
        log = self.add_lines(30, LOG_START)
        view = self.view()
        # 31 lines and the empty one after the last line end.
        self.assertEqual(view["lineCount"], 32, view)
        self.assertGreater(view["linesInView"], 2, view)
        self.assertGreater(view["firstVisible"], 0, view)
        # The last line (the one before the empty line) is in view.
        self.assertGreaterEqual(view["firstVisible"] + view["linesInView"], view["lineCount"] - 1, view)
        save_screenshot(self.app.read()["form"]["client"], "log-follows.png")

        # The user scrolls up with the wheel over the log: lines that come
        # meanwhile keep the view where the user put it.
        text = view["rect"]
        xdotool("mousemove", (text[0] + text[2]) // 2, (text[1] + text[3]) // 2)
        xdotool("click", "--repeat", "3", "4")
        wait_for(lambda: self.view()["firstVisible"] < view["firstVisible"], timeout=5)
        scrolled = self.view()["firstVisible"]
        self.assertLess(scrolled, view["firstVisible"])
        log = self.add_lines(5, log)
        self.assertEqual(self.view()["firstVisible"], scrolled)

        # Scrolled back to the end, the view follows again.
        xdotool("mousemove", (text[0] + text[2]) // 2, (text[1] + text[3]) // 2)
        xdotool("click", "--repeat", "20", "5")
        wait_for(lambda: self.view()["firstVisible"] + self.view()["linesInView"] >= self.view()["lineCount"] - 1,
                 timeout=5)
        log = self.add_lines(3, log)
        view = self.view()
        self.assertEqual(view["lineCount"], 40, view)
        self.assertGreaterEqual(view["firstVisible"] + view["linesInView"], view["lineCount"] - 1, view)


    def test_scrolling_the_log_leaves_its_border_and_what_is_around_it(self):
        self.add_lines(30, LOG_START)
        left, top, right, bottom = self.view()["rect"]

        def around():
            # The rows above the log's top border with the border itself, and
            # the same below: a scroll drawn through a DC clipped to the
            # window would carry the bottom links up onto the border.
            return (grab((left - 2, top - 6, right + 2, top + 1)),
                    grab((left - 2, bottom - 1, right + 2, bottom + 6)))

        before = around()
        bar_x = right - 9
        first = self.view()["firstVisible"]
        # A page up and a page down on the scroll bar's track, then lines by the wheel.
        xdotool("mousemove", bar_x, top + 24, "click", 1)
        wait_for(lambda: self.view()["firstVisible"] < first, timeout=5)
        paged = self.view()["firstVisible"]
        self.assertLess(paged, first)
        xdotool("mousemove", bar_x, bottom - 24, "click", 1)
        wait_for(lambda: self.view()["firstVisible"] > paged, timeout=5)
        xdotool("mousemove", (left + right) // 2, (top + bottom) // 2, "click", "--repeat", "3", "4")
        wait_for(lambda: self.view()["firstVisible"] < first, timeout=5)
        xdotool("mousemove", 5, 5)
        self.settle()
        save_screenshot(self.app.read()["form"]["client"], "log-scrolled.png")
        self.assertEqual(around(), before)


class LabelTests(QuelliborTest):
    extra_letters = ("j",)

    def label7_colours(self):
        ox, oy = LABEL_ORIGINS["Label7"]
        left, top = self.app.screen_point(ox, oy)
        pixels = grab((left, top, left + 48, top + 16))
        return {p for row in pixels for p in row}

    def test_label7_refreshes_the_list_and_darkens_while_held(self):
        self.app.map_extra("j")
        self.assertNotIn("j", [e[0] for e in self.app.control("Drive1")["entries"]])
        point = self.app.label_point("Label7")
        xdotool("mousemove", point[0], point[1], "mousedown", 1)
        self.settle()
        held = self.label7_colours()
        self.assertIn(BLACK, held)
        self.assertNotIn(LABEL7_REST, held)
        xdotool("mouseup", 1)
        self.wait_log(LOG_START + REFRESHED)
        self.assertIn(LABEL7_REST, self.label7_colours())
        entries = self.app.control("Drive1")["entries"]
        self.assertIn("j", [e[0] for e in entries])
        # The current drive stays the chosen one.
        drives = self.app.control("Drive1")
        self.assertTrue(drives["text"].startswith("s:"))

        # A drive that went away is dropped; every click logs one line.
        unmap_drive("j")
        self.app.click_at(point)
        self.wait_log(LOG_START + REFRESHED * 2)
        self.assertNotIn("j", [e[0] for e in self.app.control("Drive1")["entries"]])
        self.app.click_at(point)
        self.wait_log(LOG_START + REFRESHED * 3)

    def test_label7_right_button_darkens_without_a_click(self):
        point = self.app.label_point("Label7")
        xdotool("mousemove", point[0], point[1], "mousedown", 3)
        self.settle()
        self.assertIn(BLACK, self.label7_colours())
        self.assertNotIn(LABEL7_REST, self.label7_colours())
        xdotool("mouseup", 3)
        self.settle()
        self.assertIn(LABEL7_REST, self.label7_colours())
        self.assertEqual(self.app.log_text(), LOG_START)

    def test_link_labels_start_the_browser_on_the_home_page(self):
        for name in ("Label1", "Label2", "Label3"):
            self.app.click_at(self.app.label_point(name))
            count = ["Label1", "Label2", "Label3"].index(name) + 1
            wait_for(lambda: len(self.app.explorer_calls()) == count)
        self.assertEqual(self.app.explorer_calls(), ["%s %s\tshow=1" % (EXPLORER, URL)] * 3)
        self.assertEqual(self.app.log_text(), LOG_START)

    def test_label1_shows_its_tooltip(self):
        point = self.app.label_point("Label1")
        xdotool("mousemove", point[0] + 2, point[1])
        xdotool("mousemove", point[0], point[1])
        shown = wait_for(lambda: [t for t in self.app.read()["tooltips"] if t["visible"]], timeout=5)
        self.assertTrue(shown, "no tooltip came up over Label1")
        save_screenshot(shown[0]["rect"], "label1-tooltip.png")

    def test_label6_shows_the_about_box(self):
        before = self.app.read()
        self.app.click_at(self.app.label_point("Label6"))
        boxes = wait_for(lambda: self.app.read()["boxes"], timeout=5)
        self.assertEqual(len(boxes), 1)
        box = boxes[0]
        self.assertEqual(box["class"], "#32770")
        self.assertEqual(box["text"], "关于")
        self.assertEqual(box["owner"], before["form"]["hwnd"])
        buttons = [c for c in box["children"] if c["class"].lower() == "button" and c["visible"]]
        self.assertEqual([b["id"] for b in buttons], [IDOK])
        statics = [c["text"] for c in box["children"] if c["class"].lower() == "static" and c["text"]]
        self.assertEqual(statics, ["软件名称：Quellibor\r\n软件版本：V1.0正式版\r\n软件作者：Xyr\r\n"
                                   "官方网站：" + URL])
        self.assertEqual(self.app.read()["form"]["enabled"], 0)
        save_screenshot(box["rect"], "about-box.png")

        r = buttons[0]["rect"]
        self.app.click_at(((r[0] + r[2]) // 2, (r[1] + r[3]) // 2))
        wait_for(lambda: not self.app.read()["boxes"], timeout=5)
        after = self.app.read()
        self.assertEqual(after["boxes"], [])
        self.assertEqual(after["form"]["enabled"], 1)
        self.assertEqual(self.app.log_text(), LOG_START)
        keep = lambda s: [(c["text"], c.get("check"), c["rect"]) for c in s["controls"]]
        self.assertEqual(keep(after), keep(before))


class KeyboardTests(QuelliborTest):
    def setUp(self):
        super().setUp()
        self.point_at_form()

    def test_first_focus_and_tab_order(self):
        self.assertEqual(self.app.focus_name(), "Drive1")
        for expected in ("Command1", "Text1", "Check1", "Drive1", "Command1"):
            xdotool("key", "Tab")
            wait_for(lambda: self.app.focus_name() == expected, timeout=3)
            self.assertEqual(self.app.focus_name(), expected)
        for expected in ("Drive1", "Check1", "Text1"):
            xdotool("key", "shift+Tab")
            wait_for(lambda: self.app.focus_name() == expected, timeout=3)
            self.assertEqual(self.app.focus_name(), expected)

    def test_enter_presses_command1_only_while_it_has_the_focus(self):
        xdotool("key", "Return")  # focus on Drive1
        self.settle()
        self.assertEqual(self.app.log_text(), LOG_START)
        self.assertFalse(os.path.exists(self.drive_path("Autorun.inf")))
        xdotool("key", "Tab")
        wait_for(lambda: self.app.focus_name() == "Command1", timeout=3)
        xdotool("key", "Return")
        self.wait_log(LOG_START + "s盘免疫成功！\r\n")
        self.assert_immunized()
        xdotool("key", "Tab", "Tab")  # Text1, then Check1
        wait_for(lambda: self.app.focus_name() == "Check1", timeout=3)
        xdotool("key", "Return", "Escape")
        self.settle()
        self.assertEqual(self.app.log_text(), LOG_START + "s盘免疫成功！\r\n")
        xdotool("key", "space")
        wait_for(lambda: self.app.control("Check1")["check"] == 1, timeout=3)
        self.assertEqual(self.app.control("Check1")["check"], 1)


class WindowTests(QuelliborTest):
    def relative_rects(self):
        state = self.app.read()
        cl = state["form"]["client"]
        return {c["id"]: (c["rect"][0] - cl[0], c["rect"][1] - cl[1], c["rect"][2] - cl[0], c["rect"][3] - cl[1])
                for c in state["controls"]}

    def test_resize_leaves_every_control_in_place(self):
        before = self.relative_rects()
        rect = self.app.read()["form"]["rect"]
        for width, height in ((700, 500), (300, 150)):
            self.assertEqual(self.app.probe("resize", width, height).returncode, 0)
            wait_for(lambda: self.app.read()["form"]["rect"][2] - self.app.read()["form"]["rect"][0] == width)
            now = self.app.read()["form"]["rect"]
            self.assertEqual((now[2] - now[0], now[3] - now[1]), (width, height))
            self.assertEqual(now[:2], rect[:2])
            self.assertEqual(self.relative_rects(), before)

    def test_alt_f4_closes_the_window_and_ends_the_program(self):
        self.app.click_at(self.app.screen_point(150, 206))  # on the form, off every label
        xdotool("key", "alt+F4")
        try:
            code = self.app.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.fail("the program is still running after Alt+F4")
        self.assertEqual(code, 0)
        self.assertFalse(self.app.try_state())


if __name__ == "__main__":
    unittest.main(verbosity=2)
