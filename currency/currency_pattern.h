// A currency pattern read into its parts (pattern_parser.h reads it): the
// text around the number, the grouping and the fraction digits.
#pragma once

#include <stdint.h>

#include "binding/host_types.h"
#include "money/grouping.h"

struct CurrencyPattern {
  bool valid;                // true once parsed; false before and after release
  HostString suffix;         // text after the first placeholder, symbols resolved
  HostString prefix;         // text before the first placeholder, symbols resolved
  // Where the first currency symbol starts in `prefix` and in `suffix`
  // (1-based, in characters), 0 where the text holds none: Parse reads the
  // ISO code in its place.
  int32_t prefixSymbolAt;
  int32_t suffixSymbolAt;
  int32_t decimals;          // -1 without "."; else the "0" after the last "."
  HostString fractionFormat; // "0." and `decimals` zeros; null without "."
  Grouping grouping;         // of the integer digits
  // The characters of `prefix` and `suffix`, measured when Parse first needs
  // them; -1 until then.
  int32_t prefixLength;
  int32_t suffixLength;
  int32_t optionalDecimals;  // "#" after the last ".": optional fraction digits
  // Whether an amount below 1 shows the 0 before the point ("0.5"; ".5"
  // without): always for money, LOCALE_ILZERO for a LocaleFormatter's numbers.
  bool leadingZero;
};

// Releases the pattern's strings and marks it not valid.
void ReleaseCurrencyPattern(CurrencyPattern* pattern);
