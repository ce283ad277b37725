#!/usr/bin/env python3
"""Builds the Windows Installer package of a staged release with wixl:

    make_msi.py STAGE ICON VERSION OUTPUT

STAGE holds the files to install, as they are installed below
[ProgramFilesFolder]Quellibor\\; ICON is the program's icon for the
Start-menu shortcut and Programs and Features. quellibor.wxs beside this
script is the package; every staged file but Quellibor.exe (which the
package names itself) becomes a component of a fragment made here, so
that a file or folder added to the stage is in the package too. Each
program's File row gets the version of its version block, which Windows
Installer compares with an installed file's before replacing it, and the
uninstall entry the installed files' size.

The same stage and version give the same package, byte for byte: the
product code comes from the version, the package code from what is
packed, and the summary's times from SOURCE_DATE_EPOCH.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import struct
import time
import uuid
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "quellibor.wxs")
# Fixed for ever: it tells Windows Installer that all versions are one product.
UPGRADE_CODE = "EE00B6FD-2B2A-4C81-8E49-F174D4240ECF"
NAMESPACE = uuid.UUID(UPGRADE_CODE)
NAMED_IN_SOURCE = {"Quellibor.exe"}

# Installed only when the property is given (or was given to the version
# being upgraded, and not given again now). At uninstall the remembered
# property makes the condition true again, so that the component is removed.
CONDITIONS = {
    "AutoImmunize": 'AUTOIMMUNIZE="1" OR (NOT AUTOIMMUNIZE AND INSTALLED_AUTOIMMUNIZE="1")',
    "StartAtLogon": 'STARTATLOGON="1" OR (NOT STARTATLOGON AND INSTALLED_STARTATLOGON="1")',
    "ExplorerMenu": 'EXPLORERMENU="1" OR (NOT EXPLORERMENU AND INSTALLED_EXPLORERMENU="1")',
}
# Keys the package owns whole, removed with their component (Name "-").
OWNED_KEYS = [
    ("EventSourceKey", r"SYSTEM\CurrentControlSet\Services\EventLog\Application\Quellibor", "Window"),
    ("ImmunizeVerbKey", r"Software\Classes\Drive\shell\Quellibor.Immunize", "ExplorerMenu"),
    ("RepairVerbKey", r"Software\Classes\Drive\shell\Quellibor.Repair", "ExplorerMenu"),
]
HKLM = 2
# A program's version block: its key, then the fixed part's signature.
VERSION_KEY = "VS_VERSION_INFO\0".encode("utf-16-le")
FIXED_FILE_INFO_SIGNATURE = 0xFEEF04BD
EXPANDABLE = {"EventMessageFile": "[#Quellibor.exe]"}


def guid(name):
    return "{%s}" % str(uuid.uuid5(NAMESPACE, name)).upper()


def identifier(kind, relative):
    """A table key for a staged path: letters, digits, dots and underscores."""
    return "%s_%s" % (kind, re.sub(r"[^A-Za-z0-9_.]", "_", relative))[:72]


def staged_files(stage):
    found = []
    for folder, dirs, files in os.walk(stage):
        dirs.sort()
        for name in sorted(files):
            found.append(os.path.relpath(os.path.join(folder, name), stage).replace(os.sep, "/"))
    return found


def file_version(path):
    """The file version of a program's version block ("1.2.3.4"), None for
    a file without one."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"MZ":
        return None
    key = data.find(VERSION_KEY)
    while key >= 6:
        # The block's header (three 16-bit words) comes before its key; the
        # fixed part after the key, on a 32-bit boundary of the block.
        fixed = key - 6 + ((6 + len(VERSION_KEY) + 3) & ~3)
        if struct.unpack_from("<I", data, fixed)[0] == FIXED_FILE_INFO_SIGNATURE:
            high, low = struct.unpack_from("<I I", data, fixed + 8)
            return "%d.%d.%d.%d" % (high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF)
        key = data.find(VERSION_KEY, key + 1)
    return None


def file_row(relative):
    """The File table's key of a staged file."""
    return relative if relative in NAMED_IN_SOURCE else identifier("f", relative)


def estimated_size(stage, files):
    """What Programs and Features shows: the installed files' size in KB."""
    total = sum(os.path.getsize(os.path.join(stage, relative)) for relative in files)
    return (total + 1023) // 1024


def fragment(stage, files):
    """The components of the staged files, in folders as staged."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi"><Fragment>',
             '<DirectoryRef Id="INSTALLDIR">']
    components, opened = [], []
    for relative in files:
        if relative in NAMED_IN_SOURCE:
            continue
        folders = relative.split("/")[:-1]
        while opened and opened != folders[:len(opened)]:
            lines.append("</Directory>")
            opened.pop()
        while len(opened) < len(folders):
            opened.append(folders[len(opened)])
            lines.append('<Directory Id=%s Name=%s>' % (quoteattr(identifier("dir", "/".join(opened))),
                                                         quoteattr(opened[-1])))
        component = identifier("c", relative)
        components.append(component)
        # The same path keeps its component code in every version.
        lines.append('<Component Id=%s Guid=%s><File Id=%s Name=%s Source=%s KeyPath="yes" /></Component>' % (
            quoteattr(component), quoteattr(guid("component " + relative.lower())),
            quoteattr(file_row(relative)), quoteattr(relative.split("/")[-1]),
            quoteattr("stage/" + relative)))
    lines += ["</Directory>"] * len(opened)
    lines.append("</DirectoryRef>")
    lines.append('<ComponentGroup Id="StagedFiles">')
    lines += ['<ComponentRef Id=%s />' % quoteattr(c) for c in components]
    lines += ["</ComponentGroup>", "</Fragment></Wix>", ""]
    return "\n".join(lines)


def package_code(stage, files, version):
    """Changes with anything packed: the source, the version, each file."""
    digest = hashlib.sha256()
    for path in [SOURCE, __file__]:
        with open(path, "rb") as f:
            digest.update(f.read())
    digest.update(version.encode())
    for relative in files:
        with open(os.path.join(stage, relative), "rb") as f:
            digest.update(relative.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    return guid("package " + digest.hexdigest())


# The summary information's properties that wixl fills in at each build.
SUMMARY_STREAM = "\x05SummaryInformation"
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
FILETIME_EPOCH = 11644473600  # seconds from 1601 to 1970


def stream_extents(data, name):
    """Where a stream of a compound file lies in it: (offset, length) pieces."""
    sector = 1 << struct.unpack_from("<H", data, 0x1E)[0]
    mini = 1 << struct.unpack_from("<H", data, 0x20)[0]
    (fat_sectors, directory_start, cutoff, minifat_start, minifat_sectors, difat_start,
     difat_sectors) = struct.unpack_from("<I I 4x I I I I I", data, 0x2C)
    if difat_sectors:
        raise ValueError("package too large for its summary to be set")
    place = lambda n: sector * (n + 1)
    fat = []
    for n in struct.unpack_from("<%dI" % fat_sectors, data, 0x4C):
        fat += struct.unpack_from("<%dI" % (sector // 4), data, place(n))

    def chain(start):
        while start < 0xFFFFFFFA:
            yield start
            start = fat[start]

    directory = b"".join(data[place(n):place(n) + sector] for n in chain(directory_start))
    entries = [directory[i:i + 128] for i in range(0, len(directory), 128)]
    root_start, root_size = struct.unpack_from("<I I", entries[0], 0x74)
    for entry in entries:
        length = struct.unpack_from("<H", entry, 0x40)[0]
        if length and entry[:length - 2].decode("utf-16-le") == name:
            start, size = struct.unpack_from("<I I", entry, 0x74)
            break
    else:
        raise ValueError("no stream %r" % name)
    if size >= cutoff:
        return [(place(n), sector) for n in chain(start)], size
    minifat = []
    for n in chain(minifat_start):
        minifat += struct.unpack_from("<%dI" % (sector // 4), data, place(n))
    ministream = list(chain(root_start))
    pieces = []
    while start < 0xFFFFFFFA:
        offset = start * mini
        pieces.append((place(ministream[offset // sector]) + offset % sector, mini))
        start = minifat[start]
    return pieces, size


def set_summary(path, revision, seconds):
    """Sets the package code and both times of the summary, in place."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    pieces, size = stream_extents(data, SUMMARY_STREAM)
    places = [offset + i for offset, length in pieces for i in range(length)][:size]
    stream = bytearray(data[p] for p in places)
    section = struct.unpack_from("<I", stream, 44)[0]
    count = struct.unpack_from("<I", stream, section + 4)[0]
    values = {pid: section + offset for pid, offset in
              (struct.unpack_from("<I I", stream, section + 8 + 8 * i) for i in range(count))}
    kind, length = struct.unpack_from("<I I", stream, values[PID_REVNUMBER])
    text = revision.encode("ascii") + b"\0"
    if kind != VT_LPSTR or length != len(text):
        raise ValueError("unexpected package code in the summary")
    stream[values[PID_REVNUMBER] + 8:values[PID_REVNUMBER] + 8 + length] = text
    filetime = (seconds + FILETIME_EPOCH) * 10000000
    for pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        if struct.unpack_from("<I", stream, values[pid])[0] != VT_FILETIME:
            raise ValueError("unexpected time in the summary")
        struct.pack_into("<Q", stream, values[pid] + 4, filetime)
    for place, byte in zip(places, stream):
        data[place] = byte
    with open(path, "wb") as f:
        f.write(data)


def sql(value):
    return "'%s'" % value.replace("'", "''")


def main(stage, icon, version, output):
    stage = os.path.abspath(stage)
    files = staged_files(stage)
    missing = NAMED_IN_SOURCE - set(files)
    if missing:
        sys.exit("make_msi: %s is not staged in %s" % (", ".join(sorted(missing)), stage))
    with tempfile.TemporaryDirectory(prefix="quellibor-msi-") as work:
        generated = os.path.join(work, "staged.wxs")
        with open(generated, "w", encoding="utf-8") as f:
            f.write(fragment(stage, files))
        # wixl finds sources by paths relative to the folder it runs in.
        os.symlink(stage, os.path.join(work, "stage"))
        os.symlink(os.path.abspath(icon), os.path.join(work, "Quellibor.ico"))
        built = os.path.join(work, "package.msi")
        defines = {"Version": version, "ProductCode": guid("product " + version),
                   "PackageCode": package_code(stage, files, version), "UpgradeCode": UPGRADE_CODE,
                   "Stage": "stage", "Icon": "Quellibor.ico", "EstimatedSize": str(estimated_size(stage, files))}
        command = ["wixl", "-a", "x86", "-o", built]
        for name, value in defines.items():
            command += ["-D", "%s=%s" % (name, value)]
        # The cabinet keeps the files' times as local times: those of UTC.
        subprocess.run(command + [SOURCE, generated], check=True, cwd=work, env=dict(os.environ, TZ="UTC0"))
        queries = ["UPDATE `Component` SET `Condition` = %s WHERE `Component` = %s" % (sql(condition), sql(name))
                   for name, condition in CONDITIONS.items()]
        # wixl writes an expandable string as a plain one.
        queries += ["UPDATE `Registry` SET `Value` = %s WHERE `Name` = %s" % (sql("#%" + value), sql(name))
                    for name, value in EXPANDABLE.items()]
        queries += ["INSERT INTO `Registry` (`Registry`, `Root`, `Key`, `Name`, `Component_`) "
                    "VALUES (%s, %d, %s, '-', %s)" % (sql(row), HKLM, sql(key), sql(component))
                    for row, key, component in OWNED_KEYS]
        # wixl gives no file a version.
        for relative in files:
            version = file_version(os.path.join(stage, relative))
            if version:
                queries.append("UPDATE `File` SET `Version` = %s WHERE `File` = %s" % (sql(version),
                                                                                      sql(file_row(relative))))
        for query in queries:
            subprocess.run(["msibuild", built, "-q", query], check=True)
        set_summary(built, defines["PackageCode"], int(os.environ.get("SOURCE_DATE_EPOCH") or time.time()))
        # Copied beside the output, then put in its place: the temporary
        # folder may be on another file system (a tmpfs /tmp), where a
        # rename cannot reach.
        shutil.copyfile(built, output + ".part")
        os.replace(output + ".part", output)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
