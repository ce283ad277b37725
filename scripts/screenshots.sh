#!/usr/bin/env bash
# Takes the screenshots of the window again, in a sealed prefix like the run
# command's sandbox (no z:), on a virtual display of its own:
#  - into docs/, each in a Wine virtual desktop so that the title bar shows:
#    the window in each language after an immunize of the sandbox drive s:,
#    its undo and a refresh of the list; with the list open; at 100 % and at
#    150 % (144 dpi); and, on the bare display, where Wine's tray window
#    holds the icon, the icon's menu and the alarm;
#  - into build/screenshots/<dpi>/, for a look at what Wine draws, in each
#    language at 96 and 144 dpi: the icon's menu with its default item and
#    access keys (menu-*.png), the balloons of a stick immunized and of the
#    alarm (balloon-*.png, alarm-balloon-*.png) and the log after a page
#    was scrolled (scrolled-*.png).
#
#   bash scripts/screenshots.sh            (QUELLIBOR_BUILD as for the tests)
#
# SCREENSHOT_CHECKS_ONLY=1 takes only those of build/screenshots/, and
# SCREENSHOT_LANGUAGES (say "en") only those of the languages named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
dpi=${SCREENSHOT_DPI:-}
if [ -z "$dpi" ]; then
  bash scripts/setup.sh
  build=${QUELLIBOR_BUILD:-$root/build}
  cmake -S . -B "$build/win" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
  cmake --build "$build/win" -j"$(nproc)" --target Quellibor quellibor-cli e2e_probe worm_stick
  for dpi in 96 144; do SCREENSHOT_DPI=$dpi bash scripts/screenshots.sh; done
  exit 0
fi

build=${QUELLIBOR_BUILD:-$root/build}
export QUELLIBOR_SANDBOX="$build/screenshots/session-$dpi"
. scripts/sandbox-env.sh
unset DISPLAY WINE_USE_DISPLAY
. scripts/session.sh
slots="$DRIVE_SLOTS"
trap 'rm -rf "$slots"/[efghik]; stop_session' EXIT
seal_sandbox
install_sandbox_programs
if [ ! -f "$WINEPREFIX/.dpi-$dpi" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w
  touch "$WINEPREFIX/.dpi-$dpi"
  start_prefix_services
fi
checks="$build/screenshots/$dpi"
mkdir -p "$checks"
work=$(mktemp -d "$SANDBOX/shots.XXXXXX")
scale() { echo $(( $1 * dpi / 96 )); }
client_w=$(scale 425) client_h=$(( 3195 * dpi / 1440 ))
settings='HKCU\Software\Xyr\Quellibor'

probe() { (cd "$SANDBOX/s" && wine 'C:\sandbox-tools\e2e_probe.exe' "$@" 2>/dev/null); }
# probe_value EXPRESSION: a Python expression of d, the probe's state.
probe_value() {
  probe state Quellibor | python3 -c "import json, sys; d = json.load(sys.stdin); print($1)" 2>/dev/null
}
tray_value() {
  probe tray Quellibor | python3 -c "import json, sys; d = json.load(sys.stdin); print($1)" 2>/dev/null
}
wait_until() {  # wait_until COMMAND...: up to 15 s
  for _ in $(seq 1 75); do "$@" >/dev/null 2>&1 && return 0; sleep 0.2; done
  return 1
}
crop() {  # crop FILE LEFT TOP RIGHT BOTTOM
  import -window root -crop "$(( $4 - $2 ))x$(( $5 - $3 ))+$2+$3" +repage "$1"
  echo "$1"
}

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
# own on a fresh s:, the STEPS done, docs/NAME.png saved.
shot() {
  local name=$1 steps=$2; shift 2
  local desktop="Q-$name"
  rm -rf "$SANDBOX/s"; mkdir -p "$SANDBOX/s"
  (cd "$SANDBOX/s" && wine explorer "/desktop=$desktop,$(scale 560)x$(scale 320)" 'C:\Quellibor\Quellibor.exe' "$@" \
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
      # The first click may only wake a desktop just started: again until
      # the drive is immunized.
      immunize) for _ in 1 2 3; do
                  xdotool mousemove $(( cx + $(scale 340) )) $(( cy + $(scale 32) )) click 1
                  wait_until test -d "$SANDBOX/s/Autorun.inf" && break
                done ;;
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

# The window on the bare display (no title bar; Wine's tray window at the
# top left holds the icon), with 插入时自动免疫 on so that the icon is there.
start_bare() {
  rm -rf "$SANDBOX/s"; mkdir -p "$SANDBOX/s"
  (cd "$SANDBOX/s" && wine 'C:\Quellibor\Quellibor.exe' "$@" </dev/null >/dev/null 2>&1 &)
  wait_until probe_value 'd["form"]["hwnd"]'
}
form_gone() { [ "$(probe_value 'd["form"]')" = None ]; }
end_bare() {
  probe close Quellibor >/dev/null || true
  wait_until form_gone
  wineserver -k 2>/dev/null || true
  sleep 1
  start_prefix_services
}
plug() { mkdir -p "$slots/$1"; probe device Quellibor arrive "$1" >/dev/null; }
balloon_rect() { tray_value '" ".join(map(str, [t for t in d["tips"] if t["style"] & 0x40][0]["rect"]))'; }
balloon_text() { tray_value '[t for t in d["tips"] if t["style"] & 0x40][0]["text"]'; }
balloon_changed() { local now; now=$(balloon_text) && [ -n "$now" ] && [ "$now" != "$1" ]; }

# slips LANGUAGE: the icon's menu, the log scrolled by a page, the balloons.
slips() {
  local language=$1
  wine reg add "$settings" /v AutoImmunize /t REG_DWORD /d 1 /f >/dev/null 2>&1
  start_bare /lang "$language"
  wait_until tray_value 'd["icons"][0]'
  # The log a page up after enough lines to scroll.
  read -r fl ft fr fb < <(probe_value '" ".join(map(str, d["form"]["client"]))')
  local i
  for i in $(seq 1 30); do xdotool mousemove $(( fl + $(scale 222) )) $(( ft + $(scale 37) )) click 1; sleep 0.1; done
  sleep 0.5
  for i in 1 2; do
    xdotool mousemove $(( fl + $(scale 409) - $(scale 9) )) $(( ft + $(scale 64) + $(scale 24) )) click 1; sleep 0.4
  done
  xdotool mousemove 1200 1000; sleep 0.5
  crop "$checks/scrolled-$language.png" "$fl" "$ft" "$fr" "$fb"
  # The icon's menu, opened by a right click on the icon.
  read -r il it ir ib < <(tray_value '" ".join(map(str, d["icons"][0]))')
  xdotool mousemove $(( (il + ir) / 2 )) $(( (it + ib) / 2 )) click 3
  wait_until probe_value 'd["menus"][0]["hwnd"]'
  sleep 0.5
  read -r ml mt mr mb < <(probe_value '" ".join(map(str, d["menus"][0]["rect"]))')
  crop "$checks/menu-$language.png" 0 0 $(( mr + 4 )) $(( mb + 4 ))
  if [ "$dpi" = 96 ] && [ "$language" = zh-Hans ]; then cp "$checks/menu-$language.png" docs/screenshot-tray.png; fi
  xdotool key Escape; sleep 0.3
  end_bare
  # Behind the icon: a stick immunized, then rewritten by the worm.
  start_bare /lang "$language" /tray
  wait_until tray_value 'd["icons"][0]'
  plug e
  wait_until balloon_rect
  sleep 0.5
  read -r bl bt br bb < <(balloon_rect)
  crop "$checks/balloon-$language.png" 0 0 $(( (br > 200 ? br : 200) + 4 )) $(( bb + 4 ))
  local first
  first=$(balloon_text)
  (cd "$SANDBOX/s" && wine 'C:\sandbox-tools\worm_stick.exe' make e: >/dev/null 2>&1)
  wait_until balloon_changed "$first"
  sleep 0.3
  read -r bl bt br bb < <(balloon_rect)
  crop "$checks/alarm-balloon-$language.png" 0 0 $(( (br > 200 ? br : 200) + 4 )) $(( bb + 4 ))
  end_bare
  # The window's log after the alarm and the repair that follows it.
  if [ "$dpi" = 96 ] && [ "$language" != zh-Hant ]; then
    rm -rf "$slots/e"
    start_bare /lang "$language"
    plug e
    sleep 2
    (cd "$SANDBOX/s" && wine 'C:\sandbox-tools\worm_stick.exe' make e: >/dev/null 2>&1)
    sleep 3
    read -r fl ft fr fb < <(probe_value '" ".join(map(str, d["form"]["client"]))')
    xdotool mousemove 1200 1000; sleep 0.3
    crop "docs/screenshot-alarm-$language.png" "$fl" "$ft" "$fr" "$fb"
    end_bare
  fi
  rm -rf "$slots/e"
  wine reg delete "$settings" /v AutoImmunize /f >/dev/null 2>&1 || true
}

for language in ${SCREENSHOT_LANGUAGES:-zh-Hans zh-Hant en}; do slips "$language"; done
if [ "${SCREENSHOT_CHECKS_ONLY:-0}" = 1 ]; then
  :
elif [ "$dpi" = 96 ]; then
  for language in zh-Hans zh-Hant en; do
    shot "screenshot-$language" "immunize undo refresh" /lang "$language"
  done
  shot screenshot-100 "immunize"
  # A stick in e: already immunized, with a label, chosen, and the list open.
  mkdir -p "$slots/e/Autorun.inf/Con"
  printf 'KINGSTON' >"$slots/e/.windows-label"
  shot screenshot "immunize pick-e open-list"
  rm -rf "$slots/e"
else
  shot screenshot-150 "immunize"
fi
rm -rf "$work"
