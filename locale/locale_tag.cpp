// Reading a caller's locale tag (locale_tag.h).
#include "locale/locale_tag.h"

#include "binding/host_text.h"
#include "binding/text_cursor.h"
#include "system/ascii.h"
#include "system/locale_items.h"

namespace {

constexpr char kTagCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";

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

}  // namespace

int32_t ReadLocaleTag(HostString text, char* tag) {
  if (IsEmptyText(text)) {
    tag[0] = '\0';
    return 0;
  }
  const int32_t length = ReadAsciiText(text, kTagCharacters, tag, kLocaleNameMaxLength);
  if (length <= 0) return -1;
  for (int32_t i = 0; i < length; ++i)
    if (tag[i] == '_') tag[i] = '-';
  return IsTagShaped(tag) ? length : -1;
}
