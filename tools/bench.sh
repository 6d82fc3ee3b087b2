#!/usr/bin/env bash
# Benchmarks: builds the `bench` preset (Release) and runs the plug-in's
# formatters beside strfmon, ICU and snprintf under en_US.UTF-8, three
# repetitions each; prints Google Benchmark's table, then a summary with the
# time per call, the ratio to strfmon and the host string operations per
# call. The JSON results go to build/bench/results.json.
#   tools/bench.sh [--benchmark_filter=REGEX] [other Google Benchmark flags]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/deps.sh native bench
cmake --preset bench >/dev/null
cmake --build --preset bench
exec build/bench/bench/locale_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_out=build/bench/results.json --benchmark_out_format=json "$@"
