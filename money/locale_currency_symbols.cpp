#include "money/locale_currency_symbols.h"

// In money/locale_currency_symbols_data.cpp, ascending by tag (byte order).
extern const LocaleCurrencySymbols kLocaleCurrencySymbols[];
extern const int32_t kLocaleCurrencySymbolsCount;

namespace {

// strcmp's order, kept here: the DLLs import nothing for it.
int32_t Compare(const char* a, const char* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

}  // namespace

const LocaleCurrencySymbols* FindLocaleCurrencySymbols(const char* tag) {
  int32_t low = 0, high = kLocaleCurrencySymbolsCount;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t order = Compare(kLocaleCurrencySymbols[middle].tag, tag);
    if (order == 0) return &kLocaleCurrencySymbols[middle];
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return nullptr;
}
