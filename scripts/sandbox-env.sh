# Sourced by scripts/run.sh and scripts/sandbox.sh: where the sandbox of the
# run command lives, and the steps that keep it a sandbox. Its Wine prefix
# is its own (the tests keep theirs in the build tree, with z: for their
# fixtures), and only folders inside it are drives.
root_sandbox_env=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUELLIBOR_BUILD:-$root_sandbox_env/build}
export BUILD_WIN="$build/win"
export SANDBOX="${QUELLIBOR_SANDBOX:-$build/sandbox}"
export SESSION_HOME="$SANDBOX"
# The programs and the helpers as the sandbox sees them: C:\Quellibor and
# C:\sandbox-tools, copied from the build tree, which no drive reaches.
SANDBOX_PROGRAMS="$SANDBOX/wineprefix/drive_c/Quellibor"
SANDBOX_TOOLS="$SANDBOX/wineprefix/drive_c/sandbox-tools"
SANDBOX_LETTER=s
mkdir -p "$SANDBOX/$SANDBOX_LETTER"

# Every drive letter, device link and folder link of the prefix that leads
# outside the sandbox goes: z: (the host's /), a CD or serial device, the
# user folders that Wine links to the host's home. Then s: is mapped.
seal_sandbox() {
  local inside link target
  inside=$(readlink -m "$SANDBOX")
  for link in "$WINEPREFIX"/dosdevices/*; do
    [ -L "$link" ] || continue
    target=$(readlink -m "$link")
    case "$target" in "$inside"/*) ;; *) rm -f "$link" ;; esac
  done
  while IFS= read -r -d '' link; do
    target=$(readlink -m "$link")
    case "$target" in "$inside"/*) ;; *) rm -f "$link"; mkdir -p "$link" ;; esac
  done < <(find "$WINEPREFIX/drive_c" -type l -print0)
  ln -sfn "$SANDBOX/$SANDBOX_LETTER" "$WINEPREFIX/dosdevices/$SANDBOX_LETTER:"
}

install_sandbox_programs() {
  mkdir -p "$SANDBOX_PROGRAMS" "$SANDBOX_TOOLS"
  cp "$BUILD_WIN/app/Quellibor.exe" "$BUILD_WIN/app/quellibor-cli.exe" "$SANDBOX_PROGRAMS/"
  cp "$BUILD_WIN/tests/e2e/e2e_probe.exe" "$BUILD_WIN/tests/repair/worm_stick.exe" "$SANDBOX_TOOLS/"
}
