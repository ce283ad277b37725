#!/usr/bin/env bash
# Maps the drive letters m: to r: of the Wine prefix to temporary folders (and,
# as root, to small read-only and full tmpfs mounts), runs the Windows immunize
# tests under Wine in the given locale, then checks on the Linux side what the
# success case left on its drive.
# Usage: run_win_drives.sh TEST_EXE LOCALE EXPECTED_ANSI_CODE_PAGE
# Needs BUILD_WIN (the Windows build tree) and IMM_SOURCE_ROOT in the environment.
set -u
exe=$1 locale=$2 codepage=$3
src=${IMM_SOURCE_ROOT:?}
. "$src/scripts/wine-env.sh"
export LANG=$locale LC_ALL=$locale
dos="$WINEPREFIX/dosdevices"
media_size=64k
letters="m n o p q r"

work=$(mktemp -d "${TMPDIR:-/tmp}/imm-drives.XXXXXX") || exit 1
mounts=()
cleanup() {
  for l in $letters; do rm -f "$dos/$l:"; done
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
# A timeout's signal still takes the links and mounts away.
trap 'exit 1' INT TERM HUP

mkdir -p "$work/success" "$work/scratch" "$dos"
ln -sfn "$work/success" "$dos/m:"
ln -sfn "$work/scratch" "$dos/n:"
ln -sfn "$work/missing" "$dos/o:"
rm -f "$dos/p:"
export IMM_SUCCESS_DRIVE=m IMM_SCRATCH_DRIVE=n IMM_MISSING_DRIVE=o IMM_UNMAPPED_DRIVE=p
export IMM_READONLY_DRIVE= IMM_FULL_DRIVE= IMM_MEDIA_SKIP=

if [ "$(id -u)" -ne 0 ]; then
  IMM_MEDIA_SKIP="read-only and full media are small tmpfs mounts, which need root"
else
  mkdir -p "$work/readonly" "$work/full"
  if mount -t tmpfs -o size=$media_size,mode=0777 imm-readonly "$work/readonly"; then
    mounts+=("$work/readonly")
    mount -o remount,ro "$work/readonly" && ln -sfn "$work/readonly" "$dos/q:" && IMM_READONLY_DRIVE=q
  fi
  if mount -t tmpfs -o size=$media_size,mode=0777 imm-full "$work/full"; then
    mounts+=("$work/full")
    # Fill every block: directories still fit, the page's bytes do not.
    cat /dev/zero >"$work/full/filler" 2>/dev/null
    ln -sfn "$work/full" "$dos/r:" && IMM_FULL_DRIVE=r
  fi
  [ -n "$IMM_READONLY_DRIVE" ] && [ -n "$IMM_FULL_DRIVE" ] ||
    IMM_MEDIA_SKIP="mounting a small tmpfs failed"
fi

status=0
# wine itself, not scripts/wine-run, which would put the default locale back.
IMM_EXPECTED_ACP=$codepage wine "$exe" </dev/null || status=1

# The Linux side of the success drive: exact names, Con a real directory,
# five CR LF lines with no byte-order mark.
fail() { echo "success drive on the Linux side: $*"; status=1; }
top="$work/success"
con="$top/Autorun.inf/Con"
page="$con/磁盘免疫成功！.html"
[ "$(ls -A "$top")" = "Autorun.inf" ] || fail "root holds '$(ls -A "$top")'"
[ "$(ls -A "$top/Autorun.inf")" = "Con" ] || fail "Autorun.inf holds '$(ls -A "$top/Autorun.inf")'"
[ -d "$con" ] && [ ! -L "$con" ] || fail "Con is no directory"
[ "$(ls -A "$con")" = "磁盘免疫成功！.html" ] || fail "Con holds '$(ls -A "$con" | od -c | head -3)'"
if [ -f "$page" ]; then
  lines=$(grep -c $'\r$' "$page")
  [ "$lines" = 5 ] && [ "$(wc -l <"$page")" = 5 ] || fail "page has $lines CR LF lines"
  [ "$(head -c 8 "$page" | od -An -c | tr -d ' \n')" = '<html>\r\n' ] || fail "page does not start with <html> CR LF"
  [ "$(tail -c 9 "$page" | od -An -c | tr -d ' \n')" = '</html>\r\n' ] || fail "page does not end with </html> CR LF"
  grep -q $'^<meta http-equiv=\'refresh\' content=\'0\\.1;url=http://[^\']*\'>\r$' "$page" ||
    fail "page line 3 is wrong"
fi
exit $status
