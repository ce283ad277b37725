"""Sticks that point outside themselves: Unix symbolic links in a stick's
folder (Wine shows one to a directory as a directory with
FILE_ATTRIBUTE_REPARSE_POINT, one to a file as a plain file), and a snapshot
of the outside folder they lead to, with the attributes that Wine keeps in
the user.DOSATTRIB extended attribute, to show that nothing there changed.
The command-line tests (natively and under Wine) and the window's tests use
the same sticks."""
import os
import stat

PAGE_NAME = "磁盘免疫成功！.html"
PAGE_BYTES = (b"<html>\r\n<head>\r\n<meta http-equiv='refresh' content='0.1;url=http://xyr.test/'>\r\n"
              b"</head>\r\n</html>\r\n")
SECRET = b"the computer's own file\r\n"


def make_outside(outside):
    """The outside folder: a file, and a folder without Con, both the computer's."""
    os.makedirs(os.path.join(outside, "folder"), exist_ok=True)
    with open(os.path.join(outside, "file.txt"), "wb") as f:
        f.write(SECRET)
    with open(os.path.join(outside, "empty.txt"), "wb"):
        pass


def _autorun(root, con=False):
    os.makedirs(os.path.join(root, "Autorun.inf", "Con") if con else os.path.join(root, "Autorun.inf"))


# What each stick holds; each link leads outside.
STICKS = {
    # The name Autorun.inf taken by a link to a folder without Con (a junction on NTFS).
    "autorun-to-folder": lambda root, out: os.symlink(os.path.join(out, "folder"), os.path.join(root, "Autorun.inf")),
    # ... or by a link to a file.
    "autorun-to-file": lambda root, out: os.symlink(os.path.join(out, "file.txt"), os.path.join(root, "Autorun.inf")),
    # Con a link to a folder, inside a directory Autorun.inf.
    "con-to-folder": lambda root, out: (_autorun(root),
                                        os.symlink(os.path.join(out, "folder"), os.path.join(root, "Autorun.inf", "Con"))),
    # The page a link to an empty file, which immunizing would take for a page cut short.
    "page-to-file": lambda root, out: (_autorun(root, True),
                                       os.symlink(os.path.join(out, "empty.txt"),
                                                  os.path.join(root, "Autorun.inf", "Con", PAGE_NAME))),
    # No link: Autorun.inf holding a plain file Con, a tree that cannot be completed.
    "con-file": lambda root, out: (_autorun(root), open(os.path.join(root, "Autorun.inf", "Con"), "wb").close()),
}


def make_stick(name, root, outside):
    make_outside(outside)
    STICKS[name](root, outside)


def snapshot(top):
    """Every entry of top and below it: kind, bytes of a file, link target, DOS attributes."""
    found = {}
    for base, dirs, files in os.walk(top):
        for path in [base] + [os.path.join(base, name) for name in files + dirs]:
            info = os.lstat(path)
            try:
                attributes = os.getxattr(path, "user.DOSATTRIB", follow_symlinks=False)
            except OSError:
                attributes = None
            data = None
            if stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    data = f.read()
            elif stat.S_ISLNK(info.st_mode):
                data = os.readlink(path)
            found[os.path.relpath(path, top)] = (stat.S_IFMT(info.st_mode), data, attributes)
    return found


def entries(root):
    """The stick's entries below root, links as links (never followed), directories ending in '/'."""
    out = set()
    for base, dirs, files in os.walk(root):
        for name in dirs:
            path = os.path.join(base, name)
            out.add(os.path.relpath(path, root) + ("" if os.path.islink(path) else "/"))
        out.update(os.path.relpath(os.path.join(base, name), root) for name in files)
    return out


IMMUNE_TREE = {"Autorun.inf/", "Autorun.inf/Con/", "Autorun.inf/Con/" + PAGE_NAME}
CON_ENTRIES = {"Autorun.inf/", "Autorun.inf/Con"}
FOREIGN = "Autorun.inf holds something that immunizing did not make, nothing removed: "
CON_LINK = "a link, not followed; Autorun.inf holds a link named Con (partly immunized)"
CON_FILE = "path/file access error: the name is taken; Autorun.inf holds a file named Con (partly immunized)"
ALREADY = "already immunized, nothing changed"


def cases_alike_on_both(separator):
    """The cases (stick, command, result, English message, entries after)
    that every system words alike, paths in messages with its separator."""
    con, page = separator.join(["Autorun.inf", "Con"]), separator.join(["Autorun.inf", "Con", PAGE_NAME])
    return [
        ("con-to-folder", ["status"], "partial",
         "partly immunized; Autorun.inf holds a link named Con (not followed; immunize cannot complete the tree)",
         CON_ENTRIES),
        ("con-to-folder", ["immunize"], "failed", CON_LINK, CON_ENTRIES),
        ("con-to-folder", ["immunize", "--force"], "failed", CON_LINK, CON_ENTRIES),
        ("con-to-folder", ["remove"], "failed", FOREIGN + con, CON_ENTRIES),
        ("page-to-file", ["status"], "immunized",
         "immunized; the page is a link (not followed; immunize does not write it)", IMMUNE_TREE),
        ("page-to-file", ["immunize"], "already-immunized", ALREADY, IMMUNE_TREE),
        ("page-to-file", ["immunize", "--force"], "already-immunized", ALREADY, IMMUNE_TREE),
        ("page-to-file", ["remove"], "failed", FOREIGN + page, IMMUNE_TREE),
        ("con-file", ["status"], "partial",
         "partly immunized; Autorun.inf holds a file named Con (immunize cannot complete the tree)", CON_ENTRIES),
        ("con-file", ["immunize"], "failed", CON_FILE, CON_ENTRIES),
        ("con-file", ["remove"], "failed", FOREIGN + con, CON_ENTRIES),
    ]


def check_each(test, cases, plugged, run):
    """Each case (stick, command, result, message, entries after) on a fresh
    stick: plugged() gives its root and an outside folder, run(command) the
    finished run and the target it names. The outside folder must stay as it was."""
    for stick, command, result, message, after in cases:
        with test.subTest(stick=stick, command=command):
            root, outside = plugged()
            make_stick(stick, root, outside)
            before = snapshot(outside)
            done, target = run(command)
            test.assertEqual((done.status, done.results(), done.json[0]["message"]),
                             (1 if result == "failed" else 0, [(target, result)], message), done)
            test.assertEqual(entries(root), after)
            test.assertEqual(snapshot(outside), before)
