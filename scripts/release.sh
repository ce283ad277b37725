#!/usr/bin/env bash
# Builds the Windows and the native program in release trees of their own
# and packs them into dist/ (QUELLIBOR_DIST names another folder):
# Quellibor-<version>-win32.zip, Quellibor-<version>-x86.msi,
# quellibor_<version>_amd64.deb, SHA256SUMS (and SHA256SUMS.asc when signed).
#
# Reproducible: the same commit gives the same bytes in any folder and at any
# time. Every time stamp packed is SOURCE_DATE_EPOCH, the commit's time
# unless given.
#
# Signed when QUELLIBOR_SIGN_PKCS12 names a PKCS#12 file of a code-signing
# certificate and QUELLIBOR_SIGN_PASSWORD holds its password (with
# QUELLIBOR_SIGN_TIMESTAMP, the URL of an RFC 3161 time-stamp server, the
# signatures are time-stamped): both programs before they are packed, the
# package after it is built, by osslsigncode with SHA-256. The certificate
# and the password reach it through file descriptors, never by its command
# line, and are written nowhere.
#
# The checksums are signed when QUELLIBOR_GPG_KEY names an OpenPGP key of
# gpg's key ring (GNUPGHOME, else ~/.gnupg): SHA256SUMS.asc is their
# detached signature, in ASCII armour, which `gpg --verify SHA256SUMS.asc
# SHA256SUMS` checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
umask 022

jobs=$(nproc)
build=${QUELLIBOR_BUILD:-$root/build}
dist=${QUELLIBOR_DIST:-$root/dist}
host="$build/release/host"
win="$build/release/win"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || [ -z "$SOURCE_DATE_EPOCH" ]; then
    echo "release.sh: $root is no git checkout: set SOURCE_DATE_EPOCH to the release's time" >&2
    exit 1
  fi
fi
export SOURCE_DATE_EPOCH

signing=0
if [ -n "${QUELLIBOR_SIGN_PKCS12:-}" ]; then
  if [ ! -r "$QUELLIBOR_SIGN_PKCS12" ] || [ -z "${QUELLIBOR_SIGN_PASSWORD+set}" ]; then
    echo "release.sh: QUELLIBOR_SIGN_PKCS12 must name a readable file and QUELLIBOR_SIGN_PASSWORD hold its password" >&2
    exit 1
  fi
  signing=1
fi

if [ -n "${QUELLIBOR_GPG_KEY:-}" ] && ! gpg --batch --list-secret-keys -- "$QUELLIBOR_GPG_KEY" >/dev/null 2>&1; then
  echo "release.sh: QUELLIBOR_GPG_KEY must name a secret key of gpg's key ring" >&2
  exit 1
fi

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
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")

# Every file and folder below $1 gets the release's time.
release_times() {
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# Signs the file $1 in place.
sign() {
  local signed="$1.signed"
  local stamp=()
  if [ -n "${QUELLIBOR_SIGN_TIMESTAMP:-}" ]; then stamp=(-ts "$QUELLIBOR_SIGN_TIMESTAMP"); fi
  rm -f "$signed"
  osslsigncode sign -pkcs12 /dev/fd/3 -readpass /dev/fd/4 -h sha256 -n Quellibor "${stamp[@]}" \
               -in "$1" -out "$signed" >/dev/null \
               3<"$QUELLIBOR_SIGN_PKCS12" 4< <(printf '%s' "$QUELLIBOR_SIGN_PASSWORD")
  mv "$signed" "$1"
}

# The Debian package: made by CPack, then packed again by dpkg-deb, which
# puts the files in the order of their names and dates everything by
# SOURCE_DATE_EPOCH, as CPack does not.
rm -rf "$host/packages"
(cd "$host" && cpack)
deb=$(echo "$host"/packages/quellibor_*_amd64.deb)
unpacked="$host/packages/unpacked"
dpkg-deb -R "$deb" "$unpacked"
# Installed-Size as dpkg-gencontrol counts it, from the files' sizes (a KiB
# for each started one, one for each folder or link), not from the blocks
# that CPack's du finds taken on the build's file system.
installed_kib=$(cd "$unpacked" && find . -path ./DEBIAN -prune -o -printf '%y %s\n' |
                awk '$1 == "f" { k += int(($2 + 1023) / 1024); next } { k += 1 } END { print k }')
sed -i "s/^Installed-Size: .*/Installed-Size: $installed_kib/" "$unpacked/DEBIAN/control"
release_times "$unpacked"
dpkg-deb --root-owner-group -Zgzip -z9 -b "$unpacked" "$deb" >/dev/null

# The Windows files as installed, then the zip and the Windows Installer
# package of them.
stage="$win/stage"
packages="$win/packages"
rm -rf "$stage" "$packages"
mkdir -p "$packages"
cmake --install "$win" --prefix "$stage" >/dev/null
if [ "$signing" = 1 ]; then
  sign "$stage/Quellibor.exe"
  sign "$stage/quellibor-cli.exe"
else
  echo "release.sh: no code-signing certificate (QUELLIBOR_SIGN_PKCS12) given: the release is unsigned"
fi
release_times "$stage"
zip="$packages/Quellibor-$version-win32.zip"
msi="$packages/Quellibor-$version-x86.msi"
python3 packaging/windows/make_zip.py "$stage" "$zip"
python3 packaging/windows/make_msi.py "$stage" "$win/app/app_icon.ico" "$version" "$msi"
if [ "$signing" = 1 ]; then sign "$msi"; fi

# Only the release's own files are replaced: the folder may hold others.
mkdir -p "$dist"
rm -f "$dist"/Quellibor-*-win32.zip "$dist"/Quellibor-*-x86.msi "$dist"/quellibor_*_amd64.deb "$dist"/SHA256SUMS \
      "$dist"/SHA256SUMS.asc
files=("$zip" "$msi" "$deb")
cp "${files[@]}" "$dist"/
cd "$dist"
sha256sum -- "${files[@]##*/}" >SHA256SUMS
if [ -n "${QUELLIBOR_GPG_KEY:-}" ]; then
  gpg --batch --yes --local-user "$QUELLIBOR_GPG_KEY" --armor --detach-sign --output SHA256SUMS.asc SHA256SUMS
else
  echo "release.sh: no OpenPGP key (QUELLIBOR_GPG_KEY) given: SHA256SUMS has no signature"
fi
ls -l "$dist"
