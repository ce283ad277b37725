#!/usr/bin/env bash
# Runs drive_list_bench with twelve drives mapped to folders in each state:
# seven fixed letters (a b d j w x y) and the removable, RAM-disk and CD-ROM
# slots (e f l v) of the session, plus q. Run by hand, never beside the
# tests: it takes those letters of the project's Wine prefix for a while.
#   bash bench/drives/run_drive_bench.sh
set -u
. "$(dirname "$0")/../bench_session.sh" bench/drives/drive_list_bench.exe
fixed="a b d j w x y q"
slots="e f l v"
work=$(mktemp -d "${TMPDIR:-/tmp}/drive-bench.XXXXXX")
cleanup() {
  for l in $fixed; do rm -f "$WINEPREFIX/dosdevices/$l:"; done
  for l in $slots; do rm -rf "${DRIVE_SLOTS:?}/$l"; done
  rm -rf "$work"
  stop_session
}
trap cleanup EXIT

# Each drive gets a few ordinary files and one of the states, in turn.
make_drive() {
  local dir=$1 n=$2
  mkdir -p "$dir/photos" "$dir/docs"
  for i in 1 2 3 4 5; do echo "file $i" >"$dir/docs/note$i.txt"; done
  case $((n % 4)) in
    0) mkdir -p "$dir/Autorun.inf/Con" && printf '<html>\r\n' >"$dir/Autorun.inf/Con/page.html" ;;
    1) mkdir -p "$dir/Autorun.inf" ;;
    2) printf '[autorun]\r\n' >"$dir/Autorun.inf" ;;
    3) ;;
  esac
}
n=0
for l in $fixed; do
  make_drive "$work/$l" $n; n=$((n + 1))
  ln -sfn "$work/$l" "$WINEPREFIX/dosdevices/$l:"
done
for l in $slots; do
  rm -rf "${DRIVE_SLOTS:?}/$l"
  make_drive "$DRIVE_SLOTS/$l" $n; n=$((n + 1))
done
# Wine notes once per reading that the root drive z: has no volume label.
wine "$exe" 2> >(grep -v "FS volume label and serial" >&2)
