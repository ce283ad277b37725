#!/usr/bin/env bash
# Runs a command in a new Wine prefix of its own, $BUILD_WIN/msi/wineprefix,
# made anew for each run, on an Xvfb display of its own: packages are
# installed and removed there, which leaves the shared prefix (its machine
# registry, its Program Files) and the tests running in it alone. The
# command finds WINEPREFIX and DISPLAY set; on the way out only this
# prefix's server and this display are ended.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
: "${BUILD_WIN:?BUILD_WIN must name the Windows build tree}"
. "$root/scripts/wine-env.sh"
. "$root/scripts/session-steps.sh"
folder="$BUILD_WIN/msi"
export WINEPREFIX="$folder/wineprefix"
mkdir -p "$folder"
exec 9>"$folder/lock"
flock 9

end_run() {
  wineserver -k 2>/dev/null || true
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap end_run EXIT
start_own_display "$folder/xvfb.log"
boot_wine_prefix "Creating the Wine prefix for installing packages in $WINEPREFIX..." "$folder/wineboot.log"
wineserver -w
wineserver -p </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
if [ -x "$BUILD_WIN/tests/support/desktop_anchor.exe" ]; then
  wine "$BUILD_WIN/tests/support/desktop_anchor.exe" </dev/null >/dev/null 2>&1 &
fi
"$@"
