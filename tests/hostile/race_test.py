#!/usr/bin/env python3
"""Races against a stick that changes under the program: while a command
runs, the swapper exchanges one entry of the stick (Autorun.inf, Con, or a
hidden folder for the repair) with a symbolic link to a tree outside the
stick that looks like one (its own Con with a page, an Autorun.inf file,
hidden scripts), again and again, atomically. Each command is run many
times so; after each run the swapper is stopped, the stick's entry put back
where it was, and then

- the outside tree must be as it was: the same entries, bytes, modes and
  DOS attributes (user.DOSATTRIB); nothing there is made, written, marked
  or deleted through the link;
- what the command said must be what the stick holds: immunized means the
  whole tree with its page, removed means nothing left, "cannot delete"
  means the file still there, what a failure says it left is what is there,
  a repaired entry is shown again on the stick itself.

Each test prints its runs, exchanges, outside changes and contradictions,
and fails on any outside change or contradiction.

Natively with QUELLIBOR (the Linux program), under Wine with QUELLIBOR_CLI,
BUILD_WIN and WORM_STICK; SWAPPER is the native swapper (swapper.c).
HOSTILE_RUNS sets the runs of each race (natively 4000, under Wine 300).
"""
import collections
import os
import shutil
import signal
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hostile_sticks as sticks  # noqa: E402
from hostile_sticks import HIDDEN, IMMUNE_TREE, PAGE, READ_ONLY, SYSTEM  # noqa: E402

SWAPPER = os.environ.get("SWAPPER", "")
RUNS = int(os.environ.get("HOSTILE_RUNS") or (300 if sticks.UNDER_WINE else 4000))
# Examples of each kind of fault printed, beyond the counts.
EXAMPLES = 3


# The sticks the races start from, each made afresh before every run.
def bare(root):
    pass


def half_made(root):
    os.mkdir(os.path.join(root, "Autorun.inf"))


def without_page(root):
    os.makedirs(os.path.join(root, "Autorun.inf", "Con"))


def immunized(root):
    os.makedirs(os.path.join(root, "Autorun.inf", "Con"))
    sticks.write(os.path.join(root, PAGE), sticks.PAGE_BYTES)


def worm_file(root):
    path = os.path.join(root, "Autorun.inf")
    sticks.write(path, sticks.BLOCKER)
    sticks.mark(path, HIDDEN | SYSTEM | READ_ONLY)


# The worm's folder for the repair: hidden cfs with hidden scripts that its
# decoy cfs.lnk starts by a wildcard.
WORM_FOLDER = "cfs"
DECOY = "cfs.lnk"
DECOY_ARGUMENTS = "/c start cfs\\*.vbs & explorer cfs"


def worm_folder(root, decoy):
    folder = os.path.join(root, WORM_FOLDER)
    os.mkdir(folder)
    for name in ("a.vbs", "b.vbs"):
        sticks.write(os.path.join(folder, name), b"WScript.Echo 1\r\n")
        sticks.mark(os.path.join(folder, name), HIDDEN | SYSTEM)
    sticks.mark(folder, HIDDEN | SYSTEM)
    sticks.write(os.path.join(root, DECOY), decoy)


# What a failed immunize says it left, and what the stick then holds
# (from what it held before). The longer phrase first: it holds the shorter.
LEFT = [
    ("is in the way, not immunized", lambda before: before),
    ("the Autorun.inf file was deleted, nothing was made", lambda before: set()),
    ("nothing was made", lambda before: before),
    ("an empty Autorun.inf directory was left", lambda before: {"Autorun.inf/"}),
    ("Con was left without its page", lambda before: {"Autorun.inf/", "Autorun.inf/Con/"}),
    ("the page was left cut short", lambda before: IMMUNE_TREE),
]


def judge_immunize(done, root, before):
    """What immunize (with --force or not) said against the stick after it."""
    result, message = done["result"], done["message"]
    now = sticks.entries(root)
    if result in ("immunized", "already-immunized"):
        return None if sticks.page_whole(root) else "%s, but the stick holds %s" % (result, sorted(now))
    if sticks.page_whole(root):
        return "%s (%s), but the stick is immunized" % (result, message)
    if "cannot delete the Autorun.inf file" in message and "Autorun.inf" not in now:
        return "'%s', but the file is gone" % message
    for phrase, left in LEFT:
        if phrase in message:
            expected = left(before)
            if now != expected:
                return "'%s', but the stick holds %s" % (message, sorted(now))
            if phrase == "the page was left cut short" and sticks.read(os.path.join(root, PAGE)) == sticks.PAGE_BYTES:
                return "'%s', but the page is whole" % message
            break
    return None


def judge_remove(done, root, before):
    result, message = done["result"], done["message"]
    now = sticks.entries(root)
    if result == "removed":
        return None if not now else "removed, but the stick holds %s" % sorted(now)
    if result == "not-immunized" or "nothing removed" in message:
        return None if now == before else "'%s', but the stick holds %s" % (message, sorted(now))
    if "Autorun.inf/" not in now:
        return "failed (%s), but Autorun.inf is gone" % message
    return None


def stick_path(path):
    """A path the repair names, relative to the stick."""
    prefix = sticks.windows_path("", "")
    return path[len(prefix):].replace("\\", "/")


def judge_repair(done, root, before):
    result, message = done["result"], done["message"]
    if result == "clean":
        return None if sticks.entries(root) == before else "clean, but the stick changed"
    faults = []
    for path in done.get("deleted", []):
        if os.path.lexists(os.path.join(root, stick_path(path))):
            faults.append("deleted %s, but it is there" % path)
    for path in done.get("shown", []):
        place = os.path.join(root, stick_path(path))
        if not os.path.lexists(place):
            faults.append("shown %s, which is not on the stick" % path)
        elif result == "repaired" and sticks.marks(place):
            faults.append("shown %s, but it is still hidden" % path)
    for path in done.get("payloads", []):
        if not os.path.lexists(os.path.join(root, stick_path(path))):
            faults.append("payload %s, which is not on the stick" % path)
    return "; ".join(faults) or None


# name: (command, the stick, the entry exchanged, where its link leads in
# the outside tree, the judge, Wine only)
# Races that Wine's own server can lose, whatever a program asks of it: a
# file opened through a link swapped in is recorded under the stick's path
# when the swap comes back before the server resolves the name it opened
# (so every later check of that handle sees the stick's entry), and a
# deletion checks the path, then unlinks it by path. Under Wine these count
# their outside changes without failing; natively, where the program's own
# openat and unlinkat are the whole story, they must be none.
WINE_SERVER_RACES = {"remove_at_autorun", "remove_at_con", "force_at_autorun"}

RACES = {
    "immunize_half_made_at_autorun": (["immunize"], half_made, "Autorun.inf", "", judge_immunize, False),
    "immunize_half_made_at_con": (["immunize"], half_made, "Autorun.inf/Con", "Con", judge_immunize, False),
    "immunize_without_page_at_con": (["immunize"], without_page, "Autorun.inf/Con", "Con", judge_immunize,
                                     False),
    "immunize_bare_at_autorun": (["immunize"], bare, "Autorun.inf", "", judge_immunize, False),
    "immunize_bare_at_con": (["immunize"], bare, "Autorun.inf/Con", "Con", judge_immunize, False),
    "remove_at_autorun": (["remove"], immunized, "Autorun.inf", "", judge_remove, False),
    "remove_at_con": (["remove"], immunized, "Autorun.inf/Con", "Con", judge_remove, False),
    "force_at_autorun": (["immunize", "--force"], worm_file, "Autorun.inf", "Autorun.inf", judge_immunize, False),
    "force_at_con": (["immunize", "--force"], worm_file, "Autorun.inf/Con", "Con", judge_immunize, False),
    "repair_at_hidden_folder": (["repair"], worm_folder, WORM_FOLDER, "", judge_repair, True),
}


def is_link(path):
    return os.path.islink(path)


class Swapper:
    """The swapper on a and b, stopped between runs (SIGSTOP, SIGCONT)."""

    def __init__(self, a, b):
        self.process = subprocess.Popen([SWAPPER, a, b], stdout=subprocess.PIPE, text=True)
        self.pause()

    def go(self):
        os.kill(self.process.pid, signal.SIGCONT)

    def pause(self):
        os.kill(self.process.pid, signal.SIGSTOP)
        os.waitpid(self.process.pid, os.WUNTRACED)

    def end(self):
        self.process.send_signal(signal.SIGTERM)
        os.kill(self.process.pid, signal.SIGCONT)
        out, _ = self.process.communicate(timeout=30)
        return int(out.split()[1])


class Race(unittest.TestCase):
    def race(self, name):
        command, make_stick, swapped, leads_to, judge, wine_only = RACES[name]
        if wine_only and not sticks.UNDER_WINE:
            self.skipTest("the repair is Windows only")
        top = sticks.work_folder(self, "hostile-race.")
        root, spare, outside = (os.path.join(top, part) for part in ("stick", "spare", "outside"))
        os.mkdir(root)
        os.mkdir(spare)
        sticks.make_outside(outside)
        original = sticks.snapshot(outside)
        sticks.plug(self, root)
        decoy = sticks.make_shortcut(self, root, DECOY, DECOY_ARGUMENTS) if wine_only else None
        a = os.path.join(root, swapped)
        b = os.path.join(spare, os.path.basename(swapped))
        link_target = os.path.join(outside, leads_to) if leads_to else outside

        swapper = Swapper(a, b)
        outside_changes, contradictions, results = [], [], collections.Counter()
        links_taken, started = 0, time.monotonic()
        try:
            for _ in range(RUNS):
                shutil.rmtree(root)
                os.mkdir(root)
                if decoy:
                    make_stick(root, decoy)
                else:
                    make_stick(root)
                before = sticks.entries(root)
                # A link taken away in the run before leaves the stick's own entry at b.
                if os.path.isdir(b) and not is_link(b):
                    shutil.rmtree(b)
                elif os.path.lexists(b) and not is_link(b):
                    os.unlink(b)
                if not os.path.lexists(b):
                    os.symlink(link_target, b)
                swapper.go()
                done = sticks.run(root, *command)
                swapper.pause()
                # The stick's own entry back in its place, the link back at b.
                if is_link(a) and os.path.lexists(b) and not is_link(b):
                    sticks.exchange(a, b)
                if not is_link(b):
                    links_taken += 1  # the program took the link itself away, as it may
                answer = done.json[0] if len(done.json) == 1 else {"result": "no answer", "message": repr(done)}
                results[(answer["result"], answer["message"])] += 1
                now = sticks.snapshot(outside)
                if now != original:
                    outside_changes.append("%s (%s): %s" % (answer["result"], answer["message"],
                                                           "; ".join(sticks.changes(original, now))))
                    shutil.rmtree(outside)
                    sticks.make_outside(outside)
                fault = judge(answer, root, before) if len(done.json) == 1 else "no answer: %r" % done
                if fault and os.path.lexists(b) and not is_link(b) and os.path.lexists(a):
                    # With the link taken away, the stick's own entry went to b, and the
                    # swapper may have exchanged it with what the run left at a after
                    # the run ended: the run's words are about that, back at a.
                    sticks.exchange(a, b)
                    fault = judge(answer, root, before)
                if fault:
                    contradictions.append(fault)
        finally:
            swaps = swapper.end()
        seconds = time.monotonic() - started
        print("\n%s: %d runs in %.0f s, %d exchanges, %d outside changes, %d contradictions, "
              "%d links taken away by the program" % (name, RUNS, seconds, swaps, len(outside_changes),
                                                       len(contradictions), links_taken))
        for (result, message), count in results.most_common():
            print("  %5d %s: %s" % (count, result, message))
        for kind, found in (("outside change", outside_changes), ("contradiction", contradictions)):
            for example in found[:EXAMPLES]:
                print("  %s: %s" % (kind, example))
        sys.stdout.flush()
        self.assertGreater(swaps, RUNS, "the swapper hardly exchanged anything")
        if sticks.UNDER_WINE and name in WINE_SERVER_RACES:
            # Counted and shown above, not failed: see WINE_SERVER_RACES.
            self.assertEqual(len(contradictions), 0, "contradictions in %d runs" % RUNS)
            return
        self.assertEqual((len(outside_changes), len(contradictions)), (0, 0),
                         "outside changes and contradictions in %d runs" % RUNS)


def add_races():
    """A test per race, in a class per command."""
    classes = {}
    for name in RACES:
        group = name.split("_")[0].capitalize()
        cls = classes.setdefault(group, type(group, (Race,), {}))
        setattr(cls, "test_" + name, lambda self, name=name: self.race(name))
    globals().update(classes)


add_races()

if __name__ == "__main__":
    if not SWAPPER or not (sticks.QUELLIBOR or (sticks.CLI and sticks.BUILD_WIN and sticks.WORM_STICK)):
        sys.exit("SWAPPER, and QUELLIBOR or QUELLIBOR_CLI, BUILD_WIN and WORM_STICK must be set")
    unittest.main(verbosity=2)
