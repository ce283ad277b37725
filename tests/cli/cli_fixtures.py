"""What the command-line tests share: the immunity's names and bytes, a
runner that parses JSON lines, tree listings of real folders, loop devices,
and Wine's environment and drive letters in the build's prefix."""
import json
import os
import subprocess

BUILD_WIN = os.environ.get("BUILD_WIN", "")
WINEPREFIX = os.path.join(BUILD_WIN, "wineprefix")
DOSDEVICES = os.path.join(WINEPREFIX, "dosdevices")

PAGE_NAME = "磁盘免疫成功！.html"
PAGE_BYTES = (b"<html>\r\n<head>\r\n<meta http-equiv='refresh' content='0.1;url=http://xyr.test/'>\r\n"
              b"</head>\r\n</html>\r\n")
IMMUNE_TREE = {"Autorun.inf/", "Autorun.inf/Con/", "Autorun.inf/Con/" + PAGE_NAME}
BLOCKER = b"[autorun]\r\nopen=x.exe\r\n"


def tree(root):
    """Every entry below root, relative, directories ending in '/'."""
    out = set()
    for here, dirs, files in os.walk(root):
        rel = os.path.relpath(here, root)
        prefix = "" if rel == "." else rel + "/"
        out.update(prefix + d + "/" for d in dirs)
        out.update(prefix + f for f in files)
    return out


def make_tree(root, entries, page=PAGE_BYTES):
    """A closing '/' makes a directory; the page gets page, files the blocker."""
    for entry in entries:
        path = os.path.join(root, entry)
        if entry.endswith("/"):
            os.makedirs(path, exist_ok=True)
        else:
            with open(path, "wb") as f:
                f.write(page if entry.endswith(PAGE_NAME) else BLOCKER)


def check_immunized(test, root):
    """The exact tree and page that the window makes."""
    test.assertEqual(tree(root) & IMMUNE_TREE, IMMUNE_TREE)
    with open(os.path.join(root, "Autorun.inf", "Con", PAGE_NAME), "rb") as f:
        test.assertEqual(f.read(), PAGE_BYTES)


class Run:
    """One finished run: exit status, stdout lines, stderr, and the JSON
    objects when --json was given (every line must parse)."""

    def __init__(self, command, env=None, cwd=None, timeout=60):
        done = subprocess.run(command, capture_output=True, env=env, cwd=cwd, timeout=timeout)
        self.status = done.returncode
        self.raw = done.stdout
        self.out = done.stdout.decode("utf-8")
        self.err = done.stderr.decode("utf-8", "replace")
        self.lines = self.out.splitlines()
        self.json = [json.loads(line) for line in self.lines] if ("--json" in command or b"--json" in command) else []

    def results(self):
        return [(j["target"], j["result"]) for j in self.json]

    def __repr__(self):
        return "status %d\nstdout:\n%s\nstderr:\n%s" % (self.status, self.out, self.err)


def losetup(test, image):
    """A loop device on image, detached again after the test."""
    found = subprocess.run(["losetup", "-f", "--show", image], capture_output=True, text=True)
    if found.returncode:
        test.skipTest("no loop device: " + found.stderr.strip())
    device = found.stdout.strip()
    test.addCleanup(lambda: subprocess.run(["losetup", "-d", device]))
    return device


def wine_env(locale="zh_CN.UTF-8"):
    """This environment, with Wine quiet in the build's prefix and locale set."""
    env = dict(os.environ)
    env.update(WINEPREFIX=WINEPREFIX, WINEARCH="win32", WINEDEBUG="-all", LANG=locale, LC_ALL=locale)
    return env


def map_letter(test, letter, point):
    """Maps drive letter to point in the build's prefix until the test ends."""
    link = os.path.join(DOSDEVICES, letter + ":")
    if os.path.lexists(link):
        os.unlink(link)
    os.symlink(point, link)
    test.addCleanup(os.unlink, link)
