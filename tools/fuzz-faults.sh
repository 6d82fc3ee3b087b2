#!/usr/bin/env bash
# Shows that the fuzz targets' invariants bite: plants small faults in the
# plug-in, one at a time, in a throwaway copy of the tree under /tmp (the
# working tree is never touched), builds the target that should catch each,
# replays the kept seeds (fuzz/corpus/<target>/) and runs from them on three
# workers for at most FAULT_SECONDS (600) and prints, per fault, "found" with the seconds it
# took or "not found"; the input that found a fault is left in
# build/fuzz-faults/<fault>. Exit status 1 when any fault is not found.
#
#   tools/fuzz-faults.sh                       # every fault
#   tools/fuzz-faults.sh doubled-suffix        # some faults only, by name
#   FAULT_SECONDS=60 tools/fuzz-faults.sh
#
# It takes up to ten minutes a fault, so it is not part of ./test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/deps.sh native fuzz

seconds="${FAULT_SECONDS:-600}"
copy="$(mktemp -d /tmp/locale-faults.XXXXXX)"
trap 'rm -rf "$copy"' EXIT

# Each fault: name, target, file, the text replaced (it must occur exactly
# once), its replacement.
faults=(
  "doubled-suffix|session|currency/formatting.cpp"
  $'  text = HostJoinTakingFirst(text, pattern->suffix);\n'
  $'  text = HostJoinTakingFirst(text, pattern->suffix);\n  text = HostJoinTakingFirst(text, pattern->suffix);\n'

  "day-name-one-longer|session|locale/locale_reader.cpp"
  $'  text->length = offset + written - 1;\n'
  $'  text->length = offset + written - (item >= kItemDayName1 && item <= kItemAbbrevSunday ? 0 : 1);\n'

  "tie-rounded-down|session|money/money_rounding.cpp"
  $'  return NearestDoubleOf(static_cast<uint64_t>((text + 5) / 10), digits);'
  $'  return NearestDoubleOf(static_cast<uint64_t>((text + 4) / 10), digits);'

  "lost-minus-sign|session|currency/pattern_parser.cpp"
  $'      JoinerTake(&affixes->text, currency_formatter::NegativeSign(formatter));\n'
  $'      HostUnlockString(currency_formatter::NegativeSign(formatter));\n'

  "unreleased-intermediate|session|currency/pattern_parser.cpp"
  $'  ParseCurrencyPattern(formatter, out, withSign);\n  HostUnlockString(withSign);\n'
  $'  ParseCurrencyPattern(formatter, out, withSign);\n'

  "unchecked-bound-entry|session|binding/host_binding.cpp"
  $'  if (Bind(gSetStringEncoding, "REALSetStringEncoding")) gSetStringEncoding(s, encoding);\n'
  $'  Bind(gSetStringEncoding, "REALSetStringEncoding");\n  gSetStringEncoding(s, encoding);\n'

  "trailing-minus-read-as-plus|session|money/amount_grammar.cpp"
  $'    ++signs;\n    minus = token == kTokenMinus;\n    if (k > 0) reading.signAfterSymbol = true;\n'
  $'    ++signs;\n    minus = false;\n    if (k > 0) reading.signAfterSymbol = true;\n'

  "misplaced-group-accepted|session|money/grouping.cpp"
  $'  return g.middleFit && g.leftmost <= g.grouping.repeat;\n'
  $'  return g.leftmost <= g.grouping.repeat;\n'

  "currency-digits-ignored|session|currency/locale_choice.cpp"
  $'  formatter->currency.digits = currencyDigits >= 0 ? currencyDigits : IsoMinorUnits(code);\n'
  $'  formatter->currency.digits = IsoMinorUnits(code);\n'

  "chosen-point-from-numbers|session|currency/accessors.cpp"
  $'formatter->numbers ? kFactDecimalPoint : kFactMonetaryDecimalPoint);\n'
  $'formatter->numbers || formatter->localeName[0] != 0 ? kFactDecimalPoint : kFactMonetaryDecimalPoint);\n'

  "negative-forms-10-11-swapped|session|system/money_forms.h"
  $'"N $-", "$ N-",'
  $'"$ N-", "N $-",'

  "decoder-drops-a-byte|posix_text_decoder|system/utf8.h"
  $'  *codePoint = c;\n  return length;\n'
  $'  *codePoint = c;\n  return length < remaining ? length + 1 : length;\n'
)

wanted=("$@")
selected() {
  ((${#wanted[@]} == 0)) && return 0
  local w
  for w in "${wanted[@]}"; do [[ $w == "$1" ]] && return 0; done
  return 1
}

# The tree as it is now, committed or not, without build output.
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$copy"
echo "-- building the fuzz targets in $copy" >&2
(cd "$copy" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "${FAULT_JOBS:-4}" >/dev/null)

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
missed=0
printf '%-30s %-11s %s\n' fault target result
for ((i = 0; i < ${#faults[@]}; i += 3)); do
  IFS='|' read -r name target file <<<"${faults[i]}"
  selected "$name" || continue
  old="${faults[i + 1]}" new="${faults[i + 2]}"
  cp "$copy/$file" "$copy/$file.orig"
  if ! OLD="$old" NEW="$new" python3 - "$copy/$file" <<'EOF'; then
import os, sys
path, old, new = sys.argv[1], os.environ["OLD"], os.environ["NEW"]
text = open(path).read()
if text.count(old) != 1:
    sys.exit(f"{path}: the text to replace occurs {text.count(old)} times")
open(path, "w").write(text.replace(old, new))
EOF
    printf '%-30s %-11s %s\n' "$name" "$target" "not planted: the code changed"
    missed=$((missed + 1))
    continue
  fi
  log="$copy/$name.log"
  if ! (cd "$copy" && cmake --build build/fuzz --target "fuzz_$target") >"$log" 2>&1; then
    printf '%-30s %-11s %s\n' "$name" "$target" "does not build (see the output below)"
    tail -n 20 "$log"
    missed=$((missed + 1))
  else
    work="$copy/work-$name" artifacts="$copy/artifacts-$name"
    mkdir -p "$work" "$artifacts"
    start=$(date +%s.%N)
    status=0
    # The seeds once each first (fork mode sets aside inputs that crash in
    # its first pass over the corpus), then the run on three workers.
    "$copy/build/fuzz/fuzz/fuzz_$target" -runs=0 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts/" \
      "fuzz/corpus/$target" >>"$log" 2>&1 || status=$?
    ((status != 0)) ||
      "$copy/build/fuzz/fuzz/fuzz_$target" -fork=3 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=16384 -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target" >>"$log" 2>&1 || status=$?
    elapsed=$(echo "$(date +%s.%N) - $start" | bc)
    if ((status != 0)) && compgen -G "$artifacts/*" >/dev/null; then
      reason="$(grep -m1 -E 'invariant broken|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log" |
        cut -c1-110)"
      printf '%-30s %-11s found in %.1f s: %s\n' "$name" "$target" "$elapsed" "$reason"
      # The input that found it, to keep as a seed where the seeds did not.
      mkdir -p build/fuzz-faults
      cp "$(ls "$artifacts"/* | head -n 1)" "build/fuzz-faults/$name"
    else
      printf '%-30s %-11s not found in %d s\n' "$name" "$target" "$seconds"
      missed=$((missed + 1))
    fi
  fi
  # Copied back, not moved: the file gets a new time, so the next build
  # compiles it again without the fault.
  cp "$copy/$file.orig" "$copy/$file"
  rm "$copy/$file.orig"
done
((missed == 0))
