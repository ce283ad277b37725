#!/usr/bin/env bash
# Installs what building and running need, builds the Windows programs and
# the sandbox's helpers in build/win and starts Quellibor under Wine in a
# sandbox: a Wine prefix of its own, build/sandbox/wineprefix, that maps no
# folder outside build/sandbox (no z:, Wine's usual drive for the host's /).
# Its drives are the folder build/sandbox/s as s:, the program's current
# drive, and the empty card-reader slots e: f: g: h: i: k:, which
# scripts/sandbox.sh plugs sticks into, infects and pulls out while the
# window runs. The window opens on your display ($DISPLAY); without one, on
# a virtual display (Xvfb) that nobody sees. Arguments go to the program
# (/lang en, /tray). QUELLIBOR_BUILD puts build/ elsewhere.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh run || exit 1

build=${QUELLIBOR_BUILD:-$root/build}
cmake -S . -B "$build/win" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null || exit 1
cmake --build "$build/win" -j"$(nproc)" --target Quellibor quellibor-cli e2e_probe worm_stick || exit 1

if [ -n "${DISPLAY:-}" ]; then
  if ! xdpyinfo >/dev/null 2>&1; then
    echo "run.sh: the display $DISPLAY cannot be opened (no X server there, or this user may not use it)." >&2
    echo "run.sh: run with DISPLAY unset to use a virtual display (Xvfb) instead." >&2
    exit 1
  fi
  export WINE_USE_DISPLAY=1
else
  echo "No DISPLAY is set: starting a virtual display (Xvfb); the window will not be visible there."
fi
. scripts/sandbox-env.sh
. scripts/session.sh
trap stop_session EXIT
seal_sandbox
install_sandbox_programs

echo "Sandbox: drive s: is $SANDBOX/s; sticks go into the slots e: f: g: h: i: k: (bash scripts/sandbox.sh help)."
echo "Quellibor runs on display $DISPLAY; close its window (or press Ctrl+C here) to end."
cd "$SANDBOX/s" || exit 1
wine "$SANDBOX_PROGRAMS/Quellibor.exe" "$@" </dev/null
status=$?
if [ "$status" -ne 0 ]; then
  echo "run.sh: Quellibor ended with status $status (Wine's messages above; WINEDEBUG=err+all shows more)." >&2
fi
exit "$status"
