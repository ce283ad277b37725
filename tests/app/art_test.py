#!/usr/bin/env python3
"""The icon and cursor writer: the repository's pixel maps give the files
that Windows expects, and a faulty map is refused."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.join(os.path.dirname(os.path.dirname(HERE)), "app", "art")
MAKE_ART = os.path.join(ART, "make_art.py")


def make(kind, maps, out):
    return subprocess.run([sys.executable, MAKE_ART, kind, out] + maps, capture_output=True, text=True)


def entries(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    return kind, [struct.unpack_from("<BBBBHHII", data, 6 + 16 * i) for i in range(count)]


def pixel(data, entry, x, y):
    """(palette colour, transparent) of one pixel of an 8-bit or 4-bit image."""
    width, height, offset = entry[0] or 256, entry[1] or 256, entry[7]
    header = struct.unpack_from("<IiiHHIIiiII", data, offset)
    bits = header[4]
    palette = offset + 40
    colours = offset + 40 + 4 * (1 << bits)
    stride = (width * bits + 31) // 32 * 4
    mask = colours + stride * height
    row = height - 1 - y
    byte = data[colours + row * stride + x * bits // 8]
    index = byte if bits == 8 else (byte >> (4 if x % 2 == 0 else 0)) & 0xF
    mask_stride = (width + 31) // 32 * 4
    transparent = (data[mask + row * mask_stride + x // 8] >> (7 - x % 8)) & 1
    b, g, r, _ = data[palette + 4 * index:palette + 4 * index + 4]
    return (r, g, b), bool(transparent)


class ArtTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()

    def out(self, name):
        return os.path.join(self.dir, name)

    def test_icon_has_a_32_and_a_16_pixel_image_in_16_colours(self):
        result = make("--icon", [os.path.join(ART, "app_icon_32.txt"), os.path.join(ART, "app_icon_16.txt")],
                      self.out("a.ico"))
        self.assertEqual(result.returncode, 0, result.stderr)
        data = open(self.out("a.ico"), "rb").read()
        kind, found = entries(data)
        self.assertEqual(kind, 1)
        self.assertEqual([(e[0], e[1], e[2], e[5]) for e in found], [(32, 32, 16, 4), (16, 16, 16, 4)])
        for e in found:
            header = struct.unpack_from("<IiiHHI", data, e[7])
            self.assertEqual(header[:5], (40, e[0], 2 * e[1], 1, 4))
            # header + 16 colours + 4-bit rows + 1-bit mask rows
            self.assertEqual(e[6], 40 + 64 + e[1] * ((e[0] * 4 + 31) // 32 * 4) + e[1] * ((e[0] + 31) // 32 * 4))

    def test_cursor_has_its_hot_spot_on_the_star_point(self):
        result = make("--cursor", [os.path.join(ART, "link_cursor.txt")], self.out("l.cur"))
        self.assertEqual(result.returncode, 0, result.stderr)
        data = open(self.out("l.cur"), "rb").read()
        kind, found = entries(data)
        self.assertEqual(kind, 2)
        self.assertEqual(len(found), 1)
        width, height, count, _, hot_x, hot_y, size, offset = found[0]
        self.assertEqual((width, height, count, hot_x, hot_y), (32, 32, 0, 11, 7))
        self.assertEqual(struct.unpack_from("<H", data, offset + 14)[0], 8)
        colour, transparent = pixel(data, found[0], 11, 7)
        self.assertFalse(transparent)
        self.assertEqual(colour, (0xDC, 0x14, 0x3C))  # crimson
        self.assertTrue(pixel(data, found[0], 0, 0)[1])  # the ground is clear
        used = {pixel(data, found[0], x, y) for x in range(32) for y in range(32)}
        self.assertEqual({c for c, t in used if not t},
                         {(0xDC, 0x14, 0x3C), (0xFF, 0, 0), (0xFF, 0xA5, 0), (0xFF, 0xD7, 0)})

    def test_cursor_at_each_scale_keeps_its_hot_spot_on_the_star_point(self):
        cursor = os.path.join(ART, "link_cursor.txt")
        # As the build makes it: the larger images in 4 bits a pixel.
        result = make("--cursor", [cursor, cursor + "@1.5/4", cursor + "@2/4"], self.out("l.cur"))
        self.assertEqual(result.returncode, 0, result.stderr)
        data = open(self.out("l.cur"), "rb").read()
        kind, found = entries(data)
        self.assertEqual([(e[0], e[1], e[4], e[5]) for e in found], [(32, 32, 11, 7), (48, 48, 17, 11), (64, 64, 22, 14)])
        self.assertEqual([struct.unpack_from("<H", data, e[7] + 14)[0] for e in found], [8, 4, 4])
        colours = set()
        for e in found:
            self.assertEqual(pixel(data, e, e[4], e[5]), ((0xDC, 0x14, 0x3C), False))  # crimson, opaque
            # The pixel above and the one to the left lie outside the star.
            self.assertTrue(pixel(data, e, e[4], e[5] - 1)[1] or pixel(data, e, e[4] - 1, e[5])[1])
            colours |= {c for c, t in (pixel(data, e, x, y) for x in range(e[0]) for y in range(e[1])) if not t}
        self.assertEqual(colours, {(0xDC, 0x14, 0x3C), (0xFF, 0, 0), (0xFF, 0xA5, 0), (0xFF, 0xD7, 0)})

    def test_enlargement_repeats_whole_pixels(self):
        # 2 x 2 map: A B over C D, hot spot on D.
        path = self.write_map("size 2 2\nbits 8\nhotspot 1 1\ncolour A 100000\ncolour B 200000\n"
                              "colour C 300000\ncolour D 400000\npixels\nAB\nCD\n")
        cases = {"1.5": (["AAB", "AAB", "CCD"], (2, 2)), "2": (["AABB", "AABB", "CCDD", "CCDD"], (2, 2))}
        red = {"A": 0x10, "B": 0x20, "C": 0x30, "D": 0x40}
        for factor, (rows, hot) in cases.items():
            result = make("--cursor", [path + "@" + factor], self.out("e.cur"))
            self.assertEqual(result.returncode, 0, result.stderr)
            data = open(self.out("e.cur"), "rb").read()
            entry = entries(data)[1][0]
            self.assertEqual((entry[0], entry[1], entry[4], entry[5]), (len(rows), len(rows), hot[0], hot[1]), factor)
            got = ["".join("ABCD"[[0x10, 0x20, 0x30, 0x40].index(pixel(data, entry, x, y)[0][0])]
                           for x in range(entry[0])) for y in range(entry[1])]
            self.assertEqual(got, rows, factor)
            self.assertEqual(pixel(data, entry, hot[0], hot[1])[0][0], red["D"], factor)

    def test_icon_at_the_common_scales(self):
        maps = [os.path.join(ART, "app_icon_32.txt"), os.path.join(ART, "app_icon_16.txt")]
        result = make("--icon", maps + [maps[1] + "@1.5", maps[0] + "@1.5"], self.out("a.ico"))
        self.assertEqual(result.returncode, 0, result.stderr)
        kind, found = entries(open(self.out("a.ico"), "rb").read())
        self.assertEqual([(e[0], e[1], e[2], e[5]) for e in found],
                         [(32, 32, 16, 4), (16, 16, 16, 4), (24, 24, 16, 4), (48, 48, 16, 4)])

    def write_map(self, text):
        path = self.out("bad.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def test_faulty_maps_are_refused(self):
        good_head = "size 2 2\nbits 4\ncolour . transparent\ncolour K 000000\n"
        cases = {
            "short row": good_head + "pixels\nK.\nK\n",
            "unknown key": good_head + "pixels\nK.\nKQ\n",
            "too many colours": "size 17 1\nbits 4\n" +
                "".join("colour %s %02X0000\n" % (chr(65 + i), i) for i in range(17)) +
                "pixels\n" + "".join(chr(65 + i) for i in range(17)) + "\n",
            "no bits": "size 1 1\ncolour K 000000\npixels\nK\n",
        }
        for name, text in cases.items():
            result = make("--icon", [self.write_map(text)], self.out("x.ico"))
            self.assertEqual(result.returncode, 1, name)
            self.assertIn("make_art:", result.stderr, name)
        hot_outside = good_head + "hotspot 5 0\npixels\nK.\nKK\n"
        self.assertEqual(make("--cursor", [self.write_map(hot_outside)], self.out("x.cur")).returncode, 1)
        no_hot = good_head + "pixels\nK.\nKK\n"
        self.assertEqual(make("--cursor", [self.write_map(no_hot)], self.out("x.cur")).returncode, 1)
        good = self.write_map(good_head + "pixels\nK.\nKK\n")
        for bad in (good + "@1.3", good + "@0.5", good + "@x", good + "@2/3"):
            result = make("--icon", [bad], self.out("x.ico"))
            self.assertEqual(result.returncode, 1, bad)
            self.assertIn("make_art:", result.stderr, bad)
        self.assertEqual(make("--icon", [good, good + "@1"], self.out("x.ico")).returncode, 1)  # two of one size


if __name__ == "__main__":
    unittest.main(verbosity=2)
