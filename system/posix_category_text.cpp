// Text of one locale category (see posix_category_text.h).
#include "system/posix_category_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

#include "system/posix_text.h"

namespace {

// Copies all of the text or none of it, and writes no terminator. The length comes back either
// way, so a null `out` only measures: "abc" with room 3 is copied and yields 3, with room 2
// nothing is written and 3 still comes back.
int32_t WriteBytes(const void* source, char* out, int32_t room) {
  const char* text = static_cast<const PosixCategoryText*>(source)->text;
  const size_t length = std::strlen(text);
  if (out != nullptr && length <= static_cast<size_t>(room)) std::memcpy(out, text, length);
  return static_cast<int32_t>(length);
}

// The codeset is looked up afresh on each call from the text's own locale and category, so the
// bytes are never decoded by another category's codeset.
int32_t WriteUtf16(const void* source, char16_t* out, int32_t room) {
  const PosixCategoryText* t = static_cast<const PosixCategoryText*>(source);
  return PosixTextToUtf16(PosixCodesetOf(t->locale, t->category), t->text, std::strlen(t->text), out, room);
}

}  // namespace

// A null locale object is not a valid argument for nl_langinfo_l, hence the separate call.
const char* PosixLanginfo(PosixLocale locale, nl_item item) {
  return locale.named != static_cast<locale_t>(0) ? nl_langinfo_l(item, locale.named) : nl_langinfo(item);
}

// With glibc each category's data names its own codeset; elsewhere
// LC_CTYPE's stands for all.
const char* PosixCodesetOf(PosixLocale locale, int category) {
  nl_item item = CODESET;
#ifdef __GLIBC__
  switch (category) {
    case LC_TIME: item = _NL_TIME_CODESET; break;
    case LC_NUMERIC: item = _NL_NUMERIC_CODESET; break;
    case LC_MONETARY: item = _NL_MONETARY_CODESET; break;
    case LC_MEASUREMENT: item = _NL_MEASUREMENT_CODESET; break;
    // LC_CTYPE and any category not listed keep CODESET.
    default: break;
  }
#else
  (void)category;
#endif
  const char* codeset = PosixLanginfo(locale, item);
  return codeset != nullptr ? codeset : "";
}

SysText<char> PosixTextFor(const PosixCategoryText* text, const char*) { return {text, WriteBytes}; }

SysText<char16_t> PosixTextFor(const PosixCategoryText* text, const char16_t*) { return {text, WriteUtf16}; }
