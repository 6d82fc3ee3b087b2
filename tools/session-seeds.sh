#!/usr/bin/env bash
# The session target's kept seeds (fuzz/corpus/session/) each do what their
# name says. Every seed makes at least one method call, and a seed with a
# name makes the call its name is for (the table below: the text its
# session's trace must hold, one line of LOCALE_FUZZ_TRACE=1 output).
# Methods registered later, or more of the session scripted, shift how a
# kept input decodes; `find` makes an input anew for a name from the table.
#
#   tools/session-seeds.sh [BINARY]              # check every seed (build/fuzz/fuzz/fuzz_session)
#   tools/session-seeds.sh find NAME [SECONDS]    # run from the seeds until a session makes NAME's call,
#                                                 # and keep that input as fuzz/corpus/session/NAME
#                                                 # (SEED_WORKERS=3: on three workers)
#   tools/session-seeds.sh find-all [SECONDS]     # one run on three workers for every named seed at once
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# name|a POSIX extended regular expression (as grep -E reads it) that a line of
# its trace matches (a call of an instance that chose a locale shows it
# first: "[de-de] CurrencyFormatter.Format(...)")
seeds=(
  'metric-measurement|LocaleInfo\.IsMetric as Boolean\(\) = True'
  'one-argument-tie-at-0.995|CurrencyFormatter\.Format\(value as Double\) as String\(0\.995\) = "\$1\.00"'
  'locale-name-empty-language|LocaleInfo\.LocaleName\(\) as String\(\) = ""'
  'caller-pattern-rounds-to-whole-units|CurrencyFormatter\.Format\(value as Double, positiveFormat as String,negativeFormat as String\) as String\([0-9.e+-]+, "[^".]*", "[^".]*"\) = "[^".]*[0-9]'
  'named-separator-scripted-as-number|CurrencyFormatter\.UseLocale\(localeName as String\) as Boolean\("sr-Latn-RS"\) = True'
  'parse-builds-own-patterns-while-queries-fail|CurrencyFormatter\.Parse\(text as String\) as Double\('
  'positive-form-2|CurrencyFormatter\.PositiveCurrencyFormat\(\) as String\(\) = "\$ [#0]'
  'first-day-out-of-range|LocaleInfo\.FirstDayOfWeek\(\) as Integer\(\) = 0'
  'chosen-locale-name|CurrencyFormatter\.LocaleName\(\) as String\(\) = "(de-DE|ja-JP|hi-IN|sr-Latn-RS)"'
  'format-number-of-the-largest-amounts|LocaleFormatter\.FormatNumber\(value as Double, digits as Integer\) as String\([0-9.]+e\+[23][0-9][0-9], '
  'refused-locale-after-reads-while-a-call-fails|CurrencyFormatter\.UseLocale\(localeName as String\) as Boolean\(.*\) = False'
)

want_of() {
  local entry
  for entry in "${seeds[@]}"; do
    [[ ${entry%%|*} == "$1" ]] && { printf '%s' "${entry#*|}"; return 0; }
  done
  return 1
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

if [[ ${1:-} == find-all ]]; then
  # One run from the seeds on three workers for every named seed that does
  # not make its call; each input found is kept as that seed.
  seconds="${2:-300}" binary=build/fuzz/fuzz/fuzz_session work=build/fuzz/seeds-all
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/found" "$work/artifacts"
  printf '%s\n' "${seeds[@]}" >"$work/wanted"
  LOCALE_FUZZ_SEEDS="$PWD/$work/wanted" LOCALE_FUZZ_SEEDS_DIR="$PWD/$work/found" "$binary" -fork="${SEED_WORKERS:-3}" \
    -max_total_time="$seconds" -timeout=10 -max_len=16384 -artifact_prefix="$work/artifacts/" "$work/corpus" \
    fuzz/corpus/session build/fuzz/corpus/session >"$work/log.txt" 2>&1 || true
  for entry in "${seeds[@]}"; do
    name="${entry%%|*}"
    [ -f "$work/found/$name" ] || { echo "$name: not reached in $seconds s"; continue; }
    # The trace is read whole: grep -q stopping early would break the pipe
    # and count a seed that makes its call as one that does not.
    if [ -f "fuzz/corpus/session/$name" ] &&
        grep -qE -- "${entry#*|}" <<<"$(LOCALE_FUZZ_TRACE=1 "$binary" "fuzz/corpus/session/$name" 2>&1 >/dev/null)"; then
      continue
    fi
    cp "$work/found/$name" "fuzz/corpus/session/$name" && echo "$name: kept anew"
  done
  exit 0
fi

if [[ ${1:-} == find ]]; then
  name="${2:?a seed name from the table}" seconds="${3:-300}" workers="${SEED_WORKERS:-1}"
  binary=build/fuzz/fuzz/fuzz_session
  want="$(want_of "$name")" || { echo "no seed named $name in $0" >&2; exit 2; }
  work="build/fuzz/seed-$name"
  rm -rf "$work" && mkdir -p "$work/corpus" "$work/found"
  fork=()
  ((workers > 1)) && fork=(-fork="$workers")
  LOCALE_FUZZ_WANT="$want" "$binary" "${fork[@]}" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
    -artifact_prefix="$work/found/" "$work/corpus" fuzz/corpus/session build/fuzz/corpus/session \
    >"$work/log.txt" 2>&1 || true
  found="$(ls "$work"/found/crash-* 2>/dev/null | head -n 1 || true)"
  [ -n "$found" ] || { echo "$name: no session made the call in $seconds s (log $work/log.txt)"; exit 1; }
  grep -m1 'wanted call made' "$work/log.txt" | cut -c1-200
  cp "$found" "fuzz/corpus/session/$name"
  echo "kept as fuzz/corpus/session/$name"
  exit 0
fi

binary="${1:-build/fuzz/fuzz/fuzz_session}"
failed=0 seeds_run=0
for seed in fuzz/corpus/session/*; do
  name="$(basename "$seed")"
  seeds_run=$((seeds_run + 1))
  trace="$(LOCALE_FUZZ_TRACE=1 "$binary" "$seed" 2>&1 >/dev/null)" || {
    echo "$name: the session fails"
    failed=$((failed + 1))
    continue
  }
  if ! grep -q '^call ' <<<"$trace"; then
    echo "$name: makes no method call"
    failed=$((failed + 1))
    continue
  fi
  if want="$(want_of "$name")" && ! grep -qE -- "$want" <<<"$trace"; then
    echo "$name: makes no call $want"
    failed=$((failed + 1))
  fi
done
# A name in the table without its seed is a seed lost.
for entry in "${seeds[@]}"; do
  [ -f "fuzz/corpus/session/${entry%%|*}" ] || { echo "${entry%%|*}: no such seed"; failed=$((failed + 1)); }
done
echo "result: $seeds_run seeds, $failed not doing what they are kept for"
((failed == 0))
