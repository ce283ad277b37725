#!/usr/bin/env python3
"""What Wine does with the NT calls that the Windows file layer walks a
stick with: opens relative to a folder handle, listings with file ids,
deletion and attributes through handles, while a folder of the stick is
swapped for a symbolic link that leads outside it (renameat2 with
RENAME_EXCHANGE, as an attacker on the Unix side would).

The stick is a fresh Unix folder mapped to drive J: of the build's prefix;
nt_relative_probe.exe (PROBE_EXE) runs one NT call per line it is sent.
Every observation is printed; the checks are the behaviours the layer
relies on. Environment: BUILD_WIN (the Windows build tree), PROBE_EXE."""
import ctypes
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD_WIN = os.environ["BUILD_WIN"]
PROBE_EXE = os.environ["PROBE_EXE"]
LETTER = "j"
DOSDEVICES = os.path.join(BUILD_WIN, "wineprefix", "dosdevices")
RENAME_EXCHANGE = 2
AT_FDCWD = -100
HIDDEN_SYSTEM = 0x6
REPARSE_POINT = 0x400
DIRECTORY = 0x10

libc = ctypes.CDLL(None, use_errno=True)
failures = []
checks = 0


def exchange(a, b):
    """Swaps the two names atomically, as a racing attacker would."""
    if libc.renameat2(AT_FDCWD, a.encode(), AT_FDCWD, b.encode(), RENAME_EXCHANGE) != 0:
        raise OSError(ctypes.get_errno(), "renameat2 " + a + " " + b)


def check(condition, what):
    global checks
    checks += 1
    print(("ok    " if condition else "FAIL  ") + what)
    if not condition:
        failures.append(what)


def see(what, value):
    print("seen  %s: %s" % (what, value))


class Probe:
    def __init__(self):
        self.process = subprocess.Popen(
            ["bash", os.path.join(ROOT, "scripts", "wine-run"), PROBE_EXE],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")

    def __call__(self, *fields):
        self.process.stdin.write("\t".join(fields) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the probe ended at: %r" % (fields,))
        return json.loads(line)

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=60)


def ok(answer):
    return answer.get("status") == "0x00000000"


def short(answer):
    """The facts of an open handle worth printing."""
    keys = ("status", "internal", "attrs", "tag", "is_dir", "serial", "index", "final", "final_error")
    return {k: answer[k] for k in keys if k in answer}


def listed(probe, handle):
    answer = probe("list", handle)
    return {e["name"]: e for e in answer["entries"]}


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return None


def dosattrib(path):
    try:
        return os.getxattr(path, "user.DOSATTRIB", follow_symlinks=False).decode()
    except OSError:
        return None


root_serial = None


def listing_and_ids(probe, stick, outside):
    """1 and 2: what a listing and an open with FILE_OPEN_REPARSE_POINT tell of links."""
    os.makedirs(os.path.join(stick, "L", "plain_dir"))
    write(os.path.join(stick, "L", "plain_file"), "plain")
    os.makedirs(os.path.join(outside, "target_dir"))
    write(os.path.join(outside, "target_file"), "target")
    os.symlink(os.path.join(outside, "target_dir"), os.path.join(stick, "L", "link_dir"))
    os.symlink(os.path.join(outside, "target_file"), os.path.join(stick, "L", "link_file"))
    probe("open", "L", "R", "L", "dir", "reparse")
    entries = listed(probe, "L")
    for name in ("plain_dir", "plain_file", "link_dir", "link_file"):
        path = os.path.join(stick, "L", name)
        e = entries.get(name)
        see("list " + name, "attrs=%s id=%s lstat_ino=%d stat_ino=%d" %
            (e and e["attrs"], e and e["id"], os.lstat(path).st_ino, os.stat(path).st_ino))
    for name in ("plain_dir", "plain_file"):
        e = entries[name]
        check(e["id"] == os.lstat(os.path.join(stick, "L", name)).st_ino,
              "the listed id of %s is its inode" % name)
        opened = probe("open", name, "L", name, "dir" if name == "plain_dir" else "file", "reparse")
        see("open " + name, short(opened))
        check(ok(opened) and opened["internal"] == e["id"],
              "a handle on %s has the id that the listing gave" % name)
        check(ok(opened) and opened["index"] == e["id"],
              "GetFileInformationByHandle of %s gives the same index" % name)
        probe("close", name)
    for name, kind in (("link_dir", "any"), ("link_dir", "dir"), ("link_file", "any"), ("link_file", "file")):
        path = os.path.join(stick, "L", name)
        e = entries[name]
        for options in ("reparse", "-"):
            opened = probe("open", "h", "L", name, kind, options)
            see("open %s kind=%s opts=%s" % (name, kind, options), short(opened))
            if ok(opened):
                reached = ("target" if opened["internal"] == os.stat(path).st_ino else
                           "link itself" if opened["internal"] == os.lstat(path).st_ino else "other")
                see("  reached", reached)
                # What the layer checks an open against: the listed id and
                # attributes, and the root's volume serial.
                check(reached == "link itself" or opened["internal"] != e["id"] or
                      opened["attrs"] != e["attrs"] or opened.get("serial") != root_serial,
                      "an open of %s (kind %s, %s) that followed it differs from the listed entry "
                      "in id, attributes or volume" % (name, kind, options))
                probe("close", "h")


def deletes(probe, stick, outside):
    """Deletion and creation through handles with nothing swapped; and of links."""
    d = os.path.join(stick, "D")
    os.makedirs(os.path.join(d, "empty_dir"))
    write(os.path.join(d, "file"), "x")
    os.makedirs(os.path.join(outside, "dir_target"))
    write(os.path.join(outside, "file_target"), "target")
    os.symlink(os.path.join(outside, "dir_target"), os.path.join(d, "dir_link"))
    os.symlink(os.path.join(outside, "file_target"), os.path.join(d, "file_link"))
    write(os.path.join(d, "inner_target"), "inner")
    os.symlink(os.path.join(d, "inner_target"), os.path.join(d, "inner_link"))
    probe("open", "D", "R", "D", "dir", "reparse")
    for name, kind in (("made_file", "file"), ("made_dir", "dir")):
        made = probe("create", "m", "D", name, kind)
        see("create %s (no swap)" % name, short(made))
        again = probe("create", "m2", "D", name, kind)
        see("  create it again", again["status"])
        check(not ok(again), "an exclusive create of an existing %s fails" % name)
        probe("close", "m")
    entries = listed(probe, "D")
    see("list inner_link", "attrs=%s id=%s; inner_target id=%s" % (
        entries["inner_link"]["attrs"], entries["inner_link"]["id"], entries["inner_target"]["id"]))
    for name, kind in (("file", "file"), ("empty_dir", "dir"), ("file_link", "any"), ("dir_link", "any"),
                       ("inner_link", "any")):
        path = os.path.join(d, name)
        target = os.path.realpath(path)
        opened = probe("open", "h", "D", name, kind, "reparse")
        see("open %s" % name, short(opened))
        deleted = probe("delete", "h")
        closed = probe("close", "h")
        entry_left = os.path.lexists(path)
        target_left = os.path.exists(target)
        see("delete %s" % name, "open %s delete %s close %s; entry %s, target %s" % (
            opened["status"], deleted["status"], closed["status"],
            "left" if entry_left else "gone", "left" if target_left else "GONE"))
        if name in ("file", "empty_dir"):
            check(not entry_left, "deleting %s through its handle removes it" % name)
        if name == "inner_link":
            # The listing and the handle agree on id, attributes and volume:
            # only the name the handle reports tells that the link was followed.
            check(opened.get("final", "").endswith("\\inner_target"),
                  "a handle on a file link inside the stick names its target")
    probe("close", "D")


def swapped_folder(probe, stick, outside):
    """3: a folder handle held while the folder is swapped for a link that leads outside."""
    real = os.path.join(stick, "A")
    moved = os.path.join(stick, "A_moved")   # where the real A is while swapped
    lure = os.path.join(outside, "B")
    os.makedirs(real)
    os.makedirs(lure)
    for folder, text in ((real, "real"), (lure, "outside")):
        for name in ("F", "G", "H"):
            write(os.path.join(folder, name), text)
    os.symlink(lure, moved)
    swap = lambda: exchange(real, moved)

    # (a) exclusive create relative to a handle whose folder has been swapped away.
    held = probe("open", "A", "R", "A", "dir", "reparse")
    see("open A", short(held))
    swap()
    made_file = probe("create", "nf", "A", "new_file", "file")
    made_dir = probe("create", "nd", "A", "new_dir", "dir")
    see("create new_file after swap", short(made_file))
    see("create new_dir after swap", short(made_dir))
    probe("close", "nf")
    probe("close", "nd")
    for name in ("new_file", "new_dir"):
        inside = os.path.lexists(os.path.join(moved, name))
        out = os.path.lexists(os.path.join(lure, name))
        see("  %s lands" % name, "in real A" if inside and not out else "OUTSIDE" if out else "nowhere")
        check(not out, "nothing is created outside through a swapped folder handle (%s)" % name)
        check(inside, "%s is made in the folder the handle holds" % name)
    # What the handle reports now that its folder goes under another name.
    see("A after swap", short(probe("info", "A")))
    listing = listed(probe, "A")
    see("list A after swap", sorted(listing))
    check("new_file" in listing and all(read(os.path.join(lure, n)) == "outside" for n in "FGH"),
          "the listing of the swapped handle is of the real A")

    # (b1) F opened before the swap, delete disposition set after it.
    swap()   # A is the real folder again
    f_before = probe("open", "F", "A", "F", "file", "reparse")
    swap()
    deleted = probe("delete", "F")
    closed = probe("close", "F")
    see("(b1) delete F opened before swap", "delete %s close %s; real F %s, outside F %s" %
        (deleted["status"], closed["status"], read(os.path.join(moved, "F")), read(os.path.join(lure, "F"))))
    check(read(os.path.join(lure, "F")) == "outside", "deleting a file opened before the swap spares the outside one")
    f_before_gone = read(os.path.join(moved, "F")) is None

    # (b2) G opened relative to the swapped handle, swapped back, then deleted.
    f_after = probe("open", "G", "A", "G", "file", "reparse")
    see("(b2) open G after swap", short(f_after))
    see("  inodes", "real G %d, outside G %d" % (os.stat(os.path.join(moved, "G")).st_ino,
                                                os.stat(os.path.join(lure, "G")).st_ino))
    swap()   # real A back under its own name
    deleted = probe("delete", "G")
    closed = probe("close", "G")
    see("(b2) delete G after swap back", "delete %s close %s; real G %s, outside G %s" %
        (deleted["status"], closed["status"], read(os.path.join(real, "G")), read(os.path.join(lure, "G"))))
    check(read(os.path.join(lure, "G")) == "outside", "deleting a file opened through a swapped handle spares the outside one")
    see("  real files deleted", "F: %s, G: %s" % (f_before_gone, read(os.path.join(real, "G")) is None))

    # (c) attributes through a file opened relative to the swapped handle.
    swap()
    h = probe("open", "H", "A", "H", "file", "reparse")
    see("(c) open H after swap", short(h))
    marked = probe("attr", "H", "%x" % HIDDEN_SYSTEM)
    facts = probe("info", "H")
    probe("close", "H")
    see("(c) attr H after swap", "open %s set %s attrs now %s; real H xattr %r, outside H xattr %r" %
        (h["status"], marked["status"], facts.get("attrs"), dosattrib(os.path.join(moved, "H")),
         dosattrib(os.path.join(lure, "H"))))
    check(dosattrib(os.path.join(lure, "H")) is None, "nothing outside is marked through a swapped folder handle")
    swap()
    probe("close", "A")
    return f_before, f_after


def names(probe, stick, outside):
    """4: names that Win32 would rewrite, and names that differ only in case."""
    other = os.path.join(outside, "other")
    os.makedirs(other)
    n1 = os.path.join(stick, "N1")
    os.makedirs(os.path.join(n1, "cfs."))
    os.symlink(other, os.path.join(n1, "cfs"))
    os.makedirs(os.path.join(n1, "x "))
    os.symlink(other, os.path.join(n1, "x"))
    probe("open", "N1", "R", "N1", "dir", "reparse")
    see("list N1", {n: (e["attrs"], e["id"]) for n, e in listed(probe, "N1").items()})
    cases = [("N1", "cfs.", "cfs."), ("N1", "x ", "x ")]
    n2 = os.path.join(stick, "N2")
    os.makedirs(os.path.join(n2, "CFS"))
    os.symlink(other, os.path.join(n2, "cfs"))
    probe("open", "N2", "R", "N2", "dir", "reparse")
    see("list N2", {n: (e["attrs"], e["id"]) for n, e in listed(probe, "N2").items()})
    cases += [("N2", "CFS", "CFS"), ("N2", "cfs", "cfs")]
    for folder, name, expected in cases:
        for options in ("reparse", "reparse,ci"):
            opened = probe("open", "h", folder, name, "any", options)
            path = os.path.join(stick, folder, expected)
            reached = None
            if ok(opened):
                ino = opened["internal"]
                reached = ("%r itself" % expected if ino == os.lstat(path).st_ino else
                           "outside (followed %r)" % expected if ino == os.stat(path).st_ino else
                           "another entry (id %d)" % ino)
                probe("close", "h")
            see("open %s/%r opts=%s" % (folder, name, options), "%s -> %s; %s" % (
                opened["status"], reached, short(opened).get("final", short(opened).get("final_error"))))
            if os.path.isdir(path) and not os.path.islink(path):
                check(reached == "%r itself" % expected, "a relative open of %r reaches %r (%s)" % (name, expected, options))


def main():
    os.makedirs(DOSDEVICES, exist_ok=True)
    work = tempfile.mkdtemp(prefix="nt-relative-", dir=BUILD_WIN)
    stick = os.path.join(work, "stick")
    outside = os.path.join(work, "outside")
    os.makedirs(stick)
    os.makedirs(outside)
    link = os.path.join(DOSDEVICES, LETTER + ":")
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(stick, link)
    probe = Probe()
    try:
        root = probe("root", "R", LETTER.upper() + ":\\")
        see("root", short(root))
        check(ok(root), "the drive's root opens")
        global root_serial
        root_serial = root.get("serial")
        listing_and_ids(probe, stick, outside)
        deletes(probe, stick, outside)
        swapped_folder(probe, stick, outside)
        names(probe, stick, outside)
    finally:
        probe.close()
        os.remove(link)
        shutil.rmtree(work)
    print("%d passed, %d failed" % (checks - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
