#!/usr/bin/env python3
"""Writes the executable's icon (.ico) and cursor (.cur) from text pixel maps.

A map gives its size, its bits per pixel (4 or 8), for a cursor its hot
spot, a legend of one character per colour ("colour X RRGGBB words" or
"colour X transparent"), then "pixels" and one text row per pixel row.
Lines starting with # are comments.

A map named as "map.txt@F" is that map enlarged F times (2, or 1.5 for the
150 % sizes): each pixel of the larger image repeats the pixel of the map
under it, so no colour is mixed and no pixel of the map is lost.
"map.txt@F/B" stores the enlarged image in B bits per pixel instead of the
map's (4 holds a map of up to 16 colours in half the bytes). Each map named
gives one image of the file.

    make_art.py --icon out.ico map32.txt map16.txt [map16.txt@1.5 ...]
    make_art.py --cursor out.cur map.txt [map.txt@2/4 ...]
"""
import fractions
import math
import struct
import sys

TRANSPARENT = None


class MapError(Exception):
    pass


def read_map(path):
    size = bits = hotspot = None
    legend = {}
    rows = []
    in_pixels = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if in_pixels:
                if line:
                    rows.append(line)
                continue
            if not line.strip() or line.startswith("#"):
                continue
            words = line.split()
            if words[0] == "size":
                size = (int(words[1]), int(words[2]))
            elif words[0] == "bits":
                bits = int(words[1])
            elif words[0] == "hotspot":
                hotspot = (int(words[1]), int(words[2]))
            elif words[0] == "colour":
                if len(words[1]) != 1:
                    raise MapError("%s:%d: a legend key is one character" % (path, number))
                if words[2] == "transparent":
                    legend[words[1]] = TRANSPARENT
                else:
                    legend[words[1]] = tuple(bytes.fromhex(words[2]))
            elif words[0] == "pixels":
                in_pixels = True
            else:
                raise MapError("%s:%d: unknown line" % (path, number))
    if size is None or bits not in (4, 8):
        raise MapError("%s: needs a size and bits 4 or 8" % path)
    width, height = size
    if len(rows) != height or any(len(r) != width for r in rows):
        raise MapError("%s: the pixels are not %d rows of %d" % (path, height, width))
    for y, row in enumerate(rows):
        for x, key in enumerate(row):
            if key not in legend:
                raise MapError("%s: pixel %d,%d: %r is not in the legend" % (path, x, y, key))
    if hotspot is not None and not (0 <= hotspot[0] < width and 0 <= hotspot[1] < height):
        raise MapError("%s: the hot spot lies outside the image" % path)
    return {"width": width, "height": height, "bits": bits, "hotspot": hotspot,
            "legend": legend, "rows": rows}


def parse_factor(text):
    try:
        factor = fractions.Fraction(text)
    except (ValueError, ZeroDivisionError):
        factor = None
    if factor is None or factor < 1 or (factor * 2).denominator != 1:
        raise MapError("%r is no enlargement by whole or half steps (1, 1.5, 2, ...)" % text)
    return factor


def enlarged(image, factor):
    """The image enlarged by whole-pixel repetition; the hot spot moves to
    the first pixel that repeats the map's hot-spot pixel."""
    width = int(image["width"] * factor)
    height = int(image["height"] * factor)
    rows = ["".join(row[int(x / factor)] for x in range(width))
            for row in (image["rows"][int(y / factor)] for y in range(height))]
    hotspot = image["hotspot"]
    if hotspot is not None:
        hotspot = tuple(math.ceil(v * factor) for v in hotspot)
    return dict(image, width=width, height=height, rows=rows, hotspot=hotspot)


def read_image(argument):
    path, _, enlargement = argument.partition("@")
    factor, _, bits = enlargement.partition("/")
    image = read_map(path)
    if factor:
        image = enlarged(image, parse_factor(factor))
    if bits:
        if bits not in ("4", "8"):
            raise MapError("%r: bits 4 or 8" % argument)
        image = dict(image, bits=int(bits))
    return image


def palette_of(image):
    colours = []
    for colour in image["legend"].values():
        if colour is not TRANSPARENT and colour not in colours:
            colours.append(colour)
    # Transparent pixels are colour 0 under a set mask bit: black keeps them clear.
    if (0, 0, 0) in colours:
        colours.remove((0, 0, 0))
    colours.insert(0, (0, 0, 0))
    if len(colours) > 1 << image["bits"]:
        raise MapError("%d colours do not fit in %d bits" % (len(colours), image["bits"]))
    return colours + [(0, 0, 0)] * ((1 << image["bits"]) - len(colours))


def row_stride(width, bits):
    return (width * bits + 31) // 32 * 4


def pack_row(values, bits, stride):
    out = bytearray(stride)
    per_byte = 8 // bits
    for x, value in enumerate(values):
        shift = 8 - bits * (x % per_byte + 1)
        out[x // per_byte] |= value << shift
    return bytes(out)


def image_bytes(image):
    """The BITMAPINFOHEADER, palette, colour bits and mask of one image."""
    width, height, bits = image["width"], image["height"], image["bits"]
    palette = palette_of(image)
    legend = image["legend"]
    colour_rows, mask_rows = [], []
    # Bottom-up, as device-independent bitmaps are stored.
    for row in reversed(image["rows"]):
        colours = [legend[k] for k in row]
        indices = [0 if c is TRANSPARENT else palette.index(c) for c in colours]
        mask = [1 if c is TRANSPARENT else 0 for c in colours]
        colour_rows.append(pack_row(indices, bits, row_stride(width, bits)))
        mask_rows.append(pack_row(mask, 1, row_stride(width, 1)))
    pixels = b"".join(colour_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, len(pixels), 0, 0, 0, 0)
    quads = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return header + quads + pixels


def directory(kind, images, entries_fields):
    head = struct.pack("<HHH", 0, kind, len(images))
    offset = len(head) + 16 * len(images)
    entries, data = b"", b""
    for image, (field1, field2) in zip(images, entries_fields):
        blob = image_bytes(image)
        count = 0 if image["bits"] >= 8 else 1 << image["bits"]
        entries += struct.pack("<BBBBHHII", image["width"] % 256, image["height"] % 256, count, 0,
                               field1, field2, len(blob), offset + len(data))
        data += blob
    return head + entries + data


def icon_file(images):
    return directory(1, images, [(1, image["bits"]) for image in images])


def cursor_file(images):
    if any(image["hotspot"] is None for image in images):
        raise MapError("a cursor needs a hot spot")
    return directory(2, images, [image["hotspot"] for image in images])


def main(argv):
    if len(argv) < 3 or argv[0] not in ("--icon", "--cursor"):
        sys.stderr.write(__doc__)
        return 2
    try:
        images = [read_image(p) for p in argv[2:]]
        sizes = [(image["width"], image["height"]) for image in images]
        if len(set(sizes)) != len(sizes):
            raise MapError("two images of one size: %r" % sizes)
        data = icon_file(images) if argv[0] == "--icon" else cursor_file(images)
    except MapError as error:
        sys.stderr.write("make_art: %s\n" % error)
        return 1
    with open(argv[1], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
