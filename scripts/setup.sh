#!/usr/bin/env bash
# Installs what is missing on Debian 12 (run as root, or with sudo available).
# Safe to run again: it only installs what is missing.
#
#   bash scripts/setup.sh run   what building the Windows programs and running
#                               them under Wine need (scripts/run.sh)
#   bash scripts/setup.sh       that and what the tests and the release need
#                               (scripts/test.sh, scripts/release.sh)
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Building the Windows tree, and the window, the command line and the
# sandbox's helpers under Wine on a display of their own. fonts-wine gives
# Wine its Tahoma (the English texts' face) and Marlett (the title bar's
# buttons); the Chinese faces stand for 宋体 and 新細明體.
RUN_PKGS=(cmake make g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686 python3
          wine wine32:i386 xvfb x11-utils procps locales
          fonts-wine fonts-wqy-zenhei fonts-arphic-uming)
# The native tree and its tests, the tests' input and screenshots, media
# of their own, the fuzzing tools, and the release packages with their checks.
TEST_PKGS=(g++ googletest clang libclang-rt-14-dev llvm xauth xdotool imagemagick
           exfatprogs exfat-fuse ntfs-3g dosfstools strace tmux git
           dpkg-dev lintian mandoc man-db systemd bash-completion
           msitools wixl osslsigncode openssl gnupg diffoscope-minimal)

case "${1:-all}" in
  run) PKGS=("${RUN_PKGS[@]}") ;;
  all) PKGS=("${RUN_PKGS[@]}" "${TEST_PKGS[@]}") ;;
  *) echo "usage: bash scripts/setup.sh [run]" >&2; exit 2 ;;
esac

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
  echo "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
elif [ "${need_update:-0}" = 1 ]; then
  $SUDO apt-get update -q
fi

# The window's three languages run (and are tested) under these locales.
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
