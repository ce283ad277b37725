#!/usr/bin/env bash
# Runs a command in a Wine prefix of its own whose screen has the given DPI:
#
#   in_dpi_prefix.sh DPI COMMAND...
#
# Wine reads the DPI (HKCU\Control Panel\Desktop, LogPixels) when its
# server starts, so each DPI gets its own prefix, $BUILD_WIN/dpi-<DPI>, with
# a wineserver of its own: setting it and restarting that server leaves the
# shared prefix, and the tests running in it, alone. The run also gets an
# Xvfb display of its own: two Wine servers on one display take the
# keyboard focus from each other, which the shared tests' typing would feel.
# The command finds WINEPREFIX and DISPLAY set; on the way out only this
# prefix's server and this display are ended.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
dpi=$1
shift
: "${BUILD_WIN:?BUILD_WIN must name the Windows build tree}"
. "$root/scripts/wine-env.sh"
. "$root/scripts/session-steps.sh"
enter_own_prefix "$BUILD_WIN/dpi-$dpi"

if [ ! -f "$WINEPREFIX/.initialised" ]; then
  boot_wine_prefix "Creating the Wine prefix for $dpi dpi in $WINEPREFIX (first run only)..." \
                   "$BUILD_WIN/dpi-$dpi/wineboot.log"
  touch "$WINEPREFIX/.initialised"
fi
[ -f "$WINEPREFIX/$FONTS_STAMP" ] || set_up_prefix_fonts
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
# Ends this prefix's server (and only it), so that the next start reads the DPI.
wineserver -k 2>/dev/null || true
wineserver -w
start_prefix_services
"$@"
