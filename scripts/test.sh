#!/usr/bin/env bash
# Installs what is missing, builds the native and the Windows trees and runs
# every test: native tests directly, Windows tests under Wine on Xvfb.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh || exit 1

jobs=$(nproc)
# QUELLIBOR_BUILD puts both trees elsewhere (one per checkout working at once).
build=${QUELLIBOR_BUILD:-$root/build}
cmake -S . -B "$build/host" -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build "$build/host" -j"$jobs" || exit 1
cmake -S . -B "$build/win" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null || exit 1
cmake --build "$build/win" -j"$jobs" || exit 1
# The release packages, which tests/release checks, into the build folder.
export QUELLIBOR_DIST="$build/dist"
QUELLIBOR_BUILD="$build" bash scripts/release.sh || exit 1

export BUILD_WIN="$build/win"
. scripts/session.sh
trap stop_session EXIT

passed=0; failed=0
run_ctest() {
  local log="$1.log"; shift
  ctest "$@" --output-on-failure 2>&1 | tee "$log"
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    local f t
    f=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    t=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")
    passed=$((passed + t - f)); failed=$((failed + f))
  elif ! grep -q 'No tests were found' "$log"; then
    failed=$((failed + 1))
  fi
}
echo "== native tests"
run_ctest "$build/host-ctest" --test-dir "$build/host" -j"$jobs"
echo "== fuzzing: each target of fuzz/ for a short fixed time"
if cmake -S fuzz -B "$build/fuzz" -DCMAKE_CXX_COMPILER=clang++ >/dev/null && cmake --build "$build/fuzz" -j"$jobs"; then
  run_ctest "$build/fuzz-ctest" --test-dir "$build/fuzz" -j"$jobs"
else
  failed=$((failed + 1))
fi
echo "== Windows tests under Wine (display $DISPLAY)"
run_ctest "$build/win-ctest" --test-dir "$build/win" -j4 --timeout 600

echo
echo "Summary: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
