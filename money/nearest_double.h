// Decimal digits read as the double nearest them, exactly, for any number of
// digits: what Parse makes of the digits a user typed, and what the money
// rounding makes of its rounded amount.
#pragma once

#include <stdint.h>

// No halfway point between two doubles has more than 768 significant
// digits, so digits past these can only tell whether anything follows: a
// decimal cut there, with a mark that something nonzero was cut off, rounds
// as the whole one does.
enum : int32_t { kMaxSignificantDigits = 800 };

// The digits of a decimal as they are read, left to right: the amount is
// digits (as an integer) * 10^exponent, and a little more where `inexact`
// is set.
struct DecimalDigits {
  uint8_t digits[kMaxSignificantDigits];  // significant digits: no leading 0
  int32_t count;
  int64_t exponent;
  bool inexact;  // a nonzero digit past the kept ones
};

void DecimalStart(DecimalDigits* d);
// The next digit (0..9), of the integer part or, after the decimal point, of
// the fraction.
void DecimalAddDigit(DecimalDigits* d, int32_t digit, bool fraction);
// The double nearest the decimal, ties to even; false when it lies beyond
// the largest double. An amount below half the smallest double is 0.
bool DecimalToDouble(const DecimalDigits& d, double* value);

// The double nearest n * 10^-tens (tens >= 0, n below 2^64).
double NearestDoubleOf(uint64_t n, int32_t tens);
