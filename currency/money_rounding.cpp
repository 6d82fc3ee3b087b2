// Rounding an amount as the system's money formatting rounds it, in exact
// integer arithmetic over the double's bits: no text is written and nothing is
// allocated. (The C++ library's shortest-text conversion would find the text,
// but linked into a DLL it brings the library's exception and thread support
// along: ten times the DLL's size, and imports that Windows before Vista
// lacks.)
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

namespace {

// The powers of ten that are exact doubles: the digit counts handled here.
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

// n * 10^tens.
Wide TimesPowerOfTen(uint64_t n, int32_t tens) {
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
  return w;
}

// a + k * b, or a - k * b for negative k (no wrap: |k * b| <= a where k < 0).
Wide AddMultiple(const Wide& a, int32_t k, const Wide& b) {
  Wide sum = a;
  int64_t carry = 0;
  for (int32_t i = 0; i < 5; ++i) {
    const int64_t word = static_cast<int64_t>(a.words[i]) + k * static_cast<int64_t>(b.words[i]) + carry;
    sum.words[i] = static_cast<uint32_t>(word);
    carry = (word - static_cast<int64_t>(sum.words[i])) / (int64_t{1} << 32);
  }
  return sum;
}

// w / 2^shift (shift >= 1): its whole part, whether nothing is left over,
// and how what is left compares with one half (-1 less, 0 equal, 1 more).
struct Scaled {
  int64_t whole;
  bool exact;
  int32_t half;
};

Scaled ScaleDown(const Wide& w, int32_t shift) {
  Scaled s;
  s.whole = static_cast<int64_t>(uint64_t{WordAt(w, shift)} | uint64_t{WordAt(w, shift + 32)} << 32);
  s.exact = LowBitsZero(w, shift);
  s.half = !BitAt(w, shift - 1) ? -1 : (LowBitsZero(w, shift - 1) ? 0 : 1);
  return s;
}

// The double nearest n * 10^-digits (1 <= n < 2^53), from an integer
// division: a floating-point division would round twice where it runs in
// extended precision (x87). n is first scaled by a power of two so that the
// quotient has 56 or 57 bits; the scaled n has at most 130. No such amount
// lies halfway between two doubles (it would be a dyadic n / 10^digits,
// which has no more bits than n), so the bit after the first 53 decides.
double NearestDouble(uint64_t n, int32_t digits) {
  uint64_t divisor = 0;
  std::memcpy(&divisor, &kPowersOfTen[digits], sizeof divisor);
  const int32_t divisorBits = static_cast<int32_t>(divisor >> 52) - 1022;  // bits of 10^digits
  const int32_t scale = 56 + divisorBits - (64 - std::countl_zero(n));
  Wide w = {{0, 0, 0, 0, 0}};
  const int32_t word = scale / 32, bit = scale % 32;
  const uint64_t low = n << bit;  // n has at most 53 bits, bit at most 31
  const uint32_t pieces[3] = {static_cast<uint32_t>(low), static_cast<uint32_t>(low >> 32),
                              static_cast<uint32_t>(bit == 0 ? 0 : n >> (64 - bit))};
  for (int32_t i = 0; i < 3 && word + i < 5; ++i) w.words[word + i] = pieces[i];
  const int32_t top = word + 2 < 5 ? word + 2 : 4;

  for (int32_t tens = digits; tens > 0;) {
    const int32_t step = tens > 9 ? 9 : tens;
    uint64_t remainder = 0;
    for (int32_t i = top; i >= 0; --i) {
      const uint64_t dividend = remainder << 32 | w.words[i];
      w.words[i] = static_cast<uint32_t>(dividend / kSmallPowersOfTen[step]);
      remainder = dividend % kSmallPowersOfTen[step];
    }
    tens -= step;
  }
  int32_t highest = top;  // the quotient's highest word (it is >= 2^55)
  while (w.words[highest] == 0) --highest;
  const int32_t length = highest * 32 + 32 - std::countl_zero(w.words[highest]);  // its bits
  // Its first 53 bits and the one after them.
  const int32_t below = length - 54;
  const uint64_t first = uint64_t{WordAt(w, below)} | uint64_t{WordAt(w, below + 32)} << 32;
  uint64_t mantissa = (first & ((uint64_t{1} << 54) - 1)) >> 1;
  int32_t exponent = below + 1 - scale;
  if ((first & 1) != 0) {
    if (++mantissa == uint64_t{1} << 53) {
      mantissa >>= 1;
      ++exponent;
    }
  }
  // mantissa * 2^exponent, mantissa of 53 bits: a normal double, as the
  // amount lies between 10^-22 and 2^53.
  const uint64_t result = static_cast<uint64_t>(exponent + 52 + 1023) << 52 | (mantissa & ((uint64_t{1} << 52) - 1));
  double nearest = 0;
  std::memcpy(&nearest, &result, sizeof nearest);
  return nearest;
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
  const Wide unit = TimesPowerOfTen(1, digits + 1);
  const Wide middle = TimesPowerOfTen(4 * mantissa, digits + 1);
  const Scaled low = ScaleDown(AddMultiple(middle, below, unit), shift);
  const Scaled at = ScaleDown(middle, shift);
  const Scaled high = ScaleDown(AddMultiple(middle, 2, unit), shift);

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
  return NearestDouble(static_cast<uint64_t>(units), digits);
}
