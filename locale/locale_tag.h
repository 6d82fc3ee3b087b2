// The tag a caller names a locale by, as every UseLocale reads it: a BCP 47
// tag ("de-DE", "sr-Latn-RS", "ca-ES-valencia"), letters in any case, "_"
// read as "-", and resolved here, before any system is asked, the same way
// on every platform, into the name of the locale it stands for:
//  - each subtag in its own case: "de-de" and "DE_de" read as "de-DE";
//  - a retired code as its successor: "iw" as "he", "in" as "id", "no" as
//    "nb", "tl" as "fil"; a retired region ("YU", "ZR") likewise;
//  - a language alone, or with a script or a region where its locales are
//    told apart by script, as the locale Windows resolves it to: "de" as
//    "de-DE", "pt" as "pt-BR", "sr" and "sr-RS" as "sr-Latn-RS";
//  - a script the language is written in anyway there is dropped
//    ("en-Latn-US" is "en-US", "zh-Hant-TW" "zh-TW"); one that tells locales
//    apart is kept ("sr-Cyrl-RS", "uz-Latn-UZ");
//  - the extension "-u-cu-" with a currency code chooses that currency;
//    any other extension, and private use ("-x-"), is no tag: a tag is read
//    in full or not at all.
// Whether a locale of that name exists is each system's answer
// (FindNamedLocale, locale_reader.h).
#pragma once

#include <stdint.h>

#include "binding/host_types.h"

// The characters a tag is written in, as many strings as a reader keeps to
// compare a tag's characters with.
constexpr int32_t kTagCharacterCount = 64;

// The caller's tag, resolved, as an ASCII name into `tag`
// (kLocaleNameMaxLength bytes, NUL-terminated): its length, 0 for the empty
// text (the user's own locale), -1 for a text that is no tag: a character
// other than an ASCII letter, digit, "-" or "_", subtags other than one to
// eight letters or digits joined by "-" (the first two to eight letters), or
// an extension or private use the reader does not apply. A "-u-cu-" currency
// code is written, in upper case, into `currency` (4 bytes, empty without
// one); a reader that passes no `currency` applies none, and such a tag is
// no tag to it. `kept` holds kTagCharacterCount strings the characters are
// compared through, kept by the caller across calls and released by it;
// null: built for this call alone.
int32_t ReadLocaleTag(HostString text, char* tag, char* currency = nullptr, HostString* kept = nullptr);

// The resolution alone, of a tag already read (ASCII, "_" read as "-", of
// the shape ReadLocaleTag reads), into `tag`, as ReadLocaleTag writes it.
int32_t ResolveLocaleTag(const char* read, char* tag, char* currency);
