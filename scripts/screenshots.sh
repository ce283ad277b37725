#!/usr/bin/env bash
# Takes the README's screenshots of the window again, into docs/, each in a
# Wine virtual desktop so that the title bar shows: the window in each
# language after an immunize of the sandbox drive s:, its undo and a
# refresh of the list; with the list open; at 100 % and (in the 144 dpi
# prefix of the tests) at 150 %. Needs the Windows tree built.
#
#   bash scripts/screenshots.sh            (QUELLIBOR_BUILD as for the tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${QUELLIBOR_BUILD:-$root/build}
export BUILD_WIN="$build/win"
exe="$BUILD_WIN/app/Quellibor.exe"
dpi=${SCREENSHOT_DPI:-96}
if [ "$dpi" = 96 ]; then
  . scripts/session.sh
  slots="$DRIVE_SLOTS"
  trap 'rm -f "$WINEPREFIX/dosdevices/s:"; rm -rf "$slots/e"; stop_session' EXIT
else
  slots=  # in the DPI prefix, whose session in_dpi_prefix.sh keeps
  trap 'rm -f "$WINEPREFIX/dosdevices/s:"' EXIT
fi
work=$(mktemp -d "$BUILD_WIN/screenshots.XXXXXX")
scale() { echo $(( $1 * dpi / 96 )); }
client_w=$(scale 425) client_h=$(( 3195 * dpi / 1440 ))

# The bounding box of what differs from the desktop's colour at its corner:
# the window, with an open list or menu. Prints left top width height.
window_box() {
  import -window root -crop "$(scale 560)x$(scale 320)+0+0" +repage "$work/desk.png"
  python3 - "$work/desk.png" <<'PY'
import subprocess, sys
out = subprocess.run(["convert", sys.argv[1], "-depth", "8", "txt:-"], capture_output=True, text=True).stdout
pixels = {}
for line in out.splitlines()[1:]:
    where, _, rest = line.partition(":")
    x, y = map(int, where.split(","))
    pixels[x, y] = rest.split()[-1]
ground = pixels[0, 0]
xs = [x for (x, y), c in pixels.items() if c != ground]
ys = [y for (x, y), c in pixels.items() if c != ground]
print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
PY
}

# shot NAME STEPS ARGS...: the window started with ARGS in a desktop of its
# own, the STEPS done, docs/NAME.png saved.
shot() {
  local name=$1 steps=$2; shift 2
  local run="$work/$name" desktop="Q-$name"
  mkdir -p "$run/drive"
  cp "$exe" "$run/"
  ln -sfn "$run/drive" "$WINEPREFIX/dosdevices/s:"
  (cd "$run/drive" && wine explorer "/desktop=$desktop,$(scale 560)x$(scale 320)" "$run/Quellibor.exe" "$@" \
     </dev/null >/dev/null 2>&1 &)
  sleep 8
  xdotool search --name "^$desktop - Wine desktop\$" windowfocus >/dev/null 2>&1 || true
  read -r left top width height < <(window_box)
  local frame=$(( (width - client_w) / 2 ))
  local cx=$(( left + frame )) cy=$(( top + height - frame - client_h ))
  local step
  for step in $steps; do
    case $step in
      # By the mouse: a virtual desktop passes keys on only once clicked.
      immunize) xdotool mousemove $(( cx + $(scale 340) )) $(( cy + $(scale 32) )) click 1 ;;
      undo) xdotool mousemove $(( cx + $(scale 100) )) $(( cy + $(scale 18) )) click 3
            sleep 0.8
            xdotool mousemove_relative 20 10 click 1 ;;
      refresh) xdotool mousemove $(( cx + $(scale 222) )) $(( cy + $(scale 37) )) click 1 ;;
      pick-e) xdotool mousemove $(( cx + $(scale 100) )) $(( cy + $(scale 18) )) click 1
              sleep 0.8
              xdotool key Escape; sleep 0.3; xdotool key e ;;
      open-list) xdotool mousemove $(( cx + $(scale 100) )) $(( cy + $(scale 18) )) click 1 ;;
    esac
    sleep 1
  done
  xdotool mousemove $(( $(scale 560) - 2 )) $(( $(scale 320) - 2 ))
  sleep 0.5
  read -r left top width height < <(window_box)
  import -window root -crop "${width}x${height}+$left+$top" +repage "docs/$name.png"
  xdotool key --clearmodifiers alt+F4 >/dev/null 2>&1 || true
  sleep 2
  wineserver -k 2>/dev/null || true
  sleep 1
  echo "docs/$name.png ${width}x$height"
}

if [ "$dpi" = 96 ]; then
  for language in zh-Hans zh-Hant en; do
    shot "screenshot-$language" "immunize undo refresh" /lang "$language"
  done
  shot screenshot-100 "immunize"
  # A stick in e: already immunized, with a label, chosen, and the list open.
  mkdir -p "$slots/e/Autorun.inf/Con"
  printf 'KINGSTON' >"$slots/e/.windows-label"
  shot screenshot "immunize pick-e open-list"
  rm -rf "$slots/e"
  SCREENSHOT_DPI=144 bash tests/dpi/in_dpi_prefix.sh 144 bash scripts/screenshots.sh
else
  shot screenshot-150 "immunize"
fi
