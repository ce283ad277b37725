#!/usr/bin/env bash
# Runs plug_bench against Quellibor.exe with 插入时自动免疫 on and a stick
# (an empty folder) in the removable slot e:. Run by hand, never beside the
# tests: it takes the user's setting and the slot of the project's Wine
# prefix for a while.
#   bash bench/auto/run_plug_bench.sh
set -u
. "$(dirname "$0")/../bench_session.sh" app/Quellibor.exe bench/auto/plug_bench.exe
bench="$BUILD_WIN/bench/auto/plug_bench.exe"
work=$(mktemp -d "${TMPDIR:-/tmp}/plug-bench.XXXXXX")
settings='HKCU\Software\Xyr'
cleanup() {
  [ -n "${app:-}" ] && kill "$app" 2>/dev/null
  wine reg delete "$settings" /f >/dev/null 2>&1
  rm -rf "${DRIVE_SLOTS:?}/e" "$work"
  stop_session
}
trap cleanup EXIT

wine reg add "$settings\\Quellibor" /v AutoImmunize /t REG_DWORD /d 1 /f >/dev/null 2>&1
rm -rf "${DRIVE_SLOTS:?}/e"
mkdir -p "$DRIVE_SLOTS/e" "$work/app"
cp "$exe" "$work/app/"
(cd "$work" && exec wine "$work/app/Quellibor.exe" >/dev/null 2>&1) &
app=$!
sleep 5  # the window up, the stick in e: immunized at its start
wine "$bench" e 2> >(grep -v "FS volume label and serial" >&2)
