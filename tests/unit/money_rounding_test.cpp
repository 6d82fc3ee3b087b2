// Rounding an amount as money (money/money_rounding.h) against the rule's
// own statement by the C++ library: the amount's shortest text
// (std::to_chars), rounded half away from zero at `digits` as text, read back
// by std::from_chars (round_trip::RoundedAsMoney).
#include "money/money_rounding.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include "tests/round_trip.h"

namespace {

void ExpectAsTheTextSays(double value, int32_t digits) {
  const double expected = round_trip::RoundedAsMoney(value, digits);
  const double got = RoundAsMoney(value, digits);
  ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
      << std::hexfloat << value << " (" << std::defaultfloat << std::setprecision(17) << value << ") at " << digits
      << ": " << std::hexfloat << got << " instead of " << expected;
}

// The amounts at which each step of the arithmetic decides, with the digit
// count at which it does.
struct Deciding {
  double value;
  int32_t digits;
};
const Deciding kDeciding[] = {
    {0x1.4f8b588e368f1p+39, 11},   // 720575940379.27942: its scaled amounts would pass 2^64
    {0x1.fffffffffffffp+48, 1},    // just below 2^53 units: still rounded, to ...311.9
    {0x1.843d999999999p+12, 12},   // 6211.8499999999995: one multiple of 10u, the interval's last
    {0x1.fffffffffffffp-7, 17},    // 0.015624999999999998: the multiple of 10u just past the interval
    {0x1p-58, 22},                 // a single multiple of u, the interval's only one
    {0x1.fffffffffffffp-2, 16},    // 0.49999999999999994: less than half a unit of u left over
    {1.005, 2},  {0.125, 2},  {2.675, 2}, {999.995, 2}, {0.5, 0}, {2.5, 0},
};

TEST(MoneyRounding, RoundsAsTheShortestTextSays) {
  for (const Deciding& d : kDeciding) ExpectAsTheTextSays(d.value, d.digits);
  std::vector<double> amounts;
  // Every power of two and its neighbours: the intervals that reach less far
  // down than up.
  for (int p = -1074; p <= 1023; ++p) {
    const double x = std::ldexp(1.0, p);
    amounts.insert(amounts.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, 1e300)});
  }
  // The subnormals' smallest, the largest doubles.
  for (uint64_t bits : {uint64_t{1}, uint64_t{2}, uint64_t{3}, uint64_t{0x000FFFFFFFFFFFFF}}) {
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    amounts.push_back(x);
  }
  const double largest = std::numeric_limits<double>::max();
  amounts.insert(amounts.end(), {largest, std::nextafter(largest, 0.0)});
  std::mt19937_64 random(28);
  for (int32_t digits = 0; digits <= 22; ++digits) {
    SCOPED_TRACE(digits);
    std::vector<double> own = amounts;
    // Around 2^53 / 10^digits, where the doubles come to lie more than
    // 10^-digits apart, and 2^56 / 10^digits, where the arithmetic stops.
    for (double limit : {std::ldexp(1.0, 53) / std::pow(10.0, digits), std::ldexp(1.0, 56) / std::pow(10.0, digits)}) {
      double below = limit, above = limit;
      for (int i = 0; i < 50; ++i) {
        own.insert(own.end(), {below, above});
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, 1e300);
      }
    }
    for (int i = 0; i < 400; ++i) {
      // Ties in binary: digits+2 binary fraction digits, of every size.
      const int bits = static_cast<int>(random() % 53) + 1;
      own.push_back(std::ldexp(static_cast<double>((random() >> (64 - bits)) | 1), -digits - 2));
      // Ties as written at digits+1 places, and their neighbours.
      const double near = std::pow(10.0, std::uniform_real_distribution<double>(-digits - 3, 17 - digits)(random));
      char tie[400];
      const auto written = std::to_chars(tie, tie + sizeof tie, near, std::chars_format::fixed, digits + 1);
      written.ptr[-1] = '5';
      double asWritten = 0;
      std::from_chars(tie, written.ptr, asWritten);
      own.insert(own.end(), {asWritten, std::nextafter(asWritten, 0.0), std::nextafter(asWritten, 1e300)});
    }
    for (double amount : own) ExpectAsTheTextSays(amount, digits);
  }
}

// What is no amount, or has no digit count, comes back as it is.
TEST(MoneyRounding, LeavesWhatItCannotRound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const Deciding kCases[] = {{0.0, 2}, {-0.0, 2}, {nan, 2}, {infinity, 2}, {infinity, 22}, {1.005, -1}, {1.005, 23}};
  for (const Deciding& c : kCases) {
    const double got = RoundAsMoney(c.value, c.digits);
    EXPECT_EQ(std::memcmp(&got, &c.value, sizeof got), 0) << c.value << " at " << c.digits;
  }
}

}  // namespace
