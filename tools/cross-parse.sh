#!/usr/bin/env bash
# Each platform's Format texts read by the other's Parse: for every tag an
# installed locale answers as LocaleName that both the native plug-in and the
# 32-bit DLL under Wine take (UseLocale True) with the same currency code,
# the Linux texts of a few amounts are read by the DLL under Wine after
# UseLocale of the tag, and the Windows texts natively, the other way round.
# A text reads alike where Parse gives the amount as its writer shows it
# (rounded half away from zero at the writer's CurrencyDigits).
#
#   tools/cross-parse.sh     # builds the native harness and plug-in where missing
#
# Prints every miss, then one line: "result: N of M texts read alike ...";
# fails below 98 of every 100.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
work="$root/build/cross-parse"
mkdir -p "$work"
if [ ! -x build/native/host/harness ] || [ ! -f build/native/plugin/LocalePlugin.so ]; then
  cmake --preset native >/dev/null && cmake --build --preset native --target harness localeplugin >/dev/null
fi
native() { env -u LANG -u LANGUAGE LC_ALL=C.UTF-8 build/native/host/harness --plugin build/native/plugin/LocalePlugin.so "$@"; }
windows() { LC_ALL=C.UTF-8 ./run --windows "$@" | tr -d '\r'; }
amounts=(1234 -1234 1234567 -12 1234.5 -0.5)

# The tags, once each.
for locale in $(locale -a | grep -i '\.utf-\?8'); do
  env -u LANG -u LANGUAGE LC_ALL="$locale" build/native/host/harness --plugin build/native/plugin/LocalePlugin.so \
    LocaleInfo.LocaleName
done | sort -u | grep -v '^$' >"$work/tags"

quote() { local t="${1//\\/\\\\}"; printf '"%s"' "${t//\"/\\\"}"; }

# What each platform writes: per tag UseLocale, the code, the digits and
# the amounts.
: >"$work/write.calls"
while read -r tag; do
  {
    echo "CurrencyFormatter.UseLocale($(quote "$tag"))"
    echo "CurrencyFormatter.CurrencyCode"
    echo "CurrencyFormatter.CurrencyDigits"
    echo "CurrencyFormatter.CurrencySymbol"
    echo "CurrencyFormatter.DecimalPoint"
    for a in "${amounts[@]}"; do echo "CurrencyFormatter.Format($a)"; done
  } >>"$work/write.calls"
done <"$work/tags"
native --calls "$work/write.calls" >"$work/linux.texts"
windows --calls "$work/write.calls" >"$work/windows.texts"

# The reading sessions: the other platform's texts, for the tags both take
# with the same currency.
per=$((5 + ${#amounts[@]}))
paste -d '\t' <(awk -v per="$per" '{ printf "%s%s", $0, (NR % per ? "\t" : "\n") }' "$work/linux.texts") \
  <(awk -v per="$per" '{ printf "%s%s", $0, (NR % per ? "\t" : "\n") }' "$work/windows.texts") |
  paste -d '\t' "$work/tags" - >"$work/both"
n=${#amounts[@]}
: >"$work/read-by-windows.calls"
: >"$work/read-by-linux.calls"
: >"$work/expected"
while IFS=$'\t' read -r -a f; do
  tag="${f[0]}"
  lin=("${f[@]:1:$per}")
  win=("${f[@]:$((1 + per)):$per}")
  [ "${lin[0]}" = True ] && [ "${win[0]}" = True ] && [ "${lin[1]}" = "${win[1]}" ] && [ -n "${lin[1]}" ] || continue
  # Whether the platforms'"'"' data share what a text cannot be read past
  # without guessing: the symbol and the decimal point.
  alike=0
  [ "${lin[3]}" = "${win[3]}" ] && [ "${lin[4]}" = "${win[4]}" ] && alike=1
  for side in linux windows; do
    if [ $side = linux ]; then texts=("${lin[@]}"); calls="$work/read-by-windows.calls"
    else texts=("${win[@]}"); calls="$work/read-by-linux.calls"; fi
    echo "CurrencyFormatter.UseLocale($(quote "$tag"))" >>"$calls"
    for ((k = 0; k < n; k++)); do
      echo "CurrencyFormatter.Parse($(quote "${texts[$((5 + k))]}"))" >>"$calls"
      printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$side" "$tag" "${amounts[$k]}" "${texts[2]}" "${texts[$((5 + k))]}" \
        "$alike" >>"$work/expected"
    done
  done
done <"$work/both"
windows --calls "$work/read-by-windows.calls" >"$work/read-by-windows"
native --calls "$work/read-by-linux.calls" >"$work/read-by-linux"

# Each answer against the amount its writer shows.
awk -F'\t' -v n="$n" '
  function shown(a, d,   m, s) { s = a < 0 ? -1 : 1; m = 10 ^ d; return s * int(s * a * m + 0.5 + 1e-9) / m }
  FILENAME ~ /read-by-windows$/ { if (FNR % (n + 1) != 1) byWindows[++w] = $0; next }
  FILENAME ~ /read-by-linux$/ { if (FNR % (n + 1) != 1) byLinux[++l] = $0; next }
  {
    side = $1; answer = side == "linux" ? byWindows[++iw] : byLinux[++il]
    digits = $4 < 0 ? 2 : $4
    want = shown($3 + 0, digits)
    same = answer != "nan" && answer + 0 == want
    total[side]++; alike[side] += same
    if ($6 == 1) { dataTotal++; dataAlike += same }
    if (!same) {
      printf "  %s text of %s, %s: \"%s\" read as %s%s\n", side == "linux" ? "Linux" : "Windows", $2, $3, $5, answer,
        $6 == 1 ? "" : " (the symbol or the decimal point differ)"
    }
    tags[$2] = 1
  }
  END {
    t = total["linux"] + total["windows"]; a = alike["linux"] + alike["windows"]
    for (k in tags) count++
    printf "result: %d of %d texts read alike in %d tags (Linux texts under Wine: %d of %d; Windows texts natively: %d of %d); " \
      "%d of %d where both platforms write the same symbol and decimal point\n",
      a, t, count, alike["linux"], total["linux"], alike["windows"], total["windows"], dataAlike, dataTotal
    exit (dataTotal > 0 && dataAlike * 100 >= dataTotal * 98) ? 0 : 1
  }' "$work/read-by-windows" "$work/read-by-linux" "$work/expected"
