// The data the tag reader resolves tags by (locale_tag_data.cpp, made by
// tools/tag-data/make-tag-data.py): what Windows reads a tag of a language
// alone, or of a language and a script, or of a language and a region whose
// locales are told apart by script, as; the scripts of each language whose
// locales are not; and the locales named with a script that tells them
// apart. Each table is sorted by strcmp.
#pragma once

#include <stdint.h>

struct TagResolution {
  const char* tag;     // "de", "sr-Latn", "sr-RS"
  const char* locale;  // "de-DE", "sr-Latn-RS", "sr-Latn-RS"
};
extern const TagResolution kTagResolutions[];
extern const int32_t kTagResolutionCount;

struct LanguageScripts {
  const char* language;  // "en"
  const char* scripts;   // "Latn", or several joined by ";": "Hani;Hira;Jpan;Kana"
};
extern const LanguageScripts kLanguageScripts[];
extern const int32_t kLanguageScriptsCount;

extern const char* const kScriptedLocales[];  // "sr-Latn-RS", "zh-Hans-HK"
extern const int32_t kScriptedLocaleCount;
