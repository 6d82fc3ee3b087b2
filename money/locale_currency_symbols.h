// The symbols other software writes for a locale's own currency where they
// differ from each other: glibc's currency_symbol, Windows' LOCALE_SCURRENCY
// and ICU's. Parse's second reading takes a text's symbol for the instance's
// currency when it is one of these for the instance's locale and currency
// (currency/money_parser.cpp). Made by tools/currency-symbols/; bidi marks
// are left out, as the stand-ins drop them from a text.
#pragma once

#include <stdint.h>

enum : int32_t { kLocaleCurrencySymbolsMax = 3 };

struct LocaleCurrencySymbols {
  const char* tag;   // the locale's tag, "zh-TW"
  char code[4];      // its currency's ISO code
  const char16_t* symbols[kLocaleCurrencySymbolsMax];  // UTF-16; null after the last
};

// The table's row for the tag (NUL-terminated ASCII, as LOCALE_SNAME gives
// it), or null where the writers agree or the tag is not in the table.
const LocaleCurrencySymbols* FindLocaleCurrencySymbols(const char* tag);
