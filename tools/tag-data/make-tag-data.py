#!/usr/bin/env python3
"""Writes locale/locale_tag_data.cpp, the tables the tag reader resolves tags by.

Inputs, in this folder:
  wine-locales.tsv         wine-locale-dump.exe under Wine 8.0 (every locale
                           EnumSystemLocalesEx lists: name, N for a neutral,
                           ResolveLocaleName, LOCALE_SNAME, LOCALE_SSCRIPTS,
                           LOCALE_SINTLSYMBOL)
  wine-region-resolve.txt  wine-tag-probe.exe under Wine 8.0 of language-REGION
                           for each locale Wine names with a script
  glibc-locales.txt        `locale -a` with every glibc 2.36 locale installed
Run: python3 tools/tag-data/make-tag-data.py > locale/locale_tag_data.cpp
"""
import re, sys
here = sys.path[0]
rows = [l.rstrip('\n').split('\t') for l in open(f'{here}/wine-locales.tsv', encoding='utf-8') if l.strip()]
rows = [r for r in rows if r[0]]
neutral = {r[0]: r[2] for r in rows if r[1] == 'N'}
specific = {r[0] for r in rows if r[1] == 'S'}
scripts = {r[0]: r[4] for r in rows}

glibc = [l.strip() for l in open(f'{here}/glibc-locales.txt') if l.strip()]
# A language glibc has a locale of without a territory ("eo", "syr") stays a
# language alone: Windows has its neutral locale, and glibc that one.
territoryless = {re.match(r'[a-z]+', n).group(0) for n in glibc if re.fullmatch(r'[a-z]{2,3}(\.[^@]*)?', n)}

resolved = {}   # tag -> the locale it reads as
for tag, to in neutral.items():
    if to and to != tag and tag not in territoryless:
        resolved[tag] = to
for line in open(f'{here}/wine-region-resolve.txt'):
    m = re.match(r'(\S+) valid=\d resolve=(\S*) ', line)
    if not m or not m.group(2):
        continue
    tag, to = m.groups()
    lang, region = tag.split('-')
    # Only where Wine reads it as that region's own scripted locale, not a
    # fallback to another region's.
    if to.split('-')[0] == lang and to.split('-')[-1] == region and to != tag:
        resolved[tag] = to

# Languages glibc has locales of and Wine none: the language alone reads as
# its one territory's locale, or, for the few with more, the territory
# where most of its speakers live.
chosen = {'ber': 'MA', 'bho': 'IN', 'gez': 'ET', 'li': 'NL', 'niu': 'NU', 'pap': 'CW'}
territories = {}
for name in glibc:
    m = re.match(r'([a-z]{2,3})_([A-Z]{2})', name)
    if m:
        territories.setdefault(m.group(1), set()).add(m.group(2))
for lang, regions in territories.items():
    if lang in neutral or lang == 'tl':
        continue
    region = chosen.get(lang) or (sorted(regions)[0] if len(regions) == 1 else None)
    if region is None:
        sys.exit(f'no default territory for {lang}: {sorted(regions)}')
    resolved[lang] = f'{lang}-{region}'

# The scripts each language without locales told apart by script writes in
# (LOCALE_SSCRIPTS of the locale the language alone reads as).
scripted_langs = {t.split('-')[0] for t in neutral if '-' in t}
lang_scripts = {}
for tag, to in neutral.items():
    if '-' not in tag and tag not in scripted_langs and scripts.get(to):
        lang_scripts[tag] = scripts[to].rstrip(';')

kept = sorted(t for t in specific if re.match(r'^[a-z]+-[A-Z][a-z]{3}-', t))

out = []
out.append('// Made by tools/tag-data/make-tag-data.py from what Wine 8.0 answers for')
out.append('// every locale it lists (ResolveLocaleName, LOCALE_SSCRIPTS) and from')
out.append("// glibc 2.36's installed locales; see that script before editing by hand.")
out.append('#include "locale/locale_tag_data.h"')
out.append('')
out.append('const TagResolution kTagResolutions[] = {')
assert max(len(k) for k in resolved) < 9 and max(len(v) for v in resolved.values()) < 12
assert max(len(v) for v in lang_scripts.values()) < 20 and max(len(k) for k in kept) < 12
for k in sorted(resolved):
    out.append(f'    {{"{k}", "{resolved[k]}"}},')
out.append('};')
out.append('const int32_t kTagResolutionCount = sizeof kTagResolutions / sizeof kTagResolutions[0];')
out.append('')
out.append('const LanguageScripts kLanguageScripts[] = {')
for k in sorted(lang_scripts):
    out.append(f'    {{"{k}", "{lang_scripts[k]}"}},')
out.append('};')
out.append('const int32_t kLanguageScriptsCount = sizeof kLanguageScripts / sizeof kLanguageScripts[0];')
out.append('')
out.append('const char kScriptedLocales[][12] = {')
for k in kept:
    out.append(f'    "{k}",')
out.append('};')
out.append('const int32_t kScriptedLocaleCount = sizeof kScriptedLocales / sizeof kScriptedLocales[0];')
print('\n'.join(out))
