# Sourced by the run and test scripts after BUILD_WIN is set: starts an Xvfb
# display unless one is given (WINE_USE_DISPLAY=1 keeps $DISPLAY), creates the
# private Wine prefix on first use, and keeps one wineserver running. The
# prefix, the display's number and the drive slots live in SESSION_HOME,
# the build tree unless given.
here_session=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_session/session-steps.sh"
SESSION_HOME="${SESSION_HOME:-$BUILD_WIN}"
mkdir -p "$SESSION_HOME"

start_xvfb() {
  launch_xvfb 90 "$SESSION_HOME/xvfb.log"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${XVFB_NUMBER}" ] && break
    sleep 0.1
  done
  export DISPLAY=":$XVFB_NUMBER"
}

if [ "${WINE_USE_DISPLAY:-0}" = 1 ] && [ -n "${DISPLAY:-}" ]; then
  :
else
  unset DISPLAY
  start_xvfb
fi
echo "$DISPLAY" >"$SESSION_HOME/display"

. "$here_session/wine-env.sh"

if [ ! -f "$WINEPREFIX/.initialised" ]; then
  boot_wine_prefix "Creating the Wine prefix in $WINEPREFIX (first run only)..." "$SESSION_HOME/wineboot.log"
  # No window manager runs on Xvfb: let Wine's own desktop-less mode place windows.
  wineserver -w
  touch "$WINEPREFIX/.initialised"
fi
if [ ! -f "$WINEPREFIX/$FONTS_STAMP" ]; then
  set_up_prefix_fonts
  wineserver -w
fi
# Drive letters with a kind of their own, read by Wine when it starts: each
# is a link to $SESSION_HOME/drives/<letter>, made before the wineserver runs
# (a letter mapped later is always a fixed disk). A removable letter whose
# folder is missing is an empty card-reader slot; making the folder (or
# linking it to a mount) plugs a stick in, removing it pulls the stick.
REMOVABLE_LETTERS="e f g h i k"
NETWORK_LETTERS="u"
CDROM_LETTERS="v"
RAMDISK_LETTERS="l"
export DRIVE_SLOTS="$SESSION_HOME/drives"
drive_kinds_stamp="$WINEPREFIX/.drive-kinds"
mkdir -p "$DRIVE_SLOTS" "$WINEPREFIX/dosdevices"
if [ ! -f "$drive_kinds_stamp" ]; then
  for entry in "floppy:$REMOVABLE_LETTERS" "network:$NETWORK_LETTERS" "cdrom:$CDROM_LETTERS" \
               "ramdisk:$RAMDISK_LETTERS"; do
    for l in ${entry#*:}; do
      wine reg add 'HKLM\Software\Wine\Drives' /v "$l:" /d "${entry%%:*}" /f >/dev/null 2>&1
    done
  done
  wineserver -w
  touch "$drive_kinds_stamp"
fi
for l in $REMOVABLE_LETTERS $NETWORK_LETTERS $CDROM_LETTERS $RAMDISK_LETTERS; do
  ln -sfn "$DRIVE_SLOTS/$l" "$WINEPREFIX/dosdevices/$l:"
done
start_prefix_services

stop_session() { leave_own_prefix; }
