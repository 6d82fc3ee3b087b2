// Rounding an amount as the system's money formatting rounds it, in exact
// integer arithmetic over the double's bits (money/big_number.h): no text
// is written and nothing is allocated. (The C++ library's shortest-text
// conversion would find the text, but linked into a DLL it brings the
// library's exception and thread support along: ten times the DLL's size,
// and imports that Windows before Vista lacks.)
//
// The shortest round-trip text of a double x is, among the decimals that read
// back as x (an interval around x), one with the fewest digits, and of those
// the closest to x. With u = 10^-(digits+1):
//  - where the interval holds a multiple of 10u, the text has no digit past
//    `digits`, and nothing is rounded;
//  - else, where it holds a multiple of u, the text ends at u: it is the
//    multiple of u in the interval closest to x;
//  - else the text goes on past u, and every decimal in the interval, the
//    text too, has x's own digits down to u, followed by more than nothing.
// Either way the text's digit at u then rounds half up.
//
// The interval is taken as reaching half a unit of x's last binary digit to
// either side, its ends left out. What that leaves aside changes no result
// at 22 digits or fewer:
//  - Its ends lie halfway between doubles, and x has more than `digits`
//    binary fraction digits: an end has more than digits+1, which no
//    multiple of u that is a binary fraction has, so whether an end reads
//    back as x never matters.
//  - At a power of two the doubles below lie twice as close, and the true
//    interval reaches only half as far down. A multiple of u in the part
//    added lies within x * 2^-53 of x; for x = 2^-k (k > digits) that takes
//    5^(digits+1) >= 2^53: 22 digits, and 2^-23, 2^-24 and 2^-25 only, whose
//    digits at u round alike either way.
//  - Reaching as far to both sides, the interval holds the multiple of u
//    closest to x wherever it holds any. x lies halfway between two only
//    where it has digits+2 binary fraction digits; x/u is then an odd
//    multiple of 5^(digits+1)/2, which ends in 2.5 or 7.5, and the two
//    neighbours round alike.
#include "money/money_rounding.h"

#include <bit>
#include <cstring>

#include "money/big_number.h"
#include "money/nearest_double.h"

namespace {

// The powers of ten that are exact doubles: the digit counts handled here.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const int32_t kExactPowers = static_cast<int32_t>(sizeof kPowersOfTen / sizeof kPowersOfTen[0]);

// n * 10^tens.
void TimesPowerOfTen(BigNumber* out, uint64_t n, int32_t tens) {
  BigFromUint64(out, n);
  BigMultiplyByPowerOfTen(out, tens);
}

// (middle + k * unit) / 2^shift, rounded down.
int64_t ScaleDownMoved(const BigNumber& middle, int32_t k, const BigNumber& unit, int32_t shift) {
  BigNumber moved;
  BigCopy(&moved, middle);
  BigAddMultiple(&moved, k, unit);
  return static_cast<int64_t>(BigBitsFrom(moved, shift));
}

}  // namespace

double RoundAsMoney(double value, int32_t digits) {
  if (!(value > 0.0) || digits < 0 || digits >= kExactPowers) return value;
  // From 2^53 / 10^digits on (infinity too) the doubles lie more than
  // 10^-digits apart, so the text has no digit past `digits`. The bound
  // taken, a little above, keeps every scaled amount here under 2^60.
  if (value * kPowersOfTen[digits] >= 0x1p56) return value;

  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const int32_t biased = static_cast<int32_t>(bits >> 52);  // the sign bit is clear
  const uint64_t mantissa = biased == 0 ? fraction : fraction | uint64_t{1} << 52;
  const int32_t exponent = (biased == 0 ? 1 : biased) - 1075;  // value = mantissa * 2^exponent
  // At most `digits` binary fraction digits (whole numbers among them): the
  // value is itself a decimal of at most `digits` fraction digits, so its
  // text is too. (The interval would find that as well, at ten times the
  // cost; it needs the exponent below 0, and from here on it is below
  // -digits.)
  if (-exponent - std::countr_zero(mantissa) <= digits) return value;

  // In units of 2^(exponent-1), the interval runs from 2m-1 to 2m+1 around
  // the value's 2m; each is scaled by 10^(digits+1), so that whole parts
  // count units of u.
  const int32_t shift = 1 - exponent;
  BigNumber unit, middle;
  TimesPowerOfTen(&unit, 1, digits + 1);
  TimesPowerOfTen(&middle, 2 * mantissa, digits + 1);

  // The multiples of u in the interval, first .. last, in units of u.
  const int64_t first = ScaleDownMoved(middle, -1, unit, shift) + 1;
  const int64_t last = ScaleDownMoved(middle, 1, unit, shift);
  int64_t text = static_cast<int64_t>(BigBitsFrom(middle, shift));  // the value down to u, in units of u
  if (first <= last) {
    if ((first + 9) / 10 * 10 <= last) return value;
    if (BigBitAt(middle, shift - 1)) ++text;  // half a unit of u or more left over
  }
  return NearestDoubleOf(static_cast<uint64_t>((text + 5) / 10), digits);
}
