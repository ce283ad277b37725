#!/usr/bin/env bash
# Runs a Windows program of the build tree with a fresh folder mapped to a
# drive letter as its current drive; the mapping goes when it ends.
#   on_mapped_drive.sh LETTER PROGRAM.exe [ARGS...]
set -u
letter=$1; shift
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${BUILD_WIN:?BUILD_WIN must name the Windows build tree}"
. "$root/scripts/wine-env.sh"
folder=$(mktemp -d "$BUILD_WIN/drive-$letter.XXXXXX")
link="$WINEPREFIX/dosdevices/$letter:"
trap 'rm -f "$link"; rm -rf "$folder"' EXIT
ln -sfn "$folder" "$link"
cd "$folder" || exit 1
"$root/scripts/wine-run" "$@"
