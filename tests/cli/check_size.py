#!/usr/bin/env python3
"""The shipped programs as the build makes them: at most 300 KB each, and
stripped (no symbol table left in the PE header).

    check_size.py PROGRAM.exe...
"""
import struct
import sys

LIMIT = 300 * 1000


def symbol_count(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    # COFF header after "PE\0\0": machine, sections, time, symbol table, symbol count.
    return struct.unpack_from("<I", data, pe + 4 + 12)[0]


def main(paths):
    failed = 0
    for path in paths:
        size = len(open(path, "rb").read())
        symbols = symbol_count(path)
        print("%s: %d bytes, %d symbols" % (path, size, symbols))
        if size > LIMIT or symbols:
            print("  over %d bytes or not stripped" % LIMIT)
            failed = 1
    return failed


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
