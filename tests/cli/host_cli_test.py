#!/usr/bin/env python3
"""The Linux program `quellibor` on real directories: every command, its
lines and JSON, exit statuses, bad targets, case variants of Autorun.inf,
read-only and full tmpfs media (as root), drive discovery on copies of the
mount table and /sys/block, and watch with its signals.

Environment (set by CTest): QUELLIBOR (the program).
"""
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_fixtures import (BLOCKER, IMMUNE_TREE, PAGE_BYTES, PAGE_NAME, Run, check_immunized, losetup,  # noqa: E402
                         make_tree, tree)

QUELLIBOR = os.path.abspath(os.environ["QUELLIBOR"]) if os.environ.get("QUELLIBOR") else ""
ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}
CHINESE = {"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}


def env_with(**values):
    env = dict(os.environ)
    env.update(values)
    return env


def quellibor(*args, env=None, cwd=None):
    return Run([QUELLIBOR] + list(args), env=env_with(**(env or ENGLISH)), cwd=cwd)


class Folder(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="cli-host.")
        self.addCleanup(shutil.rmtree, self.top, True)

    def dir(self, name, entries=()):
        path = os.path.join(self.top, name)
        os.makedirs(path, exist_ok=True)
        make_tree(path, entries)
        return path


class Status(Folder):
    CASES = [
        # entries                                     key              Chinese words
        ([], "not-immunized", "未免疫"),
        (sorted(IMMUNE_TREE), "immunized", "已免疫"),
        (["Autorun.inf/"], "partial", "部分免疫"),
        (["AUTORUN.INF"], "autorun-file", "有Autorun.inf文件"),
        (["notes.txt", "Autorun.inf.bak"], "not-immunized", "未免疫"),
    ]

    def test_each_state_in_argument_order(self):
        paths = [self.dir("d%d" % i, entries) for i, (entries, _, _) in enumerate(self.CASES)]
        before = [tree(p) for p in paths]
        run = quellibor("status", "--json", *paths)
        self.assertEqual(run.status, 0, run)
        self.assertEqual(run.results(), [(p, key) for p, (_, key, _) in zip(paths, self.CASES)])
        self.assertEqual({j["action"] for j in run.json}, {"status"})
        self.assertEqual([tree(p) for p in paths], before)
        chinese = quellibor("status", *paths, env=CHINESE)
        self.assertEqual(chinese.lines, ["%s: %s" % (p, words) for p, (_, _, words) in zip(paths, self.CASES)])

    def test_a_missing_target_is_unreadable_and_fails(self):
        good = self.dir("good")
        run = quellibor("status", os.path.join(self.top, "gone"), good)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.lines, [os.path.join(self.top, "gone") + ": unreadable: no such directory",
                                     good + ": not immunized"])


class Immunize(Folder):
    def test_makes_the_windows_tree_then_is_already_immunized(self):
        a, b = self.dir("a", ["photo.jpg"]), self.dir("b")
        run = quellibor("immunize", "--json", a, b)
        self.assertEqual(run.status, 0, run)
        self.assertEqual(run.results(), [(a, "immunized"), (b, "immunized")])
        for path in (a, b):
            check_immunized(self, path)
        self.assertEqual(tree(b), IMMUNE_TREE)
        page = os.path.join(a, "Autorun.inf", "Con", PAGE_NAME)
        stamp = os.stat(page).st_mtime_ns
        again = quellibor("immunize", a, env=CHINESE)
        self.assertEqual((again.status, again.lines), (0, [a + ": 已免疫，未做更改"]))
        self.assertEqual(os.stat(page).st_mtime_ns, stamp)

    # Windows reads every case variant as Autorun.inf: none may stay beside
    # the new directory, and without --force none is touched.
    CASE_VARIANTS = [
        ["Autorun.inf"],
        ["AUTORUN.INF"],
        ["autorun.inf", "AUTORUN.INF", "Autorun.INF"],
        ["AUTORUN.INF"] + sorted(IMMUNE_TREE),
    ]

    def test_autorun_files_in_any_case(self):
        for i, entries in enumerate(self.CASE_VARIANTS):
            with self.subTest(entries=entries):
                path = self.dir("v%d" % i, entries)
                before = tree(path)
                refused = quellibor("immunize", "--json", path)
                self.assertEqual(refused.status, 1, refused)
                self.assertEqual(refused.results(), [(path, "failed")])
                self.assertIn("--force", refused.json[0]["message"])
                self.assertEqual(tree(path), before)
                forced = quellibor("immunize", "--force", "--json", path)
                self.assertEqual(forced.status, 0, forced)
                self.assertEqual(forced.results(), [(path, "immunized")])
                self.assertEqual(tree(path), IMMUNE_TREE)
                check_immunized(self, path)

    def test_a_half_made_immunity_is_completed_in_its_own_case(self):
        path = self.dir("half", ["AUTORUN.INF/"])
        run = quellibor("immunize", path)
        self.assertEqual((run.status, run.lines), (0, [path + ": immunized"]))
        self.assertEqual(tree(path), {"AUTORUN.INF/", "AUTORUN.INF/Con/", "AUTORUN.INF/Con/" + PAGE_NAME})

    def test_bad_targets_each_get_their_line_and_the_rest_is_done(self):
        first, last = self.dir("first"), self.dir("last")
        a_file = os.path.join(self.top, "plain.txt")
        open(a_file, "w").close()
        too_long = os.path.join(self.top, "x" * 300)
        deep = self.top + ("/" + "d" * 200) * 21
        missing = os.path.join(self.top, "missing")
        run = quellibor("immunize", "--json", first, missing, a_file, too_long, deep, first, last)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [(first, "immunized"), (missing, "failed"), (a_file, "failed"),
                                         (too_long, "failed"), (deep, "failed"),
                                         (first, "already-immunized"), (last, "immunized")])
        messages = [j["message"] for j in run.json]
        self.assertEqual(messages[1:5], ["no such directory", "not a directory", "path too long", "path too long"])
        check_immunized(self, last)
        self.assertFalse(os.path.exists(missing))

    def test_a_relative_directory_named_like_a_drive_is_a_directory(self):
        self.dir("e:")
        run = quellibor("immunize", "e:", cwd=self.top)
        self.assertEqual((run.status, run.lines), (0, ["e:: immunized"]))
        self.assertEqual(tree(os.path.join(self.top, "e:")), IMMUNE_TREE)


class Remove(Folder):
    def test_remove_undoes_exactly_and_refuses_foreign_content(self):
        mine = self.dir("mine", sorted(IMMUNE_TREE) + ["keep.txt"])
        foreign = self.dir("foreign", sorted(IMMUNE_TREE) + ["Autorun.inf/Con/x.exe"])
        plain = self.dir("plain", ["Autorun.inf"])
        before = tree(foreign)
        run = quellibor("remove", "--json", mine, foreign, plain)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [(mine, "removed"), (foreign, "failed"), (plain, "not-immunized")])
        self.assertIn("Autorun.inf/Con/x.exe", run.json[1]["message"])
        self.assertEqual(tree(mine), {"keep.txt"})
        self.assertEqual(tree(foreign), before)
        self.assertEqual(tree(plain), {"Autorun.inf"})
        self.assertEqual(quellibor("remove", mine).lines, [mine + ": not immunized, nothing changed"])


class Repair(Folder):
    def test_repair_is_not_supported_here_and_changes_nothing(self):
        # Hidden and system attributes are Windows's own: here the command says so.
        path = self.dir("stick", ["Photos/", "Photos.lnk"])
        before = tree(path)
        for args, env, line in [(["repair", path], ENGLISH, "quellibor repair: not supported on this system"),
                                (["repair", "--dry-run", "--json", path, path], CHINESE,
                                 "quellibor repair: 本系统不支持此命令")]:
            with self.subTest(args=args):
                run = quellibor(*args, env=env)
                self.assertEqual(run.status, 1, run)
                self.assertEqual((run.out, run.err), ("", line + "\n"))
        self.assertEqual(tree(path), before)
        self.assertEqual(quellibor("repair").status, 2)


class Output(Folder):
    def test_json_stays_valid_for_any_name(self):
        names = [b'quote"', b"back\\slash", b"new\nline", b"tab\tbell\x07", b"latin1-\xe9", b"cut-\xe7\x9b",
                 b"surrogate-\xed\xa0\x80", "盘符".encode()]
        top = os.fsencode(self.top)
        paths = []
        for name in names:
            os.mkdir(os.path.join(top, name))
            paths.append(os.path.join(top, name))
        run = Run([os.fsencode(QUELLIBOR), b"--json", b"status"] + paths, env=env_with(**ENGLISH))
        self.assertEqual(run.status, 0, run)
        self.assertEqual(len(run.json), len(names))
        for path, line in zip(paths, run.json):
            self.assertEqual(line["target"], path.decode("utf-8", "replace"))
            self.assertEqual(line["result"], "not-immunized")

    USAGE_ERRORS = [
        [], ["bogus"], ["status", "--bogus"], ["immunize"], ["remove"], ["immunize", ""],
        ["watch", "/tmp"], ["status", "--force"], ["remove", "--all-removable"],
        ["immunize", "--all-removable", "/tmp"], ["--lang", "fr", "status"], ["status", "--lang"],
    ]

    def test_usage_errors_exit_2_with_the_usage(self):
        for args in self.USAGE_ERRORS:
            with self.subTest(args=args):
                run = quellibor(*args)
                self.assertEqual(run.status, 2, run)
                self.assertEqual(run.out, "")
                self.assertIn("usage:", run.err)

    def test_language_from_the_environment_and_lang(self):
        path = self.dir("x")
        cases = [
            ({"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}, [], "未免疫"),
            ({"LANG": "en_US.UTF-8", "LC_ALL": "zh_TW.UTF-8", "LC_MESSAGES": ""}, [], "未免疫"),
            ({"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": "C"}, [], "not immunized"),
            ({"LANG": "", "LC_ALL": "", "LC_MESSAGES": ""}, [], "not immunized"),
            ({"LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}, ["--lang", "zh"], "未免疫"),
            ({"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}, ["--lang=en"], "not immunized"),
        ]
        for env, args, words in cases:
            with self.subTest(env=env, args=args):
                run = quellibor(*(args + ["status", path]), env=env)
                self.assertEqual(run.lines, [path + ": " + words], run)

    def test_help_and_version(self):
        for args in (["--help"], ["status", "-h"]):
            run = quellibor(*args)
            self.assertEqual(run.status, 0)
            self.assertIn("quellibor immunize [--force] TARGET... | --all-removable", run.out)
        run = quellibor("--version")
        self.assertEqual((run.status, run.lines), (0, ["quellibor 1.0"]))


def mount_tmpfs(test, path, size="64k"):
    os.makedirs(path, exist_ok=True)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s,mode=0777" % size, "cli-test", path]).returncode:
        test.skipTest("mounting a tmpfs failed")
    test.addCleanup(lambda: subprocess.run(["umount", "-l", path]))


@unittest.skipUnless(os.geteuid() == 0, "read-only and full media are tmpfs mounts, which need root")
class Media(Folder):
    def test_read_only_medium_fails_and_the_next_target_is_done(self):
        ro, ok = os.path.join(self.top, "ro"), self.dir("ok")
        mount_tmpfs(self, ro)
        subprocess.run(["mount", "-o", "remount,ro", ro], check=True)
        run = quellibor("immunize", "--json", ro, ok)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.results(), [(ro, "failed"), (ok, "immunized")])
        self.assertEqual(run.json[0]["message"], "disk write-protected")
        self.assertEqual(tree(ro), set())

    def test_full_medium_tells_what_it_left(self):
        full = os.path.join(self.top, "full")
        mount_tmpfs(self, full)
        # Every block taken: directories still fit, the page's bytes do not.
        subprocess.run("cat /dev/zero > '%s/filler'" % full, shell=True, stderr=subprocess.DEVNULL)
        run = quellibor("immunize", full, env=CHINESE)
        self.assertEqual(run.status, 1, run)
        self.assertEqual(run.lines, [full + ": 磁盘已满；页面未写完，已留在磁盘上"])
        self.assertEqual(quellibor("status", "--json", full).results(), [(full, "immunized")])
        # What was left is ours: remove takes it away again.
        self.assertEqual(quellibor("remove", "--json", full).results(), [(full, "removed")])
        self.assertEqual(tree(full), {"filler"})


# A copy of /sys/block as a machine with a SATA disk, a USB stick seen as
# removable, a USB disk that is not, an SD card and a loop device has it.
SYS_DEVICES = {
    "sda": ("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0", ["sda1", "sda2"]),
    "sdb": ("devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "1", ["sdb1"]),
    "sdc": ("devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host7/target7:0:0/7:0:0:0/block/sdc", "0", ["sdc1"]),
    "mmcblk0": ("devices/platform/sdhci/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0", "1", ["mmcblk0p1"]),
    "loop0": ("devices/virtual/block/loop0", "0", []),
}


def make_sys_block(top, devices=SYS_DEVICES):
    sys_root = os.path.join(top, "sys")
    block = os.path.join(sys_root, "block")
    os.makedirs(block, exist_ok=True)
    for name, (where, removable, partitions) in devices.items():
        device = os.path.join(sys_root, where)
        os.makedirs(device, exist_ok=True)
        with open(os.path.join(device, "removable"), "w") as f:
            f.write(removable + "\n")
        for part in partitions:
            os.makedirs(os.path.join(device, part), exist_ok=True)
        os.symlink(os.path.relpath(device, block), os.path.join(block, name))
    return block


class MountTableCopy(Folder):
    def setUp(self):
        super().setUp()
        self.block = make_sys_block(self.top)
        self.points = {name: self.dir("media/" + name) for name in
                       ("system", "usb stick", "usb disk", "sd", "snap", "tmp")}
        escaped = {k: v.replace(" ", "\\040") for k, v in self.points.items()}
        self.mounts = os.path.join(self.top, "mounts")
        with open(self.mounts, "w") as f:
            f.write("sysfs /sys sysfs rw,nosuid,nodev,noexec,relatime 0 0\n"
                    "/dev/sda2 %(system)s ext4 rw,relatime 0 0\n"
                    "/dev/sdb1 %(usb stick)s vfat rw,nosuid,nodev,relatime,uid=1000 0 0\n"
                    "/dev/loop0 %(snap)s squashfs ro,nodev,relatime 0 0\n"
                    "/dev/sdc1 %(usb disk)s exfat rw,nosuid,nodev,relatime 0 0\n"
                    "tmpfs %(tmp)s tmpfs rw,nosuid,nodev 0 0\n"
                    "/dev/mmcblk0p1 %(sd)s vfat rw,relatime 0 0\n"
                    "/dev/sdb1 %(usb stick)s vfat rw,relatime 0 0\n" % escaped)
        self.env = dict(ENGLISH, QUELLIBOR_MOUNTS=self.mounts, QUELLIBOR_SYS_BLOCK=self.block)


class Discovery(MountTableCopy):
    def test_status_lists_removable_and_usb_file_systems_once(self):
        run = quellibor("status", "--json", env=self.env)
        self.assertEqual(run.status, 0, run)
        self.assertEqual([j["target"] for j in run.json],
                         [self.points["usb stick"], self.points["usb disk"], self.points["sd"]])

    def test_all_removable_immunizes_only_those(self):
        run = quellibor("immunize", "--all-removable", env=self.env)
        self.assertEqual(run.status, 0, run)
        for name, path in self.points.items():
            with self.subTest(name=name):
                self.assertEqual(tree(path) == IMMUNE_TREE, name in ("usb stick", "usb disk", "sd"))


def start_watch(test, env, *args):
    """quellibor watch --json with env over this environment, ended after the test."""
    # Unbuffered: select() then sees every line that is not read yet.
    process = subprocess.Popen([QUELLIBOR, "watch", "--json"] + list(args), stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, env=env_with(**env), bufsize=0)
    test.addCleanup(process.stdout.close)
    test.addCleanup(process.stderr.close)
    test.addCleanup(lambda: process.poll() is None and process.kill())
    return process


class Watch(MountTableCopy):
    def read_line(self, process, timeout=10):
        ready, _, _ = select.select([process.stdout], [], [], timeout)
        self.assertTrue(ready, "no line from watch within %d s" % timeout)
        return json.loads(process.stdout.readline())

    def test_drives_at_start_then_arrivals_until_a_signal(self):
        make_tree(self.points["sd"], sorted(IMMUNE_TREE))
        env = dict(self.env, QUELLIBOR_RESCAN_MS="50")
        for sig in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=sig):
                for name in ("usb stick", "usb disk"):
                    shutil.rmtree(self.points[name])
                    os.makedirs(self.points[name])
                with open(self.mounts) as f:
                    lines = f.read().splitlines(True)
                usb_disk = [line for line in lines if "/dev/sdc1" in line]
                with open(self.mounts, "w") as f:  # the USB disk is not plugged yet
                    f.writelines(line for line in lines if line not in usb_disk)
                watch = start_watch(self, env)
                seen = [self.read_line(watch) for _ in range(2)]
                self.assertEqual([(j["target"], j["result"]) for j in seen],
                                 [(self.points["usb stick"], "immunized"), (self.points["sd"], "already-immunized")])
                with open(self.mounts, "a") as f:  # a new mount comes last, as in the kernel's table
                    f.writelines(usb_disk)
                arrived = self.read_line(watch)
                self.assertEqual((arrived["target"], arrived["result"]), (self.points["usb disk"], "immunized"))
                check_immunized(self, self.points["usb disk"])
                watch.send_signal(sig)
                self.assertEqual(watch.wait(10), 0)

    def test_a_signal_never_cuts_a_page_short(self):
        # Enough sticks that the signal comes while they are being done.
        sticks = [self.dir("many/%04d" % i) for i in range(3000)]
        with open(self.mounts, "w") as f:
            f.writelines("/dev/sdb1 %s vfat rw 0 0\n" % s for s in sticks)
        watch = start_watch(self, self.env)
        self.read_line(watch)
        watch.send_signal(signal.SIGTERM)
        # Read on: a full pipe holds the program at its next line, never in a page.
        watch.communicate(timeout=30)
        self.assertEqual(watch.returncode, 0)
        done = [s for s in sticks if tree(s)]
        self.assertLess(len(done), len(sticks), "every stick was done before the signal")
        for stick in done:
            check_immunized(self, stick)
            self.assertEqual(tree(stick), IMMUNE_TREE)


@unittest.skipUnless(os.geteuid() == 0 and os.path.exists("/dev/fuse") and shutil.which("mount.exfat-fuse"),
                     "an exFAT stick needs root, FUSE and exfat-fuse")
class WatchRealMount(Folder):
    def test_an_exfat_stick_mounted_while_watching(self):
        image = os.path.join(self.top, "stick.img")
        with open(image, "wb") as f:
            f.truncate(8 << 20)
        device = losetup(self, image)
        subprocess.run(["mkfs.exfat", "-L", "STICK", device], check=True, capture_output=True)
        name = os.path.basename(device)
        # The machine's own block devices stay as they are; only this loop
        # device is said to be removable.
        block = make_sys_block(self.top, {name: ("devices/virtual/block/" + name, "1", [])})
        point = self.dir("media/STICK")
        watch = start_watch(self, dict(ENGLISH, QUELLIBOR_SYS_BLOCK=block))
        ready, _, _ = select.select([watch.stderr], [], [], 10)
        self.assertTrue(ready and watch.stderr.readline().startswith(b"waiting"))
        if subprocess.run(["mount.exfat-fuse", device, point]).returncode:
            self.skipTest("mount.exfat-fuse failed")
        self.addCleanup(lambda: subprocess.run(["umount", "-l", point]))
        ready, _, _ = select.select([watch.stdout], [], [], 10)
        self.assertTrue(ready, "watch did not see the mount")
        line = json.loads(watch.stdout.readline())
        self.assertEqual((line["target"], line["result"]), (point, "immunized"))
        check_immunized(self, point)
        watch.send_signal(signal.SIGINT)
        self.assertEqual(watch.wait(10), 0)


if __name__ == "__main__":
    if not QUELLIBOR:
        sys.exit("QUELLIBOR must name the program")
    unittest.main(verbosity=2)
