#!/usr/bin/env bash
# Instructions per call, counted by callgrind (deterministic, unlike times):
# builds the `bench` preset, runs bench/instructions.cpp under valgrind for
# each case and prints, per call, the instructions spent in each object: the
# plug-in's own library, the stand-in host (the harness's string
# implementation, in the program itself), the C library, the C++ library and
# ICU. The plug-in's own column is the figure that carries over to any host.
#   tools/bench-instructions.sh [CASE ...]   (Format1 Format3 UseLocale Strfmon Icu)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/deps.sh native bench
cmake --preset bench >/dev/null
cmake --build --preset bench --target instructions >/dev/null
cases=("$@")
((${#cases[@]})) || cases=(Format1 Format3 UseLocale Strfmon Icu)
out="build/bench/callgrind"
rm -rf "$out"
mkdir -p "$out"
for c in "${cases[@]}"; do
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/$c.%p" \
    build/bench/bench/instructions "$c" 2>/dev/null
done
exec python3 tools/callgrind-by-object.py --calls 1000 "$out"/*
