#!/usr/bin/env bash
# Runs worm_findings_bench on the removable slot i of the session, which it
# fills with one stick after another. Run by hand, never beside the tests.
#   bash bench/worm_findings/run_worm_findings_bench.sh
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
export BUILD_WIN=${BUILD_WIN:-$root/build/win}
exe="$BUILD_WIN/bench/worm_findings/worm_findings_bench.exe"
[ -x "$exe" ] || { echo "build the Windows tree first: $exe is missing" >&2; exit 1; }
. "$root/scripts/session.sh"
slot="${DRIVE_SLOTS:?}/i"
cleanup() { rm -rf "$slot"; stop_session; }
trap cleanup EXIT
rm -rf "$slot"
mkdir -p "$slot"
LANG=C.UTF-8 LC_ALL=C.UTF-8 wine "$exe" i
