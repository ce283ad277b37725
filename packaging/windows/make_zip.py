#!/usr/bin/env python3
"""Packs a staged release into the zip that users unpack:

    make_zip.py STAGE OUTPUT

The files stand at the zip's top as staged, in the order of their names,
each with the time of SOURCE_DATE_EPOCH (else now) and the mode 755 or
644, so that the same stage gives the same zip, byte for byte.
"""
import os
import stat
import sys
import time
import zipfile


def main(stage, output):
    seconds = int(os.environ.get("SOURCE_DATE_EPOCH") or time.time())
    # Zip times are local times without a zone: those of UTC, from 1980 on.
    when = time.gmtime(max(seconds, 315532800))[:6]
    names = []
    for folder, dirs, files in os.walk(stage):
        dirs.sort()
        names += [os.path.relpath(os.path.join(folder, name), stage) for name in files]
    with zipfile.ZipFile(output + ".part", "w") as archive:
        for name in sorted(names, key=lambda n: n.split(os.sep)):
            path = os.path.join(stage, name)
            entry = zipfile.ZipInfo(name.replace(os.sep, "/"), date_time=when)
            entry.create_system = 3  # Unix, for the modes
            executable = os.stat(path).st_mode & stat.S_IXUSR
            entry.external_attr = (stat.S_IFREG | (0o755 if executable else 0o644)) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    os.replace(output + ".part", output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
