# Sourced by the run and test scripts: the private Wine prefix, display and
# locale that every Windows program of this project runs with.
# BUILD_WIN must name the Windows build tree; SESSION_HOME, the folder that
# holds the prefix and the display's number, is that tree unless given (the
# run command's sandbox keeps them in a folder of its own).
: "${BUILD_WIN:?BUILD_WIN must name the Windows build tree}"
export SESSION_HOME="${SESSION_HOME:-$BUILD_WIN}"
export WINEPREFIX="$SESSION_HOME/wineprefix"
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
if [ -z "${DISPLAY:-}" ] && [ -f "$SESSION_HOME/display" ]; then
  export DISPLAY="$(cat "$SESSION_HOME/display")"
fi
