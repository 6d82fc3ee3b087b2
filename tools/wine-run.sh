#!/usr/bin/env -S -u LC_ALL LOCALE_RUN_LC_ALL=${LC_ALL} bash
# Runs a Windows program under Wine in the project's private prefix
# (build/wine-prefix unless WINEPREFIX says otherwise), creating the prefix on
# first use. ctest uses it as the emulator of the Windows builds.
#
#   tools/wine-run.sh PROGRAM.exe [ARG ...]
#
# The prefix is set up as the worst case for DLL planting: secur32 is loaded
# native-first, and the current folder is searched before the system
# directory (SafeDllSearchMode 0), so a planted Secur32.dll wins whenever the
# search path is consulted. The planted-library test relies on that. Mono and
# Gecko are never offered for installation.
#
# As in ./run, the first line keeps LC_ALL out of bash's own environment
# (bash warns about one it cannot set; the harness gives the one warning),
# and Wine gets it back.
set -euo pipefail
trap 'echo "wine-run.sh: $BASH_COMMAND failed (status $?)" >&2' ERR
user_lc_all=()
if [ -n "${LOCALE_RUN_LC_ALL+set}" ]; then
  if [ -n "$LOCALE_RUN_LC_ALL" ]; then user_lc_all=(LC_ALL="$LOCALE_RUN_LC_ALL"); fi
  unset LOCALE_RUN_LC_ALL
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/wine-prefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-secur32=n,b;mscoree,mshtml=}"
export WINEARCH="${WINEARCH:-win64}"
if [ ! -f "$WINEPREFIX/.locale-plugin-ready" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.locale-plugin-ready" ]; then
      log="$WINEPREFIX.setup.log"
      env "${user_lc_all[@]}" wineboot -i >"$log" 2>&1 ||
        { echo "wine-run.sh: wineboot cannot set up the prefix $WINEPREFIX (log: $log)" >&2; exit 1; }
      env "${user_lc_all[@]}" wine reg add 'HKLM\System\CurrentControlSet\Control\Session Manager' \
        /v SafeDllSearchMode /t REG_DWORD /d 0 /f >>"$log" 2>&1 ||
        { echo "wine-run.sh: cannot set SafeDllSearchMode in the prefix $WINEPREFIX (log: $log)" >&2; exit 1; }
      touch "$WINEPREFIX/.locale-plugin-ready"
    fi
  ) 9>"$WINEPREFIX.lock" || exit 1
fi
exec env "${user_lc_all[@]}" wine "$@"
