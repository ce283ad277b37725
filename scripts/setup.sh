#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12 (run as root, or
# with sudo available). Safe to run again: it only installs what is missing.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PKGS=(cmake make g++ g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686 googletest
      wine wine32:i386 xvfb xauth xdotool imagemagick x11-utils
      locales fonts-wqy-zenhei fonts-arphic-uming python3
      exfatprogs exfat-fuse ntfs-3g dosfstools strace tmux procps git
      dpkg-dev lintian mandoc man-db systemd bash-completion
      msitools wixl osslsigncode openssl diffoscope-minimal
      clang libclang-rt-14-dev llvm)  # libFuzzer's runtime and the sanitizers' symbolizer (fuzz/)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
elif [ "${need_update:-0}" = 1 ]; then
  $SUDO apt-get update -q
fi

# The window's three languages are tested under these locales.
need_gen=0
for loc in zh_CN zh_TW en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^${loc}\.utf8$"; then
    grep -q "^${loc}.UTF-8 UTF-8" /etc/locale.gen ||
      $SUDO sed -i "s/^# *${loc}.UTF-8 UTF-8/${loc}.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^${loc}.UTF-8 UTF-8" /etc/locale.gen || echo "${loc}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
    need_gen=1
  fi
done
if [ "$need_gen" = 1 ]; then $SUDO locale-gen >/dev/null; fi
