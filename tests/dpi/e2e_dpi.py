#!/usr/bin/env python3
"""The real Quellibor.exe on a screen of another DPI, under Wine, read from
outside: its window, controls and labels at the twips of its design
converted at that DPI, its texts drawn whole at their point sizes, its
skinned button's faces at the button's new size, and its About box still
skinned. Screenshots go to E2E_OUT as quellibor-<DPI>.png and about-<DPI>.png.

    e2e_dpi.py DPI

Runs inside in_dpi_prefix.sh, which gives it a Wine prefix of its own at
that DPI (WINEPREFIX), and reuses the harness of tests/e2e. Environment
(set by CTest): as for tests/e2e, plus SKIN_PROBE_EXE.
"""
import json
import os
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(TESTS, "e2e"))
sys.path.insert(0, os.path.join(TESTS, "skin_attach"))
import e2e_quellibor as e2e  # noqa: E402
from e2e_skin import FACE_SAMPLES, NORMAL, face_mismatches  # noqa: E402,F401

DPI = int(sys.argv.pop(1)) if len(sys.argv) > 1 and sys.argv[1].isdigit() else 96
PREFIX = os.environ.get("WINEPREFIX", "")
SKIN_PROBE_EXE = os.environ.get("SKIN_PROBE_EXE", "")
LETTER = "d"  # a fixed disk of this prefix only

# The window's design in twips and the controls' ids.
CLIENT_TWIPS = (6375, 3195)
CONTROL_TWIPS = {
    "Check1": (2880, 720, 1095, 180),
    "Text1": (240, 960, 5895, 1935),
    "Command1": (4080, 120, 2055, 735),
    "Drive1": (240, 120, 3735, 300),
}
# Labels: origin, the right edge that their text must stay left of (the next
# label's origin or the client's edge), colour, point size in tenths, and
# how many ems wide and high its ink is at least: a Chinese character's ink
# is nearly a whole em square; the Latin letters of Label2 count as what
# they give at the least.
LABELS = {
    # name     left  top   right  colour          tenths  wide  high
    "Label1": (0,    3000, 3960,  (0, 128, 0),    90,     3.0,  0.85),  # Xyr下载站
    "Label2": (4815, 3015, 5520,  (192, 0, 0),    90,     2.5,  0.55),  # xyr.test
    "Label3": (5520, 2985, 6375,  (192, 0, 0),    90,     4.0,  0.85),  # 访问主页
    "Label4": (240,  480,  3240,  (0, 0, 255),    105,    9.0,  0.85),  # 请选择要免疫的磁盘...
    "Label5": (240,  800,  2880,  (0, 64, 64),    90,     3.0,  None),  # 状态栏: see below
    "Label6": (3960, 3000, 4815,  (64, 64, 0),    90,     4.0,  0.85),  # 关于软件
    "Label7": (3240, 480,  4080,  (128, 64, 0),   90,     4.0,  0.85),  # 刷新列表
}


def px(twips):
    return twips * DPI / 1440.0


def near(value, wanted, slack=1.0):
    return abs(value - wanted) <= slack


def em_pixels(tenths):
    return tenths * DPI / 720.0


def skin_state(app):
    out = e2e.run(["wine", SKIN_PROBE_EXE, app.run_name], capture_output=True).stdout
    return json.loads(out.decode("utf-8"))


def ink_box(pixels, colour, box, tolerance=40):
    """Bounding box (left, top, right, bottom) of the pixels near the colour
    inside box, in the same coordinates as box, or None."""
    left, top, right, bottom = box
    found = None
    for y in range(max(top, 0), min(bottom, len(pixels))):
        row = pixels[y]
        for x in range(max(left, 0), min(right, len(row))):
            if all(abs(a - b) <= tolerance for a, b in zip(row[x], colour)):
                if found is None:
                    found = [x, y, x + 1, y + 1]
                else:
                    found = [min(found[0], x), min(found[1], y), max(found[2], x + 1), max(found[3], y + 1)]
    return found


class AtDpi(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not PREFIX or PREFIX == os.path.join(e2e.BUILD_WIN, "wineprefix"):
            raise unittest.SkipTest("runs only inside in_dpi_prefix.sh, in a prefix of its own")
        # The harness, pointed at this prefix: its wine, its drive letters.
        e2e.WINE_RUN = "wine"
        e2e.DOSDEVICES = os.path.join(PREFIX, "dosdevices")

    def setUp(self):
        e2e.xdotool("mousemove", 0, 0)  # off the window: the button starts at rest
        self.app = e2e.Quellibor(LETTER)
        self.addCleanup(self.app.close)
        self.assertEqual(len(self.app.names), len(e2e.CONTROLS), "controls missing: %r" % self.app.names)
        time.sleep(0.8)  # the first paint reaches the screen

    def client_point(self, x, y):
        left, top = self.app.client()[:2]
        return int(left + x), int(top + y)

    def test_window_and_controls_at_the_twips_of_the_design(self):
        state = self.app.read()
        client = state["form"]["client"]
        size = (client[2] - client[0], client[3] - client[1])
        print("%d dpi: client %d x %d" % (DPI, size[0], size[1]))
        self.assertTrue(near(size[0], px(CLIENT_TWIPS[0])) and near(size[1], px(CLIENT_TWIPS[1])), size)
        for name, (left, top, width, height) in CONTROL_TWIPS.items():
            r = self.app.control(name)["rect"]
            got = (r[0] - client[0], r[1] - client[1], r[2] - r[0], r[3] - r[1])
            print("  %-8s %4d %4d %4d x %d" % ((name,) + got))
            self.assertTrue(near(got[0], px(left)) and near(got[1], px(top)) and near(got[2], px(width)),
                            (name, got))
            if name == "Drive1":
                # Its closed height follows its font; it stays above Label4.
                self.assertGreaterEqual(got[3], px(height) - 1, name)
                self.assertLessEqual(got[1] + got[3], px(480) + 1, name)
            else:
                self.assertTrue(near(got[3], px(height)), (name, got))
        e2e.save_screenshot(state["form"]["rect"], "quellibor-%d.png" % DPI)

    def test_labels_drawn_whole_at_their_places_and_point_sizes(self):
        client = self.app.read()["form"]["client"]
        pixels = e2e.grab(client)
        for name, (left, top, right, colour, tenths, wide, high) in LABELS.items():
            em = em_pixels(tenths)
            # The label's text, and no other of its colour, lies in this box.
            box = (int(px(left)) - 1, int(px(top)) - 1, int(px(right)), int(px(top) + 2 * em))
            ink = ink_box(pixels, colour, box)
            self.assertIsNotNone(ink, name + " is not drawn")
            print("  %s ink %d,%d %d x %d (em %.1f)" % (name, ink[0], ink[1], ink[2] - ink[0], ink[3] - ink[1], em))
            self.assertGreaterEqual(ink[0], px(left) - 1, name)
            self.assertGreaterEqual(ink[1], px(top) - 1, name)
            # Drawn at its point size for this DPI, not at 96's, and whole.
            if high is None:
                # The design puts the log box over the lower part of Label5
                # (at every DPI alike): its ink reaches down to the box.
                self.assertGreaterEqual(ink[3], px(CONTROL_TWIPS["Text1"][1]) - 1, name)
            else:
                self.assertGreaterEqual(ink[3] - ink[1], high * em, name)
            self.assertLessEqual(ink[3] - ink[1], 1.4 * em, name)
            self.assertGreaterEqual(ink[2] - ink[0], 0.85 * wide * em, name)
            # The host name's eight half-width letters of a Song face (as
            # 宋体's on Windows) fill four ems, whose last column the design
            # gives Label3 too, in the same colour: no gap tells them apart
            # on screen. Their extent is the label's, which the in-process
            # test measures (dpi_layout_test).
            if name != "Label2":
                self.assertLess(ink[2], box[2] - 1, name + " runs into its neighbour")

    def test_skinned_button_faces_at_its_new_size(self):
        state = skin_state(self.app)
        button = [c for c in state["children"] if c["hwnd"] == self.app.names["Command1"]][0]
        for prop in ("PROCADDR", "HDC0", "HDC1", "HDC2", "HDC3", "BMP0", "BMP1", "BMP2", "BMP3"):
            self.assertEqual(button[prop], 1, prop)
        r = button["rect"]
        self.assertTrue(near(r[2] - r[0], px(2055)) and near(r[3] - r[1], px(735)), r)
        # The face's edges, read on screen from the right and the bottom,
        # lie where the button's new size puts them.
        e2e.wait_for(lambda: not face_mismatches(r, NORMAL), timeout=4)
        self.assertEqual(face_mismatches(r, NORMAL), [])
        # Its rounded corner shows the window behind it.
        corner = e2e.grab((r[0], r[1], r[0] + 1, r[1] + 1))[0][0]
        inside = e2e.grab((r[0] + 1, r[1] + 1, r[0] + 2, r[1] + 2))[0][0]
        self.assertNotEqual(corner, inside)

    def test_about_box_is_skinned(self):
        x, y = LABELS["Label6"][:2]
        self.app.click_at(self.client_point(px(x) + em_pixels(90), px(y) + em_pixels(90) / 2))
        self.assertTrue(e2e.wait_for(lambda: skin_state(self.app)["boxes"], timeout=10), "no About box")
        time.sleep(0.5)
        box = skin_state(self.app)["boxes"][0]
        self.assertEqual(box["PROCADDR"], 1, "the box is hooked")
        ok = [c for c in box["children"] if c["class"].lower() == "button"]
        self.assertEqual(len(ok), 1)
        for prop in ("PROCADDR", "HDC0", "HDC3", "BMP0", "BMP3"):
            self.assertEqual(ok[0][prop], 1, prop)
        e2e.wait_for(lambda: [c for c in skin_state(self.app)["boxes"][0]["children"]
                              if c["class"].lower() == "button"][0]["TIMERID"] == 0, timeout=4)
        e2e.save_screenshot(box["rect"], "about-%d.png" % DPI)
        ok = [c for c in skin_state(self.app)["boxes"][0]["children"] if c["class"].lower() == "button"][0]
        e2e.wait_for(lambda: not face_mismatches(ok["rect"], ok["OLDSTATE"]), timeout=4)
        self.assertEqual(face_mismatches(ok["rect"], ok["OLDSTATE"]), [])
        r = ok["rect"]
        self.app.click_at(((r[0] + r[2]) // 2, (r[1] + r[3]) // 2))
        self.assertTrue(e2e.wait_for(lambda: not skin_state(self.app)["boxes"], timeout=10), "the box closes")


if __name__ == "__main__":
    unittest.main(verbosity=2)
