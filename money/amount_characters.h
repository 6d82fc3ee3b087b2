// The characters that would read as part of an amount: the decimal digits of
// every script (Unicode's general category Nd), the signs, the parentheses
// and the control characters. A currency symbol holding one would be read
// by Parse, or by a person, as part of the number beside it.
//
// The plug-in sees a caller's character only as a host string it can compare
// for equality, so a character is classified by comparing it with each of
// these in turn (UseCurrency does, in currency/locale_choice.cpp).
#pragma once

#include <stdint.h>

enum : int32_t {
  kDecimalDigitRunCount = 68,  // runs of ten, 0 to 9
  kDecimalDigitCount = 10 * kDecimalDigitRunCount,
  kSignCharacterCount = 7,
  kParenthesisCharacterCount = 4,
  kControlCharacterCount = 0x20 + 0x21,  // U+0000..U+001F, U+007F..U+009F
  kAmountCharacterCount =
      kDecimalDigitCount + kSignCharacterCount + kParenthesisCharacterCount + kControlCharacterCount,
};

// The character of each index from 0 to kAmountCharacterCount - 1: the
// decimal digits first (the ASCII ones first of all), then the signs, the
// parentheses, the control characters. Any other index gives 0.
char32_t AmountCharacterAt(int32_t index);
