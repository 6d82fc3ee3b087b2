/*
 * Finds a tag's row through FindSorted, with the tag as key; a negative index becomes null,
 * otherwise the caller gets a pointer into the constant table, not a copy.
 */
#include "money/locale_currency_symbols.h"

#include "system/sorted_text.h"

// In money/locale_currency_symbols_data.cpp, ascending by tag (byte order).
extern const LocaleCurrencySymbols kLocaleCurrencySymbols[];
extern const int32_t kLocaleCurrencySymbolsCount;

const LocaleCurrencySymbols* FindLocaleCurrencySymbols(const char* tag) {
  const int32_t at = FindSorted<LocaleCurrencySymbols>(
      kLocaleCurrencySymbols, kLocaleCurrencySymbolsCount, tag,
      [](const LocaleCurrencySymbols& r) -> const char* { return r.tag; });
  return at < 0 ? nullptr : &kLocaleCurrencySymbols[at];
}
