// Decimal digits as the nearest double, in exact integer arithmetic: the
// digits become an integer M, and the amount M * 10^e is scaled by a power
// of two until its whole part has at least 64 bits: M * 10^e for e >= 0,
// M * 2^s / 10^-e otherwise, the division leaving a remainder or not. The
// whole part and whether anything was left over decide the rounding. No
// floating-point operation takes part, so no extended precision (x87) can
// round twice, and no text conversion of the C++ library is linked in (it
// would bring its exception and thread support into the DLL).
#include "money/nearest_double.h"

#include "money/big_number.h"

namespace {

const uint32_t kChunkPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Past these the amount is 10^310 or more (beyond every double), or below
// 10^-325 (below half the smallest, 2.47e-324).
const int64_t kLargestMagnitude = 310;
const int64_t kSmallestMagnitude = -324;

// The double nearest m * 10^exponent (and a little more where `inexact`),
// within the bounds above; infinity past the largest double.
double Nearest(BigNumber* m, int64_t exponent, bool inexact) {
  if (exponent >= 0) {
    BigMultiplyByPowerOfTen(m, static_cast<int32_t>(exponent));
    const int32_t length = BigBitLength(*m);
    const int32_t shift = length < 64 ? 64 - length : 0;
    BigShiftLeft(m, shift);
    return BigNearestDouble(*m, -shift, inexact);
  }
  // Dividing by 10^tens takes at most tens * log2(10) + 1 bits off (3.322 is
  // above log2(10)), so the quotient keeps at least 64.
  const int32_t tens = static_cast<int32_t>(-exponent);
  const int32_t divisorBits = tens * 3322 / 1000 + 1;
  const int32_t shift = 64 + divisorBits - BigBitLength(*m);
  if (shift > 0) BigShiftLeft(m, shift);
  const bool exact = BigDivideByPowerOfTen(m, tens);
  return BigNearestDouble(*m, shift > 0 ? -shift : 0, inexact || !exact);
}

}  // namespace

void DecimalStart(DecimalDigits* d) {
  d->count = 0;
  d->exponent = 0;
  d->inexact = false;
}

void DecimalAddDigit(DecimalDigits* d, int32_t digit, bool fraction) {
  if (d->count == 0 && digit == 0) {
    // A leading zero: only its place counts.
    if (fraction) --d->exponent;
    return;
  }
  if (d->count < kMaxSignificantDigits) {
    d->digits[d->count++] = static_cast<uint8_t>(digit);
    if (fraction) --d->exponent;
    return;
  }
  // Past the kept digits: an integer digit still moves the amount up a place.
  if (!fraction) ++d->exponent;
  if (digit != 0) d->inexact = true;
}

bool DecimalToDouble(const DecimalDigits& d, double* value) {
  if (d.count == 0) {
    *value = 0.0;
    return true;
  }
  const int64_t magnitude = d.count + d.exponent;  // the amount lies in [10^(magnitude-1), 10^magnitude)
  if (magnitude > kLargestMagnitude) return false;
  if (magnitude < kSmallestMagnitude) {
    *value = 0.0;
    return true;
  }
  // The kept digits (800 at most, about 2,660 bits) as an integer, nine at a time.
  BigNumber m;
  BigFromUint64(&m, 0);
  for (int32_t i = 0; i < d.count;) {
    const int32_t chunk = d.count - i < 9 ? d.count - i : 9;
    uint32_t part = 0;
    for (int32_t j = 0; j < chunk; ++j) part = part * 10 + d.digits[i + j];
    BigMultiplyAdd(&m, kChunkPowers[chunk], part);
    i += chunk;
  }
  const double nearest = Nearest(&m, d.exponent, d.inexact);
  if (nearest > 1.7976931348623157e308) return false;
  *value = nearest;
  return true;
}

double NearestDoubleOf(uint64_t n, int32_t tens) {
  int64_t magnitude = -static_cast<int64_t>(tens);
  for (uint64_t rest = n; rest != 0; rest /= 10) ++magnitude;
  if (n == 0 || magnitude < kSmallestMagnitude) return 0.0;
  BigNumber m;
  BigFromUint64(&m, n);
  return Nearest(&m, -static_cast<int64_t>(tens), false);
}
