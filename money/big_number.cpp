// Natural numbers as arrays of 32-bit words, multiplied and divided by small
// factors one word at a time: each operation is one pass over the words in
// use.
#include "money/big_number.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {

// 10^9 is the largest power of ten that fits a 32-bit word, so larger powers go in steps of at
// most nine tens: 10^22 as 10^9, 10^9 and 10^4.
const uint32_t kSmallPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
const int32_t kLargestSmallPower = 9;

void DropLeadingZeros(BigNumber* n) {
  while (n->length > 0 && n->words[n->length - 1] == 0) --n->length;
}

uint64_t WordOrZero(const BigNumber& n, int32_t i) {
  return i >= 0 && i < n.length ? n.words[i] : 0;
}

}  // namespace

void BigFromUint64(BigNumber* n, uint64_t value) {
  n->words[0] = static_cast<uint32_t>(value);
  n->words[1] = static_cast<uint32_t>(value >> 32);
  n->length = 2;
  DropLeadingZeros(n);
}

bool BigMultiplyAdd(BigNumber* n, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (int32_t i = 0; i < n->length; ++i) {
    // Cannot overflow: (2^32-1)^2 plus a carry of at most 2^32-1 is below 2^64. For an n of 0 the
    // loop does not run, and the addend becomes the first word.
    const uint64_t product = uint64_t{n->words[i]} * factor + carry;
    n->words[i] = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    if (n->length == kBigNumberWords) return false;
    n->words[n->length++] = static_cast<uint32_t>(carry);
  }
  DropLeadingZeros(n);
  return true;
}

bool BigMultiplyByPowerOfTen(BigNumber* n, int32_t tens) {
  while (tens > 0) {
    const int32_t step = tens > kLargestSmallPower ? kLargestSmallPower : tens;
    if (!BigMultiplyAdd(n, kSmallPowersOfTen[step], 0)) return false;
    tens -= step;
  }
  return true;
}

bool BigShiftLeft(BigNumber* n, int32_t bits) {
  if (n->length == 0 || bits == 0) return true;
  const int32_t wordShift = bits / 32, bitShift = bits % 32;
  // The bits pushed out of the top word. A bitShift of 0 is set apart here and in the loop, as
  // shifting a 32-bit word by 32 is undefined.
  const uint32_t top = bitShift == 0 ? 0 : n->words[n->length - 1] >> (32 - bitShift);
  const int32_t length = n->length + wordShift + (top != 0 ? 1 : 0);
  if (length > kBigNumberWords) return false;
  // From the top down: each word read before anything is written over it.
  for (int32_t i = n->length - 1; i >= 0; --i) {
    const uint32_t below = bitShift == 0 || i == 0 ? 0 : n->words[i - 1] >> (32 - bitShift);
    n->words[i + wordShift] = n->words[i] << bitShift | below;
  }
  if (top != 0) n->words[n->length + wordShift] = top;
  for (int32_t i = 0; i < wordShift; ++i) n->words[i] = 0;
  n->length = length;
  return true;
}

// Long division from the top word down. Rounding down at every step gives the same quotient as
// rounding down once, and the whole is exact only if each step is.
bool BigDivideByPowerOfTen(BigNumber* n, int32_t tens) {
  bool exact = true;
  while (tens > 0 && n->length > 0) {
    const int32_t step = tens > kLargestSmallPower ? kLargestSmallPower : tens;
    const uint32_t divisor = kSmallPowersOfTen[step];
    uint64_t remainder = 0;
    for (int32_t i = n->length - 1; i >= 0; --i) {
      const uint64_t dividend = remainder << 32 | n->words[i];
      n->words[i] = static_cast<uint32_t>(dividend / divisor);
      remainder = dividend % divisor;
    }
    exact = exact && remainder == 0;
    DropLeadingZeros(n);
    tens -= step;
  }
  return exact;
}

bool BigAddMultiple(BigNumber* n, int32_t k, const BigNumber& m) {
  const int32_t length = n->length > m.length ? n->length : m.length;
  // Words above the old length may hold anything, and the sum reads them.
  for (int32_t i = n->length; i < length; ++i) n->words[i] = 0;
  int64_t carry = 0;
  for (int32_t i = 0; i < length; ++i) {
    const int64_t word = static_cast<int64_t>(n->words[i]) + int64_t{k} * static_cast<int64_t>(WordOrZero(m, i)) + carry;
    n->words[i] = static_cast<uint32_t>(word);
    // The carry is signed, and the division is exact because the stored word is `word` modulo
    // 2^32: a `word` of -1 stores 0xFFFFFFFF and carries -1.
    carry = (word - static_cast<int64_t>(n->words[i])) / (int64_t{1} << 32);
  }
  n->length = length;
  if (carry < 0) return false;
  if (carry > 0) {
    if (n->length == kBigNumberWords) return false;
    n->words[n->length++] = static_cast<uint32_t>(carry);
  }
  DropLeadingZeros(n);
  return true;
}

void BigCopy(BigNumber* to, const BigNumber& from) {
  for (int32_t i = 0; i < from.length; ++i) to->words[i] = from.words[i];
  to->length = from.length;
}

int32_t BigBitLength(const BigNumber& n) {
  if (n.length == 0) return 0;
  // Relies on the top word not being 0. 2^32 has the words 0 and 1: 32 + 32 - 31 = 33 bits.
  return (n.length - 1) * 32 + 32 - std::countl_zero(n.words[n.length - 1]);
}

bool BigBitAt(const BigNumber& n, int32_t bit) {
  if (bit < 0) return false;
  return ((WordOrZero(n, bit / 32) >> (bit % 32)) & 1) != 0;
}

bool BigLowBitsZero(const BigNumber& n, int32_t count) {
  for (int32_t i = 0; i < n.length && count > 0; ++i, count -= 32) {
    const uint32_t mask = count >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << count) - 1;
    if ((n.words[i] & mask) != 0) return false;
  }
  return true;
}

uint64_t BigBitsFrom(const BigNumber& n, int32_t bit) {
  const int32_t i = bit / 32, shift = bit % 32;
  const uint64_t low = WordOrZero(n, i) | WordOrZero(n, i + 1) << 32;
  // Off a word boundary a third word is needed: from bit 40, words 1 and 2 give 56 bits and word 3
  // the other 8. With a shift of 0 that would be a shift by 64, which is undefined.
  if (shift == 0) return low;
  return low >> shift | WordOrZero(n, i + 2) << (64 - shift);
}

double BigNearestDouble(const BigNumber& q, int32_t exponent, bool inexact) {
  const int32_t length = BigBitLength(q);
  if (length == 0) return 0.0;
  int32_t top = length - 1 + exponent;  // the amount lies in [2^top, 2^(top+1))
  if (top > 1023) return std::numeric_limits<double>::infinity();
  // The bits a double holds at that size: 53, fewer below 2^-1022.
  const int32_t precision = top >= -1022 ? 53 : top + 1075;
  if (precision < 0) return 0.0;  // below 2^-1075, half the smallest double

  const int32_t drop = length - precision;  // bits of q past the double's last
  uint64_t mantissa = 0;
  if (drop <= 0) {
    mantissa = BigBitsFrom(q, 0) << -drop;
  } else {
    // At precision 0 no mantissa bits are left and the half bit is q's top bit: anything beyond it
    // rounds up to the smallest double, an exact half goes to 0.
    mantissa = BigBitsFrom(q, drop) & ((uint64_t{1} << precision) - 1);
    const bool half = BigBitAt(q, drop - 1);
    const bool aboveHalf = inexact || !BigLowBitsZero(q, drop - 1);
    // A tie goes to the even mantissa: 2^53 + 1 becomes 2^53, and 2^53 + 3 becomes 2^53 + 4.
    if (half && (aboveHalf || (mantissa & 1) != 0)) ++mantissa;
  }

  uint64_t bits = 0;
  if (precision == 53) {
    // Rounding up 53 one bits gives 2^53, a bit too many: half of it at the next exponent is the
    // same amount. That can take `top` past 1023, hence the second test for infinity.
    if (mantissa == uint64_t{1} << 53) {
      mantissa >>= 1;
      ++top;
    }
    if (top > 1023) return std::numeric_limits<double>::infinity();
    bits = static_cast<uint64_t>(top + 1023) << 52 | (mantissa & ((uint64_t{1} << 52) - 1));
  } else {
    // Below 2^-1022 the mantissa counts units of 2^-1074: it is the double's
    // bits, and a carry to 2^52 is the smallest normal double.
    bits = mantissa;
  }
  double nearest = 0;
  std::memcpy(&nearest, &bits, sizeof nearest);
  return nearest;
}
