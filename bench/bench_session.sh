# Sourced by each bench/*/run_*.sh with the programs it runs, as paths in
# the Windows tree: sets root and BUILD_WIN, stops when one is not built,
# sets exe to the first, and starts the session (scripts/session.sh).
#   . "$(dirname "$0")/../bench_session.sh" bench/log/log_bench.exe
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export BUILD_WIN=${BUILD_WIN:-$root/build/win}
for program in "$@"; do
  [ -x "$BUILD_WIN/$program" ] || { echo "build the Windows tree first: $BUILD_WIN/$program is missing" >&2; exit 1; }
done
exe="$BUILD_WIN/$1"
. "$root/scripts/session.sh"
