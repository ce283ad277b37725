#!/usr/bin/env bash
# Builds the Windows and the native program in release trees of their own
# and packs them with CPack into dist/ (QUELLIBOR_DIST names another folder):
# Quellibor-<version>-win32.zip, quellibor_<version>_amd64.deb, SHA256SUMS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

jobs=$(nproc)
build=${QUELLIBOR_BUILD:-$root/build}
dist=${QUELLIBOR_DIST:-$root/dist}
host="$build/release/host"
win="$build/release/win"

# The native program gets the flags Debian builds its packages with
# (hardening, fortified functions, read-only relocations, bind now).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
# Only the shipped programs are built; packing builds nothing more.
release=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)

cmake -S . -B "$host" "${release[@]}" \
      -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
      -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$host" -j"$jobs" --target quellibor
cmake -S . -B "$win" "${release[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
cmake --build "$win" -j"$jobs" --target Quellibor quellibor-cli

rm -rf "$host/packages" "$win/packages"
(cd "$host" && cpack)
(cd "$win" && cpack)

# Only the release's own files are replaced: the folder may hold others.
mkdir -p "$dist"
rm -f "$dist"/Quellibor-*-win32.zip "$dist"/quellibor_*_amd64.deb "$dist"/SHA256SUMS
packages=("$win"/packages/*.zip "$host"/packages/*.deb)
cp "${packages[@]}" "$dist"/
cd "$dist"
sha256sum -- "${packages[@]##*/}" >SHA256SUMS
ls -l "$dist"
