#!/usr/bin/env bash
# Runs a Windows program under Wine in a throwaway prefix with a server of its
# own, for tests that change the user's regional settings for good; the
# server is stopped and the prefix removed afterwards. LOCALE_WIN_OVERRIDES=1
# tells the end-to-end suite that it may change them. With
# LOCALE_WIN_VERSION set to a Wine version name (win98, winxp, ...) the
# prefix reports that Windows version.
#
#   [LOCALE_WIN_VERSION=win98] tools/wine-throwaway.sh PROGRAM.exe [ARG ...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$root/build"
prefix="$(mktemp -d "$root/build/wine-throwaway.XXXXXX")"
cleanup() {
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix" "$prefix.lock" "$prefix.setup.log"
}
trap cleanup EXIT
export WINEPREFIX="$prefix" LOCALE_WIN_OVERRIDES=1 WINEDEBUG="${WINEDEBUG:--all}"
wineserver -p 2>/dev/null || true
if [ -n "${LOCALE_WIN_VERSION:-}" ]; then
  "$root/tools/wine-run.sh" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d "$LOCALE_WIN_VERSION" /f >/dev/null
fi
"$root/tools/wine-run.sh" "$@"
