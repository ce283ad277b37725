#!/usr/bin/env bash
# Runs worm_findings_bench on the removable slot i of the session, which it
# fills with one stick after another. Run by hand, never beside the tests.
#   bash bench/worm_findings/run_worm_findings_bench.sh
set -u
. "$(dirname "$0")/../bench_session.sh" bench/worm_findings/worm_findings_bench.exe
slot="${DRIVE_SLOTS:?}/i"
cleanup() { rm -rf "$slot"; stop_session; }
trap cleanup EXIT
rm -rf "$slot"
mkdir -p "$slot"
LANG=C.UTF-8 LC_ALL=C.UTF-8 wine "$exe" i
