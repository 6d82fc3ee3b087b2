// Money text from a Double: by the user's own format (one argument) and by
// caller patterns (three arguments).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/currency_fixture.h"
#include "tests/unit/plugin_restart.h"
#include "tests/unit/money_settings.h"

namespace {

struct PatternCase {
  double value;
  const char* pattern;  // the positive pattern, or the negative one for value < 0
  const char* text;
};

// U.S. separators and symbol.
const PatternCase kPatternCases[] = {
    {1234.5, "$#,##0.00", "$1,234.50"},
    {-1234.5, "($#,##0.00)", "($1,234.50)"},
    {0.25, "$#,##0.00", "$0.25"},
    {1234567, "#,##0.00", "1,234,567.00"},
    {12345678.9, "#,##,##0.00 $", "1,23,45,678.90 $"},
    {12345678.9, "#,##,##0.00", "1,23,45,678.90"},
    {-7.5, "-#,##0.00 $", "-7.50 $"},
    // Without a point the amount rounds to whole units, half away from zero.
    {1234.5, "$#,##0", "$1,235"},
    {1234.99, "$#,##0", "$1,235"},
    {1234.49, "$#,##0", "$1,234"},
    // A point alone: the separator, no digits, the amount in whole units.
    {1234.25, "0.", "1234."},
    {1234.75, "0.", "1235."},
    // A separator only where digits follow to the left.
    {123, "#,##0", "123"},
    {1000, "#,##0", "1,000"},
    {100000, "#,##0", "100,000"},
    {0, "#,##0", "0"},
    // Three and four ",": each one ends a group, the last two sizes repeat.
    {1234567890, "#,###,###,##0", "1,234,567,890"},
    {1234567890, "#,##,##,##0", "1,23,45,67,890"},
    {1234567890, "#,#,##,###,##0", "1,234,567,890"},
    {12345678901.0, "#,#,#,##,##0.00", "12,34,56,78,901.00"},
    {1234567890, "#,##,##,#,###0", "1,2,3,4,5,6,7890"},
    // No digit place after the last ",": no grouping at all.
    {1234567, "#,##0,,", "1234567"},
    {1234567, "#,##0,", "1234567"},
    {1234.25, "", "1234"},
    {1234.25, "no digits", "1234no digits"},
    // Beyond 32 bits the integer part prints exactly.
    {1e15, "#,##0.00", "1,000,000,000,000,000.00"},
    {4294967296.0, "#,##0", "4,294,967,296"},
    {2147483648.5, "0.00", "2147483648.50"},
    {1e20, "0", "100000000000000000000"},
    // Rounding carries into the integer part.
    {0.996, "$#,##0.00", "$1.00"},
    {999.999, "$#,##0.00", "$1,000.00"},
    {99999.5, "#,##0.", "100,000."},
    // Decimal halves round as written, whichever way the binary value lies
    // (1.005 is stored as 1.00499999...).
    {1.005, "0.00", "1.01"},
    {2.675, "0.00", "2.68"},
    {0.125, "0.000", "0.125"},
    // A "." before any digit place: the integer part still shows, at least
    // "0".
    {0.5, ".00", "0.50"},
    {1234.5, "$.00", "$1234.50"},
    {-0.26, "-.0", "-0.3"},
    // Optional fraction digits.
    {1234.5, "#,##0.0#", "1,234.5"},
    {1234.567, "#,##0.0#", "1,234.57"},
    {1234, "#,##0.##", "1,234"},
    {1234.5, "#,##0.##", "1,234.5"},
    {0.001, "0.##", "0"},
    {0.999, "0.0#", "1.0"},
    {5, "0.0#", "5.0"},    // A caller's pattern rounds as the user's own format does: half away
    // from zero on the amount's shortest text, at the fraction digits the
    // pattern shows (required and optional), whole units without a fraction
    // digit. The host's Format alone would go by the binary value, ties to
    // even, and without "." the fraction would be cut off.
    {-0.5, "-0", "-1"},
    {2.675, "$#,##0.00", "$2.68"},
    {0.5, "0", "1"},
    {2.5, "0", "3"},
    {-2.5, "-0", "-3"},
    {999.5, "#,##0", "1,000"},
    {0.49999999999999994, "0", "0"},
    {-0.4, "-0", "-0"},  // the negative pattern shows, as for -0.001 at two digits
    {2.5, "0.", "3."},
    {-2.5, "-0.", "-3."},
    {0.5, "$0.", "$1."},
    // Two digits: exact ties in binary and ties as written below them.
    {0.125, "$#,##0.00", "$0.13"},
    {-0.125, "-$#,##0.00", "-$0.13"},
    {-1.005, "-$#,##0.00", "-$1.01"},
    {1.015, "0.00", "1.02"},
    {999.995, "#,##0.00", "1,000.00"},
    {1.0049999999999997, "0.00", "1.00"},
    // Three digits.
    {2.0625, "0.000", "2.063"},
    {1.2345, "0.000", "1.235"},
    {1.0005, "0.000", "1.001"},
    {-2.0625, "-0.000", "-2.063"},
    // Optional digits count as shown digits; trailing zeros go after the
    // rounding.
    {0.125, "#.##", "0.13"},
    {1.005, "0.##", "1.01"},
    {1.995, "#.##", "2"},
    {1.015, "0.0#", "1.02"},
    {2.0005, "0.0##", "2.001"},
    {-0.125, "-#.##", "-0.13"},
    // Up to 2^53 / 10^d the rounded amount prints exactly; from there on the
    // amount goes to the host's Format as it is.
    {70000000000000.125, "$#,##0.00", "$70,000,000,000,000.13"},
    {8000000000000.0625, "0.000", "8000000000000.063"},
    {4503599627370495.5, "0", "4503599627370496"},
    {90071992547409.92, "0.00", "90071992547409.92"},
    {4503599627370495.5, "0.000", "4503599627370495.500"},
    // Up to 22 digits the rule holds; past them the host rounds the binary
    // value (3.5e-23 is stored as 3.4999...e-23).
    {1.5e-22, "0.0000000000000000000000", "0.0000000000000000000002"},
    {3.5e-23, "0.00000000000000000000000", "0.00000000000000000000003"},
};

class CurrencyPatternFormatTest : public CurrencyTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(CurrencyPatternFormatTest, FormatsByCallerPatterns) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(FormatWith(c.value, c.pattern, c.pattern), c.text);
}

INSTANTIATE_TEST_SUITE_P(Patterns, CurrencyPatternFormatTest, ::testing::ValuesIn(kPatternCases));

// Fraction formats up to 99 zeros come from a fixed table, longer ones are
// built: around that edge every digit is a "0" or the amount's own.
TEST_F(CurrencyTest, FractionFormatsAroundTheEndOfTheTable) {
  for (size_t zeros : {98u, 99u, 100u, 101u}) {
    SCOPED_TRACE(zeros);
    const std::string pattern = "0." + std::string(zeros, '0');
    EXPECT_EQ(FormatWith(1.25, pattern, pattern), "1.25" + std::string(zeros - 2, '0'));
    EXPECT_EQ(Parse(pattern).fractionFormat, pattern);
  }
}

TEST_F(CurrencyTest, CallerPatternsPickBySignAndAreUsedAsGiven) {
  EXPECT_EQ(FormatWith(5, "+0", "-0"), "+5");
  EXPECT_EQ(FormatWith(-5, "+0", "-0"), "-5");
  EXPECT_EQ(FormatWith(-0.0, "+0", "-0"), "+0");
  // An empty positive pattern gives the bare digits; an empty negative one
  // reads as "-" followed by the positive one, as the user's own does.
  EXPECT_EQ(FormatWith(1234.25, "", "-0"), "1234");
  EXPECT_EQ(FormatWith(-1234.5, "0.00", ""), "-1234.50");
  EXPECT_EQ(FormatWith(-1234.5, "$#,##0.00", ""), "-$1,234.50");
}

TEST_F(CurrencyTest, NotANumberAndInfinitiesGiveTheEmptyString) {
  const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Format(value), "");
    EXPECT_EQ(FormatWith(value, "$#,##0.00", "($#,##0.00)"), "");
  }
}

// The user's settings of each row below.
const MoneySettings kUnitedStates = {"$", "USD", ".", ",", "3;0", 2, 0, 0};
const MoneySettings kGermany = {"€", "EUR", ",", ".", "3;0", 2, 3, 8};
const MoneySettings kIndia = {"₹", "INR", ".", ",", "3;2;0", 2, 0, 1};
const MoneySettings kJapan = {"¥", "JPY", ".", ",", "3;0", 0, 0, 1};
const MoneySettings kSingleGroup = {"$", "USD", ".", ",", "3", 2, 0, 0};
const MoneySettings kSingleGroupOfOne = {"$", "USD", ".", ",", "1", 0, 0, 0};
const MoneySettings kNoGroup = {"$", "USD", ".", ",", "0", 2, 0, 0};
const MoneySettings kSwitzerland = {"CHF", "CHF", ".", "’", "3;0", 2, 2, 12};
const MoneySettings kNewestNegativeForm = {"$", "USD", ".", ",", "3;0", 2, 0, 16};
const MoneySettings kNoNegativeForm = {"$", "USD", ".", ",", "3;0", 2, 0, 17};

struct LocaleFormatCase {
  const char* name;
  const MoneySettings* settings;
  double value;
  const char* text;
};

const LocaleFormatCase kLocaleCases[] = {
    {"us_positive", &kUnitedStates, 1234.5, "$1,234.50"},
    {"us_negative", &kUnitedStates, -1234.5, "($1,234.50)"},
    {"us_quarter", &kUnitedStates, 0.25, "$0.25"},
    {"us_negative_zero", &kUnitedStates, -0.0, "$0.00"},
    {"us_carry", &kUnitedStates, 0.996, "$1.00"},
    {"us_carry_group", &kUnitedStates, 999.999, "$1,000.00"},
    {"germany_positive", &kGermany, 1234.5, "1.234,50 €"},
    {"germany_negative", &kGermany, -1234.5, "-1.234,50 €"},
    {"india", &kIndia, 12345678.9, "₹1,23,45,678.90"},
    {"india_negative", &kIndia, -12345678.9, "-₹1,23,45,678.90"},
    {"japan", &kJapan, 1234, "¥1,234"},
    {"japan_negative", &kJapan, -1234, "-¥1,234"},
    // No fraction digits: whole units, halves away from zero, as the system
    // shows them.
    {"japan_round_up", &kJapan, 1234.9, "¥1,235"},
    {"japan_round_down", &kJapan, 1234.4, "¥1,234"},
    {"japan_tie", &kJapan, 1234.5, "¥1,235"},
    {"japan_even_tie", &kJapan, 2.5, "¥3"},
    {"japan_half", &kJapan, 0.5, "¥1"},
    {"japan_below_one", &kJapan, 0.6, "¥1"},
    {"japan_below_half", &kJapan, 0.4, "¥0"},
    {"japan_carry_group", &kJapan, 999.5, "¥1,000"},
    {"japan_negative_below_one", &kJapan, -0.6, "-¥1"},
    {"japan_negative_tie", &kJapan, -2.5, "-¥3"},
    {"japan_huge", &kJapan, 1e20, "¥100,000,000,000,000,000,000"},
    // A grouping of one size without repeat: one group at the right.
    {"single_group", &kSingleGroup, 1234567, "$1234,567.00"},
    {"single_group_short", &kSingleGroup, 999, "$999.00"},
    {"single_group_of_one", &kSingleGroupOfOne, 1234, "$123,4"},
    {"single_group_negative", &kSingleGroup, -1234567, "($1234,567.00)"},
    {"no_group", &kNoGroup, 1234567, "$1234567.00"},
    {"switzerland", &kSwitzerland, -1234.5, "CHF -1’234.50"},
    {"newest_form", &kNewestNegativeForm, -1234.5, "$- 1,234.50"},
    // An empty negative pattern still shows the sign.
    {"no_negative_form", &kNoNegativeForm, -1234.5, "-$1,234.50"},
};

class CurrencyLocaleFormatTest : public CurrencyTest, public ::testing::WithParamInterface<LocaleFormatCase> {};

TEST_P(CurrencyLocaleFormatTest, FormatsByTheUsersSettings) {
  const LocaleFormatCase& c = GetParam();
  UseMoneySettings(*c.settings);
  EXPECT_EQ(Format(c.value), c.text);
  // The same patterns handed over by the caller give the same text.
  EXPECT_EQ(FormatWith(c.value, Text("PositiveCurrencyFormat"), Text("NegativeCurrencyFormat")), c.text);
}

INSTANTIATE_TEST_SUITE_P(Locales, CurrencyLocaleFormatTest, ::testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The user's own format rounds as the system's money formatting does: at the
// currency's digits, half away from zero, on the amount's shortest decimal
// text (what a caller hands to Windows' currency formatting), so no tie
// reaches the host's Format, which breaks ties by the binary value, to even.
struct TieCase {
  uint32_t digits;
  double value;
  const char* text;  // U.S. symbol and separators, negative form 1 (-$N)
};

const TieCase kTieCases[] = {
    // Exact ties in binary too, where the host's Format goes to even.
    {2, 0.125, "$0.13"},
    {2, 0.375, "$0.38"},
    {2, 1234.125, "$1,234.13"},
    {2, -0.125, "-$0.13"},
    // Ties as written, just below in binary (1.005 is 1.00499999999999989...).
    {2, 1.005, "$1.01"},
    {2, 2.675, "$2.68"},
    {2, 1.015, "$1.02"},
    {2, 0.285, "$0.29"},
    {2, 0.015, "$0.02"},
    {2, -1.005, "-$1.01"},
    {2, -2.675, "-$2.68"},
    // Just above in binary, and a carry into a new group.
    {2, 0.005, "$0.01"},
    {2, 999.995, "$1,000.00"},
    // The double next below 1.005 reads 1.0049999999999997: no tie.
    {2, 1.0049999999999997, "$1.00"},
    {2, 0.0049999, "$0.00"},
    {2, 1e-300, "$0.00"},
    // No fraction digits.
    {0, 0.5, "$1"},
    {0, 2.5, "$3"},
    {0, 1234.5, "$1,235"},
    {0, 999.5, "$1,000"},
    {0, -2.5, "-$3"},
    {0, 0.49999999999999994, "$0"},
    // Three fraction digits: 2.0625 is a tie in binary, 1.2345 and 1.0005
    // lie just below; the two-digit ties are none here.
    {3, 2.0625, "$2.063"},
    {3, 1.2345, "$1.235"},
    {3, 1.0005, "$1.001"},
    {3, 0.0005, "$0.001"},
    {3, -2.0625, "-$2.063"},
    {3, 0.125, "$0.125"},
    {3, 1.005, "$1.005"},
    // Up to 2^53 / 10^digits the rounded amount is printed exactly: the
    // largest ties below it at each digit count, exact in binary.
    {2, 70000000000000.125, "$70,000,000,000,000.13"},
    {3, 8000000000000.0625, "$8,000,000,000,000.063"},
    {0, 4503599627370495.5, "$4,503,599,627,370,496"},
    // From there on the amount goes to the host's Format as it is.
    {2, 90071992547409.92, "$90,071,992,547,409.92"},
    {3, 4503599627370495.5, "$4,503,599,627,370,495.500"},
    {2, 1e20, "$100,000,000,000,000,000,000.00"},
    {2, 1.7976931348623157e308, nullptr},  // the largest double: as the host prints it
    // Up to 22 digits the rule holds (1.5e-22 is stored as 1.4999...e-22);
    // with more the amount goes over as it is (3.5e-23 as 3.4999...e-23).
    {22, 1.5e-22, "$0.0000000000000000000002"},
    {23, 3.5e-23, "$0.00000000000000000000003"},
};

class CurrencyTieTest : public CurrencyTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(CurrencyTieTest, TheUsersFormatRoundsTheShortestTextHalfAwayFromZero) {
  const TieCase& c = GetParam();
  fake::set_number(kItemCurrDigits, c.digits);
  fake::set_number(kItemNegativeForm, 1);
  const std::string positive = Text("PositiveCurrencyFormat"), negative = Text("NegativeCurrencyFormat");
  if (c.text != nullptr) {
    EXPECT_EQ(Format(c.value), c.text);
  } else {
    EXPECT_EQ(Format(c.value), FormatWith(c.value, "$#,##0.00", "-$#,##0.00"));
  }
  EXPECT_EQ(FormatWith(c.value, positive, negative), Format(c.value)) << "by " << positive << " and " << negative;
}

INSTANTIATE_TEST_SUITE_P(Ties, CurrencyTieTest, ::testing::ValuesIn(kTieCases));

// The rule's own statement, by std::to_chars: the amount's shortest text,
// rounded half away from zero at `digits` as decimal text, read back as the
// nearest double and printed at `digits` by the host's Format (which is what
// the plug-in hands over). From 2^53 units of 10^-digits on, the amount as it
// is.
std::string ShortestTextRounded(double value, int digits) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string text(buffer, written.ptr);
  const size_t e = text.find('e');
  std::string significand;
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') significand += text[i];
  int exponent = 0;
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
  // The digits at 10^0 and above, and the fraction digits, written out.
  std::string whole, fraction;
  for (int i = 0; i < static_cast<int>(significand.size()); ++i) {
    const int place = exponent - i;
    if (place >= 0) {
      whole += significand[i];
    } else {
      fraction.append(static_cast<size_t>(-place - 1 - static_cast<int>(fraction.size())), '0');
      fraction += significand[i];
    }
  }
  whole.append(static_cast<size_t>(std::max(0, exponent + 1 - static_cast<int>(significand.size()))), '0');
  const bool up = static_cast<int>(fraction.size()) > digits && fraction[digits] >= '5';
  fraction.resize(static_cast<size_t>(digits), '0');
  // A leading "0" leaves room for a carry.
  std::string units = std::string("0").append(whole).append(fraction);
  if (up) {
    size_t i = units.size() - 1;
    while (units[i] == '9') units[i--] = '0';
    ++units[i];
  }
  units.erase(0, std::min(units.find_first_not_of('0'), units.size()));
  const bool large = units.size() > 16 || (units.size() == 16 && units >= "9007199254740992");
  double rounded = value;
  if (!large) {
    const std::string decimal = (units.empty() ? "0" : units) + "e-" + std::to_string(digits);
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), rounded);
  }
  char fixed[400];
  const auto printed = std::to_chars(fixed, fixed + sizeof fixed, rounded, std::chars_format::fixed, digits);
  const std::string shown(fixed, printed.ptr);
  // Below 2^52 / 10^digits the doubles lie closer than 10^-digits, so the
  // rounded text itself shows.
  if (value < std::ldexp(1.0, 52) / std::pow(10.0, digits)) {
    units = std::string(static_cast<size_t>(std::max(0, digits + 1 - static_cast<int>(units.size()))), '0') + units;
    const size_t point = units.size() - static_cast<size_t>(digits);
    const std::string text = units.substr(0, point).append(digits > 0 ? "." : "").append(units, point);
    EXPECT_EQ(shown, text) << "exactly as rounded";
  }
  return shown;
}

// Many amounts at many digit counts against that statement: ties as written
// and their neighbouring doubles, ties exact in binary, powers of two, and
// amounts up to and past 2^53 / 10^digits, where the doubles lie more than
// 10^-digits apart.
TEST_F(CurrencyTest, TheUsersFormatRoundsAsTheShortestTextSays) {
  fake::set_text(kItemCurrency, "");
  fake::set_text(kItemMonGrouping, "0");
  fake::set_number(kItemNegativeForm, 1);
  std::mt19937_64 random(15);
  for (uint32_t digits : {0u, 1u, 2u, 3u, 4u, 6u, 9u, 15u, 22u}) {
    SCOPED_TRACE(digits);
    fake::set_number(kItemCurrDigits, digits);
    host::Instance* formatter = Instance("CurrencyFormatter");
    const double limit = std::ldexp(1.0, 53) / std::pow(10.0, digits);
    std::vector<double> amounts;
    for (int i = 0; i < 400; ++i) {
      const double near = limit * std::pow(10.0, std::uniform_real_distribution<double>(-8, 0.3)(random));
      amounts.push_back(near);
      // The same amount cut after digits+1 places, ending in 5.
      char tie[400];
      auto written = std::to_chars(tie, tie + sizeof tie, near, std::chars_format::fixed, static_cast<int>(digits) + 1);
      written.ptr[-1] = '5';
      double asWritten = 0;
      std::from_chars(tie, written.ptr, asWritten);
      amounts.insert(amounts.end(), {asWritten, std::nextafter(asWritten, 0.0), std::nextafter(asWritten, 1e300)});
      amounts.push_back(std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 60)));
      amounts.push_back(std::ldexp(1.0, static_cast<int>(random() % 120) - 80));
      // Ties in binary at digits+1 places, of every size.
      const int bits = static_cast<int>(random() % 53) + 1;
      amounts.push_back(std::ldexp(static_cast<double>((random() >> (64 - bits)) | 1), -static_cast<int>(digits) - 2));
    }
    // The same patterns as a caller's, handed to the same instance.
    HostString positive = host::make_utf8(CallText("CurrencyFormatter", "PositiveCurrencyFormat", {}, formatter));
    HostString negative = host::make_utf8(CallText("CurrencyFormatter", "NegativeCurrencyFormat", {}, formatter));
    EXPECT_EQ(host::to_utf8(positive), "$0" + std::string(digits > 0 ? "." : "") + std::string(digits, '0'));
    for (double amount : amounts) {
      const std::string expected = ShortestTextRounded(amount, static_cast<int>(digits));
      ASSERT_EQ(CallText("CurrencyFormatter", "Format", {amount}, formatter), expected) << std::setprecision(17) << amount;
      ASSERT_EQ(CallText("CurrencyFormatter", "Format", {-amount}, formatter), "-" + expected) << -amount;
      ASSERT_EQ(CallText("CurrencyFormatter", "Format", {amount, positive, negative}, formatter), expected)
          << "by the caller's patterns: " << std::setprecision(17) << amount;
      ASSERT_EQ(CallText("CurrencyFormatter", "Format", {-amount, positive, negative}, formatter), "-" + expected)
          << "by the caller's patterns: " << -amount;
    }
    host::unlock(positive);
    host::unlock(negative);
  }
}

// With no fraction digits the user's own patterns and the same text from a
// caller round alike, and the caller's leave the instance's alone.
TEST_F(CurrencyTest, CallerPatternsRoundToWholeUnitsAsTheUsersOwn) {
  fake::set_number(kItemCurrDigits, 0);
  const std::string positive = Text("PositiveCurrencyFormat");
  const std::string negative = Text("NegativeCurrencyFormat");
  EXPECT_EQ(positive, "$#,##0");
  EXPECT_EQ(negative, "($#,##0)");
  EXPECT_EQ(FormatWith(1234.5, positive, negative), "$1,235");
  EXPECT_EQ(FormatWith(-1234.5, positive, negative), "($1,235)");
  EXPECT_EQ(Format(1234.5), "$1,235");
  EXPECT_EQ(Format(-1234.5), "($1,235)");
  EXPECT_EQ(FormatWith(0.75, "0.00", "-0.00"), "0.75");
  EXPECT_EQ(Format(0.75), "$1") << "the caller's patterns leave the instance's alone";
}

TEST_F(CurrencyTest, FailedNegativeFormQueryStillShowsTheSign) {
  fake::remove_item(kItemNegativeForm);
  EXPECT_EQ(Text("NegativeCurrencyFormat"), "");
  EXPECT_EQ(Format(-3), "-$3.00");
}

TEST_F(CurrencyTest, FailedSeparatorQueriesLeaveThemOut) {
  fake::remove_item(kItemMonThousand);
  fake::remove_item(kItemMonDecimal);
  EXPECT_EQ(Format(1234.5), "$123450");
}

TEST_F(CurrencyTest, InstancePatternsAreParsedOnce) {
  EXPECT_EQ(Format(1), "$1.00");
  EXPECT_EQ(Format(2), "$2.00");
  EXPECT_EQ(Format(-1), "($1.00)");
  EXPECT_EQ(Format(-2), "($2.00)");
  EXPECT_EQ(fake::locale_queries(kPositiveFormNumber), 1);
  EXPECT_EQ(fake::locale_queries(kNegativeFormNumber), 1);
  EXPECT_EQ(fake::locale_queries(kItemMonGrouping), 2);
  EXPECT_EQ(fake::locale_queries(kItemCurrency), 1);
  EXPECT_EQ(fake::locale_queries(kItemMonDecimal), 1);
  EXPECT_EQ(fake::locale_queries(kItemMonThousand), 1);

  // Later setting changes do not reach this instance.
  fake::set_text(kItemCurrency, "€");
  EXPECT_EQ(Format(3), "$3.00");
  EXPECT_EQ(FormatWith(3, "0 $", "-0 $"), "3 $");
}

TEST_F(CurrencyTest, CallerPatternsLeaveNoParsedPatternBehind) {
  EXPECT_EQ(FormatWith(1, "0 $", "-0 $"), "1 $");
  const CurrencyFormatterData* data = Record();
  EXPECT_FALSE(data->positivePattern.valid);
  EXPECT_FALSE(data->negativePattern.valid);
  EXPECT_EQ(data->positiveFormat, nullptr);
}

}  // namespace

// A host that lends the plug-in no references to its strings: the caller's
// patterns are gone after each call, so none is kept to be compared with
// the next call's (each call reads its own).
TEST_F(CurrencyTest, CallerPatternsAreNotKeptWhereTheHostLendsNoStrings) {
  RestartPlugin([] { host::withhold("REALLockString"); });
  for (const char* positive : {"$#,##0.00", "$#,##0.00", "#,##0 $"}) {
    SCOPED_TRACE(positive);
    FormatWith(1234.5, positive, "-$#,##0.00");
    EXPECT_EQ(host::accounting().misuse, 0) << "a freed caller pattern was used";
  }
}
