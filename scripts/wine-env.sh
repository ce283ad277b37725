# Sourced by the run and test scripts: the private Wine prefix, display and
# locale that every Windows program of this project runs with.
# BUILD_WIN must name the Windows build tree.
: "${BUILD_WIN:?BUILD_WIN must name the Windows build tree}"
export WINEPREFIX="$BUILD_WIN/wineprefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer; and no menu builder, which Wine starts for
# every shortcut saved and which holds the new file open for a moment.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
here_wine_env=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export FONTCONFIG_FILE="$here_wine_env/fonts.conf"
# QUELLIBOR_LOCALE runs a program under another locale (zh_TW.UTF-8,
# en_US.UTF-8): its code page and user interface language follow it.
export LANG=${QUELLIBOR_LOCALE:-zh_CN.UTF-8}
export LC_ALL=$LANG
if [ -z "${DISPLAY:-}" ] && [ -f "$BUILD_WIN/display" ]; then
  export DISPLAY="$(cat "$BUILD_WIN/display")"
fi
