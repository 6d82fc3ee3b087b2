// The data the tag reader resolves tags by (locale_tag_data.cpp, made by
// tools/tag-data/make-tag-data.py): what Windows reads a tag of a language
// alone, or of a language and a script, or of a language and a region whose
// locales are told apart by script, as; the scripts of each language whose
// locales are not; and the locales named with a script that tells them
// apart. Each table is sorted by byte order; the texts are held in the
// records themselves, so that the tables need no relocation.
#pragma once

#include <stdint.h>

struct TagResolution {
  char tag[9];      // "de", "sr-Latn", "sr-RS"
  char locale[12];  // "de-DE", "sr-Latn-RS", "sr-Latn-RS"
};
extern const TagResolution kTagResolutions[];
extern const int32_t kTagResolutionCount;

struct LanguageScripts {
  char language[4];  // "en"
  char scripts[20];  // "Latn", or several joined by ";": "Hani;Hira;Jpan;Kana"
};
extern const LanguageScripts kLanguageScripts[];
extern const int32_t kLanguageScriptsCount;

extern const char kScriptedLocales[][12];  // "sr-Latn-RS", "zh-Hans-HK"
extern const int32_t kScriptedLocaleCount;
