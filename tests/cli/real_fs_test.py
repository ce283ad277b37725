#!/usr/bin/env python3
"""Immunize, read and remove on the file systems that sticks carry: an exFAT
image mounted through a loop device with exfat-fuse, and an NTFS image
mounted with ntfs-3g. With QUELLIBOR set, the Linux program works on the
mount point; with QUELLIBOR_CLI and BUILD_WIN set, quellibor-cli.exe works
under Wine on a drive letter mapped to it (x: for exFAT, y: for NTFS).
Afterwards the file system's own checker must find it clean and the names
must read back exactly.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_fixtures import (BLOCKER, BUILD_WIN, IMMUNE_TREE, PAGE_NAME, Run, check_immunized, losetup,  # noqa: E402
                         map_letter, tree, wine_env)

QUELLIBOR = os.environ.get("QUELLIBOR", "")
CLI = os.environ.get("QUELLIBOR_CLI", "")
IMAGE_BYTES = 16 << 20


def missing_tools(*tools):
    if os.geteuid() != 0:
        return "mounting images needs root"
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse"
    absent = [t for t in tools if not shutil.which(t)]
    return "missing " + ", ".join(absent) if absent else ""


# Why each test is skipped, or "" when it runs.
EXFAT_MISSING = missing_tools("mkfs.exfat", "mount.exfat-fuse", "fsck.exfat", "losetup")
NTFS_MISSING = missing_tools("mkntfs", "ntfs-3g", "ntfsfix")


def run_checked(test, command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode:
        test.skipTest("%s failed: %s" % (command[0], (done.stderr or done.stdout).strip()[:200]))


class Stick:
    """Runs the program under test against the mounted stick."""

    def __init__(self, test, point, letter):
        self.test, self.point, self.letter = test, point, letter
        if CLI:
            map_letter(test, letter, point)

    def run(self, *args):
        if CLI:
            return Run(["wine", CLI, "--json"] + list(args) + [self.letter], env=wine_env(), timeout=120)
        return Run([QUELLIBOR, "--json"] + list(args) + [self.point], timeout=60)

    def target(self):
        return self.letter.upper() + ":" if CLI else self.point


class RealFileSystems(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="cli-fs.")
        self.addCleanup(shutil.rmtree, self.top, True)
        self.image = os.path.join(self.top, "stick.img")
        with open(self.image, "wb") as f:
            f.truncate(IMAGE_BYTES)
        self.point = os.path.join(self.top, "mnt")
        os.mkdir(self.point)
        self.mounted = False

    def unmount(self):
        if self.mounted:
            subprocess.run(["umount", self.point], check=False)
            self.mounted = False

    def exercise(self, letter):
        stick = Stick(self, self.point, letter)
        with open(os.path.join(self.point, "autorun.inf"), "wb") as f:
            f.write(BLOCKER)
        refused = stick.run("immunize")
        self.assertEqual((refused.status, refused.results()), (1, [(stick.target(), "failed")]), refused)
        done = stick.run("immunize", "--force")
        self.assertEqual((done.status, done.results()), (0, [(stick.target(), "immunized")]), done)
        # The names exactly as written, read back from the file system.
        self.assertEqual(os.listdir(self.point), ["Autorun.inf"])
        self.assertEqual(os.listdir(os.path.join(self.point, "Autorun.inf")), ["Con"])
        self.assertEqual(os.listdir(os.path.join(self.point, "Autorun.inf", "Con")), [PAGE_NAME])
        self.assertIn("\uff01", PAGE_NAME)
        check_immunized(self, self.point)
        self.assertEqual(stick.run("status").results(), [(stick.target(), "immunized")])
        self.assertEqual(stick.run("immunize").results(), [(stick.target(), "already-immunized")])
        # Once more after a fresh mount: what is on the medium, not in a cache.
        self.remount()
        self.assertEqual(tree(self.point), IMMUNE_TREE)
        removed = stick.run("remove")
        self.assertEqual((removed.status, removed.results()), (0, [(stick.target(), "removed")]), removed)
        self.assertEqual(os.listdir(self.point), [])

    @unittest.skipIf(EXFAT_MISSING, EXFAT_MISSING or "-")
    def test_exfat(self):
        run_checked(self, ["mkfs.exfat", "-L", "STICK", self.image])
        device = losetup(self, self.image)
        self.remount = lambda: (self.unmount(), self.mount_exfat(device))
        self.addCleanup(self.unmount)
        self.mount_exfat(device)
        self.exercise("x")
        self.unmount()
        check = subprocess.run(["fsck.exfat", "-n", device], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def mount_exfat(self, device):
        run_checked(self, ["mount.exfat-fuse", device, self.point])
        self.mounted = True

    @unittest.skipIf(NTFS_MISSING, NTFS_MISSING or "-")
    def test_ntfs(self):
        run_checked(self, ["mkntfs", "-F", "-Q", "-L", "STICK", self.image])
        self.remount = lambda: (self.unmount(), self.mount_ntfs())
        self.addCleanup(self.unmount)
        self.mount_ntfs()
        self.exercise("y")
        self.unmount()
        check = subprocess.run(["ntfsfix", "-n", self.image], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def mount_ntfs(self):
        run_checked(self, ["ntfs-3g", self.image, self.point])
        self.mounted = True


if __name__ == "__main__":
    if not (QUELLIBOR or (CLI and BUILD_WIN)):
        sys.exit("QUELLIBOR, or QUELLIBOR_CLI and BUILD_WIN, must be set")
    unittest.main(verbosity=2)
