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
tools/deps.sh native fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
# The session target again for 32-bit x86, where the host's handles are 32 bits.
cmake --preset fuzz32 >/dev/null
cmake --build --preset fuzz32

seconds="${FUZZ_SECONDS:-20}"
targets=("$@")
((${#targets[@]})) || targets=(format_pattern locale_format call_parser posix_text)
(($#)) || targets+=(session session32)

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
status=0
for target in "${targets[@]}"; do
  binary="build/fuzz/fuzz/fuzz_$target"
  work="build/fuzz/corpus/$target"
  artifacts="build/fuzz/artifacts/$target"
  seeds="fuzz/corpus/$target"
  if [[ $target == *32 ]]; then binary="build/fuzz32/fuzz/fuzz_${target%32}" seeds="fuzz/corpus/${target%32}"; fi
  mkdir -p "$work" "$artifacts"
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  echo "-- fuzz_$target: ${seconds}s"
  if ! "$binary" -max_total_time="$seconds" -runs=5000000 -timeout=10 -rss_limit_mb=2048 \
      -max_len=16384 -print_final_stats=1 -artifact_prefix="$artifacts/" "${dictionary[@]}" \
      "$work" "$seeds" >"$artifacts/log.txt" 2>&1; then
    tail -n 60 "$artifacts/log.txt"
    echo "-- fuzz_$target FAILED (inputs in $artifacts/)"
    status=1
  else
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|^Done' "$artifacts/log.txt" || true
  fi
done
exit $status
