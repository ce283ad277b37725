#!/usr/bin/env bash
# Runs log_bench in the session's Wine prefix on its Xvfb display.
#   bash bench/log/run_log_bench.sh
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
export BUILD_WIN=${BUILD_WIN:-$root/build/win}
exe="$BUILD_WIN/bench/log/log_bench.exe"
[ -x "$exe" ] || { echo "build the Windows tree first: $exe is missing" >&2; exit 1; }
. "$root/scripts/session.sh"
trap stop_session EXIT
wine "$exe" 2> >(grep -v "FS volume label and serial" >&2)
