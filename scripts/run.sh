#!/usr/bin/env bash
# Installs what is missing, builds the Windows tree in build/win and starts
# Quellibor under Wine on a sandbox drive: the folder build/win/sandbox is
# mapped to s: in the project's private Wine prefix and made the program's
# current drive, so that a first try immunizes that folder, never a real
# disk. The window opens on your display ($DISPLAY); without one, on a
# virtual display (Xvfb) that nobody sees. Arguments go to the program
# (/lang en, /tray).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh || exit 1

cmake -S . -B build/win -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null || exit 1
cmake --build build/win -j"$(nproc)" --target Quellibor quellibor-cli || exit 1

export BUILD_WIN="$root/build/win"
if [ -n "${DISPLAY:-}" ]; then
  export WINE_USE_DISPLAY=1
else
  echo "No DISPLAY is set: starting a virtual display (Xvfb); the window will not be visible there."
fi
. scripts/session.sh

sandbox_letter=s
sandbox="$BUILD_WIN/sandbox"
mkdir -p "$sandbox"
ln -sfn "$sandbox" "$WINEPREFIX/dosdevices/$sandbox_letter:"
trap 'rm -f "$WINEPREFIX/dosdevices/$sandbox_letter:"; stop_session' EXIT

echo "Sandbox drive $sandbox_letter: is $sandbox"
echo "Quellibor runs on display $DISPLAY; close its window (or press Ctrl+C here) to end."
cd "$sandbox" || exit 1
wine "$BUILD_WIN/app/Quellibor.exe" "$@" </dev/null
