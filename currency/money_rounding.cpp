// Rounding an amount as the system's money formatting rounds it, in exact
// integer arithmetic over the double's bits: no text is written and nothing is
// allocated. (The C++ library's shortest-text conversion would do the first
// half, but it brings the library's exception and thread support, and with
// them imports that Windows before Vista lacks, into a library of a tenth of
// its size.)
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

#include <cmath>
#include <cstring>

namespace {

// The powers of ten that are exact doubles.
const double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
const int32_t kExactPowers = static_cast<int32_t>(sizeof kPowersOfTen / sizeof kPowersOfTen[0]);

const uint32_t kSmallPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// A number below 2^160, least significant word first.
struct Wide {
  uint32_t words[5];
};

const int32_t kWideBits = 160;

bool BitAt(const Wide& w, int32_t bit) { return bit < kWideBits && ((w.words[bit / 32] >> (bit % 32)) & 1) != 0; }

// Whether bits 0 .. count-1 are all 0.
bool LowBitsZero(const Wide& w, int32_t count) {
  for (int32_t i = 0; i < 5 && count > 0; ++i, count -= 32) {
    const uint32_t mask = count >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << count) - 1;
    if ((w.words[i] & mask) != 0) return false;
  }
  return true;
}

// The 32 bits from `bit` on.
uint32_t WordAt(const Wide& w, int32_t bit) {
  const int32_t i = bit / 32;
  const uint64_t low = i < 5 ? w.words[i] : 0;
  const uint64_t high = i + 1 < 5 ? w.words[i + 1] : 0;
  return static_cast<uint32_t>((high << 32 | low) >> (bit % 32));
}

// n * 10^tens / 2^shift (shift >= 1): its whole part, whether nothing is left
// over, and how what is left compares with one half (-1 less, 0 equal, 1 more).
struct Scaled {
  int64_t whole;
  bool exact;
  int32_t half;
};

Scaled ScaleDown(uint64_t n, int32_t tens, int32_t shift) {
  Wide w = {{static_cast<uint32_t>(n), static_cast<uint32_t>(n >> 32), 0, 0, 0}};
  while (tens > 0) {
    const int32_t step = tens > 9 ? 9 : tens;
    uint64_t carry = 0;
    for (uint32_t& word : w.words) {
      const uint64_t product = uint64_t{word} * kSmallPowersOfTen[step] + carry;
      word = static_cast<uint32_t>(product);
      carry = product >> 32;
    }
    tens -= step;
  }
  Scaled s;
  s.whole = static_cast<int64_t>(uint64_t{WordAt(w, shift)} | uint64_t{WordAt(w, shift + 32)} << 32);
  s.exact = LowBitsZero(w, shift);
  s.half = !BitAt(w, shift - 1) ? -1 : (LowBitsZero(w, shift - 1) ? 0 : 1);
  return s;
}

}  // namespace

double RoundAsMoney(double value, int32_t digits) {
  if (!(value > 0.0) || !std::isfinite(value) || digits < 0 || digits >= kExactPowers) return value;
  // Below this every scaled amount here stays under 2^60. Above it the
  // rounded amount would be 2^53 units or more.
  if (value >= 0x1p56 / kPowersOfTen[digits]) return value;

  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const int32_t biased = static_cast<int32_t>(bits >> 52);  // the sign bit is clear
  const uint64_t mantissa = biased == 0 ? fraction : fraction | uint64_t{1} << 52;
  const int32_t exponent = (biased == 0 ? 1 : biased) - 1075;  // value = mantissa * 2^exponent
  if (exponent >= 0) return value;                              // a whole number

  // The decimals that read back as value, in units of 2^(exponent-2): from
  // 4m-2 (4m-1 at a power of two, below which doubles lie twice as close) to
  // 4m+2, both ends included when the mantissa m is even, as a correctly
  // rounding reader rounds a tie to the even mantissa.
  const int32_t shift = 2 - exponent;
  const bool endsIncluded = (mantissa & 1) == 0;
  const uint64_t lowest = fraction == 0 && biased > 1 ? 4 * mantissa - 1 : 4 * mantissa - 2;
  const int32_t tens = digits + 1;
  const Scaled low = ScaleDown(lowest, tens, shift);
  const Scaled at = ScaleDown(4 * mantissa, tens, shift);
  const Scaled high = ScaleDown(4 * mantissa + 2, tens, shift);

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
  // Both are exact doubles, so the quotient is the double nearest the
  // rounded amount.
  return static_cast<double>(units) / kPowersOfTen[digits];
}
