#!/usr/bin/env bash
# Runs log_bench in the session's Wine prefix on its Xvfb display.
#   bash bench/log/run_log_bench.sh
set -u
. "$(dirname "$0")/../bench_session.sh" bench/log/log_bench.exe
trap stop_session EXIT
wine "$exe" 2> >(grep -v "FS volume label and serial" >&2)
