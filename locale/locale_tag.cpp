// Reading and resolving a caller's locale tag (locale_tag.h).
#include "locale/locale_tag.h"

#include <cstring>
#include <iterator>

#include "binding/host_binding.h"
#include "binding/host_text.h"
#include "binding/text_cursor.h"
#include "locale/locale_tag_data.h"
#include "system/ascii.h"
#include "system/sorted_text.h"
#include "system/locale_items.h"

namespace {

// In ascending code point order, as a CharacterSet must be.
constexpr char32_t kTagCharacters[kTagCharacterCount] = {
    U'-', U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U'A', U'B', U'C', U'D', U'E',
    U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O', U'P', U'Q', U'R', U'S', U'T', U'U',
    U'V', U'W', U'X', U'Y', U'Z', U'_', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j',
    U'k', U'l', U'm', U'n', U'o', U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z'};
constexpr CharacterSet kTagSet = {kTagCharacters, kTagCharacterCount};

bool IsTagShaped(const char* tag) {
  int32_t subtag = 0;  // characters of the current subtag
  int32_t index = 0;   // which subtag, from 0
  bool firstLetters = true;
  for (const char* c = tag;; ++c) {
    if (*c == '-' || *c == '\0') {
      if (subtag == 0 || subtag > 8) return false;
      if (index == 0 && (subtag < 2 || !firstLetters)) return false;
      if (*c == '\0') return true;
      ++index;
      subtag = 0;
      continue;
    }
    if (index == 0 && !AsciiIsLetter(*c)) firstLetters = false;
    ++subtag;
  }
}

// Copying and joining texts: written here so that the library takes no more
// C runtime entries than it did.

void Copy(char* to, const char* from) {
  while ((*to++ = *from++) != '\0') {
  }
}

void Join(char* to, const char* from) { Copy(to + std::strlen(to), from); }

struct Retired {
  const char* code;
  const char* current;
};

// Language codes the language subtag registry retired, with their
// successors ("no" is read as Windows reads it, and "tl" as the "fil" both
// systems have locales of).
const Retired kRetiredLanguages[] = {{"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"},
                                     {"mo", "ro"}, {"no", "nb"}, {"tl", "fil"}};
// Region codes retired, with their successors.
const Retired kRetiredRegions[] = {{"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"},
                                   {"YD", "YE"}, {"YU", "RS"}, {"ZR", "CD"}};

const char* Successor(const Retired* table, size_t count, const char* code) {
  for (size_t i = 0; i < count; ++i)
    if (TextOrder(table[i].code, code) == 0) return table[i].current;
  return code;
}

const char* ResolutionOf(const char* tag) {
  const int32_t at = FindSorted<TagResolution>(kTagResolutions, kTagResolutionCount, tag,
                                               [](const TagResolution& r) -> const char* { return r.tag; });
  return at < 0 ? nullptr : kTagResolutions[at].locale;
}

bool IsScriptedLocale(const char* tag) {
  using Name = char[12];
  return FindSorted<Name>(kScriptedLocales, kScriptedLocaleCount, tag,
                          [](const Name& name) -> const char* { return name; }) >= 0;
}

// Whether `script` says nothing of `language` its locales do not: the
// language with that script alone reads as a locale named without one
// ("zh-Hant" as "zh-HK"), or the language has no locales told apart by
// script and writes in that one ("Latn" of "en").
bool ScriptGoesWithoutSaying(const char* language, const char* script) {
  char both[16];
  Copy(both, language);
  Join(both, "-");
  Join(both, script);
  const char* resolution = ResolutionOf(both);
  if (resolution != nullptr) {
    int32_t dashes = 0;
    for (const char* c = resolution; *c != '\0'; ++c) dashes += *c == '-';
    return dashes == 1;
  }
  for (int32_t i = 0; i < kLanguageScriptsCount; ++i) {
    if (TextOrder(kLanguageScripts[i].language, language) != 0) continue;
    for (const char* s = kLanguageScripts[i].scripts; *s != '\0'; s += s[4] == ';' ? 5 : 4)
      if (std::strncmp(s, script, 4) == 0) return true;
    return false;
  }
  return false;
}

// A tag cut at its "-"s, each subtag NUL-terminated in `text`.
struct Subtags {
  char text[kLocaleNameMaxLength];
  const char* at[kLocaleNameMaxLength / 2 + 1];
  int32_t count;
};

void Split(const char* read, Subtags* s) {
  Copy(s->text, read);
  s->count = 0;
  s->at[s->count++] = s->text;
  for (char* c = s->text; *c != '\0'; ++c) {
    if (*c == '-') {
      *c = '\0';
      s->at[s->count++] = c + 1;
    }
  }
}

bool AllOf(const char* s, bool (*is)(char)) {
  for (; *s != '\0'; ++s)
    if (!is(*s)) return false;
  return true;
}
bool IsLetter(char c) { return AsciiIsLetter(c); }
bool IsDigit(char c) { return AsciiIsDigit(c); }

void Append(char* tag, const char* subtag) {
  if (tag[0] != '\0') Join(tag, "-");
  Join(tag, subtag);
}

}  // namespace

int32_t ResolveLocaleTag(const char* read, char* tag, char* currency) {
  if (currency != nullptr) currency[0] = '\0';
  tag[0] = '\0';
  if (std::strlen(read) >= static_cast<size_t>(kLocaleNameMaxLength) || !IsTagShaped(read)) return -1;
  Subtags s;
  Split(read, &s);
  char language[9] = {}, script[5] = {}, region[4] = {};
  char variants[kLocaleNameMaxLength] = {};
  int32_t i = 0;
  for (int32_t k = 0; s.at[0][k] != '\0'; ++k) language[k] = AsciiLower(s.at[0][k]);
  ++i;
  if (i < s.count && std::strlen(s.at[i]) == 4 && AllOf(s.at[i], IsLetter)) {
    for (int32_t k = 0; k < 4; ++k) script[k] = k == 0 ? AsciiUpper(s.at[i][k]) : AsciiLower(s.at[i][k]);
    ++i;
  }
  if (i < s.count && ((std::strlen(s.at[i]) == 2 && AllOf(s.at[i], IsLetter)) ||
                      (std::strlen(s.at[i]) == 3 && AllOf(s.at[i], IsDigit)))) {
    for (int32_t k = 0; s.at[i][k] != '\0'; ++k) region[k] = AsciiUpper(s.at[i][k]);
    ++i;
  }
  // Variants: five to eight characters, or four starting with a digit.
  for (; i < s.count; ++i) {
    const size_t n = std::strlen(s.at[i]);
    if (!(n >= 5 || (n == 4 && AsciiIsDigit(s.at[i][0])))) break;
    char variant[9] = {};
    for (size_t k = 0; k < n; ++k) variant[k] = AsciiLower(s.at[i][k]);
    Append(variants, variant);
  }
  // One extension the reader applies in full: "-u-cu-" and a currency code.
  if (i < s.count) {
    if (currency == nullptr || i + 3 != s.count || AsciiLower(s.at[i][0]) != 'u' || s.at[i][1] != '\0' ||
        !AsciiSameIgnoringCase(s.at[i + 1], 2, "cu", 2) || std::strlen(s.at[i + 2]) != 3 ||
        !AllOf(s.at[i + 2], IsLetter))
      return -1;
    for (int32_t k = 0; k < 3; ++k) currency[k] = AsciiUpper(s.at[i + 2][k]);
    currency[3] = '\0';
  }

  const char* current = Successor(kRetiredLanguages, std::size(kRetiredLanguages), language);
  if (current != language) Copy(language, current);
  current = Successor(kRetiredRegions, std::size(kRetiredRegions), region);
  if (current != region) Copy(region, current);

  if (script[0] != '\0') {
    char whole[kLocaleNameMaxLength] = {};
    Append(whole, language);
    Append(whole, script);
    // Without a region, the language and script resolve together first
    // ("zh-Hant" as "zh-HK").
    const bool kept = region[0] != '\0' ? IsScriptedLocale((Append(whole, region), whole))
                                         : variants[0] == '\0' && ResolutionOf(whole) != nullptr;
    if (!kept && ScriptGoesWithoutSaying(language, script)) script[0] = '\0';
  }
  if (variants[0] == '\0') {
    // A language alone, or with a script or a region its locales need the
    // other for, reads as the locale Windows resolves it to.
    char key[kLocaleNameMaxLength] = {};
    Append(key, language);
    if (script[0] != '\0' && region[0] == '\0') Append(key, script);
    if (script[0] == '\0' && region[0] != '\0') Append(key, region);
    const char* resolution = script[0] != '\0' && region[0] != '\0' ? nullptr : ResolutionOf(key);
    if (resolution != nullptr) {
      Copy(tag, resolution);
      return static_cast<int32_t>(std::strlen(tag));
    }
  }
  // A successor may be longer than the code it replaces.
  char whole[2 * kLocaleNameMaxLength] = {};
  Append(whole, language);
  if (script[0] != '\0') Append(whole, script);
  if (region[0] != '\0') Append(whole, region);
  if (variants[0] != '\0') Append(whole, variants);
  const size_t length = std::strlen(whole);
  if (length >= static_cast<size_t>(kLocaleNameMaxLength)) return -1;
  Copy(tag, whole);
  return static_cast<int32_t>(length);
}

int32_t ReadLocaleTag(HostString text, char* tag, char* currency, HostString* kept) {
  if (currency != nullptr) currency[0] = '\0';
  if (IsEmptyText(text)) {
    tag[0] = '\0';
    return 0;
  }
  HostString own[kTagCharacterCount] = {};
  char read[kLocaleNameMaxLength];
  const int32_t length = ReadSetText(text, kTagSet, kept != nullptr ? kept : own, read, kLocaleNameMaxLength);
  for (HostString s : own) HostUnlockString(s);
  if (length <= 0) return -1;
  for (int32_t i = 0; i < length; ++i)
    if (read[i] == '_') read[i] = '-';
  return ResolveLocaleTag(read, tag, currency);
}
