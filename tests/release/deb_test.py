#!/usr/bin/env python3
"""The Debian package and the checksums that scripts/release.sh wrote, as
Debian's own tools see them: dpkg-deb, dpkg-shlibdeps, lintian,
systemd-analyze, mandoc and man, and bash with the completion driven
through tmux. The package is unpacked, never installed.

    deb_test.py GROUP

Environment: QUELLIBOR_VERSION (the project version), QUELLIBOR_DIST (the
folder release.sh wrote to; dist/ of the checkout when unset).
"""
import gzip
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from release_files import DEB, DIST, LICENSE_LINES, MSI, VERSION, ZIP  # noqa: E402

UNIT = "lib/systemd/system/quellibor-watch.service"
STATION_UNIT = "lib/systemd/system/quellibor-station.service"
# Each unit and the command it runs.
UNITS = {UNIT: "/usr/bin/quellibor watch", STATION_UNIT: "/usr/bin/quellibor watch --repair"}
COMPLETION = "usr/share/bash-completion/completions/quellibor"
MANUAL = "usr/share/man/man1/quellibor.1.gz"
DOC = "usr/share/doc/quellibor/"
# Every file of the package and its mode; all of them root's.
FILES = {
    "usr/bin/quellibor": "-rwxr-xr-x",
    MANUAL: "-rw-r--r--",
    COMPLETION: "-rw-r--r--",
    UNIT: "-rw-r--r--",
    STATION_UNIT: "-rw-r--r--",
    DOC + "copyright": "-rw-r--r--",
    DOC + "changelog.gz": "-rw-r--r--",
}
COMMANDS = ["status", "immunize", "remove", "watch", "repair"]
PAGE_PATH = ("Autorun.inf", "Con", "磁盘免疫成功！.html")
DECOY = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "repair", "fixtures",
                     "cmd_decoy.lnk")  # cmd.exe /c start x.vbs & explorer "Photos"
NTFS_ATTRIBUTE = "system.ntfs_attrib_be"


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, timeout=120, **kwargs)


def field(name):
    return run(["dpkg-deb", "-f", DEB, name]).stdout.strip()


class Unpacked(unittest.TestCase):
    """The package unpacked once per class into a folder of its own."""

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(DEB):
            raise AssertionError("%s is missing: run scripts/release.sh first" % DEB)
        cls.root = tempfile.mkdtemp(prefix="quellibor-deb-")
        subprocess.run(["dpkg-deb", "-x", DEB, cls.root], check=True)
        cls.control = tempfile.mkdtemp(prefix="quellibor-control-")
        subprocess.run(["dpkg-deb", "-e", DEB, cls.control], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)
        shutil.rmtree(cls.control, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.root, name)

    def quellibor(self, *args, **kwargs):
        return run([self.path("usr/bin/quellibor")] + list(args), **kwargs)


class PackageTests(Unpacked):
    def test_metadata(self):
        for name, expected in [("Package", "quellibor"), ("Version", VERSION), ("Architecture", "amd64"),
                               ("Section", "utils"), ("Priority", "optional")]:
            self.assertEqual(field(name), expected, name)
        self.assertEqual(os.path.basename(DEB), "quellibor_%s_amd64.deb" % VERSION)
        self.assertRegex(field("Maintainer"), r"^The Quellibor developers <[^@ ]+@[^@ ]+>$")

    def test_dependencies_are_those_dpkg_shlibdeps_works_out(self):
        work = tempfile.mkdtemp(prefix="quellibor-shlibdeps-")
        self.addCleanup(shutil.rmtree, work)
        os.makedirs(os.path.join(work, "debian"))
        open(os.path.join(work, "debian", "control"), "w").close()
        found = run(["dpkg-shlibdeps", "-O", "-e", self.path("usr/bin/quellibor")], cwd=work)
        self.assertEqual(found.returncode, 0, found.stderr)
        worked_out = found.stdout.strip().split("=", 1)[1]
        self.assertEqual(field("Depends"), worked_out)
        self.assertIn("libc6", worked_out)

    def test_contents_modes_and_owners(self):
        listing = run(["dpkg-deb", "-c", DEB]).stdout.splitlines()
        files, owners = {}, set()
        for line in listing:
            mode, owner, _size, _date, _time, name = line.split(None, 5)
            owners.add(owner)
            if not mode.startswith("d"):
                files[name[2:] if name.startswith("./") else name] = mode
        self.assertEqual(files, FILES)
        self.assertEqual(owners, {"root/root"})
        # Compressed as Debian wants them: gzip -9n, no name and no time inside.
        for name in (MANUAL, DOC + "changelog.gz"):
            with open(self.path(name), "rb") as f:
                header = f.read(10)
            self.assertEqual(header[3] & 0x08, 0, name + " keeps a file name")
            self.assertEqual(header[4:8], b"\0\0\0\0", name + " keeps a time")

    def test_copyright_is_machine_readable_with_the_licence(self):
        with open(self.path(DOC + "copyright"), encoding="utf-8") as f:
            paragraphs = f.read().rstrip("\n").split("\n\n")
        header, files, licence = paragraphs
        self.assertTrue(header.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Upstream-Name: Quellibor", header.splitlines())
        holder = next(line for line in LICENSE_LINES if line.startswith("Copyright"))
        self.assertEqual(files.splitlines(), ["Files: *", "Copyright: " + holder[len("Copyright (c) "):],
                                              "License: Expat"])
        # The licence paragraph is LICENSE after its copyright line.
        lines = licence.splitlines()
        self.assertEqual(lines[0], "License: Expat")
        body = [("" if line == " ." else line[1:]) for line in lines[1:]]
        after = LICENSE_LINES[LICENSE_LINES.index(holder) + 1:]
        while after and not after[0]:
            after.pop(0)
        self.assertEqual(body, after)

    def test_changelog_is_of_this_version(self):
        text = gzip.open(self.path(DOC + "changelog.gz")).read()
        work = tempfile.mkdtemp(prefix="quellibor-changelog-")
        self.addCleanup(shutil.rmtree, work)
        with open(os.path.join(work, "changelog"), "wb") as f:
            f.write(text)
        parsed = run(["dpkg-parsechangelog", "-l", os.path.join(work, "changelog"), "-S", "Version"])
        self.assertEqual(parsed.returncode, 0, parsed.stderr)
        self.assertEqual(parsed.stdout.strip(), VERSION)

    def system_root(self):
        """The package beside the system's own units, which the unit needs
        around it."""
        system = tempfile.mkdtemp(prefix="quellibor-system-")
        self.addCleanup(shutil.rmtree, system)
        shutil.copytree("/lib/systemd/system", os.path.join(system, "lib/systemd/system"), symlinks=True)
        shutil.copytree(self.root, system, symlinks=True, dirs_exist_ok=True)
        return system

    def test_systemd_analyze_verifies_the_units(self):
        for unit, command in UNITS.items():
            with self.subTest(unit=unit):
                with open(self.path(unit)) as f:
                    self.assertIn("\nExecStart=%s\n" % command, f.read())
                # Documentation= names the manual page, which man finds through MANPATH.
                env = dict(os.environ, MANPATH=self.path("usr/share/man"))
                verified = run(["systemd-analyze", "verify", "--root=" + self.system_root(), "/" + unit], env=env)
                self.assertEqual((verified.returncode, verified.stdout + verified.stderr), (0, ""))

    def test_the_services_come_disabled_and_can_be_enabled(self):
        system = self.system_root()
        systemctl = ["systemctl", "--root=" + system]
        for unit in UNITS:
            with self.subTest(unit=unit):
                name = os.path.basename(unit)
                self.assertEqual(run(systemctl + ["is-enabled", name]).stdout.strip(), "disabled")
                enabled = run(systemctl + ["enable", name])
                self.assertEqual(enabled.returncode, 0, enabled.stderr)
                self.assertEqual(run(systemctl + ["is-enabled", name]).stdout.strip(), "enabled")
                link = os.path.join(system, "etc/systemd/system/multi-user.target.wants", name)
                self.assertEqual(os.readlink(link), "/" + unit)


class LintianTests(unittest.TestCase):
    def test_lintian_finds_no_error_and_no_warning(self):
        checked = run(["lintian", "--fail-on", "error,warning", DEB])
        tags = [line for line in checked.stdout.splitlines() if re.match(r"^[EW]: ", line)]
        self.assertEqual((checked.returncode, tags), (0, []), checked.stdout + checked.stderr)


class ProgramTests(Unpacked):
    def test_version(self):
        shown = self.quellibor("--version")
        self.assertEqual((shown.returncode, shown.stdout), (0, "quellibor %s\n" % VERSION))

    def test_immunizes_tells_and_removes_a_directory(self):
        stick = tempfile.mkdtemp(prefix="quellibor-stick-")
        self.addCleanup(shutil.rmtree, stick)
        for args, result in [(["immunize"], "immunized"), (["status"], "immunized"),
                             (["immunize"], "already-immunized"), (["remove"], "removed"),
                             (["status"], "not-immunized")]:
            done = self.quellibor("--json", *args, stick)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(json.loads(done.stdout)["result"], result, args)
            if args == ["immunize"]:
                self.assertTrue(os.path.isfile(os.path.join(stick, *PAGE_PATH)))
        self.assertEqual(os.listdir(stick), [])

    def test_the_units_system_call_filter_lets_watch_immunize(self):
        """watch --force under strace, on a copy of the mount table with one
        removable stick that holds an autorun.inf file: every call it makes
        is one the unit allows (systemd kills the service at any other)."""
        top = tempfile.mkdtemp(prefix="quellibor-watch-")
        self.addCleanup(shutil.rmtree, top)
        stick = os.path.join(top, "stick")
        os.makedirs(stick)
        open(os.path.join(stick, "autorun.inf"), "w").close()
        called = self.calls_of_watch(top, stick, ["--force"], [stick + ": immunized"])
        self.assertTrue(os.path.isfile(os.path.join(stick, *PAGE_PATH)))
        self.assertIn("mkdirat", called)
        self.assert_allowed(UNIT, called)

    @unittest.skipUnless(os.geteuid() == 0 and os.path.exists("/dev/fuse") and shutil.which("ntfs-3g") and
                         shutil.which("mkntfs"), "an NTFS stick needs root, FUSE and ntfs-3g")
    def test_the_station_units_system_call_filter_lets_watch_repair(self):
        """watch --repair under strace on an NTFS stick (ntfs-3g) with the
        worm's folder and decoy: the repair's calls, the marks read and
        cleared among them, are all ones the station's unit allows."""
        top = tempfile.mkdtemp(prefix="quellibor-station-")
        self.addCleanup(shutil.rmtree, top)
        image, stick = os.path.join(top, "stick.img"), os.path.join(top, "stick")
        os.makedirs(stick)
        with open(image, "wb") as f:
            f.truncate(16 << 20)
        self.assertEqual(run(["mkntfs", "-F", "-Q", "-f", image]).returncode, 0)
        self.assertEqual(run(["ntfs-3g", image, stick]).returncode, 0)
        self.addCleanup(run, ["umount", stick])
        os.makedirs(os.path.join(stick, "Photos"))
        with open(os.path.join(stick, "x.vbs"), "w") as f:
            f.write("WScript.Echo 1\r\n")
        shutil.copyfile(DECOY, os.path.join(stick, "Photos.lnk"))
        for name in ("Photos", "x.vbs"):
            os.setxattr(os.path.join(stick, name), NTFS_ATTRIBUTE, (0x2 | 0x4).to_bytes(4, "big"))
        called = self.calls_of_watch(top, stick, ["--repair"], [
            stick + ": immunized",
            stick + ": infected when plugged in: the stick came with the shortcut worm; suspicious files: " +
            stick + "/x.vbs",
            stick + ": repaired: 2 hidden entries shown again, 1 shortcut deleted; suspicious files: " +
            stick + "/x.vbs"])
        self.assertFalse(os.path.lexists(os.path.join(stick, "Photos.lnk")))
        self.assertEqual(os.getxattr(os.path.join(stick, "Photos"), NTFS_ATTRIBUTE), (0x10).to_bytes(4, "big"))
        self.assertTrue({"fgetxattr", "fsetxattr", "fstatfs", "unlinkat"} <= called, called)
        self.assert_allowed(STATION_UNIT, called)

    def calls_of_watch(self, top, stick, args, lines):
        """The system calls of watch ARGS (its lines as given) on a copy of the
        mount table holding stick alone, ended by a termination signal."""
        block = os.path.join(top, "block")
        os.makedirs(os.path.join(block, "sdz", "sdz1"))
        with open(os.path.join(block, "sdz", "removable"), "w") as f:
            f.write("1\n")
        mounts = os.path.join(top, "mounts")
        with open(mounts, "w") as f:
            f.write("/dev/sdz1 %s vfat rw,nosuid,nodev,uid=1000 0 0\n" % stick)
        trace = os.path.join(top, "trace")
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="", QUELLIBOR_MOUNTS=mounts, QUELLIBOR_SYS_BLOCK=block)
        watch = subprocess.Popen(["strace", "-f", "-qq", "-o", trace, self.path("usr/bin/quellibor"), "watch"] + args,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
        try:
            for line in lines:
                self.assertEqual(watch.stdout.readline(), line + "\n")
            # The termination signal goes to quellibor, which strace runs.
            with open("/proc/%d/task/%d/children" % (watch.pid, watch.pid)) as f:
                os.kill(int(f.read().split()[0]), signal.SIGTERM)
            self.assertEqual(watch.wait(timeout=30), 1 if len(lines) > 1 else 0)
        finally:
            if watch.poll() is None:
                watch.kill()
                watch.wait()
            watch.stdout.close()
        with open(trace) as f:
            return set(re.findall(r"^\d+ +([a-z_0-9]+)\(", f.read(), re.M))

    def assert_allowed(self, unit, called):
        def expanded(names):
            calls = set()
            for name in names:
                if not name.startswith("@"):
                    calls.add(name)
                    continue
                listing = run(["systemd-analyze", "syscall-filter", name]).stdout.splitlines()
                calls |= expanded(line.split()[0] for line in listing[1:] if line.startswith(" "))
            return calls

        with open(self.path(unit)) as f:
            filters = [line.split("=", 1)[1].split() for line in f if line.startswith("SystemCallFilter=")]
        allowed = expanded(filters[0])
        denied = expanded(word.lstrip("~") for words in filters[1:] for word in words)
        self.assertEqual((called - allowed, called & denied), (set(), set()))

    def test_manual_page_renders_without_a_warning(self):
        page = self.path(MANUAL)
        linted = run(["mandoc", "-T", "lint", page])
        self.assertEqual((linted.returncode, linted.stdout + linted.stderr), (0, ""))
        rendered = run(["man", "--warnings", "-E", "UTF-8", "-l", page],
                       env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80"))
        self.assertEqual((rendered.returncode, rendered.stderr), (0, ""))
        self.assertIn("QUELLIBOR(1)", rendered.stdout)

    def test_manual_page_tells_every_command_option_state_and_result(self):
        text = " ".join(run(["man", "-l", self.path(MANUAL)],
                            env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="200")).stdout.split())
        for section in ("SYNOPSIS", "COMMANDS", "OPTIONS", "EXIT STATUS", "ENVIRONMENT", "EXAMPLES"):
            self.assertIn(section, text)
        usage = self.quellibor("--help", "--lang", "en").stdout
        options = set(re.findall(r"--[a-z-]+", usage))
        self.assertTrue({"--force", "--all-removable", "--dry-run", "--json"} <= options, usage)
        for word in options | set(COMMANDS) | {"LC_ALL", "LC_MESSAGES", "LANG"}:
            self.assertIn(word, text)
        # The state words as the program says them, in both languages and as
        # JSON results, each from a directory in that state.
        sticks = tempfile.mkdtemp(prefix="quellibor-states-")
        self.addCleanup(shutil.rmtree, sticks)
        made = {"immunized": ["Autorun.inf/Con/"], "partial": ["Autorun.inf/"],
                "autorun-file": ["AUTORUN.INF"], "not-immunized": []}
        for name, entries in made.items():
            os.makedirs(os.path.join(sticks, name))
            for entry in entries:
                path = os.path.join(sticks, name, entry)
                os.makedirs(path) if entry.endswith("/") else open(path, "w").close()
        targets = [os.path.join(sticks, name) for name in made] + [os.path.join(sticks, "unplugged")]
        for language in ("en", "zh"):
            lines = self.quellibor("--lang", language, "status", *targets).stdout.splitlines()
            for line in lines:
                _target, _, message = line.partition(": ")
                self.assertIn(re.split("：|: ", message)[0], text, line)
        for line in self.quellibor("--json", "status", *targets).stdout.splitlines():
            self.assertIn(json.loads(line)["result"], text, line)


class CompletionTests(Unpacked):
    """A real bash in tmux, with bash-completion loading the package's
    completion from its place (XDG_DATA_DIRS) when quellibor is first
    completed."""

    def setUp(self):
        self.home = tempfile.mkdtemp(prefix="quellibor-home-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        os.makedirs(os.path.join(self.home, "stick one"))
        open(os.path.join(self.home, "stick.txt"), "w").close()
        self.shells = 0

    def bash_completes(self, typed, tabs):
        """The command line after typed and tabs, and the words that bash
        listed below it."""
        self.shells += 1
        tmux = ["tmux", "-L", "quellibor-%d-%d" % (os.getpid(), self.shells), "-f", "/dev/null"]
        # No history file: bash would write one into HOME as tmux ends it.
        env = {"HOME": self.home, "HISTFILE": "", "TERM": "xterm", "LANG": "C.UTF-8",
               "PATH": self.path("usr/bin") + ":/usr/bin:/bin", "XDG_DATA_DIRS": self.path("usr/share")}
        subprocess.run(tmux + ["new-session", "-d", "-x", "200", "-y", "30", "-c", self.home,
                               "bash --norc --noprofile"], env=env, check=True)
        self.addCleanup(subprocess.run, tmux + ["kill-server"], capture_output=True)

        def lines():
            shown = subprocess.run(tmux + ["capture-pane", "-p"], capture_output=True, text=True).stdout
            return [line.rstrip() for line in shown.splitlines() if line.strip()]

        def wait_for(condition):
            # The screen that met the condition: a later one may be caught mid-write.
            deadline = time.time() + 15
            shown = lines()
            while not condition(shown) and time.time() < deadline:
                time.sleep(0.1)
                shown = lines()
            return shown

        prompt = "ready> "
        subprocess.run(tmux + ["send-keys", "PS1='%s'; . /usr/share/bash-completion/bash_completion; clear"
                               % prompt, "Enter"], check=True)
        wait_for(lambda shown: shown == [prompt.rstrip()])
        typed_line = (prompt + typed).rstrip()
        subprocess.run(tmux + ["send-keys", "-l", typed], check=True)
        # All of it echoed first: a line still being echoed is not a completion.
        wait_for(lambda shown: shown == [typed_line])
        subprocess.run(tmux + ["send-keys"] + ["Tab"] * tabs, check=True)
        if tabs > 1:
            # The list below the line, and the line drawn again under it.
            shown = wait_for(lambda shown: len(shown) > 2 and shown[-1].startswith(prompt))
        else:
            shown = wait_for(lambda shown: shown[0] != typed_line)
        listed = [word for line in shown[1:] if not line.startswith(prompt) for word in line.split()]
        return shown[0][len(prompt):], set(listed)

    def test_completion_offers_commands_options_languages_and_directories(self):
        options = {"--json", "--lang", "--help", "--version"}
        cases = [
            # typed                     command line after it         listed
            ("quellibor ",              "quellibor",                  set(COMMANDS)),
            ("quellibor --json ",       "quellibor --json",           set(COMMANDS)),
            ("quellibor immunize --",   "quellibor immunize --",      options | {"--force", "--all-removable"}),
            ("quellibor repair --",     "quellibor repair --",        options | {"--dry-run"}),
            ("quellibor watch --f",     "quellibor watch --force",    set()),
            ("quellibor watch --r",     "quellibor watch --repair",   set()),
            ("quellibor --lang ",       "quellibor --lang",           {"en", "zh", "zh-Hant"}),
            ("quellibor --lang=",       "quellibor --lang=",          {"en", "zh", "zh-Hant"}),
            ("quellibor st",            "quellibor status",           set()),
            # A directory, not the file beside it, with its space escaped.
            ("quellibor remove st",     "quellibor remove stick\\ one/", set()),
        ]
        for typed, line, listed in cases:
            with self.subTest(typed=typed):
                # One tab completes a single match, a second lists them all.
                self.assertEqual(self.bash_completes(typed, 2 if listed else 1), (line, listed))


class ChecksumTests(unittest.TestCase):
    def test_checksums_match_every_package(self):
        with open(os.path.join(DIST, "SHA256SUMS")) as f:
            named = sorted(line.split()[1] for line in f if line.strip())
        self.assertEqual(named, sorted(os.path.basename(p) for p in (ZIP, MSI, DEB)))
        checked = run(["sha256sum", "--strict", "-c", "SHA256SUMS"], cwd=DIST)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
