"""What the hostile tests share: the program under test (natively
`quellibor` on a folder, under Wine `quellibor-cli.exe` on a drive letter
mapped to it), the outside tree that a stick's links lead to, its snapshot
(entries, bytes, modes and the attributes that Wine keeps in the
user.DOSATTRIB extended attribute), the stick's own entries read without
following a link, and DOS marks set and read as Wine keeps them.

Environment: QUELLIBOR (the Linux program), or QUELLIBOR_CLI and BUILD_WIN
(the Windows one under Wine, in the build's prefix); WORM_STICK (the
shortcut maker) under Wine.
"""
import ctypes
import os
import shutil
import stat
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "cli"))
from cli_fixtures import BLOCKER, BUILD_WIN, PAGE_BYTES, PAGE_NAME, Run, map_letter, wine_env  # noqa: E402

QUELLIBOR = os.path.abspath(os.environ["QUELLIBOR"]) if os.environ.get("QUELLIBOR") else ""
CLI = os.environ.get("QUELLIBOR_CLI", "")
WORM_STICK = os.environ.get("WORM_STICK", "")
UNDER_WINE = bool(CLI)
# A letter that only the command line's Windows tests map too (RESOURCE_LOCK drive_w), between c: and z: so that
# the drive list tests, which expect c: first and z: last, may run meanwhile.
LETTER = "w"
TARGET = LETTER.upper() + ":"

IMMUNE_TREE = {"Autorun.inf/", "Autorun.inf/Con/", "Autorun.inf/Con/" + PAGE_NAME}
PAGE = "Autorun.inf/Con/" + PAGE_NAME
# The outside tree's page: the start of ours, which immunizing would take
# for a page cut short and write whole, and removing for its own.
PAGE_CUT_SHORT = PAGE_BYTES[:40]
SCRIPT = b"WScript.Echo \"the computer's own\"\r\n"

READ_ONLY, HIDDEN, SYSTEM = 0x1, 0x2, 0x4
ATTRIBUTES = "user.DOSATTRIB"


def mark(path, attributes):
    """Gives path the DOS attributes as Wine keeps them: hidden and system
    in user.DOSATTRIB, read-only as a mode without write bits."""
    if attributes & (HIDDEN | SYSTEM):
        os.setxattr(path, ATTRIBUTES, b"0x%x" % (attributes & (HIDDEN | SYSTEM)))
    if attributes & READ_ONLY:
        os.chmod(path, os.stat(path).st_mode & ~0o222)


def marks(path):
    """The hidden and system bits that Wine reads for path (a link: its target's), 0 for none."""
    try:
        return int(os.getxattr(path, ATTRIBUTES), 16) & (HIDDEN | SYSTEM)
    except OSError:
        return 0


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def make_outside(outside):
    """The computer's own tree, made to look like a stick: an Autorun.inf
    file, its own Con with a page cut short, hidden scripts (some named as
    the stick's are) and a plain file, each marked as the worm marks."""
    os.makedirs(os.path.join(outside, "Con"), exist_ok=True)
    write(os.path.join(outside, "Autorun.inf"), BLOCKER)
    write(os.path.join(outside, "Con", PAGE_NAME), PAGE_CUT_SHORT)
    for name in ("a.vbs", "x.vbs"):
        write(os.path.join(outside, name), SCRIPT)
        mark(os.path.join(outside, name), HIDDEN | SYSTEM)
    write(os.path.join(outside, "notes.txt"), b"the computer's notes\r\n")
    mark(os.path.join(outside, "Autorun.inf"), HIDDEN | SYSTEM | READ_ONLY)
    mark(outside, HIDDEN | SYSTEM)


def snapshot(top):
    """Every entry of top and below it, links not followed: its mode, bytes
    of a file, a link's target, the DOS attributes Wine keeps."""
    found = {}
    for base, dirs, files in os.walk(top):
        for path in [base] + [os.path.join(base, name) for name in files + dirs]:
            info = os.lstat(path)
            try:
                attributes = os.getxattr(path, ATTRIBUTES, follow_symlinks=False)
            except OSError:
                attributes = None
            data = None
            if stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    data = f.read()
            elif stat.S_ISLNK(info.st_mode):
                data = os.readlink(path)
            found[os.path.relpath(path, top)] = (oct(info.st_mode), data, attributes)
    return found


def changes(before, after):
    """What differs between two snapshots, one line per entry."""
    lines = []
    for name in sorted(set(before) | set(after)):
        if name not in after:
            lines.append("deleted %s" % name)
        elif name not in before:
            lines.append("made %s" % name)
        elif before[name] != after[name]:
            lines.append("changed %s: %r -> %r" % (name, before[name], after[name]))
    return lines


def entries(root):
    """The stick's entries below root, never through a link: directories
    end in '/', links in '@'."""
    out = set()
    for base, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(base, name)
            rel = os.path.relpath(path, root)
            out.add(rel + ("@" if os.path.islink(path) else "/" if name in dirs else ""))
    return out


def read(path):
    with open(path, "rb") as f:
        return f.read()


def page_whole(root):
    """The stick holds exactly the immunized tree, its page whole."""
    return entries(root) == IMMUNE_TREE and read(os.path.join(root, PAGE)) == PAGE_BYTES


def work_folder(test, prefix):
    """A folder of the test's own, on the build's file system under Wine
    (where the drive letter and the outside tree live side by side)."""
    top = tempfile.mkdtemp(prefix=prefix, dir=BUILD_WIN or None)
    test.addCleanup(shutil.rmtree, top, True)
    return top


def plug(test, root):
    """Under Wine, the drive letter leads to root until the test ends."""
    if UNDER_WINE:
        map_letter(test, LETTER, root)


def target(root):
    return TARGET if UNDER_WINE else root


def run(root, *command, timeout=120):
    """One run of the program under test on root, in English, with --json."""
    if UNDER_WINE:
        return Run(["wine", CLI, "--lang", "en", "--json"] + list(command) + [LETTER], env=wine_env(),
                   timeout=timeout)
    env = dict(os.environ, LANG="en_US.UTF-8", LC_ALL="", LC_MESSAGES="")
    return Run([QUELLIBOR, "--lang", "en", "--json"] + list(command) + [root], env=env, timeout=timeout)


def windows_path(root, relative):
    """The path the program names a stick's entry by in its messages."""
    return (TARGET + "\\" + relative.replace("/", "\\")) if UNDER_WINE else os.path.join(root, relative)


def make_shortcut(test, root, name, arguments, program="C:\\windows\\system32\\cmd.exe"):
    """A shortcut name in the stick's root (mapped to the letter) that starts
    program with arguments, made by the shell's own link object
    (worm_stick.exe); its bytes are given back."""
    done = subprocess.run(["wine", WORM_STICK, "link", TARGET + "\\" + name, program, arguments],
                          env=wine_env(), capture_output=True, timeout=60)
    test.assertEqual(done.returncode, 0, done.stdout)
    return read(os.path.join(root, name))


AT_FDCWD = -100
RENAME_EXCHANGE = 2
_libc = ctypes.CDLL(None, use_errno=True)


def exchange(a, b):
    """Swaps two paths atomically, as the swapper does."""
    if _libc.renameat2(AT_FDCWD, os.fsencode(a), AT_FDCWD, os.fsencode(b), RENAME_EXCHANGE) != 0:
        error = ctypes.get_errno()
        raise OSError(error, os.strerror(error), a)
