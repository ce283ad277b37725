#!/usr/bin/env python3
"""The release rebuilt from a copy of the checkout in another folder, later,
in another time zone, into build and release folders of its own, compared
file by file with the one scripts/release.sh wrote first: diffoscope finds
no difference.

    reproducible_test.py ReproducibleTests

Environment: QUELLIBOR_VERSION, QUELLIBOR_DIST (else dist/ of the checkout).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from release_files import DEB, DIST, MSI, ROOT, ZIP  # noqa: E402

RELEASE_FILES = [ZIP, MSI, DEB, os.path.join(DIST, "SHA256SUMS")]
UNSIGNED = "release.sh: no code-signing certificate (QUELLIBOR_SIGN_PKCS12) given: the release is unsigned"


def git(*args):
    return subprocess.run(["git", "-C", ROOT] + list(args), capture_output=True, check=True).stdout


def copy_checkout(target):
    """The checkout's files as git sees them (tracked or not ignored), with
    new times: no build tree, no .git."""
    names = git("ls-files", "-z", "--cached", "--others", "--exclude-standard").split(b"\0")
    for name in filter(None, names):
        source = os.path.join(ROOT, os.fsdecode(name))
        if os.path.isfile(source):
            os.makedirs(os.path.dirname(os.path.join(target, os.fsdecode(name))), exist_ok=True)
            shutil.copy(source, os.path.join(target, os.fsdecode(name)))


class ReproducibleTests(unittest.TestCase):
    def test_a_release_rebuilt_elsewhere_and_later_is_the_same_bytes(self):
        for path in RELEASE_FILES:
            self.assertTrue(os.path.isfile(path), "%s is missing: run scripts/release.sh first" % path)
        work = tempfile.mkdtemp(prefix="quellibor-rebuild-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        checkout = os.path.join(work, "another-checkout-of-quellibor")
        copy_checkout(checkout)
        # Later by more than a zip's two-second step.
        while time.time() < max(os.path.getmtime(path) for path in RELEASE_FILES) + 3:
            time.sleep(0.5)
        # The copy has no history: it gets the commit's time as release.sh takes it.
        epoch = os.environ.get("SOURCE_DATE_EPOCH") or git("log", "-1", "--format=%ct").decode().strip()
        env = dict(os.environ, SOURCE_DATE_EPOCH=epoch, TZ="Asia/Shanghai",
                   QUELLIBOR_BUILD=os.path.join(work, "build"), QUELLIBOR_DIST=os.path.join(work, "dist"))
        built = subprocess.run(["bash", "scripts/release.sh"], cwd=checkout, env=env, capture_output=True,
                               text=True, timeout=1500)
        self.assertEqual(built.returncode, 0, built.stdout[-3000:] + built.stderr[-3000:])
        self.assertEqual(built.stdout.splitlines().count(UNSIGNED), 1)
        for path in RELEASE_FILES:
            again = os.path.join(work, "dist", os.path.basename(path))
            compared = subprocess.run(["diffoscope", "--text", "-", "--no-default-limits", path, again],
                                      capture_output=True, text=True, timeout=600)
            self.assertEqual(compared.returncode, 0, compared.stdout[:20000] + compared.stderr[-2000:])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
