// The user's monetary settings written as pattern text: symbol position,
// negative form, grouping and fraction digits.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "currency/pattern_synthesis.h"
#include "tests/unit/currency_fixture.h"

namespace {

// Scripts monetary settings through the fake system layer, reads the pattern text back from a
// formatter instance and compares it whole. Settings must be in place before an instance is first
// asked for a pattern, because it keeps the one it built; the tables therefore fetch an instance
// inside the loop. Fraction digits are read afresh, so one instance serves every step of that
// test. The capacity test skips the instance calls and runs the builder on a raw buffer.
std::string Zeros(int n) { return std::string(static_cast<size_t>(n), '0'); }

struct FormCase {
  std::optional<uint32_t> form;  // nullopt: the query fails
  const char* pattern;
};

TEST_F(CurrencyTest, PositiveFormsUnderUsNumbers) {
  const FormCase cases[] = {
      {0, "$#,##0.00"}, {1, "#,##0.00$"}, {2, "$ #,##0.00"}, {3, "#,##0.00 $"},
      {4, "#,##0.00"},  {0xFFFFFFFFu, "#,##0.00"},           {std::nullopt, "#,##0.00"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.pattern);
    if (c.form) {
      fake::set_number(kItemPositiveForm, *c.form);
    } else {
      fake::remove_item(kItemPositiveForm);
    }
    host::Instance* instance = Instance("CurrencyFormatter");
    EXPECT_EQ(CallText("CurrencyFormatter", "PositiveCurrencyFormat", {}, instance), c.pattern);
  }
}

TEST_F(CurrencyTest, NegativeFormsUnderUsNumbers) {
  // An unknown negative form gives an empty pattern, while an unknown positive form still gives
  // the number part. Here 17 and a failed query both expect "".
  const FormCase cases[] = {
      {0, "($#,##0.00)"},  {1, "-$#,##0.00"},   {2, "$-#,##0.00"},  {3, "$#,##0.00-"},
      {4, "(#,##0.00$)"},  {5, "-#,##0.00$"},   {6, "#,##0.00-$"},  {7, "#,##0.00$-"},
      {8, "-#,##0.00 $"},  {9, "-$ #,##0.00"},  {10, "#,##0.00 $-"}, {11, "$ #,##0.00-"},
      {12, "$ -#,##0.00"}, {13, "#,##0.00- $"}, {14, "($ #,##0.00)"}, {15, "(#,##0.00 $)"},
      {16, "$- #,##0.00"}, {17, ""},            {std::nullopt, ""},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.form ? std::to_string(*c.form) : "failed");
    if (c.form) {
      fake::set_number(kItemNegativeForm, *c.form);
    } else {
      fake::remove_item(kItemNegativeForm);
    }
    host::Instance* instance = Instance("CurrencyFormatter");
    EXPECT_EQ(CallText("CurrencyFormatter", "NegativeCurrencyFormat", {}, instance), c.pattern);
  }
}

struct NumericCase {
  const char* grouping;          // null: the query fails
  std::optional<uint32_t> digits;  // nullopt: the query fails
  std::string numeric;
};

// Positive form 4 names no row, so the pattern is the numeric part alone.
TEST_F(CurrencyTest, NumericPartFromGroupingAndDigits) {
  // The last place of the rightmost group is the "0": "4;0" gives "###0", and "3;2;0" gives "##0"
  // with a group "##" before it. A size that is not a single digit, as in "x" or "12", drops the
  // grouping altogether, even when it comes second, as in "3;x;0".
  const NumericCase cases[] = {
      {"3;0", 2, "#,##0.00"},
      {"3;2;0", 2, "#,##,##0.00"},
      {"0;0", 0, "0"},
      {"3;0", 0, "#,##0"},
      {"4;0", 1, "#,###0.0"},
      // One group at the right, no repeat: "#,," puts it after the last ",".
      {"3", 2, "#,,##0.00"},
      {"1", 0, "#,,0"},
      {"9", 2, "#,,########0.00"},
      {"0", 2, "0.00"},
      {"x", 2, "0.00"},
      {"3;2", 2, "#,##0.00"},  // read like 3;0
      {"x;0", 2, "0.00"},
      {"3;x;0", 2, "0.00"},
      {"12;3;0", 2, "0.00"},
      {nullptr, 2, "0.00"},
      {"3;0", 3, "#,##0.000"},
      {"3;0", 99, "#,##0." + Zeros(99)},
      {"3;0", 100, "#,##0"},
      {"3;0", 0xFFFFFFFFu, "#,##0"},
      {"3;0", std::nullopt, "#,##0"},
  };
  for (const NumericCase& c : cases) {
    SCOPED_TRACE(std::string(c.grouping ? c.grouping : "failed") + " / " +
                 (c.digits ? std::to_string(*c.digits) : "failed"));
    fake::set_number(kItemPositiveForm, 4);
    if (c.grouping) {
      // Scripted items last from one case to the next, so each case sets or removes both settings.
      // Setting an item also brings back one that an earlier case removed.
      fake::set_text(kItemMonGrouping, c.grouping);
    } else {
      fake::remove_item(kItemMonGrouping);
    }
    if (c.digits) {
      fake::set_number(kItemCurrDigits, *c.digits);
    } else {
      fake::remove_item(kItemCurrDigits);
    }
    host::Instance* instance = Instance("CurrencyFormatter");
    EXPECT_EQ(CallText("CurrencyFormatter", "PositiveCurrencyFormat", {}, instance), c.numeric);
    // The digits accessor reads the same setting the same way: what the
    // pattern counts as no digits it reports as unreadable.
    const bool readable = c.digits && *c.digits <= kMaxFractionDigits;
    // Zero digits come back as 0 and a failed query as -1, although both give the same pattern
    // without a point.
    EXPECT_EQ(CallInteger("CurrencyFormatter", "CurrencyDigits", {}, instance),
              readable ? static_cast<int32_t>(*c.digits) : -1);
  }
}

// Unlike the patterns, the digits are not kept by the instance.
TEST_F(CurrencyTest, CurrencyDigitsAskedAfreshOnEveryCall) {
  host::Instance* instance = Instance("CurrencyFormatter");
  const struct {
    std::optional<uint32_t> digits;
    int32_t answer;
  } steps[] = {{2, 2}, {3, 3}, {0, 0}, {std::nullopt, -1}, {99, 99}, {100, -1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.answer);
    if (step.digits) {
      fake::set_number(kItemCurrDigits, *step.digits);
    } else {
      fake::remove_item(kItemCurrDigits);
    }
    // Counts restart at each step, so the single query expected below shows that this call asked
    // the system and did not reuse an earlier answer.
    fake::clear_counts();
    EXPECT_EQ(CallInteger("CurrencyFormatter", "CurrencyDigits", {}, instance), step.answer);
    EXPECT_EQ(fake::locale_queries(kItemCurrDigits | kLocaleReturnNumber), 1);
  }
}

// Patterns longer than the classic 51 characters come out whole, up to the
// longest the settings allow.
TEST_F(CurrencyTest, LongPatternsAreBuiltInFull) {
  fake::set_text(kItemMonGrouping, "3;2;0");
  fake::set_number(kItemCurrDigits, 60);
  fake::set_number(kItemNegativeForm, 14);
  EXPECT_EQ(Text("NegativeCurrencyFormat"), "($ #,##,##0." + Zeros(60) + ")");

  fake::set_text(kItemMonGrouping, "9;9;0");
  fake::set_number(kItemCurrDigits, 99);
  host::Instance* longest = Instance("CurrencyFormatter");
  const std::string pattern = CallText("CurrencyFormatter", "NegativeCurrencyFormat", {}, longest);
  EXPECT_EQ(pattern, "($ #," + std::string(9, '#') + "," + std::string(8, '#') + "0." + Zeros(99) + ")");
  // The parts add up to 125: 3 for "($ ", 2 for "#,", 9 places, a comma, 8 places, 2 for "0.", 99
  // zeros and the ")".
  EXPECT_EQ(pattern.size(), kMaxPatternLength);
}

TEST_F(CurrencyTest, BuildersNeverWritePastTheirCapacity) {
  fake::set_text(kItemMonGrouping, "9;9;0");
  fake::set_number(kItemCurrDigits, 99);
  fake::set_number(kItemNegativeForm, 14);
  char buffer[kPatternBufferSize + 8];
  for (uint32_t capacity : {0u, 1u, 5u, 30u, uint32_t{kMaxPatternLength}}) {
    SCOPED_TRACE(capacity);
    std::memset(buffer, '!', sizeof buffer);
    EXPECT_EQ(BuildNegativePattern(Record(), buffer, capacity), capacity);
    for (size_t i = capacity; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '!') << "byte " << i;
  }
}

TEST_F(CurrencyTest, SymbolStaysAPlaceholderInThePattern) {
  fake::set_text(kItemCurrency, "€");
  // The "$" stands for whatever symbol is configured; the euro sign replaces it only when the
  // pattern is parsed.
  EXPECT_EQ(Text("PositiveCurrencyFormat"), "$#,##0.00");
}

}  // namespace

// The user's own patterns are read from the bytes the plug-in wrote where it
// writes them for a Format or Parse, and through the host where an accessor
// kept the text before: both readings show and read every amount alike.
TEST_F(CurrencyTest, OwnPatternsReadFromTheirBytesAsThroughTheHost) {
  const char* const groupings[] = {"3;0", "3;2;0", "3", "0;0"};
  const double amounts[] = {1234567.891, -1234567.891, -0.5, 0};
  for (uint32_t form = 0; form <= 17; ++form) {
    for (const char* grouping : groupings) {
      for (uint32_t digits : {0u, 2u}) {
        SCOPED_TRACE(std::to_string(form) + " " + grouping + " " + std::to_string(digits));
        fake::set_number(kItemNegativeForm, form);
        fake::set_number(kItemPositiveForm, form % 4);
        fake::set_text(kItemMonGrouping, grouping);
        fake::set_number(kItemCurrDigits, digits);
        host::Instance* fresh = Instance("CurrencyFormatter");
        host::Instance* kept = Instance("CurrencyFormatter");
        CallText("CurrencyFormatter", "PositiveCurrencyFormat", {}, kept);
        CallText("CurrencyFormatter", "NegativeCurrencyFormat", {}, kept);
        for (double amount : amounts) {
          const std::string shown = CallText("CurrencyFormatter", "Format", {amount}, fresh);
          EXPECT_EQ(CallText("CurrencyFormatter", "Format", {amount}, kept), shown) << amount;
          HostString text = host::make_utf8(shown);
          const host::Value fromFresh = Call("CurrencyFormatter", "Parse", {text}, fresh);
          const host::Value fromKept = Call("CurrencyFormatter", "Parse", {text}, kept);
          EXPECT_EQ(std::get<double>(fromFresh), std::get<double>(fromKept)) << shown;
          host::unlock(text);
        }
      }
    }
  }
}
