// C library locale names as BCP 47 tags and as LCIDs (see
// posix_locale_name.h).
#include "system/posix_locale_name.h"

#include <cstring>

#include "system/ascii.h"

namespace {

struct Modifier {
  const char* name;
  const char* script;   // or null
  const char* variant;  // or null
};

const Modifier kModifiers[] = {
    {"latin", "Latn", nullptr},      {"cyrillic", "Cyrl", nullptr}, {"devanagari", "Deva", nullptr},
    {"iqtelif", "Latn", nullptr},    {"valencia", nullptr, "valencia"}, {"saaho", nullptr, "saaho"},
};

// The script each of these C library locales is written in, named by
// neither a modifier nor its name, where the tags of its language name one
// (Windows tells these languages' locales apart by script): "sr_RS" is
// Cyrillic, "sr_RS@latin" Latin; "uz_UZ" Latin, "uz_UZ@cyrillic" Cyrillic.
struct PlainScript {
  const char* language;
  const char* territory;
  const char* script;
};

const PlainScript kPlainScripts[] = {
    {"az", "AZ", "Latn"},  {"bs", "BA", "Latn"}, {"chr", "US", "Cher"}, {"doi", "IN", "Deva"}, {"ff", "SN", "Latn"},
    {"ha", "NG", "Latn"},  {"iu", "CA", "Cans"}, {"ks", "IN", "Arab"},  {"pa", "PK", "Arab"},  {"sat", "IN", "Olck"},
    {"sd", "IN", "Arab"},  {"sr", "ME", "Cyrl"}, {"sr", "RS", "Cyrl"},  {"tg", "TJ", "Cyrl"},
    {"uz", "UZ", "Latn"},  {"yue", "HK", "Hant"},
};

// The script of the locale of that language and territory named without a
// modifier, where its tag names one; null elsewhere.
const char* PlainScriptOf(const char* language, size_t languageLength, const char* territory, size_t territoryLength) {
  for (const PlainScript& p : kPlainScripts)
    if (AsciiSameIgnoringCase(p.language, std::strlen(p.language), language, languageLength) &&
        AsciiSameIgnoringCase(p.territory, std::strlen(p.territory), territory, territoryLength))
      return p.script;
  return nullptr;
}

// Bounded output into the caller's buffer. The size has to be at least 1, which both callers check
// first. A failure is never cleared, so the caller looks at it once, after the last piece.
struct Writer {
  char* out;
  size_t size;
  size_t length;
  bool failed;
  void Put(char c) {
    // One byte stays free for the terminator: "de-DE" needs size 6, and with size 5 the fifth
    // character sets the failure. The length stops at size - 1, so writing the terminator at that
    // index is in bounds.
    if (length + 1 >= size) {
      failed = true;
      return;
    }
    out[length++] = c;
  }
  void Text(const char* text, size_t n) {
    for (size_t i = 0; i < n; ++i) Put(text[i]);
  }
};

struct LcidName {
  const char* name;  // language, or language_TERRITORY
  uint32_t lcid;
};

// Exact language_TERRITORY matches first, then the language alone with its
// primary territory.
const LcidName kLcids[] = {
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"en_IN", 0x4009}, {"de_DE", 0x0407}, {"de_CH", 0x0807},
    {"de_AT", 0x0C07}, {"de_LU", 0x1007}, {"de_LI", 0x1407}, {"fr_FR", 0x040C}, {"fr_BE", 0x080C},
    {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C}, {"it_IT", 0x0410}, {"it_CH", 0x0810},
    {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_AR", 0x2C0A}, {"nl_NL", 0x0413}, {"nl_BE", 0x0813},
    {"pt_BR", 0x0416}, {"pt_PT", 0x0816}, {"zh_CN", 0x0804}, {"zh_TW", 0x0404}, {"zh_HK", 0x0C04},
    {"zh_SG", 0x1004}, {"sv_SE", 0x041D}, {"sv_FI", 0x081D},
    {"en", 0x0409}, {"de", 0x0407}, {"fr", 0x040C}, {"it", 0x0410}, {"es", 0x0C0A}, {"nl", 0x0413},
    {"pt", 0x0416}, {"zh", 0x0804}, {"sv", 0x041D}, {"ja", 0x0411}, {"ko", 0x0412}, {"ru", 0x0419},
    {"pl", 0x0415}, {"cs", 0x0405}, {"da", 0x0406}, {"fi", 0x040B}, {"el", 0x0408}, {"hu", 0x040E},
    {"nb", 0x0414}, {"no", 0x0414}, {"tr", 0x041F}, {"uk", 0x0422}, {"he", 0x040D}, {"ar", 0x0401},
    {"hi", 0x0439}, {"th", 0x041E}, {"vi", 0x042A}, {"id", 0x0421}, {"ro", 0x0418}, {"sk", 0x041B},
    {"sl", 0x0424}, {"hr", 0x041A}, {"bg", 0x0402}, {"et", 0x0425}, {"lv", 0x0426}, {"lt", 0x0427},
    {"ca", 0x0403}, {"is", 0x040F},
};

constexpr uint32_t kLcidEnglishUS = 0x0409;
constexpr uint32_t kLcidCustomUnspecified = 0x1000;  // LOCALE_CUSTOM_UNSPECIFIED

}  // namespace

void PosixLocaleTag(const char* name, PosixTagPart part, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  if (name == nullptr) return;

  // language
  size_t n = 0;
  while (AsciiIsLetter(name[n])) ++n;
  const size_t languageLength = n;
  if (languageLength < 2 || languageLength > 3) return;  // also C, POSIX and C.UTF-8
  const char* p = name + n;

  // _territory
  const char* territory = nullptr;
  size_t territoryLength = 0;
  if (*p == '_') {
    territory = ++p;
    while (AsciiIsLetter(*p) || AsciiIsDigit(*p)) ++p;
    territoryLength = static_cast<size_t>(p - territory);
    const bool letters = territoryLength == 2 && AsciiIsLetter(territory[0]) && AsciiIsLetter(territory[1]);
    const bool digits = territoryLength == 3 && AsciiIsDigit(territory[0]) && AsciiIsDigit(territory[1]) && AsciiIsDigit(territory[2]);
    if (!letters && !digits) return;
  }

  // .codeset, dropped
  if (*p == '.') {
    ++p;
    while (*p != '\0' && *p != '@') ++p;
  }

  // @modifier
  const Modifier* modifier = nullptr;
  if (*p == '@') {
    ++p;
    for (const Modifier& m : kModifiers)
      if (std::strcmp(m.name, p) == 0) modifier = &m;
  } else if (*p != '\0') {
    return;
  }

  Writer w{out, size, 0, false};
  if (part == PosixTagPart::Language || part == PosixTagPart::Whole) {
    for (size_t i = 0; i < languageLength; ++i) w.Put(AsciiLower(name[i]));
  }
  const char* script = modifier != nullptr ? modifier->script : nullptr;
  if (script == nullptr && territory != nullptr) script = PlainScriptOf(name, languageLength, territory, territoryLength);
  if (part == PosixTagPart::Whole && script != nullptr) {
    w.Put('-');
    w.Text(script, std::strlen(script));
  }
  if ((part == PosixTagPart::Territory || part == PosixTagPart::Whole) && territory != nullptr) {
    if (part == PosixTagPart::Whole) w.Put('-');
    for (size_t i = 0; i < territoryLength; ++i) w.Put(AsciiUpper(territory[i]));
  }
  if (part == PosixTagPart::Whole && modifier != nullptr && modifier->variant != nullptr) {
    w.Put('-');
    w.Text(modifier->variant, std::strlen(modifier->variant));
  }
  out[w.failed ? 0 : w.length] = '\0';
}

namespace {

// One subtag of a tag: where it starts and how long it is.
struct Subtag {
  const char* text;
  size_t length;
};

bool AllLetters(const Subtag& s) {
  for (size_t i = 0; i < s.length; ++i)
    if (!AsciiIsLetter(s.text[i])) return false;
  return true;
}

bool AllDigits(const Subtag& s) {
  for (size_t i = 0; i < s.length; ++i)
    if (!AsciiIsDigit(s.text[i])) return false;
  return true;
}

// Whether the subtag is `word`, ASCII case aside.
bool SubtagIs(const Subtag& s, const char* word) {
  return AsciiSameIgnoringCase(s.text, s.length, word, std::strlen(word));
}

// A tag cut into its parts; absent parts have length 0.
struct TagParts {
  Subtag language, script, territory, variant;
};

// Cuts at each "-", then assigns the subtags greedily in the fixed order. The parts point into the
// tag, so they are valid only as long as it is. A leftover subtag of any form is taken as the
// variant: "de-DEU" gets variant "DEU", which the caller refuses because no modifier has it.
bool SplitTag(const char* tag, TagParts* parts) {
  *parts = TagParts{};
  Subtag subtags[5];
  int count = 0;
  const char* p = tag;
  while (true) {
    const char* start = p;
    while (*p != '\0' && *p != '-') ++p;
    // Testing the count before storing keeps a sixth subtag out of the array. An empty subtag
    // fails too, so "", "de-" and "de--DE" are refused.
    if (count == 5 || p == start) return false;
    subtags[count++] = {start, static_cast<size_t>(p - start)};
    if (*p == '\0') break;
    ++p;  // past "-"; a "-" at the end leaves an empty subtag
  }
  int i = 0;
  if (subtags[0].length < 2 || subtags[0].length > 3 || !AllLetters(subtags[0])) return false;
  parts->language = subtags[i++];
  if (i < count && subtags[i].length == 4 && AllLetters(subtags[i])) parts->script = subtags[i++];
  if (i < count && ((subtags[i].length == 2 && AllLetters(subtags[i])) || (subtags[i].length == 3 && AllDigits(subtags[i]))))
    parts->territory = subtags[i++];
  if (i < count) parts->variant = subtags[i++];
  // At most four parts can be taken, so a fifth subtag, or one left over out of order, makes this
  // false.
  return i == count;
}

}  // namespace

bool PosixLocaleNameOfTag(const char* tag, int index, char* out, size_t size) {
  if (out == nullptr || size == 0) return false;
  out[0] = '\0';
  TagParts parts;
  if (tag == nullptr || index < 0 || !SplitTag(tag, &parts)) return false;
  if (parts.script.length != 0 && parts.variant.length != 0) return false;

  // The modifiers the tag can name, in table order; none without script and
  // variant.
  const Modifier* modifiers[sizeof kModifiers / sizeof kModifiers[0] + 1];
  int modifierCount = 0;
  for (const Modifier& m : kModifiers) {
    const bool named = parts.script.length != 0   ? m.script != nullptr && SubtagIs(parts.script, m.script)
                       : parts.variant.length != 0 ? m.variant != nullptr && SubtagIs(parts.variant, m.variant)
                                                   : false;
    if (named) modifiers[modifierCount++] = &m;
  }
  // After them, no modifier where the locale named without one is in the
  // tag's script.
  if (parts.script.length != 0) {
    const char* plain = PlainScriptOf(parts.language.text, parts.language.length, parts.territory.text,
                                      parts.territory.length);
    if (plain != nullptr && SubtagIs(parts.script, plain)) modifiers[modifierCount++] = nullptr;
  }
  const bool needsModifier = parts.script.length != 0 || parts.variant.length != 0;
  if (needsModifier && modifierCount == 0) return false;
  const int names = 2 * (needsModifier ? modifierCount : 1);
  if (index >= names) return false;

  Writer w{out, size, 0, false};
  for (size_t i = 0; i < parts.language.length; ++i) w.Put(AsciiLower(parts.language.text[i]));
  // The world ("001") is the C library's locale of the language alone ("eo").
  if (parts.territory.length != 0 && !SubtagIs(parts.territory, "001")) {
    w.Put('_');
    for (size_t i = 0; i < parts.territory.length; ++i) w.Put(AsciiUpper(parts.territory.text[i]));
  }
  if (index % 2 == 0) w.Text(".UTF-8", 6);
  if (needsModifier && modifiers[index / 2] != nullptr) {
    const char* modifier = modifiers[index / 2]->name;
    w.Put('@');
    w.Text(modifier, std::strlen(modifier));
  }
  out[w.failed ? 0 : w.length] = '\0';
  return !w.failed;
}

uint32_t PosixLocaleLcid(const char* name) {
  if (name == nullptr || name[0] == '\0' || std::strcmp(name, "POSIX") == 0 || std::strcmp(name, "C") == 0 ||
      std::strncmp(name, "C.", 2) == 0)
    return kLcidEnglishUS;  // the C locale speaks U.S. English
  // "de_CH.UTF-8@euro" -> "de_CH" and "de".
  char full[16];
  size_t n = 0;
  // Copies at most 15 characters. A longer name is cut, which cannot create a false match because
  // the table's keys have five characters at most.
  while (n + 1 < sizeof full && name[n] != '\0' && name[n] != '.' && name[n] != '@') {
    full[n] = name[n];
    ++n;
  }
  full[n] = '\0';
  char language[16];
  size_t l = 0;
  while (l < n && full[l] != '_') {
    language[l] = full[l];
    ++l;
  }
  language[l] = '\0';
  for (const LcidName& entry : kLcids)
    if (std::strcmp(entry.name, full) == 0) return entry.lcid;
  // Reached only when the full name is not in the table: "de_XX" falls back to "de" and yields
  // 0x0407. Comparison is case-sensitive, so "de_ch" also lands here, while "DE" matches nothing.
  for (const LcidName& entry : kLcids)
    if (std::strcmp(entry.name, language) == 0) return entry.lcid;
  return kLcidCustomUnspecified;
}
