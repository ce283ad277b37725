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
enter_own_prefix "$folder"
boot_wine_prefix "Creating the Wine prefix for installing packages in $WINEPREFIX..." "$folder/wineboot.log"
set_up_prefix_fonts
wineserver -w
start_prefix_services
"$@"
