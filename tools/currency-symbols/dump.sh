#!/usr/bin/env bash
# Dumps what each writer names as a locale's currency and its symbol, the
# inputs of make-symbol-data.py, into this folder:
#   glibc.tsv  the native plug-in's LocaleName, CurrencyCode and
#              CurrencySymbol in every installed UTF-8 locale (glibc's data)
#   wine.tsv   wine-currency-dump.exe under Wine (LOCALE_SINTLSYMBOL,
#              LOCALE_SCURRENCY of every locale Wine lists)
#   icu.tsv    icu-currency-dump of every tag of the two above
# Needs the native build, the i686 MinGW compiler, Wine and libicu-dev.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$root/build/currency-symbols"
mkdir -p "$work"
for locale in $(locale -a | grep -i '\.utf-\?8'); do
  env -u LANG -u LANGUAGE LC_ALL="$locale" "$root/build/native/host/harness" \
    --plugin "$root/build/native/plugin/LocalePlugin.so" \
    LocaleInfo.LocaleName CurrencyFormatter.CurrencyCode CurrencyFormatter.CurrencySymbol | paste -sd '\t'
done | awk -F'\t' '$1 != "" && $2 != "" && !seen[$1]++' | LC_ALL=C sort >"$here/glibc.tsv"
i686-w64-mingw32-g++ -O1 -static -o "$work/wine-currency-dump.exe" "$here/wine-currency-dump.cpp"
"$root/tools/wine-run.sh" "$work/wine-currency-dump.exe" | tr -d '\r' | LC_ALL=C sort >"$here/wine.tsv"
g++ -O1 -o "$work/icu-currency-dump" "$here/icu-currency-dump.cpp" -licuuc -licui18n
cut -f1 "$here/glibc.tsv" "$here/wine.tsv" | LC_ALL=C sort -u | "$work/icu-currency-dump" >"$here/icu.tsv"
