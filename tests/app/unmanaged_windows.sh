#!/usr/bin/env bash
# Runs a test program as on_mapped_drive.sh does, with Wine's X11 window
# management off for that program alone: with it on, Wine waits up to two
# seconds at each hide of a window for a window manager, which Xvfb lacks.
#   unmanaged_windows.sh LETTER PROGRAM.exe [ARGS...]
set -u
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_WIN:?BUILD_WIN must name the Windows build tree}"
. "$here/../../scripts/wine-env.sh"
wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$2")\\X11 Driver" /v Managed /d N /f \
  >/dev/null 2>&1
exec bash "$here/on_mapped_drive.sh" "$@"
