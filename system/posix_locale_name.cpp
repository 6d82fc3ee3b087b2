// C library locale names as BCP 47 tags (see posix_locale_name.h).
#include "system/posix_locale_name.h"

#include <cstring>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

struct Modifier {
  const char* name;
  const char* script;   // or null
  const char* variant;  // or null
};

const Modifier kModifiers[] = {
    {"latin", "Latn", nullptr},      {"cyrillic", "Cyrl", nullptr}, {"devanagari", "Deva", nullptr},
    {"iqtelif", "Latn", nullptr},    {"valencia", nullptr, "valencia"}, {"saaho", nullptr, "saaho"},
};

struct Writer {
  char* out;
  size_t size;
  size_t length;
  bool failed;
  void Put(char c) {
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

}  // namespace

void PosixLocaleTag(const char* name, PosixTagPart part, char* out, size_t size) {
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  if (name == nullptr) return;

  // language
  size_t n = 0;
  while (IsLetter(name[n])) ++n;
  const size_t languageLength = n;
  if (languageLength < 2 || languageLength > 3) return;  // also C, POSIX and C.UTF-8
  const char* p = name + n;

  // _territory
  const char* territory = nullptr;
  size_t territoryLength = 0;
  if (*p == '_') {
    territory = ++p;
    while (IsLetter(*p) || IsDigit(*p)) ++p;
    territoryLength = static_cast<size_t>(p - territory);
    const bool letters = territoryLength == 2 && IsLetter(territory[0]) && IsLetter(territory[1]);
    const bool digits = territoryLength == 3 && IsDigit(territory[0]) && IsDigit(territory[1]) && IsDigit(territory[2]);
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
    for (size_t i = 0; i < languageLength; ++i) w.Put(Lower(name[i]));
  }
  if (part == PosixTagPart::Whole && modifier != nullptr && modifier->script != nullptr) {
    w.Put('-');
    w.Text(modifier->script, std::strlen(modifier->script));
  }
  if ((part == PosixTagPart::Territory || part == PosixTagPart::Whole) && territory != nullptr) {
    if (part == PosixTagPart::Whole) w.Put('-');
    for (size_t i = 0; i < territoryLength; ++i) w.Put(Upper(territory[i]));
  }
  if (part == PosixTagPart::Whole && modifier != nullptr && modifier->variant != nullptr) {
    w.Put('-');
    w.Text(modifier->variant, std::strlen(modifier->variant));
  }
  out[w.failed ? 0 : w.length] = '\0';
}
