// Reading currency patterns (currency/pattern_parser.cpp over the pattern
// language of money/pattern_grammar.h): text before and after the number,
// the grouping, fraction digits, and the symbol and sign put in.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/unit/currency_fixture.h"

namespace {

using MaybeText = std::optional<std::string>;
const MaybeText kNull = std::nullopt;

struct ParseCase {
  const char* pattern;
  MaybeText prefix;
  MaybeText suffix;
  Grouping grouping;
  int32_t decimals;
  int32_t optional;
  MaybeText fractionFormat;
};

// The symbol is scripted as € so that its replacement shows.
const ParseCase kCases[] = {
    {"$#,##0.00", "€", kNull, {3, 3}, 2, 0, "0.00"},
    {"($#,##0.00)", "(€", ")", {3, 3}, 2, 0, "0.00"},
    {"#,##,##0.00 $", kNull, " €", {3, 2}, 2, 0, "0.00"},
    {"0", kNull, kNull, {0, 0}, -1, 0, kNull},
    {"", kNull, kNull, {0, 0}, -1, 0, kNull},
    {"no digits here", kNull, "no digits here", {0, 0}, -1, 0, kNull},
    {"-$ 0", "-€ ", kNull, {0, 0}, -1, 0, kNull},
    {"0 kr-", kNull, " kr-", {0, 0}, -1, 0, kNull},
    // Text between placeholders joins the suffix.
    {"<0>0<", "<", "><", {0, 0}, -1, 0, kNull},
    // Every "0" after the last "." is a fraction digit, even past a ",".
    {"0.0,0", kNull, kNull, {0, 0}, 2, 0, "0.00"},
    // A second "." starts the fraction afresh.
    {"0.00.0", kNull, kNull, {0, 0}, 1, 0, "0.0"},
    // The grouping: with one ",", the places after it for every group; with
    // two or more, those after the last for the rightmost group and those
    // between the last two for every further one. A third or later ","
    // ends a group as the second does.
    {"#,#,#,##0", kNull, kNull, {3, 1}, -1, 0, kNull},
    {"#,###,###,##0", kNull, kNull, {3, 3}, -1, 0, kNull},
    {"#,#,##,###,##0", kNull, kNull, {3, 3}, -1, 0, kNull},
    {"#,##0,", kNull, kNull, {0, 3}, -1, 0, kNull},
    {"#,##0,,", kNull, kNull, {0, 0}, -1, 0, kNull},
    {"0.", kNull, kNull, {0, 0}, 0, 0, "0."},
    // "#" after the point: optional fraction digits, not integer places.
    {"#,##0.0#", kNull, kNull, {3, 3}, 1, 1, "0.0"},
    {"#,##0.##", kNull, kNull, {3, 3}, 0, 2, "0."},
    {"0.#0", kNull, kNull, {0, 0}, 1, 1, "0.0"},
};

class PatternParserTest : public CurrencyTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(PatternParserTest, ReadsThePattern) {
  const ParseCase& c = GetParam();
  fake::set_text(kItemCurrency, "€");
  const ParsedPattern p = Parse(c.pattern);
  EXPECT_TRUE(p.valid);
  EXPECT_EQ(p.prefix, c.prefix);
  EXPECT_EQ(p.suffix, c.suffix);
  EXPECT_EQ(p.grouping.first, c.grouping.first);
  EXPECT_EQ(p.grouping.repeat, c.grouping.repeat);
  EXPECT_EQ(p.decimals, c.decimals);
  EXPECT_EQ(p.optionalDecimals, c.optional);
  EXPECT_EQ(p.fractionFormat, c.fractionFormat);
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternParserTest, ::testing::ValuesIn(kCases));

TEST_F(CurrencyTest, ParsingFetchesSymbolAndSignFromTheInstanceCache) {
  const ParsedPattern first = Parse("-$0 $-");
  const ParsedPattern second = Parse("$0");
  EXPECT_EQ(first.prefix, "-$");
  EXPECT_EQ(first.suffix, " $-");
  EXPECT_EQ(second.prefix, "$");
  EXPECT_EQ(fake::locale_queries(kItemCurrency), 1);
}

TEST_F(CurrencyTest, ParsedTextsAreOwnedOnceByThePattern) {
  HostString text = host::make_utf8("($#,##0.00)");
  CurrencyPattern p;
  ParseCurrencyPattern(Record(), &p, text);
  EXPECT_EQ(host::refcount_of(text), 1);
  EXPECT_EQ(host::refcount_of(p.prefix), 1);
  EXPECT_EQ(host::refcount_of(p.suffix), 1);
  EXPECT_EQ(host::refcount_of(p.fractionFormat), 1);
  EXPECT_EQ(host::encoding_of(p.fractionFormat), host::kASCII);
  ReleaseCurrencyPattern(&p);
  EXPECT_FALSE(p.valid);
  host::unlock(text);
}

// A megabyte of pattern of the shapes that would make naive joining
// quadratic: every literal, symbol or sign a piece of its own.
TEST_F(CurrencyTest, MegabytePatternsParseWhole) {
  const size_t size = 1 << 20;
  std::string alternating;
  for (size_t i = 0; i < size / 2; ++i) alternating += "x0";
  const ParsedPattern a = Parse(alternating);
  ASSERT_TRUE(a.suffix.has_value());
  EXPECT_EQ(a.suffix->size(), size / 2 - 1);
  EXPECT_EQ(a.prefix, "x");

  const ParsedPattern symbols = Parse("0" + std::string(size, '$'));
  ASSERT_TRUE(symbols.suffix.has_value());
  EXPECT_EQ(*symbols.suffix, std::string(size, '$'));

  const ParsedPattern zeros = Parse("0." + std::string(size, '0'));
  EXPECT_EQ(zeros.decimals, static_cast<int32_t>(size));
  ASSERT_TRUE(zeros.fractionFormat.has_value());
  EXPECT_EQ(*zeros.fractionFormat, "0." + std::string(size, '0'));
}

// The check the parser's order table is compiled with: a row left one
// entry short (filled with mark 0) or naming a mark twice lacks another
// mark, which the parser would then never compare with.
enum OrderMark { kFirst, kSecond, kThird, kOrderMarkCount };
constexpr OrderMark kWholeRows[2][kOrderMarkCount] = {{kFirst, kSecond, kThird}, {kThird, kFirst, kSecond}};
constexpr OrderMark kShortRow[2][kOrderMarkCount] = {{kFirst, kSecond, kThird}, {kThird, kFirst}};
constexpr OrderMark kDoubledMark[2][kOrderMarkCount] = {{kFirst, kSecond, kSecond}, {kThird, kFirst, kSecond}};
static_assert(EveryRowHoldsEachMarkOnce(kWholeRows));
static_assert(!EveryRowHoldsEachMarkOnce(kShortRow));
static_assert(!EveryRowHoldsEachMarkOnce(kDoubledMark));

}  // namespace
