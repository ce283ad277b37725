# Sourced by session.sh and tests/dpi/in_dpi_prefix.sh: the steps of
# starting an Xvfb display and making a Wine prefix that both take alike.

# Starts Xvfb on the first free display number from $1, its output going to
# $2; sets XVFB_PID and XVFB_NUMBER. Waiting for its socket stays with the
# callers: the session waits and goes on regardless, a DPI run retries.
launch_xvfb() {
  local n=$1
  while [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$2" 2>&1 &
  XVFB_PID=$!
  XVFB_NUMBER=$n
}

# A display of a run's own, from :200 on, its output going to $1: sets
# DISPLAY and XVFB_PID. A Wine server of its own beside the shared one
# would take the keyboard focus from the shared display's typing tests.
start_own_display() {
  local n=200
  for _ in $(seq 1 20); do
    launch_xvfb "$n" "$1"
    n=$XVFB_NUMBER
    for _ in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X${n}" ] && { export DISPLAY=":$n"; return 0; }
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    n=$((n + 1))  # taken meanwhile by another run: the next one
  done
  echo "no Xvfb display could be started" >&2
  return 1
}

# A Wine prefix and a display of a run's own, in the folder $1 (the prefix
# $1/wineprefix, its lock, Xvfb's log): WINEPREFIX and DISPLAY are set, and
# on the way out only this prefix's server and this display are ended.
enter_own_prefix() {
  export WINEPREFIX="$1/wineprefix"
  mkdir -p "$1"
  exec 9>"$1/lock"
  flock 9
  trap leave_own_prefix EXIT
  start_own_display "$1/xvfb.log"
}
leave_own_prefix() {
  wineserver -k 2>/dev/null || true
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}

# The prefix's server kept running, Wine's services started by a program
# whose output goes nowhere (they inherit the first program's output: let
# that be no test), and the desktop anchor of $BUILD_WIN's tests, waited for
# a moment until its desktop is up.
start_prefix_services() {
  wineserver -p </dev/null >/dev/null 2>&1 || true
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  if [ -x "$BUILD_WIN/tests/support/desktop_anchor.exe" ]; then
    wine "$BUILD_WIN/tests/support/desktop_anchor.exe" </dev/null >/dev/null 2>&1 &
    for _ in $(seq 1 50); do
      pgrep -f 'explorer.exe /desktop' >/dev/null && break
      sleep 0.1
    done
  fi
}

# A new prefix in $WINEPREFIX, whatever was there before: $1 is said, the
# output of wineboot goes to $2.
boot_wine_prefix() {
  rm -rf "$WINEPREFIX"
  echo "$1"
  wineboot -i >"$2" 2>&1 || true
}

# Chinese face names resolve to Song and Ming faces like those of Chinese
# Windows: 宋体 (SimSun) to AR PL UMing CN, 新細明體 (PMingLiU) to AR PL
# UMing TW, each with its other names.
replace_chinese_fonts() {
  local face
  for face in "宋体" "SimSun" "新宋体" "NSimSun"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "AR PL UMing CN" /f >/dev/null 2>&1
  done
  for face in "新細明體" "PMingLiU" "細明體" "MingLiU"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "AR PL UMing TW" /f >/dev/null 2>&1
  done
}

# Wine's own Tahoma (the English texts' face, as on every Windows) and
# Marlett (the title bar's buttons), from Debian's fonts-wine, copied into
# the prefix's Fonts folder: this Wine does not look in fonts-wine's. Not
# its Tahoma Bold: Wine would take it for its bold captions of MS Shell Dlg
# (Tahoma here) in Chinese too, whose characters it has not, and which it
# otherwise draws in the Song face.
WINE_FONTS=/usr/share/wine/fonts
copy_wine_fonts() {
  local font
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  rm -f "$WINEPREFIX/drive_c/windows/Fonts/tahomabd.ttf"
  for font in tahoma.ttf marlett.ttf; do
    if [ -f "$WINE_FONTS/$font" ]; then cp -f "$WINE_FONTS/$font" "$WINEPREFIX/drive_c/windows/Fonts/"; fi
  done
}

# Once per prefix: a prefix made before gets them too.
FONTS_STAMP=.fonts-uming-tahoma
set_up_prefix_fonts() {
  replace_chinese_fonts
  copy_wine_fonts
  touch "$WINEPREFIX/$FONTS_STAMP"
}
