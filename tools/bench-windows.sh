#!/usr/bin/env bash
# Windows benchmark: cross-builds the 32-bit DLL and win_bench (preset
# bench-win32) and runs it under Wine in the project's prefix: the DLL's
# Format beside GetCurrencyFormatW for the same amounts, under en_US.UTF-8
# unless LC_ALL says otherwise.
#   tools/bench-windows.sh [PLUGIN.dll]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/deps.sh native windows
cmake --preset bench-win32 >/dev/null
cmake --build --preset bench-win32
export LANG="${LC_ALL:-en_US.UTF-8}" LC_ALL="${LC_ALL:-en_US.UTF-8}"
exec tools/wine-run.sh build/bench/win32/bench/win_bench.exe "$@"
