#!/usr/bin/env bash
# Plugs a fresh, empty stick into the removable slot k of the test session,
# runs the Windows repair tests on it under Wine in the zh_CN locale, checks
# on the Linux side what the repaired drive holds, and pulls the stick.
# Usage: run_win_stick.sh TEST_EXE    (BUILD_WIN and REPAIR_SOURCE_ROOT set)
set -u
exe=$1
. "${REPAIR_SOURCE_ROOT:?}/scripts/wine-env.sh"
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
slot="${BUILD_WIN:?}/drives/k"
rm -rf "$slot"
mkdir -p "$slot"
trap 'rm -rf "$slot"' EXIT
trap 'exit 1' INT TERM HUP

status=0
REPAIR_DRIVE=k wine "$exe" </dev/null || status=1

fail() { echo "repaired drive on the Linux side: $*"; status=1; }
for gone in Photos.lnk report.docx.lnk 工作文档.lnk; do
  [ ! -e "$slot/$gone" ] || fail "decoy $gone is still there"
done
for kept in Photos/beach.jpg 工作文档 Music Music.lnk Notes Notes.lnk readme.txt report.docx \
            secret.txt x.vbs helper.exe "System Volume Information"; do
  [ -e "$slot/$kept" ] || fail "$kept is gone"
done
[ "$(cat "$slot/x.vbs")" = 'WScript.Echo "payload stand-in"'$'\r' ] || fail "x.vbs changed"
exit $status
