#!/usr/bin/env python3
"""Writes money/locale_currency_symbols_data.cpp: for each locale whose
writers show its own currency by different symbols, the symbols they use.

Inputs, in this folder (made by dump.sh), each "tag<TAB>code<TAB>symbol":
  glibc.tsv  glibc 2.36 (the native plug-in's answers in each installed locale)
  wine.tsv   Wine 8.0's LOCALE_SINTLSYMBOL and LOCALE_SCURRENCY
  icu.tsv    ICU 72's currency and the symbol its currency format writes
A symbol is kept as a text reads after the stand-ins: bidi marks dropped.
Run: python3 tools/currency-symbols/make-symbol-data.py > money/locale_currency_symbols_data.cpp
"""
import sys
here = sys.path[0]
IGNORED = {'\u200e', '\u200f', '\u061c', '\u200b', '\u200c', '\u200d', '\u2060', '\ufeff'}
symbols = {}  # (tag, code) -> {symbol: writers}
for writer in ('glibc', 'wine', 'icu'):
    for line in open(f'{here}/{writer}.tsv', encoding='utf-8'):
        parts = line.rstrip('\n').split('\t')
        if len(parts) != 3 or not parts[0] or len(parts[1]) != 3:
            continue
        tag, code, symbol = parts
        symbol = ''.join(c for c in symbol if c not in IGNORED).strip()
        if symbol and symbol != code:
            symbols.setdefault((tag, code), {}).setdefault(symbol, []).append(writer)

def utf16(s):
    return 'u"' + ''.join(c if 0x20 <= ord(c) < 0x7f and c not in '"\\' else
                          f'\\u{ord(c):04X}' if ord(c) < 0x10000 else f'\\U{ord(c):08X}' for c in s) + '"'

rows = [(tag, code, sorted(found)) for (tag, code), found in symbols.items() if len(found) > 1]
rows.sort(key=lambda r: (r[0].encode(), r[1]))
tags = [r[0] for r in rows]
assert len(tags) == len(set(tags)), 'a tag with two currencies of several symbols each'
MAX = 3
assert all(len(r[2]) <= MAX for r in rows) and all(len(r[0]) < 16 for r in rows)

out = ['// Made by tools/currency-symbols/make-symbol-data.py from what glibc 2.36,',
       "// Wine 8.0 and ICU 72 write as each locale's own currency symbol; see that",
       '// script before editing by hand.',
       '#include "money/locale_currency_symbols.h"',
       '',
       'extern const LocaleCurrencySymbols kLocaleCurrencySymbols[];',
       'const LocaleCurrencySymbols kLocaleCurrencySymbols[] = {']
for tag, code, found in rows:
    listed = ', '.join(utf16(s) for s in found)
    out.append(f'    {{"{tag}", "{code}", {{{listed}}}}},')
out.append('};')
out.append('extern const int32_t kLocaleCurrencySymbolsCount;')
out.append('const int32_t kLocaleCurrencySymbolsCount = sizeof kLocaleCurrencySymbols / sizeof kLocaleCurrencySymbols[0];')
print('\n'.join(out))
