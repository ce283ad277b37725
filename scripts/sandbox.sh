#!/usr/bin/env bash
# Sticks for the window that scripts/run.sh started, in another terminal
# while it runs. A stick is a folder under build/sandbox/drives/ behind one
# of the removable slots e: f: g: h: i: k:; Wine announces no stick, so each
# plug and pull also sends the window the system's notice (WM_DEVICECHANGE).
#
#   bash scripts/sandbox.sh plug e [LABEL]  an empty stick into e:
#   bash scripts/sandbox.sh infect e        the shortcut worm's work on the stick in e:,
#                                           as a worm on this computer does it: the alarm
#   bash scripts/sandbox.sh plug-infected f a stick infected elsewhere into f:
#   bash scripts/sandbox.sh clean e         the stick in e: emptied, as if formatted
#   bash scripts/sandbox.sh pull e          the stick in e: pulled out
#   bash scripts/sandbox.sh list e          what the stick holds, with its marks (attrib)
#   bash scripts/sandbox.sh immunize e      what Explorer's verbs run (Wine's Explorer has no
#   bash scripts/sandbox.sh repair e        drive menu): handed over to the window
#   bash scripts/sandbox.sh cli ARGS...     quellibor-cli in the sandbox: status, repair e, ...
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage() { sed -n '/^#   bash/,/^set /p' "$here/sandbox.sh" | sed -n 's/^# //p'; }
case ${1:-help} in help|-h|--help) usage; exit 0 ;; esac
. "$here/sandbox-env.sh"
if [ ! -x "$SANDBOX_TOOLS/e2e_probe.exe" ]; then
  echo "sandbox.sh: no sandbox yet: start it with bash scripts/run.sh" >&2
  exit 1
fi
if [ -f "$SANDBOX/display" ]; then DISPLAY=$(cat "$SANDBOX/display"); export DISPLAY; fi
. "$here/wine-env.sh"
cd "$SANDBOX/$SANDBOX_LETTER" || exit 1


REMOVABLE="e f g h i k"
slot_of() {
  case " $REMOVABLE " in *" $1 "*) echo "$DRIVE_SLOTS_DIR/$1" ;; *) return 1 ;; esac
}
DRIVE_SLOTS_DIR="$SANDBOX/drives"

# Tells the window of the sandbox that the stick arrived or went.
announce() {
  if ! wine 'C:\sandbox-tools\e2e_probe.exe' device Quellibor "$1" "$2" >/dev/null 2>&1; then
    echo "No Quellibor window runs in the sandbox: it lists the stick at its start or on 刷新列表 (Refresh)."
  fi
}

worm() {
  wine 'C:\sandbox-tools\worm_stick.exe' "$@" || { echo "sandbox.sh: the worm's step failed" >&2; exit 1; }
}

command=${1:-help}
letter=${2:-}
letter=$(echo "$letter" | tr 'A-Z' 'a-z' | tr -d ':\\')
if [ "$command" = immunize ] || [ "$command" = repair ]; then
  case $letter in [a-z]) ;; *) echo "sandbox.sh: $2 is no drive letter" >&2; exit 2 ;; esac
elif [ "$command" != cli ]; then
  if ! slot=$(slot_of "$letter"); then
    echo "sandbox.sh: $2 is no removable slot of the sandbox (e f g h i k)" >&2
    exit 2
  fi
fi
case $command in
  plug)
    if [ -d "$slot" ]; then echo "A stick is in $letter: already."; exit 0; fi
    mkdir -p "$slot"
    if [ -n "${3:-}" ]; then printf '%s' "$3" >"$slot/.windows-label"; fi
    announce arrive "$letter"
    echo "Plugged an empty stick into $letter: ($slot)." ;;
  plug-infected)
    if [ -d "$slot" ]; then echo "sandbox.sh: a stick is in $letter: already; pull it first" >&2; exit 1; fi
    mkdir -p "$slot"
    worm make "$letter:"
    announce arrive "$letter"
    echo "Plugged a stick infected elsewhere into $letter:." ;;
  infect)
    [ -d "$slot" ] || { echo "sandbox.sh: no stick in $letter:; plug one first" >&2; exit 1; }
    worm make "$letter:"
    echo "The worm rewrote the stick in $letter: (hidden its files, put shortcuts beside them)." ;;
  clean)
    [ -d "$slot" ] || { echo "sandbox.sh: no stick in $letter:" >&2; exit 1; }
    find "$slot" -mindepth 1 -maxdepth 1 ! -name .windows-label -exec rm -rf {} +
    echo "The stick in $letter: is empty again." ;;
  pull)
    [ -d "$slot" ] || { echo "No stick in $letter:."; exit 0; }
    rm -rf "$slot"
    announce remove "$letter"
    echo "Pulled the stick out of $letter:." ;;
  list)
    [ -d "$slot" ] || { echo "sandbox.sh: no stick in $letter:" >&2; exit 1; }
    wine cmd /c attrib /d "$letter:\\*" 2>/dev/null | tr -d '\r' ;;
  immunize|repair)
    # As Explorer runs the verb: "C:\Quellibor\Quellibor.exe" /immunize "E:\". A
    # copy running takes the command over and the new one ends at once.
    drive="$(echo "$letter" | tr 'a-z' 'A-Z'):\\"
    (wine 'C:\Quellibor\Quellibor.exe' "/$command" "$drive" </dev/null >/dev/null 2>&1 &)
    echo "Started C:\\Quellibor\\Quellibor.exe /$command $drive, as Explorer's verb runs it." ;;
  cli)
    shift
    wine 'C:\Quellibor\quellibor-cli.exe' "$@" ;;
  *) usage >&2; exit 2 ;;
esac
