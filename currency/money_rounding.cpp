// Rounding an amount as the system's money formatting rounds it, in exact
// integer arithmetic over the double's bits (currency/big_number.h): no text
// is written and nothing is allocated. (The C++ library's shortest-text
// conversion would find the text, but linked into a DLL it brings the
// library's exception and thread support along: ten times the DLL's size,
// and imports that Windows before Vista lacks.)
//
// The shortest round-trip text of a double x is, among the decimals that read
// back as x (an interval around x), one with the fewest digits, and of those
// the closest to x, ties to an even last digit. With u = 10^-(digits+1):
//  - where the interval holds a multiple of 10u, the text has no digit past
//    `digits`, and nothing is rounded;
//  - else, where it holds a multiple of u, the text ends at u: it is the
//    multiple of u in the interval closest to x;
//  - else the text goes on past u, and every decimal in the interval, the
//    text too, has x's own digits down to u, followed by more than nothing.
// Either way the text's digit at u then rounds half up.
#include "currency/money_rounding.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "currency/big_number.h"
#include "currency/nearest_double.h"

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

// w / 2^shift (shift >= 1): its whole part, whether nothing is left over,
// and how what is left compares with one half (-1 less, 0 equal, 1 more).
struct Scaled {
  int64_t whole;
  bool exact;
  int32_t half;
};

Scaled ScaleDown(const BigNumber& w, int32_t shift) {
  Scaled s;
  s.whole = static_cast<int64_t>(BigBitsFrom(w, shift));
  s.exact = BigLowBitsZero(w, shift);
  s.half = !BigBitAt(w, shift - 1) ? -1 : (BigLowBitsZero(w, shift - 1) ? 0 : 1);
  return s;
}

// middle + k * unit, scaled down.
Scaled ScaleDownMoved(const BigNumber& middle, int32_t k, const BigNumber& unit, int32_t shift) {
  BigNumber moved;
  BigCopy(&moved, middle);
  BigAddMultiple(&moved, k, unit);
  return ScaleDown(moved, shift);
}

}  // namespace

double RoundAsMoney(double value, int32_t digits) {
  if (!(value > 0.0) || !std::isfinite(value) || digits < 0 || digits >= kExactPowers) return value;
  // Below this every scaled amount here stays under 2^60. Above it the
  // rounded amount would be 2^53 units or more.
  if (value * kPowersOfTen[digits] >= 0x1p56) return value;

  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const int32_t biased = static_cast<int32_t>(bits >> 52);  // the sign bit is clear
  const uint64_t mantissa = biased == 0 ? fraction : fraction | uint64_t{1} << 52;
  const int32_t exponent = (biased == 0 ? 1 : biased) - 1075;  // value = mantissa * 2^exponent
  // At most `digits` binary fraction digits (whole numbers among them): the
  // value is itself a decimal of at most `digits` fraction digits, so its
  // text is too.
  if (exponent >= 0 || -exponent - std::countr_zero(mantissa) <= digits) return value;

  // The decimals that read back as value, in units of 2^(exponent-2): from
  // 4m-2 (4m-1 at a power of two, below which doubles lie twice as close) to
  // 4m+2, both ends included when the mantissa m is even, as a correctly
  // rounding reader rounds a tie to the even mantissa. Each scaled by
  // 10^(digits+1), so that whole parts count units of u.
  const int32_t shift = 2 - exponent;
  const bool endsIncluded = (mantissa & 1) == 0;
  const int32_t below = fraction == 0 && biased > 1 ? -1 : -2;
  BigNumber unit, middle;
  TimesPowerOfTen(&unit, 1, digits + 1);
  TimesPowerOfTen(&middle, 4 * mantissa, digits + 1);
  const Scaled low = ScaleDownMoved(middle, below, unit, shift);
  const Scaled at = ScaleDown(middle, shift);
  const Scaled high = ScaleDownMoved(middle, 2, unit, shift);

  // The multiples of u that read back as value, first .. last, in units of u.
  const int64_t first = low.whole + (low.exact && endsIncluded ? 0 : 1);
  const int64_t last = high.whole - (high.exact && !endsIncluded ? 1 : 0);
  int64_t text = at.whole;  // the text down to u, in units of u
  if (first <= last) {
    if ((first + 9) / 10 * 10 <= last) return value;
    if (at.half > 0 || (at.half == 0 && (at.whole & 1) != 0)) ++text;
    if (text < first) text = first;
    if (text > last) text = last;
  }
  const int64_t units = (text + 5) / 10;  // the rounded amount in 10^-digits
  if (units == 0) return 0.0;
  if (units >= int64_t{1} << 53) return value;
  return NearestDoubleOf(static_cast<uint64_t>(units), digits);
}
