"""Where the release tests find what scripts/release.sh wrote, and what the
packages must carry: the version and the licence of the checkout."""
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DIST = os.environ.get("QUELLIBOR_DIST") or os.path.join(ROOT, "dist")
VERSION = os.environ["QUELLIBOR_VERSION"]
ZIP = os.path.join(DIST, "Quellibor-%s-win32.zip" % VERSION)
MSI = os.path.join(DIST, "Quellibor-%s-x86.msi" % VERSION)
DEB = os.path.join(DIST, "quellibor_%s_amd64.deb" % VERSION)

with open(os.path.join(ROOT, "LICENSE"), encoding="utf-8") as f:
    LICENSE_TEXT = f.read()
LICENSE_LINES = LICENSE_TEXT.splitlines()
