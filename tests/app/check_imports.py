#!/usr/bin/env python3
"""Quellibor.exe runs without any DLL beside it: its import table names
system DLLs only, no C or C++ run-time DLL of the compiler.

    check_imports.py OBJDUMP Quellibor.exe
"""
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "shell32.dll", "msvcrt.dll",
               "msimg32.dll", "advapi32.dll", "ole32.dll", "version.dll"}


def imported_dlls(objdump, exe):
    out = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True).stdout
    return [line.split(":", 1)[1].strip() for line in out.splitlines() if "DLL Name:" in line]


def main(objdump, exe):
    dlls = imported_dlls(objdump, exe)
    if not dlls:
        print("no import table found in", exe)
        return 1
    foreign = [d for d in dlls if d.lower() not in SYSTEM_DLLS]
    print("imports:", ", ".join(dlls))
    if foreign:
        print("not system DLLs:", ", ".join(foreign))
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
