// Money text from a Double: by the user's own format (one argument) and by
// caller patterns (three arguments).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "currency_fixture.h"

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
    // Without a point the fraction is dropped, not rounded.
    {1234.5, "$#,##0", "$1,234"},
    {1234.99, "$#,##0", "$1,234"},
    // A point alone: the separator, no digits.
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
    {1234.5, "", "1234"},
    {1234.5, "no digits", "1234no digits"},
    // Beyond 32 bits the integer part prints exactly.
    {1e15, "#,##0.00", "1,000,000,000,000,000.00"},
    {4294967296.0, "#,##0", "4,294,967,296"},
    {2147483648.5, "0.00", "2147483648.50"},
    {1e20, "0", "100000000000000000000"},
    // Rounding carries into the integer part.
    {0.996, "$#,##0.00", "$1.00"},
    {999.999, "$#,##0.00", "$1,000.00"},
    {99999.5, "#,##0.", "100,000."},
    // Decimal halves round as the binary value lies.
    {1.005, "0.00", "1.00"},
    {2.675, "0.00", "2.67"},
    {0.125, "0.000", "0.125"},
    // Optional fraction digits.
    {1234.5, "#,##0.0#", "1,234.5"},
    {1234.567, "#,##0.0#", "1,234.57"},
    {1234, "#,##0.##", "1,234"},
    {1234.5, "#,##0.##", "1,234.5"},
    {0.001, "0.##", "0"},
    {0.999, "0.0#", "1.0"},
    {5, "0.0#", "5.0"},
};

class CurrencyPatternFormatTest : public CurrencyTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(CurrencyPatternFormatTest, FormatsByCallerPatterns) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(FormatWith(c.value, c.pattern, c.pattern), c.text);
}

INSTANTIATE_TEST_SUITE_P(Patterns, CurrencyPatternFormatTest, ::testing::ValuesIn(kPatternCases));

TEST_F(CurrencyTest, CallerPatternsPickBySignAndAreUsedAsGiven) {
  EXPECT_EQ(FormatWith(5, "+0", "-0"), "+5");
  EXPECT_EQ(FormatWith(-5, "+0", "-0"), "-5");
  EXPECT_EQ(FormatWith(-0.0, "+0", "-0"), "+0");
  // An empty caller pattern stays empty: the bare digits.
  EXPECT_EQ(FormatWith(-1234.5, "$#,##0.00", ""), "1234");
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

struct LocaleFormatCase {
  const char* name;
  const char* symbol;
  const char* decimal;
  const char* thousands;
  const char* grouping;
  uint32_t digits;
  uint32_t positiveForm;
  uint32_t negativeForm;
  double value;
  const char* text;
};

const LocaleFormatCase kLocaleCases[] = {
    {"us_positive", "$", ".", ",", "3;0", 2, 0, 0, 1234.5, "$1,234.50"},
    {"us_negative", "$", ".", ",", "3;0", 2, 0, 0, -1234.5, "($1,234.50)"},
    {"us_quarter", "$", ".", ",", "3;0", 2, 0, 0, 0.25, "$0.25"},
    {"us_negative_zero", "$", ".", ",", "3;0", 2, 0, 0, -0.0, "$0.00"},
    {"us_carry", "$", ".", ",", "3;0", 2, 0, 0, 0.996, "$1.00"},
    {"us_carry_group", "$", ".", ",", "3;0", 2, 0, 0, 999.999, "$1,000.00"},
    {"germany_positive", "€", ",", ".", "3;0", 2, 3, 8, 1234.5, "1.234,50 €"},
    {"germany_negative", "€", ",", ".", "3;0", 2, 3, 8, -1234.5, "-1.234,50 €"},
    {"india", "₹", ".", ",", "3;2;0", 2, 0, 1, 12345678.9, "₹1,23,45,678.90"},
    {"india_negative", "₹", ".", ",", "3;2;0", 2, 0, 1, -12345678.9, "-₹1,23,45,678.90"},
    {"japan", "¥", ".", ",", "3;0", 0, 0, 1, 1234, "¥1,234"},
    {"japan_negative", "¥", ".", ",", "3;0", 0, 0, 1, -1234, "-¥1,234"},
    // No fraction digits: whole units, halves away from zero, as the system
    // shows them.
    {"japan_round_up", "¥", ".", ",", "3;0", 0, 0, 1, 1234.9, "¥1,235"},
    {"japan_round_down", "¥", ".", ",", "3;0", 0, 0, 1, 1234.4, "¥1,234"},
    {"japan_tie", "¥", ".", ",", "3;0", 0, 0, 1, 1234.5, "¥1,235"},
    {"japan_even_tie", "¥", ".", ",", "3;0", 0, 0, 1, 2.5, "¥3"},
    {"japan_half", "¥", ".", ",", "3;0", 0, 0, 1, 0.5, "¥1"},
    {"japan_below_one", "¥", ".", ",", "3;0", 0, 0, 1, 0.6, "¥1"},
    {"japan_below_half", "¥", ".", ",", "3;0", 0, 0, 1, 0.4, "¥0"},
    {"japan_carry_group", "¥", ".", ",", "3;0", 0, 0, 1, 999.5, "¥1,000"},
    {"japan_negative_below_one", "¥", ".", ",", "3;0", 0, 0, 1, -0.6, "-¥1"},
    {"japan_negative_tie", "¥", ".", ",", "3;0", 0, 0, 1, -2.5, "-¥3"},
    {"japan_huge", "¥", ".", ",", "3;0", 0, 0, 1, 1e20, "¥100,000,000,000,000,000,000"},
    // A grouping of one size without repeat: one group at the right.
    {"single_group", "$", ".", ",", "3", 2, 0, 0, 1234567, "$1234,567.00"},
    {"single_group_short", "$", ".", ",", "3", 2, 0, 0, 999, "$999.00"},
    {"single_group_of_one", "$", ".", ",", "1", 0, 0, 0, 1234, "$123,4"},
    {"single_group_negative", "$", ".", ",", "3", 2, 0, 0, -1234567, "($1234,567.00)"},
    {"no_group", "$", ".", ",", "0", 2, 0, 0, 1234567, "$1234567.00"},
    {"switzerland", "CHF", ".", "’", "3;0", 2, 2, 12, -1234.5, "CHF -1’234.50"},
    {"newest_form", "$", ".", ",", "3;0", 2, 0, 16, -1234.5, "$- 1,234.50"},
    // An empty negative pattern still shows the sign.
    {"no_negative_form", "$", ".", ",", "3;0", 2, 0, 17, -1234.5, "-$1,234.50"},
};

class CurrencyLocaleFormatTest : public CurrencyTest, public ::testing::WithParamInterface<LocaleFormatCase> {};

TEST_P(CurrencyLocaleFormatTest, FormatsByTheUsersSettings) {
  const LocaleFormatCase& c = GetParam();
  fake::set_text(kCurrencySymbolItem, c.symbol);
  fake::set_text(kMonDecimalItem, c.decimal);
  fake::set_text(kMonThousandItem, c.thousands);
  fake::set_text(kMonGroupingItem, c.grouping);
  fake::set_number(kCurrDigitsItem, c.digits);
  fake::set_number(kPositiveFormItem, c.positiveForm);
  fake::set_number(kNegativeFormItem, c.negativeForm);
  EXPECT_EQ(Format(c.value), c.text);
}

INSTANTIATE_TEST_SUITE_P(Locales, CurrencyLocaleFormatTest, ::testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The rounding to whole units belongs to the user's own format: the same
// pattern text given by the caller still drops the fraction.
TEST_F(CurrencyTest, OnlyTheUsersOwnFormatRoundsWithoutFractionDigits) {
  fake::set_number(kCurrDigitsItem, 0);
  const std::string positive = Text("PositiveCurrencyFormat");
  const std::string negative = Text("NegativeCurrencyFormat");
  EXPECT_EQ(positive, "$#,##0");
  EXPECT_EQ(negative, "($#,##0)");
  EXPECT_EQ(Format(1234.5), "$1,235");
  EXPECT_EQ(Format(-1234.5), "($1,235)");
  EXPECT_EQ(FormatWith(1234.5, positive, negative), "$1,234");
  EXPECT_EQ(FormatWith(-1234.5, positive, negative), "($1,234)");
  EXPECT_EQ(Format(0.75), "$1") << "the caller's patterns leave the instance's alone";
}

TEST_F(CurrencyTest, FailedNegativeFormQueryStillShowsTheSign) {
  fake::remove_item(kNegativeFormItem);
  EXPECT_EQ(Text("NegativeCurrencyFormat"), "");
  EXPECT_EQ(Format(-3), "-$3.00");
}

TEST_F(CurrencyTest, FailedSeparatorQueriesLeaveThemOut) {
  fake::remove_item(kMonThousandItem);
  fake::remove_item(kMonDecimalItem);
  EXPECT_EQ(Format(1234.5), "$123450");
}

TEST_F(CurrencyTest, InstancePatternsAreParsedOnce) {
  EXPECT_EQ(Format(1), "$1.00");
  EXPECT_EQ(Format(2), "$2.00");
  EXPECT_EQ(Format(-1), "($1.00)");
  EXPECT_EQ(Format(-2), "($2.00)");
  EXPECT_EQ(fake::locale_queries(kPositiveFormNumber), 1);
  EXPECT_EQ(fake::locale_queries(kNegativeFormNumber), 1);
  EXPECT_EQ(fake::locale_queries(kMonGroupingItem), 2);
  EXPECT_EQ(fake::locale_queries(kCurrencySymbolItem), 1);
  EXPECT_EQ(fake::locale_queries(kMonDecimalItem), 1);
  EXPECT_EQ(fake::locale_queries(kMonThousandItem), 1);

  // Later setting changes do not reach this instance.
  fake::set_text(kCurrencySymbolItem, "€");
  EXPECT_EQ(Format(3), "$3.00");
  EXPECT_EQ(FormatWith(3, "0 $", "-0 $"), "3 $");
}

TEST_F(CurrencyTest, CallerPatternsLeaveNoParsedPatternBehind) {
  EXPECT_EQ(FormatWith(1, "0 $", "-0 $"), "1 $");
  const CurrencyFormatterData* data =
      static_cast<const CurrencyFormatterData*>(FormatterData(host::instance_address(Formatter())));
  EXPECT_EQ(data->positivePattern.valid, 0);
  EXPECT_EQ(data->negativePattern.valid, 0);
  EXPECT_EQ(data->positiveFormat, nullptr);
}

}  // namespace
