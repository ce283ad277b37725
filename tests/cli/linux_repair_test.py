#!/usr/bin/env python3
"""The Linux program as a cleaning station, on real file systems.

NTFS: an image made with mkntfs and mounted with ntfs-3g, the shortcut
worm's layouts of tests/repair/worm_stick_layout.h written on it by
linux_worm_stick and their hidden and system marks set through the
attribute system.ntfs_attrib_be. repair --dry-run changes nothing; repair
clears exactly hidden and system of what it shows (every other bit kept, as
Windows keeps them), deletes the decoys and reports the payloads; the marks
are read back from the file system, ntfsfix finds it clean and nothing
outside the mount changes. The same stick through watch and watch --repair
on a copy of the mount table and of /sys/block, in JSON and on the
journal's stream.
FAT: the same on vfat where this kernel can mount it (the test says plainly
when it cannot); tests/repair/host_linux_marks_test.cpp tests the requests
natively.
exFAT through FUSE and a plain folder: the repair refuses, naming the file
system, in the three languages, and changes nothing.

Environment (set by CTest): QUELLIBOR (the program), WORM_STICK
(linux_worm_stick). Mounting needs root and /dev/fuse.
"""
import fcntl
import json
import os
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_fixtures import IMMUNE_TREE, Run, check_immunized, losetup  # noqa: E402

QUELLIBOR = os.path.abspath(os.environ.get("QUELLIBOR", ""))
WORM_STICK = os.path.abspath(os.environ.get("WORM_STICK", ""))
LANGUAGES = {"en": {"LANG": "en_US.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""},
             "zh": {"LANG": "zh_CN.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""},
             "zh-Hant": {"LANG": "zh_TW.UTF-8", "LC_ALL": "", "LC_MESSAGES": ""}}
ENGLISH = LANGUAGES["en"]
IMAGE_BYTES = 16 << 20
HIDDEN, SYSTEM, DIRECTORY, NORMAL = 0x2, 0x4, 0x10, 0x80
NTFS_ATTRIBUTE = "system.ntfs_attrib_be"
FAT_GET, FAT_SET = 0x80047210, 0x40047211  # FAT_IOCTL_GET_ATTRIBUTES, FAT_IOCTL_SET_ATTRIBUTES
NBSP = "\u00a0"

# What the repair does to each layout, paths below the root: the decoys
# deleted, the entries shown again (in the repair's order), the payloads and
# the blank names; the English heads of a repair and of a dry run, and what
# both then tell ("%(r)s" the root).
VARIANTS = {
    "worm": (["Photos.lnk", "report.docx.lnk", "工作文档.lnk"],
             ["Notes", "Photos", "report.docx", "x.vbs", "工作文档", "helper.exe"],
             ["helper.exe", "x.vbs"], [],
             "repaired: 6 hidden entries shown again, 3 shortcuts deleted",
             "dry run, nothing changed: would show 6 hidden entries again and delete 3 shortcuts",
             "; suspicious files: %(r)s/helper.exe, %(r)s/x.vbs"),
    "folder": (["KINGSTON.lnk", "可移动磁盘 (8GB).lnk"], ["wsvc.dll", NBSP, "run.vbs"],
               ["run.vbs", "wsvc.dll"], [NBSP],
               "repaired: 3 hidden entries shown again, 2 shortcuts deleted",
               "dry run, nothing changed: would show 3 hidden entries again and delete 2 shortcuts",
               "; suspicious files: %(r)s/run.vbs, %(r)s/wsvc.dll; folders with blank names: %(r)s/" + NBSP +
               " (U+00A0)"),
    "android": (["USB DRIVE.lnk"],
                [".android_secure", "cfsdaacdfawd", "cfsdaacdfawd/aiasfacoiaksf.vbss", "cfsdaacdfawd/ovsdkcniw.VBSS"],
                ["cfsdaacdfawd/aiasfacoiaksf.vbss", "cfsdaacdfawd/ovsdkcniw.VBSS"], [],
                "repaired: 4 hidden entries shown again, 1 shortcut deleted",
                "dry run, nothing changed: would show 4 hidden entries again and delete 1 shortcut",
                "; suspicious files: %(r)s/cfsdaacdfawd/aiasfacoiaksf.vbss, %(r)s/cfsdaacdfawd/ovsdkcniw.VBSS"),
}
REFUSALS = {"en": "cannot read hidden and system marks on %s, nothing changed",
            "zh": "无法读取 %s 上的隐藏和系统属性，未做更改",
            "zh-Hant": "無法讀取 %s 上的隱藏和系統屬性，未做變更"}


def env_with(values):
    env = dict(os.environ)
    env.update(values)
    return env


def quellibor(*args, language=ENGLISH, extra=None):
    return Run([QUELLIBOR] + list(args), env=env_with(dict(language, **(extra or {}))), timeout=120)


def missing(*tools):
    if os.geteuid() != 0:
        return "mounting images needs root"
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse"
    absent = [t for t in tools if not shutil.which(t)]
    return "missing " + ", ".join(absent) if absent else ""


NTFS_MISSING = missing("mkntfs", "ntfs-3g", "ntfsfix", "losetup")
EXFAT_MISSING = missing("mkfs.exfat", "mount.exfat-fuse", "fsck.exfat", "losetup")
VFAT_MISSING = missing("mkfs.vfat", "fsck.vfat", "losetup")


# Reading and setting the marks in each file system's own way.
def ntfs_marks(path):
    return int.from_bytes(os.getxattr(path, NTFS_ATTRIBUTE, follow_symlinks=False), "big")


def set_ntfs_marks(path, bits):
    os.setxattr(path, NTFS_ATTRIBUTE, bits.to_bytes(4, "big"), follow_symlinks=False)


def fat_request(path, request, bits=0):
    fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW)
    try:
        return struct.unpack("I", fcntl.ioctl(fd, request, struct.pack("I", bits)))[0]
    finally:
        os.close(fd)


def fat_marks(path):
    return fat_request(path, FAT_GET)


def set_fat_marks(path, bits):
    fat_request(path, FAT_SET, bits)


def no_marks(path):
    return None


def snapshot(root, marks=no_marks):
    """Every path below root: its marks (where read), its bytes or link, and its times."""
    found = {}
    for top, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(top, name)
            status = os.lstat(path)
            if os.path.islink(path):
                content = ("link", os.readlink(path))
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    content = f.read()
            else:
                content = "folder"
            found[os.path.relpath(path, root)] = (None if os.path.islink(path) else marks(path), content,
                                                  status.st_mtime_ns)
    return found


def plug(test, point, variant, set_marks):
    """Writes the layout on the mounted stick and marks it as the worm does."""
    made = subprocess.run([WORM_STICK, variant, point], capture_output=True, text=True)
    test.assertEqual(made.returncode, 0, made.stderr)
    for line in made.stdout.splitlines():
        bits, path = line.split("\t")
        set_marks(os.path.join(point, path), int(bits, 16))


def line_count(path):
    with open(path, "rb") as f:
        return f.read().count(b"\n")


def make_sys_block(top, device):
    """A copy of /sys/block where device is a removable disk with the partition device1."""
    block = os.path.join(top, "sys", "block")
    os.makedirs(os.path.join(block, device, device + "1"))
    with open(os.path.join(block, device, "removable"), "w") as f:
        f.write("1\n")
    return block


class Mounted(unittest.TestCase):
    """A stick image mounted under a temporary folder, unmounted after the
    test; beside it a folder that nothing may change."""

    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="cli-station.")
        self.addCleanup(shutil.rmtree, self.top, True)
        self.image = os.path.join(self.top, "stick.img")
        with open(self.image, "wb") as f:
            f.truncate(IMAGE_BYTES)
        self.point = os.path.join(self.top, "mnt")
        os.mkdir(self.point)
        self.outside = os.path.join(self.top, "outside")
        os.makedirs(os.path.join(self.outside, "Photos"))
        for name in ("x.vbs", "Photos.lnk", "Photos/beach.jpg"):
            with open(os.path.join(self.outside, name), "w") as f:
                f.write("outside the stick\n")
        self.mounted = False
        self.addCleanup(self.unmount)

    def mount(self, command):
        done = subprocess.run(command, capture_output=True, text=True)
        if done.returncode:
            self.skipTest("%s failed: %s" % (command[0], (done.stderr or done.stdout).strip()[:300]))
        self.mounted = True

    def unmount(self):
        if self.mounted:
            subprocess.run(["umount", self.point], check=False)
            self.mounted = False

    def outside_snapshot(self):
        return snapshot(self.outside)


class Repairs:
    """The repair of each layout on a file system that keeps the marks."""

    marks = staticmethod(no_marks)
    set_marks = staticmethod(no_marks)

    def fresh_stick(self):
        raise NotImplementedError

    def expected_after(self, before, shown):
        """Hidden and system cleared from what was shown, every other bit kept;
        a file left with no bit reads as normal, as Windows gives it."""
        after = dict(before)
        for path in shown:
            marks, content, _ = before[path]
            cleared = marks & ~(HIDDEN | SYSTEM)
            after[path] = (cleared or self.NO_BITS, content)
        return after

    def test_each_layout_dry_run_then_repair_then_clean(self):
        for variant, (decoys, shown, payloads, blank, head, dry_head, tail) in VARIANTS.items():
            with self.subTest(variant=variant):
                self.fresh_stick()
                point = self.point
                if variant == "worm" and self.KEEPS_LINKS:  # a link off the stick, never followed
                    os.symlink(self.outside, os.path.join(point, "Outside"))
                plug(self, point, variant, self.set_marks)
                outside = self.outside_snapshot()
                before = snapshot(point, self.marks)
                below = lambda paths: [point + "/" + p for p in paths]  # noqa: E731

                dry = quellibor("--json", "repair", "--dry-run", point)
                self.assertEqual(dry.status, 0, dry)
                [got] = dry.json
                self.assertEqual((got["result"], got["dryRun"], got["deleted"], got["shown"], got["payloads"],
                                  got["blank"]),
                                 ("would-repair", True, below(decoys), below(shown), below(payloads), below(blank)))
                text = quellibor("repair", "--dry-run", point)
                self.assertEqual((text.status, text.lines), (0, [point + ": " + dry_head + tail % {"r": point}]), text)
                self.assertEqual(snapshot(point, self.marks), before)

                done = quellibor("--json", "repair", point)
                self.assertEqual(done.status, 0, done)
                [got] = done.json
                self.assertEqual((got["result"], got["message"], got["deleted"], got["shown"], got["payloads"],
                                  got["blank"], got["links"]),
                                 ("repaired", head + tail % {"r": point}, below(decoys), below(shown), below(payloads),
                                  below(blank), []))
                after = {path: (marks, content) for path, (marks, content, _) in snapshot(point, self.marks).items()}
                expected = self.expected_after(before, shown)
                for decoy in decoys:
                    del expected[decoy]
                self.assertEqual(after, {path: value[:2] for path, value in expected.items()})
                for path in payloads:  # reported, never changed but for its marks
                    self.assertEqual(after[path][1], before[path][1])

                again = quellibor("repair", point)
                self.assertEqual((again.status, again.lines), (0, [point + ": no hidden entries found"]), again)
                self.assertEqual(self.outside_snapshot(), outside)
                self.check_file_system()


@unittest.skipIf(NTFS_MISSING, NTFS_MISSING or "-")
class Ntfs(Mounted, Repairs):
    marks = staticmethod(ntfs_marks)
    set_marks = staticmethod(set_ntfs_marks)
    NO_BITS = NORMAL
    KEEPS_LINKS = True

    def setUp(self):
        super().setUp()
        self.device = losetup(self, self.image)
        self.addCleanup(self.unmount)  # before the loop device goes

    def fresh_stick(self):
        """A new NTFS on the loop device, mounted by ntfs-3g as a stick is (fuseblk)."""
        self.unmount()
        made = subprocess.run(["mkntfs", "-F", "-Q", "-f", "-L", "STICK", self.device], capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        self.mount(["ntfs-3g", self.device, self.point])

    def check_file_system(self):
        self.unmount()
        checked = subprocess.run(["ntfsfix", "-n", self.device], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


@unittest.skipIf(VFAT_MISSING, VFAT_MISSING or "-")
class Vfat(Mounted, Repairs):
    marks = staticmethod(fat_marks)
    set_marks = staticmethod(set_fat_marks)
    NO_BITS = 0
    KEEPS_LINKS = False

    def setUp(self):
        super().setUp()
        self.fresh_stick()
        if not self.mounted:
            self.skipTest("this kernel cannot mount vfat, so the FAT requests are tested only through the "
                          "layer's seam (linux_marks_host): " + self.refused)

    def fresh_stick(self):
        self.unmount()
        made = subprocess.run(["mkfs.vfat", "-n", "STICK", self.image], capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        # Names as UTF-8, as a desktop mounts a stick.
        done = subprocess.run(["mount", "-t", "vfat", "-o", "loop,utf8", self.image, self.point],
                              capture_output=True, text=True)
        self.refused = " ".join((done.stderr or done.stdout).split())
        self.mounted = done.returncode == 0
        if not self.mounted and hasattr(self, "checked"):
            self.fail("vfat mounted once, then not: " + self.refused)
        self.checked = True

    def check_file_system(self):
        self.unmount()
        checked = subprocess.run(["fsck.vfat", "-n", self.image], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


class Refusals:
    """Where the marks cannot be read, repair and --dry-run say so with the
    file system's name, in each language and in JSON, exit 1 and change
    nothing."""

    def check_refused(self, point, name):
        before = snapshot(point)
        for language, words in REFUSALS.items():
            for dry in ([], ["--dry-run"]):
                with self.subTest(language=language, dry=dry):
                    text = quellibor("repair", *dry, point, language=LANGUAGES[language])
                    self.assertEqual((text.status, text.lines), (1, [point + ": " + words % name]), text)
                    shown = quellibor("--json", "repair", *dry, point, language=LANGUAGES[language])
                    self.assertEqual(shown.status, 1, shown)
                    [got] = shown.json
                    self.assertEqual((got["result"], got["message"], got.get("dryRun", False), got["shown"],
                                      got["deleted"]), ("failed", words % name, bool(dry), [], []))
        self.assertEqual(snapshot(point), before)


@unittest.skipIf(EXFAT_MISSING, EXFAT_MISSING or "-")
class Exfat(Mounted, Refusals):
    def setUp(self):
        super().setUp()
        made = subprocess.run(["mkfs.exfat", "-L", "STICK", self.image], capture_output=True, text=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        self.device = losetup(self, self.image)
        self.addCleanup(self.unmount)  # before the loop device goes
        self.mount(["mount.exfat-fuse", self.device, self.point])
        plug(self, self.point, "worm", lambda path, bits: None)  # exFAT through FUSE keeps no marks to set

    def test_repair_refuses_on_exfat_through_fuse(self):
        outside = self.outside_snapshot()
        self.check_refused(self.point, "exfat")
        self.assertEqual(self.outside_snapshot(), outside)
        self.unmount()
        checked = subprocess.run(["fsck.exfat", "-n", self.device], capture_output=True, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_watch_repair_tells_the_refusal_and_no_alarm(self):
        block = make_sys_block(self.top, "sdz")
        mounts = os.path.join(self.top, "mounts")
        with open(mounts, "w") as f:
            f.write("/dev/sdz1 %s fuseblk rw 0 0\n" % self.point)
        watch = Watching(self, {"QUELLIBOR_MOUNTS": mounts, "QUELLIBOR_SYS_BLOCK": block}, "--repair")
        lines = [watch.read_line() for _ in range(2)]
        self.assertEqual([(j["action"], j["result"]) for j in lines], [("immunize", "immunized"),
                                                                       ("repair", "failed")])
        self.assertEqual(lines[1]["message"], REFUSALS["en"] % "exfat")
        self.assertEqual(watch.stop(), 0)
        for decoy in VARIANTS["worm"][0]:
            self.assertTrue(os.path.exists(os.path.join(self.point, decoy)), decoy)


@unittest.skipIf(os.geteuid() != 0, "mounting a tmpfs needs root")
class PlainFolder(Refusals, unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="cli-station.")
        self.addCleanup(shutil.rmtree, self.top, True)

    def test_repair_refuses_on_a_tmpfs(self):
        point = os.path.join(self.top, "tmpfs")
        os.mkdir(point)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", point], check=True)
        self.addCleanup(lambda: subprocess.run(["umount", point]))
        plug(self, point, "worm", lambda path, bits: None)
        self.check_refused(point, "tmpfs")

    def test_repair_refuses_on_the_folder_of_the_tests(self):
        point = os.path.join(self.top, "folder")
        os.mkdir(point)
        plug(self, point, "worm", lambda path, bits: None)
        # The name as the mount table tells it, read by findmnt.
        found = subprocess.run(["findmnt", "-n", "-o", "FSTYPE", "-T", point], capture_output=True, text=True)
        self.assertEqual(found.returncode, 0, found.stderr)
        self.check_refused(point, found.stdout.strip())


class Watching:
    """quellibor watch --json over copies of the mount table and /sys/block,
    ended by a termination signal."""

    def __init__(self, test, env, *args):
        self.test = test
        self.process = subprocess.Popen([QUELLIBOR, "watch", "--json"] + list(args), stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=env_with(dict(ENGLISH, **env)), bufsize=0)
        test.addCleanup(self.process.stdout.close)
        test.addCleanup(self.process.stderr.close)
        test.addCleanup(lambda: self.process.poll() is None and self.process.kill())

    def read_line(self, timeout=20):
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        self.test.assertTrue(ready, "no line from watch within %d s" % timeout)
        return json.loads(self.process.stdout.readline())

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        rest = self.process.stdout.read()
        self.test.assertEqual(rest, b"", "more lines than expected")
        return self.process.wait(10)


@unittest.skipIf(NTFS_MISSING, NTFS_MISSING or "-")
class NtfsWatch(Mounted):
    """The worm's stick mounted while the watch runs (ntfs-3g on the image
    itself; the copy of the mount table says it came from a USB stick)."""

    def setUp(self):
        super().setUp()
        made = subprocess.run(["mkntfs", "-F", "-Q", "-f", "-L", "STICK", self.image], capture_output=True)
        self.assertEqual(made.returncode, 0, made.stderr)
        self.mount(["ntfs-3g", self.image, self.point])
        plug(self, self.point, "worm", set_ntfs_marks)
        self.block = make_sys_block(self.top, "sdz")
        self.mounts = os.path.join(self.top, "mounts")
        with open(self.mounts, "w") as f:
            f.write("/dev/sda2 / ext4 rw 0 0\n")
        self.env = {"QUELLIBOR_MOUNTS": self.mounts, "QUELLIBOR_SYS_BLOCK": self.block, "QUELLIBOR_RESCAN_MS": "50"}

    def plug_in(self):
        with open(self.mounts, "a") as f:
            f.write("/dev/sdz1 %s fuse rw,relatime,user_id=0,group_id=0,allow_other 0 0\n" % self.point)

    def test_a_stick_mounted_with_the_worm_is_told_then_repaired(self):
        decoys, shown, payloads, _, head, _, tail = VARIANTS["worm"]
        below = lambda paths: [self.point + "/" + p for p in paths]  # noqa: E731
        for repairing in ([], ["--repair"]):
            with self.subTest(args=repairing):
                before = snapshot(self.point, ntfs_marks)
                watch = Watching(self, self.env, *repairing)
                time.sleep(0.2)
                self.plug_in()
                immunized, infected = watch.read_line(), watch.read_line()
                self.assertEqual((immunized["target"], immunized["result"]),
                                 (self.point, "already-immunized" if repairing else "immunized"))
                self.assertEqual((infected["target"], infected["action"], infected["result"]),
                                 (self.point, "watch", "infected-on-arrival"))
                self.assertEqual(infected["message"], "infected when plugged in: the stick came with the shortcut "
                                                      "worm; suspicious files: " + ", ".join(below(payloads)))
                self.assertEqual((infected["decoys"], infected["payloads"]), (below(decoys), below(payloads)))
                self.assertEqual(infected["hidden"], below(["Notes", "Photos", "report.docx", "x.vbs", "工作文档"]))
                if repairing:
                    repaired = watch.read_line()
                    self.assertEqual((repaired["action"], repaired["result"], repaired["message"]),
                                     ("repair", "repaired", head + tail % {"r": self.point}))
                    self.assertEqual(repaired["shown"], below(shown))
                self.assertEqual(watch.stop(), 1)  # a stick came infected
                check_immunized(self, self.point)
                after = {p: v[:2] for p, v in snapshot(self.point, ntfs_marks).items()
                         if p.split("/")[0] != "Autorun.inf"}
                if not repairing:
                    self.assertEqual(after, {p: v[:2] for p, v in before.items()})
                else:
                    for decoy in decoys:
                        self.assertNotIn(decoy, after)
                    for path in shown:
                        self.assertEqual(after[path][0] & (HIDDEN | SYSTEM), 0, path)
                    self.assertEqual(after["secret.txt"][0], HIDDEN)
                    self.assertEqual(after["report.docx"][0], 0x21)
                with open(self.mounts, "w") as f:  # pulled out again
                    f.write("/dev/sda2 / ext4 rw 0 0\n")

    def test_the_journal_gets_the_infected_line_as_a_warning(self):
        """Under systemd (JOURNAL_STREAM naming the output) the line of a stick
        that came infected, and of a failure, begins with <4>."""
        self.plug_in()
        path = os.path.join(self.top, "journal.txt")
        with open(path, "wb") as out:
            status = os.fstat(out.fileno())
            env = dict(ENGLISH, JOURNAL_STREAM="%d:%d" % (status.st_dev, status.st_ino), **self.env)
            process = subprocess.Popen([QUELLIBOR, "watch", "--repair"], stdout=out, stderr=out, env=env_with(env))
            deadline = time.time() + 20
            while time.time() < deadline and line_count(path) < 4:
                time.sleep(0.1)
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(10), 1)
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        payloads = ", ".join(self.point + "/" + p for p in VARIANTS["worm"][2])
        self.assertEqual(lines[1:], [
            self.point + ": immunized",
            "<4>" + self.point + ": infected when plugged in: the stick came with the shortcut worm; "
            "suspicious files: " + payloads,
            self.point + ": " + VARIANTS["worm"][4] + VARIANTS["worm"][6] % {"r": self.point}])
        self.assertTrue(lines[0].startswith("waiting"), lines)


if __name__ == "__main__":
    if not (os.environ.get("QUELLIBOR") and os.environ.get("WORM_STICK")):
        sys.exit("QUELLIBOR and WORM_STICK must name the program and the stick writer")
    unittest.main(verbosity=2)
