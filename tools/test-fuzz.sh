#!/usr/bin/env bash
# Fuzz smoke: builds the libFuzzer targets (clang, ASan + UBSan) and runs each
# one for a bounded time over its seed corpus. Any crash, sanitizer report,
# leak or broken invariant stops the target with a non-zero status and leaves
# the input under build/fuzz/artifacts/.
#
#   tools/test-fuzz.sh                 # every target, FUZZ_SECONDS (20) each
#   FUZZ_SECONDS=600 tools/test-fuzz.sh format_pattern   # one target, longer
#   tools/test-fuzz.sh session32       # a target built for 32-bit x86 (-m32)
#
# New inputs found during a run go to build/fuzz/corpus/<target>/, never into
# the seeds kept in fuzz/corpus/. A target with a dictionary beside it
# (fuzz/<target>.dict) runs with it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/checks.sh
tools/deps.sh native fuzz
check "build fuzz" build_preset fuzz
# The session target again for 32-bit x86, where the host's handles are 32 bits.
check "build fuzz32" build_preset fuzz32
((${#failures[@]} == 0)) || finish fuzz

# The call parser's dictionary holds every class and method name the plug-in
# registers, as the harness lists them.
dictionary_names() {
  local list name missing=()
  list="$(./run --list)" || return 1
  local names
  names="$(sed -n -E 's/^([A-Za-z_][A-Za-z0-9_]*) \(.*$/\1/p; s/^  ([A-Za-z_][A-Za-z0-9_]*).*$/\1/p' <<<"$list" | sort -u)"
  [ -n "$names" ] || { echo "no names in ./run --list"; return 1; }
  while read -r name; do
    grep -qxF "\"$name\"" fuzz/call_parser.dict || missing+=("$name")
  done <<<"$names"
  if ((${#missing[@]})); then
    echo "fuzz/call_parser.dict lacks: ${missing[*]}"
    return 1
  fi
  echo "result: $(wc -l <<<"$names") registered names in the dictionary"
}
check "call_parser.dict holds the registered names" dictionary_names
# Each kept session seed makes a method call, a named one the call its name
# is for (tools/session-seeds.sh, which names the seed that does not).
check "the session seeds do what they are kept for" tools/session-seeds.sh

seconds="${FUZZ_SECONDS:-20}"
targets=("$@")
((${#targets[@]})) || targets=(format_pattern locale_format call_parser posix_text_decoder)
(($#)) || targets+=(session session32)

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
fuzz_target() {  # fuzz_target TARGET: one bounded run; its log in build/fuzz/artifacts/TARGET/
  local target="$1"
  local binary="build/fuzz/fuzz/fuzz_$target" work="build/fuzz/corpus/$target"
  local artifacts="build/fuzz/artifacts/$target" seeds="fuzz/corpus/$target"
  if [[ $target == *32 ]]; then binary="build/fuzz32/fuzz/fuzz_${target%32}" seeds="fuzz/corpus/${target%32}"; fi
  mkdir -p "$work" "$artifacts"
  local dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  if ! "$binary" -max_total_time="$seconds" -runs=5000000 -timeout=10 -rss_limit_mb=2048 \
      -max_len=16384 -print_final_stats=1 -artifact_prefix="$artifacts/" "${dictionary[@]}" \
      "$work" "$seeds" >"$artifacts/log.txt" 2>&1; then
    tail -n 60 "$artifacts/log.txt"
    echo "result: inputs in $artifacts/, log $artifacts/log.txt"
    return 1
  fi
  local runs peak
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$artifacts/log.txt")"
  peak="$(sed -n 's/^stat::peak_rss_mb: *//p' "$artifacts/log.txt")"
  echo "result: ${runs:-?} inputs run, peak ${peak:-?} MB"
}
for target in "${targets[@]}"; do
  check "fuzz_$target for ${seconds} s" fuzz_target "$target"
done
finish fuzz
