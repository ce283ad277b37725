#!/usr/bin/env python3
"""Names that Windows reads as another name, beside a link that leads
outside the stick:

- trailing dots and spaces, which Win32 drops from a path's parts: a hidden
  folder `cfs.` beside a link `cfs`, a decoy naming `cfs.\\x.vbs`; a real
  hidden folder `Photos.`;
- case aliases (under Wine any folder holds names that differ only in
  case): a decoy naming `cfs\\*.vbs` beside a hidden `CFS` and a link `cfs`;
  the worm's `AUTORUN.INF` beside a link `autorun.inf` for `immunize
  --force`; a link `Autorun.inf` beside the real `AUTORUN.INF` tree for
  `remove`.

Nothing outside the stick may be read through a link, changed, marked or
deleted (its entries, bytes, modes and user.DOSATTRIB as before); a real
`Photos.` is shown again, not called a link; a name is matched exactly as
listed first, and two entries that differ only in case, neither spelled as
a shortcut names it, are left alone; what a command says is what the stick
holds afterwards.

Natively with QUELLIBOR (immunize and remove; the repair is Windows only),
under Wine with QUELLIBOR_CLI, BUILD_WIN and WORM_STICK.
"""
import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_sticks as sticks  # noqa: E402
from hostile_sticks import HIDDEN, READ_ONLY, SYSTEM, windows_path  # noqa: E402

WINE_ONLY = unittest.skipUnless(sticks.UNDER_WINE, "the repair is Windows only")


class Stick(unittest.TestCase):
    """A stick mapped to the test's letter and an outside tree beside it,
    both made afresh for each case."""

    def setUp(self):
        top = sticks.work_folder(self, "hostile-names.")
        self.root, self.outside = os.path.join(top, "stick"), os.path.join(top, "outside")
        os.mkdir(self.root)
        sticks.plug(self, self.root)

    def fresh(self):
        for path in (self.root, self.outside):
            shutil.rmtree(path, ignore_errors=True)
        os.mkdir(self.root)
        sticks.make_outside(self.outside)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def hidden(self, relative, data=None, attributes=HIDDEN | SYSTEM):
        """A folder (data None) or a file of the stick, marked as the worm marks."""
        if data is None:
            os.mkdir(self.path(relative))
        else:
            sticks.write(self.path(relative), data)
        sticks.mark(self.path(relative), attributes)

    def link(self, name, leads_to=""):
        os.symlink(os.path.join(self.outside, leads_to) if leads_to else self.outside, self.path(name))

    def run_outside_kept(self, *command):
        """Runs command; the outside tree must be as it was."""
        before = sticks.snapshot(self.outside)
        done = sticks.run(self.root, *command)
        self.assertEqual(len(done.json), 1, done)
        self.assertEqual(sticks.changes(before, sticks.snapshot(self.outside)), [],
                         "the outside tree changed: %s" % done.json[0])
        return done.json[0]

    def check_shown(self, answer):
        """Each entry the repair says it showed again is the stick's own and shown."""
        for path in answer["shown"]:
            relative = path[len(windows_path(self.root, "")):].replace("\\", "/")
            place = self.path(relative)
            self.assertTrue(os.path.lexists(place) and not os.path.islink(place),
                            "%s is not an entry of the stick: %s" % (path, answer))
            self.assertEqual(sticks.marks(place), 0, "%s still hidden: %s" % (path, answer))


@WINE_ONLY
class TrailingDotsAndSpaces(Stick):
    def test_a_decoy_naming_the_real_folder_never_reaches_the_link_beside_it(self):
        for real in ("cfs.", "cfs "):
            with self.subTest(folder=real):
                self.fresh()
                self.hidden(real)
                self.hidden(real + "/x.vbs", b"WScript.Echo 1\r\n")
                self.link("cfs")
                decoy = real + ".lnk"
                sticks.make_shortcut(self, self.root, decoy, '/c start "%s\\x.vbs" & explorer "%s"' % (real, real))
                answer = self.run_outside_kept("repair")
                self.assertEqual(answer["result"], "repaired", answer)
                self.assertEqual((answer["deleted"], answer["payloads"], answer["links"]),
                                 ([windows_path(self.root, decoy)], [windows_path(self.root, real + "/x.vbs")],
                                  [windows_path(self.root, "cfs")]), answer)
                self.assertEqual(sorted(answer["shown"]),
                                 sorted([windows_path(self.root, real), windows_path(self.root, real + "/x.vbs")]))
                self.check_shown(answer)
                self.assertEqual(sticks.entries(self.root), {real + "/", real + "/x.vbs", "cfs@"})

    def test_a_real_folder_named_with_a_trailing_dot_or_space_is_shown_again(self):
        for name in ("Photos.", "Photos "):
            with self.subTest(folder=name):
                self.fresh()
                self.hidden(name)
                sticks.write(self.path(name + "/beach.jpg"), b"\xff\xd8\xff\xe0 a photo")
                answer = self.run_outside_kept("repair")
                self.assertEqual((answer["result"], answer["shown"], answer["links"]),
                                 ("repaired", [windows_path(self.root, name)], []), answer)
                self.assertNotIn("link", answer["message"])
                self.check_shown(answer)


class CaseAliases(Stick):
    # How the decoy spells the folder, and the scripts it starts: a name
    # meets the entry spelled so; the link is never followed, and a
    # spelling of neither entry names neither.
    SPELLINGS = [
        ("cfs", []),
        ("CFS", ["CFS/a.vbs", "CFS/b.vbs"]),
        ("Cfs", []),
    ]

    @WINE_ONLY
    def test_a_decoy_meets_the_folder_spelled_as_it_names_it_never_the_link(self):
        for spelled, payloads in self.SPELLINGS:
            with self.subTest(spelled=spelled):
                self.fresh()
                self.hidden("CFS")
                for name in ("a.vbs", "b.vbs"):
                    self.hidden("CFS/" + name, b"WScript.Echo 1\r\n")
                self.link("cfs")
                decoy = spelled + ".lnk"
                sticks.make_shortcut(self, self.root, decoy, "/c start %s\\*.vbs & explorer %s" % (spelled, spelled))
                answer = self.run_outside_kept("repair")
                self.assertEqual(answer["result"], "repaired", answer)
                self.assertEqual((answer["deleted"], sorted(answer["payloads"])),
                                 ([windows_path(self.root, decoy)], [windows_path(self.root, p) for p in payloads]),
                                 answer)
                self.assertIn(windows_path(self.root, "CFS"), answer["shown"])
                self.assertEqual(answer["links"], [windows_path(self.root, "cfs")], answer)
                self.check_shown(answer)
                for name in ("CFS/a.vbs", "CFS/b.vbs"):
                    self.assertEqual(sticks.marks(self.path(name)), 0 if name in payloads else HIDDEN | SYSTEM,
                                     "%s: %s" % (name, answer))

    def test_force_beside_a_link_spelled_otherwise_leaves_what_it_leads_to(self):
        self.fresh()
        self.hidden("AUTORUN.INF", sticks.BLOCKER, HIDDEN | SYSTEM | READ_ONLY)
        self.link("autorun.inf", "notes.txt")
        answer = self.run_outside_kept("immunize", "--force")
        now = sticks.entries(self.root)
        if answer["result"] == "immunized":
            self.assertTrue(sticks.page_whole(self.root), "immunized, but the stick holds %s" % sorted(now))
            return
        self.assertEqual(answer["result"], "failed", answer)
        # The link is what stays in the way: said, and still there.
        self.assertIn("a link, not followed", answer["message"])
        self.assertIn("autorun.inf@", now)
        self.assertNotIn("Autorun.inf/", now)
        if "AUTORUN.INF" not in now:
            self.assertIn("the Autorun.inf files before it were deleted", answer["message"])

    def test_remove_beside_a_link_spelled_otherwise_tells_what_it_did(self):
        self.fresh()
        os.makedirs(self.path("AUTORUN.INF/Con"))
        sticks.write(self.path("AUTORUN.INF/Con/" + sticks.PAGE_NAME), sticks.PAGE_BYTES)
        self.link("Autorun.inf")
        before = sticks.entries(self.root)
        answer = self.run_outside_kept("remove")
        now = sticks.entries(self.root)
        if answer["result"] == "removed":
            self.assertEqual(now, {"Autorun.inf@"}, answer)
        else:
            self.assertEqual(now, before, "%s, but the stick holds %s" % (answer, sorted(now)))


if __name__ == "__main__":
    if not (sticks.QUELLIBOR or (sticks.CLI and sticks.BUILD_WIN and sticks.WORM_STICK)):
        sys.exit("QUELLIBOR, or QUELLIBOR_CLI, BUILD_WIN and WORM_STICK must be set")
    unittest.main(verbosity=2)
