#!/usr/bin/env python3
"""The skin on the real Quellibor.exe under Wine, driven by real input.

Reuses the end-to-end harness of tests/e2e (one run of the program on its own
mapped drive, xdotool, screenshots) and reads the skin's window properties
from outside with skin_probe. Screenshots go to E2E_OUT.

Environment (set by CTest): as for tests/e2e, plus SKIN_PROBE_EXE.
"""
import json
import os
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
from e2e_quellibor import (LOG_START, WINE_RUN, Quellibor, grab, run,  # noqa: E402
                           save_screenshot, wait_for, xdotool)

SKIN_PROBE_EXE = os.environ.get("SKIN_PROBE_EXE", "")
WS_EX_CLIENTEDGE = 0x200
BS_TYPEMASK, BS_AUTOCHECKBOX, BS_OWNERDRAW = 0xF, 0x3, 0xB
COMPLEXREGION, SIMPLEREGION = 3, 2


def rgb(colorref):
    """A COLORREF 0x00BBGGRR as an (R, G, B) tuple."""
    return (colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF)


RING_BLUE = rgb(0x00D5A554)
WHITE = (255, 255, 255)

# Button face pixels that neither the caption nor the focus frame touches,
# as (x, y) in the button (negative: from the right or bottom edge), and the
# atlas cell each one is copied from, per face: normal, hover, pressed.
FACE_SAMPLES = [
    ((1, 1), (0x00E7C07E, 0x00E6A328, 0x00E6A122)),    # top-left corner, atlas (1, 1)
    ((1, 2), (0x00FCF6EC, 0x00F9BC3D, 0x00F8B62E)),    # atlas (1, 2)
    ((0.5, 1), (0x00FFFFFF, 0x00FBC34C, 0x00FABC3B)),  # top edge, atlas (4, 1)
    ((0.5, -4), (0x00EAD0B1, 0x00F2D4A7, 0x00FCEED1)), # bottom edge, atlas (4, 17)
    ((-2, 1), (0x00E7C07E, 0x00E6A328, 0x00E6A123)),   # top-right corner, atlas (7, 1)
]
NORMAL, HOVER, PRESSED = 0, 1, 2
FADE_LIMIT = 4.0  # seconds: the longest fade is 1.29 s


def skin_state(app):
    out = run([WINE_RUN, SKIN_PROBE_EXE, app.run_name], capture_output=True).stdout
    return json.loads(out.decode("utf-8"))


def point_in(rect, x, y):
    width, height = rect[2] - rect[0], rect[3] - rect[1]
    px = int(width * x) if isinstance(x, float) else (x if x >= 0 else width + x)
    py = int(height * y) if isinstance(y, float) else (y if y >= 0 else height + y)
    return px, py


def face_mismatches(rect, face, tolerance=3):
    """Samples of the button on screen that are not the given face's colours."""
    pixels = grab(rect)
    bad = []
    for (x, y), colours in FACE_SAMPLES:
        px, py = point_in(rect, x, y)
        got, want = pixels[py][px], rgb(colours[face])
        if any(abs(a - b) > tolerance for a, b in zip(got, want)):
            bad.append(((px, py), got, want))
    return bad


class SkinTest(unittest.TestCase):
    def setUp(self):
        xdotool("mousemove", 0, 0)  # off the window: the button starts at rest
        self.app = Quellibor("s")
        self.addCleanup(self.app.close)

    def window(self, hwnd, state=None):
        state = state or skin_state(self.app)
        for w in [state["form"]] + state["children"]:
            if w["hwnd"] == hwnd:
                return w
        raise AssertionError("no window %d" % hwnd)

    def button(self, state=None):
        return self.window(self.app.names["Command1"], state)

    def wait_button(self, condition):
        return wait_for(lambda: condition(self.button()), timeout=FADE_LIMIT, step=0.1)


class MainWindowSkinTests(SkinTest):
    def test_at_rest_every_window_has_its_skin(self):
        state = skin_state(self.app)
        form = state["form"]
        self.assertEqual(form["PROCADDR"], 1, "Form1 is hooked")
        button = self.button(state)
        for name in ("PROCADDR", "HDC0", "HDC1", "HDC2", "HDC3", "BMP0", "BMP1", "BMP2", "BMP3"):
            self.assertEqual(button[name], 1, name)
        self.assertEqual((button["OLDSTATE"], button["MOUSEFLAG"], button["TIMERID"]), (0, 0, 0))
        self.assertEqual(button["style"] & BS_TYPEMASK, BS_OWNERDRAW)
        self.assertIn(button["region"], (SIMPLEREGION, COMPLEXREGION))
        for name in ("Text1", "Drive1", "Check1"):
            w = self.window(self.app.names[name], state)
            self.assertEqual(w["PROCADDR"], 1, name + " carries the frame painter")
            self.assertEqual(w["HDC0"], 0, name + " is no skinned button")
        # The check box keeps its kind, and so its check mark.
        self.assertEqual(self.window(self.app.names["Check1"], state)["style"] & BS_TYPEMASK, BS_AUTOCHECKBOX)

        time.sleep(0.5)
        save_screenshot(form["rect"], "skin-rest.png")
        self.assertEqual(face_mismatches(button["rect"], NORMAL), [])
        # The log box and the drive list show the flat frame.
        for name in ("Text1", "Drive1"):
            r = self.window(self.app.names[name], state)["rect"]
            middle = (r[1] + r[3]) // 2
            row = grab((r[0], middle, r[0] + 3, middle + 1))[0]
            self.assertEqual(row, [RING_BLUE, WHITE, WHITE], name + ": outer ring, then the background colour")
            top = grab(((r[0] + r[2]) // 2, r[1], (r[0] + r[2]) // 2 + 1, r[1] + 3))
            self.assertEqual([p[0] for p in top], [RING_BLUE, WHITE, WHITE], name)

    def test_hover_press_and_release_fade_between_the_faces(self):
        rect = self.button()["rect"]
        centre = ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
        xdotool("mousemove", centre[0], centre[1])
        self.assertTrue(self.wait_button(lambda b: b["OLDSTATE"] == HOVER and b["TIMERID"] == 0),
                        "the hover fade ends")
        self.assertEqual(self.button()["MOUSEFLAG"], 1)
        save_screenshot(rect, "skin-command1-hover.png")
        self.assertEqual(face_mismatches(rect, HOVER), [])

        xdotool("mousedown", 1)
        self.assertTrue(self.wait_button(lambda b: b["OLDSTATE"] == PRESSED and b["TIMERID"] == 0),
                        "the pressed fade ends")
        save_screenshot(rect, "skin-command1-pressed.png")
        self.assertEqual(face_mismatches(rect, PRESSED), [])

        # The release still clicks: the drive is immunized and logged.
        xdotool("mouseup", 1)
        wait_for(lambda: self.app.log_text() != LOG_START)
        self.assertEqual(self.app.log_text(), LOG_START + "s盘免疫成功！\r\n")
        # The release fades the normal face in; the platform's next pointer
        # movement over the button may bring the hover face back.
        self.assertTrue(self.wait_button(lambda b: b["OLDSTATE"] in (NORMAL, HOVER) and b["TIMERID"] == 0),
                        self.button())
        self.assertEqual(face_mismatches(rect, self.button()["OLDSTATE"]), [])

        # Moving on brings the hover face back; leaving, the normal one.
        xdotool("mousemove", centre[0] + 3, centre[1])
        self.assertTrue(self.wait_button(lambda b: b["OLDSTATE"] == HOVER and b["MOUSEFLAG"] == 1))
        xdotool("mousemove", rect[0] - 40, rect[3] + 60)
        self.assertTrue(self.wait_button(lambda b: b["OLDSTATE"] == NORMAL and b["MOUSEFLAG"] == 0
                                         and b["TIMERID"] == 0))
        self.assertEqual(face_mismatches(rect, NORMAL), [])

        # Alt+Z runs the command as before: the drive is immunized already.
        xdotool("key", "alt+z")
        wait_for(lambda: self.app.log_text().count("\r\n") == 3)
        lines = self.app.log_text().split("\r\n")
        self.assertEqual(len(lines), 4, lines)
        self.assertNotEqual(lines[2], "s盘免疫成功！")

    def test_closing_the_window_ends_the_program(self):
        exe = os.path.join(self.app.appdir, "Quellibor.exe")
        self.app.probe("close")
        try:
            code = self.app.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.fail("the program is still running after its window closed")
        self.assertEqual(code, 0)
        left = subprocess.run(["pgrep", "-f", exe], capture_output=True).stdout
        self.assertEqual(left, b"", "no process of the program is left")


class AboutBoxSkinTests(SkinTest):
    def box_button(self):
        boxes = skin_state(self.app)["boxes"]
        return [c for c in boxes[0]["children"] if c["class"].lower() == "button"][0]

    def test_about_box_is_skinned_and_closing_it_keeps_the_main_window_skinned(self):
        self.app.click_at(self.app.label_point("Label6"))
        self.assertTrue(wait_for(lambda: skin_state(self.app)["boxes"], timeout=5), "no About box")
        time.sleep(0.3)
        state = skin_state(self.app)
        box = state["boxes"][0]
        self.assertEqual(box["PROCADDR"], 1, "the box is hooked")
        buttons = [c for c in box["children"] if c["class"].lower() == "button"]
        self.assertEqual(len(buttons), 1)
        ok = buttons[0]
        for name in ("PROCADDR", "HDC0", "HDC3", "BMP0", "BMP3"):
            self.assertEqual(ok[name], 1, name)
        for other in box["children"]:
            if other is not ok:
                self.assertEqual(other["PROCADDR"], 1, other["class"] + " carries the frame painter")
        # Any fade on the OK button runs out before its pixels are read.
        wait_for(lambda: self.box_button()["TIMERID"] == 0, timeout=FADE_LIMIT)
        ok = self.box_button()
        save_screenshot(box["rect"], "skin-about.png")
        self.assertEqual(face_mismatches(ok["rect"], ok["OLDSTATE"]), [])

        r = ok["rect"]
        self.app.click_at(((r[0] + r[2]) // 2, (r[1] + r[3]) // 2))
        self.assertTrue(wait_for(lambda: not skin_state(self.app)["boxes"], timeout=5), "the box closes")
        after = skin_state(self.app)
        self.assertEqual(after["form"]["PROCADDR"], 1)
        button = self.button(after)
        self.assertEqual((button["PROCADDR"], button["HDC0"]), (1, 1))
        self.assertEqual(self.app.log_text(), LOG_START)
        time.sleep(0.5)
        self.assertEqual(face_mismatches(button["rect"], NORMAL), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
