#!/usr/bin/env python3
"""quellibor immunize over 1,000 directories on a tmpfs in one call: time
per target, and system calls per target (strace -c) against the least the
job needs: two directory creations, one open, the page's writes (five
lines, one write each) and one close. Prints figures; not a test.

    python3 bench/cli/immunize_bench.py build/host/cli/quellibor
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TARGETS = 1000
RUNS = 5
PAGE_LINES = 5
LEAST = {"mkdir": 2, "open": 1, "write": PAGE_LINES, "close": 1}


def scratch():
    """A tmpfs of our own as root, else /dev/shm (a tmpfs too)."""
    top = tempfile.mkdtemp(prefix="cli-bench.", dir="/dev/shm" if os.geteuid() else None)
    if os.geteuid() == 0 and subprocess.run(["mount", "-t", "tmpfs", "-o", "size=256m", "cli-bench", top]).returncode == 0:
        return top, True
    return top, False


def fresh_targets(top):
    for name in os.listdir(top):
        shutil.rmtree(os.path.join(top, name))
    paths = [os.path.join(top, "stick%04d" % i) for i in range(TARGETS)]
    for path in paths:
        os.mkdir(path)
    return paths


def timed_run(program, paths):
    start = time.perf_counter()
    done = subprocess.run([program, "immunize"] + paths, stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter() - start
    if done.returncode:
        sys.exit("immunize failed with status %d" % done.returncode)
    return elapsed


def syscall_counts(program, paths, top):
    summary = os.path.join(top, "..strace")
    subprocess.run(["strace", "-c", "-f", "-o", summary, program, "immunize"] + paths,
                   stdout=subprocess.DEVNULL, check=True)
    counts = {}
    with open(summary) as f:
        for line in f:
            m = re.match(r"\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)\s*$", line)
            if m and m.group(2) != "total":
                counts[m.group(2)] = int(m.group(1))
    os.unlink(summary)
    return counts


def main(program):
    if not shutil.which("strace"):
        sys.exit("strace is needed (scripts/setup.sh installs it)")
    program = os.path.abspath(program)
    top, mounted = scratch()
    try:
        times = [timed_run(program, fresh_targets(top)) for _ in range(RUNS)]
        full = syscall_counts(program, fresh_targets(top), top)
        one = syscall_counts(program, fresh_targets(top)[:1], top)
    finally:
        if mounted:
            subprocess.run(["umount", top])
        shutil.rmtree(top, ignore_errors=True)

    median = statistics.median(times)
    print("quellibor immunize, %d directories on a tmpfs, one call, median of %d runs:" % (TARGETS, RUNS))
    print("  whole call:                  %8.1f ms" % (median * 1000))
    print("  per target:                  %8.1f us" % (median * 1e6 / TARGETS))
    # Start-up costs the same for one target as for a thousand: take it off.
    per_target = {name: (full.get(name, 0) - one.get(name, 0)) / (TARGETS - 1) for name in full}
    per_target = {k: v for k, v in per_target.items() if v >= 0.005}
    total = sum(per_target.values())
    least = sum(LEAST.values())
    print("  system calls per target:     %8.2f  (least the job needs: %d = 2 mkdir, 1 open, %d write, 1 close)"
          % (total, least, PAGE_LINES))
    print("  ratio to the least:          %8.2f" % (total / least))
    for name, count in sorted(per_target.items(), key=lambda kv: -kv[1]):
        print("    %-16s %6.2f" % (name, count))
    print("  beyond the least: one write for the target's line on standard output, the root's")
    print("  listing before anything is made (open, getdents64, fstat, close: it finds an")
    print("  Autorun.inf in any case of its name) and the fsync with which the file layer closes")
    print("  the page, so that a full medium shows at once.")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
