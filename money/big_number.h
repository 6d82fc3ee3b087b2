// Exact arithmetic on natural numbers of up to 4,096 bits: what rounding an
// amount as money (money_rounding.cpp) and reading decimal digits as the
// nearest double (nearest_double.cpp) compute with. Plain records, no
// allocation; a result that would not fit says so.
#pragma once

#include <stdint.h>

enum : int32_t { kBigNumberWords = 128 };

// Least significant word first; words at `length` and above are not used
// (a number has no leading zero words; 0 has length 0).
struct BigNumber {
  uint32_t words[kBigNumberWords];
  int32_t length;
};

void BigFromUint64(BigNumber* n, uint64_t value);
// `to` becomes `from`, copying only the words in use.
void BigCopy(BigNumber* to, const BigNumber& from);
// n * factor + addend; false (n then unusable) when the result would not fit.
bool BigMultiplyAdd(BigNumber* n, uint32_t factor, uint32_t addend);
// n * 10^tens (tens >= 0); false when the result would not fit.
bool BigMultiplyByPowerOfTen(BigNumber* n, int32_t tens);
// n * 2^bits (bits >= 0); false when the result would not fit.
bool BigShiftLeft(BigNumber* n, int32_t bits);
// n / 10^tens rounded down (tens >= 0); true when nothing was left over.
bool BigDivideByPowerOfTen(BigNumber* n, int32_t tens);
// n + k * m, or n - |k| * m for k < 0, which must not go below zero; false
// when the result would not fit.
bool BigAddMultiple(BigNumber* n, int32_t k, const BigNumber& m);

// The number of bits (0 for 0).
int32_t BigBitLength(const BigNumber& n);
// Bit `bit` (0 below 0 and past the end).
bool BigBitAt(const BigNumber& n, int32_t bit);
// Whether bits 0 .. count-1 are all 0.
bool BigLowBitsZero(const BigNumber& n, int32_t count);
// The 64 bits from `bit` (>= 0) on: n / 2^bit modulo 2^64.
uint64_t BigBitsFrom(const BigNumber& n, int32_t bit);

// The double nearest q * 2^exponent, where `inexact` says that the amount
// lies a little above that, by less than one unit of q; infinity when it is
// beyond the largest double, 0 when it is below half the smallest. Where
// `inexact` is set q must have 55 bits or more, so that the bits past the
// double's last are q's own.
double BigNearestDouble(const BigNumber& q, int32_t exponent, bool inexact);
