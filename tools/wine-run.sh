#!/usr/bin/env bash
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
set -euo pipefail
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
      wineboot -i >/dev/null 2>&1
      wine reg add 'HKLM\System\CurrentControlSet\Control\Session Manager' \
        /v SafeDllSearchMode /t REG_DWORD /d 0 /f >/dev/null 2>&1
      touch "$WINEPREFIX/.locale-plugin-ready"
    fi
  ) 9>"$WINEPREFIX.lock"
fi
exec wine "$@"
