// Decimal digits as the nearest double (money/nearest_double.h) against
// the C++ library's own reading of the same text, std::from_chars.
#include "money/nearest_double.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Digits with at most one '.', as Parse hands them over; nullopt-like false
// where the amount is beyond the largest double.
bool Read(const std::string& text, double* value) {
  DecimalDigits d;
  DecimalStart(&d);
  bool fraction = false;
  for (char c : text) {
    if (c == '.') {
      fraction = true;
      continue;
    }
    DecimalAddDigit(&d, c - '0', fraction);
  }
  return DecimalToDouble(d, value);
}

// What std::from_chars makes of the text; false where it is out of range.
bool Library(const std::string& text, double* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  EXPECT_EQ(end, text.data() + text.size()) << text;
  return error == std::errc{};
}

void ExpectAgrees(const std::string& text) {
  double expected = 0, got = 0;
  const bool inRange = Library(text, &expected);
  const bool read = Read(text, &got);
  ASSERT_EQ(read, inRange) << text;
  if (inRange) {
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
        << text << ": " << std::hexfloat << got << " instead of " << expected;
  }
}

// The exact decimal value of a long double holding a double's midpoint (64
// bits of mantissa hold the 54 it needs), as glibc prints it: every digit.
std::string ExactDecimal(long double x) {
  char buffer[1200];
  std::snprintf(buffer, sizeof buffer, "%.1100Lf", x);
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// The decimal a unit of its 28th digit past its last above or below it (s > 0).
std::string Nudged(std::string s, bool up) {
  if (s.find('.') == std::string::npos) s += ".";
  if (up) return s + "0000000000000000000000000001";
  s += "0000000000000000000000000000";
  for (size_t i = s.size(); i-- > 0;) {
    if (s[i] == '.') continue;
    if (s[i] != '0') {
      --s[i];
      break;
    }
    s[i] = '9';
  }
  return s;
}

TEST(NearestDouble, HardCasesReadAsTheLibraryReadsThem) {
  const char* const kCases[] = {
      "0", "0.0", "000.000", "1", "0.01", "0.1", "1234.5", "1234.50", "9007199254740993",  // 2^53 + 1: a tie, to even
      "9007199254740995",                                                                // 2^53 + 3: a tie, up
      "9007199254740993.0000000000000000000000000001",                                  // just above the tie
      "9007199254740992.9999999999999999999999999999",                                  // just below 2^53 + 1
      "1.00000000000000011102230246251565404236316680908203125",                        // 1 + 2^-53: tie to 1
      "1.00000000000000011102230246251565404236316680908203126",                        // above it
      "1.00000000000000033306690738754696212708950042724609375",                        // 1 + 3*2^-53: tie up
      "0.1000000000000000055511151231257827021181583404541015625",                      // 0.1 exactly
      "123456789012345678901234567890", "1000000000000000000000000",  // 10^24: no exact double
      "89884656743115795386465259539451236680898848947115328636715040578866337902750481566354238661203768010560056939935696678829394884407208311246423715319737062188883946712432742638151109800623047059726541476042502884419075341171231440736956555270413618581675255342293149119973622969239858152417678164812112068608",  // 2^1023
      "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368",  // the largest double
      "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791",  // a unit below the tie past it: the largest double
      "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792",  // the tie past it: beyond
      "179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792.0000000000000000000000000000000000000000000000000000000000000000000000000001",
      "0.00000000000000000000000000000000000000000000000001",
      "1000000000000.00",
      "999999999999.99",
      "0.0049999999999999999999999999999",
      "4503599627370496.5",  // 2^52 + 0.5: a tie, to even
      "4503599627370497.5",  // 2^52 + 1.5: a tie, up
  };
  for (const char* text : kCases) ExpectAgrees(text);
  // Past the largest double, by digits or by places.
  ExpectAgrees("1" + std::string(309, '0'));
  ExpectAgrees("1" + std::string(400, '0') + ".5");
  ExpectAgrees("0." + std::string(300, '0') + "1");
  // More than 800 significant digits: the ones past them only say whether
  // anything follows the tie.
  const std::string tie = "9007199254740993";
  ExpectAgrees(tie + "." + std::string(900, '0'));
  ExpectAgrees(tie + "." + std::string(900, '0') + "1");
  ExpectAgrees("9007199254740992." + std::string(900, '9'));
  ExpectAgrees(std::string(850, '1'));
}

// Every midpoint between neighbouring doubles is a tie; a unit of its last
// digit above or below is not. The sweep takes doubles from 10^-300 to
// DBL_MAX, and the amounts money takes (below 10^15, at cents).
TEST(NearestDouble, RandomMidpointsAndAmountsReadAsTheLibraryReadsThem) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> exponents(-300, 308.25);
  for (int i = 0; i < 3000; ++i) {
    const double x = std::pow(10.0, exponents(random));
    const double next = std::nextafter(x, std::numeric_limits<double>::infinity());
    if (!std::isfinite(next)) continue;
    const std::string middle = ExactDecimal((static_cast<long double>(x) + next) / 2);
    ExpectAgrees(middle);
    ExpectAgrees(Nudged(middle, true));
    ExpectAgrees(Nudged(middle, false));
  }
  std::uniform_int_distribution<uint64_t> cents(0, 100000000000000000ull);
  std::uniform_int_distribution<int> places(0, 6);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t n = cents(random);
    const int fraction = places(random);
    uint64_t scale = 1;
    for (int k = 0; k < fraction; ++k) scale *= 10;
    char text[64];
    if (fraction == 0) {
      std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n));
    } else {
      std::snprintf(text, sizeof text, "%llu.%0*llu", static_cast<unsigned long long>(n / scale), fraction,
                    static_cast<unsigned long long>(n % scale));
    }
    ExpectAgrees(text);
  }
  // And random digit strings of 1 to 40 digits with the point anywhere.
  std::uniform_int_distribution<int> lengths(1, 40), digit(0, 9);
  for (int i = 0; i < 20000; ++i) {
    const int n = lengths(random);
    std::uniform_int_distribution<int> at(0, n);
    const int point = at(random);
    std::string s;
    for (int j = 0; j < n; ++j) {
      if (j == point) s += '.';
      s += static_cast<char>('0' + digit(random));
    }
    ExpectAgrees(s);
  }
}

TEST(NearestDouble, SmallIntegerTimesPowerOfTenIsTheNearestDouble) {
  struct Case {
    uint64_t n;
    int32_t tens;
    const char* text;
  };
  const Case kCases[] = {
      {1, 2, "0.01"}, {123450, 2, "1234.50"}, {100499999999999, 14, "1.00499999999999"},
      {(uint64_t{1} << 53) - 1, 2, "90071992547409.91"}, {18446744073709551615ull, 0, "18446744073709551615"},
      {18446744073709551615ull, 22, "0.0018446744073709551615"}, {7, 22, "0.0000000000000000000007"},
  };
  for (const Case& c : kCases) {
    double expected = 0;
    std::from_chars(c.text, c.text + std::strlen(c.text), expected);
    EXPECT_EQ(NearestDoubleOf(c.n, c.tens), expected) << c.text;
  }
}

}  // namespace
