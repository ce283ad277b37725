#!/usr/bin/env bash
# Runs rootwatch_bench with clean sticks in the removable slots e f g of the
# session; the bench rewrites the one in e: twenty times. Run by hand, never
# beside the tests: it takes those slots for about two minutes.
#   bash bench/rootwatch/run_rootwatch_bench.sh
set -u
. "$(dirname "$0")/../bench_session.sh" bench/rootwatch/rootwatch_bench.exe
slots="e f g"
cleanup() {
  for l in $slots; do chmod -R u+w "${DRIVE_SLOTS:?}/$l" 2>/dev/null; rm -rf "${DRIVE_SLOTS:?}/$l"; done
  stop_session
}
trap cleanup EXIT
for l in $slots; do
  rm -rf "${DRIVE_SLOTS:?}/$l"
  mkdir -p "$DRIVE_SLOTS/$l/photos"
  echo "the owner's notes" >"$DRIVE_SLOTS/$l/notes.txt"
done
LANG=C.UTF-8 LC_ALL=C.UTF-8 wine "$exe" e
