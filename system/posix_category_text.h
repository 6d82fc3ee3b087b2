// Text of one locale category as the posix layer hands it out. The
// categories of the process's locale may name locales of different codesets
// (LANG unset and only LC_TIME set, or a Latin-1 LC_MONETARY beside a UTF-8
// LC_CTYPE), so every text carries its category and the locale it was read
// from: the wide calls decode it with that category's own codeset, and the
// ANSI calls hand out its bytes unchanged, in that codeset, as Windows' ANSI
// calls answer in the code page of the locale asked about.
#pragma once

#include <langinfo.h>
#include <locale.h>

#include "system/buffer_rules.h"

// Where the layer reads locale data: the process's own locale as the program
// set it (`named` null), or a locale object of a named locale (newlocale),
// which the process's locale never sees.
struct PosixLocale {
  locale_t named;
};

constexpr PosixLocale kPosixProcessLocale = {static_cast<locale_t>(0)};

// nl_langinfo of `item` in `locale`: nl_langinfo for the process's locale,
// nl_langinfo_l for a named one.
const char* PosixLanginfo(PosixLocale locale, nl_item item);

// The codeset the data of `category` (LC_TIME, LC_NUMERIC, ...) is written
// in, in `locale`, as nl_langinfo names it; never null.
const char* PosixCodesetOf(PosixLocale locale, int category);

// A text of the C library, the category whose codeset it is written in and
// the locale it comes from.
struct PosixCategoryText {
  const char* text;  // NUL-terminated
  int category;
  PosixLocale locale;
};

// `text` as the buffer rules take it, in the units of the call the second
// argument's type names (only its type counts): the bytes for char, UTF-16
// decoded by the category's codeset for char16_t. `text` must outlive the
// answer.
SysText<char> PosixTextFor(const PosixCategoryText* text, const char*);
SysText<char16_t> PosixTextFor(const PosixCategoryText* text, const char16_t*);
