// Money text read back: what users type by their own format (one argument)
// and by caller patterns (three arguments), and what is no amount.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

#include "fuzz/model_text.h"
#include "tests/unit/currency_fixture.h"
#include "tests/unit/money_settings.h"

namespace {

using Settings = MoneySettings;

const Settings kUnitedStates = {"$", "USD", ".", ",", "3;0", 2, 0, 0};   // ($N)
const Settings kGermany = {"€", "EUR", ",", ".", "3;0", 2, 3, 8};        // -N $
const Settings kJapan = {"¥", "JPY", ".", ",", "3;0", 0, 0, 1};          // -$N
const Settings kIndia = {"₹", "INR", ".", ",", "3;2;0", 2, 0, 1};        // -$N
const Settings kFrance = {"€", "EUR", ",", "\u202F", "3;0", 2, 3, 8};    // narrow no-break space
const Settings kSwitzerland = {"CHF", "CHF", ".", "’", "3;0", 2, 2, 12};  // $ -N
const Settings kParenthesesAfter = {"kr", "SEK", ",", " ", "3;0", 2, 3, 15};  // (N $)
const Settings kSweden = {"kr", "SEK", ",", " ", "3;0", 2, 3, 8};              // -N $
const Settings kMinusLastWhole = {"$", "USD", ".", ",", "3;0", 0, 0, 3};      // $N-, no fraction digits
const Settings kJapanFullwidth = {"￥", "JPY", ".", ",", "3;0", 0, 0, 1};       // the sign Windows writes
const Settings kKorea = {"₩", "KRW", ".", ",", "3;0", 0, 0, 1};
const Settings kEgypt = {"ج.م.\u200F", "EGP", ".", ",", "3;0", 2, 3, 8};     // a bidi mark in the symbol
const Settings kPersia = {"ریال", "IRR", "\u066B", "\u066C", "3;0", 0, 3, 8};  // the Arabic separators
const Settings kSwissAscii = {"CHF", "CHF", ".", "'", "3;0", 2, 2, 12};        // the ASCII apostrophe

// NaN compares unequal even to itself, so expectations that use it go through ExpectSame.
const double kNaN = std::nan("");
// 10^309 dollars: beyond the largest double.
const std::string kBeyondDouble = "$1" + std::string(309, '0') + ".00";

struct ParseCase {
  const char* name;
  const Settings* settings;
  // Not owned. One row points into kBeyondDouble, so that string must stay defined above the
  // table: within a file, such objects are initialized in order of definition.
  const char* text;
  double amount;  // kNaN: not an amount
};

// GoogleTest finds this by argument-dependent lookup and shows the typed text for a failing row.
// Without it the row would appear as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// What users type, each with its amount.
const ParseCase kTyped[] = {
    {"us_as_formatted", &kUnitedStates, "$1,234.50", 1234.5},
    {"us_no_separators", &kUnitedStates, "1234.50", 1234.5},
    {"us_millions", &kUnitedStates, "1,234,567.50", 1234567.5},
    {"us_code_before", &kUnitedStates, "USD 1,234.50", 1234.5},
    {"us_code_after", &kUnitedStates, "1,234.50 USD", 1234.5},
    {"us_code_joined", &kUnitedStates, "1234.50USD", 1234.5},
    {"us_symbol_after", &kUnitedStates, "1,234.50$", 1234.5},
    {"us_symbol_spaced", &kUnitedStates, "$ 1,234.50", 1234.5},
    {"us_spaces_around", &kUnitedStates, " \u00A0$1.00\u2009 ", 1},
    {"us_parentheses", &kUnitedStates, "($1,234.50)", -1234.5},
    {"us_minus_first", &kUnitedStates, "-$1,234.50", -1234.5},
    {"us_minus_after_symbol", &kUnitedStates, "$-1,234.50", -1234.5},
    {"us_minus_after_number", &kUnitedStates, "1,234.50-", -1234.5},
    {"us_minus_after_number_symbol_after", &kUnitedStates, "1,234.50- $", -1234.5},
    {"us_minus_sign", &kUnitedStates, "\u2212$5", -5},
    {"us_plus", &kUnitedStates, "+$5", 5},
    {"us_plus_after", &kUnitedStates, "5+", 5},
    {"us_cents", &kUnitedStates, "$0.01", 0.01},
    {"us_as_typed_not_rounded", &kUnitedStates, "$1,234.5678", 1234.5678},
    {"us_point_first", &kUnitedStates, "$.5", 0.5},
    {"us_point_last", &kUnitedStates, "5.", 5},
    {"us_zero", &kUnitedStates, "$0.00", 0},
    {"us_negative_zero_is_zero", &kUnitedStates, "-$0.00", 0},
    {"us_leading_group_of_one", &kUnitedStates, "1,000", 1000},
    {"us_trillion", &kUnitedStates, "$1,000,000,000,000.00", 1e12},
    {"us_long_fraction", &kUnitedStates, "0.1000000000000000055511151231257827021181583404541015625", 0.1},
    {"germany_as_formatted", &kGermany, "1.234,50 €", 1234.5},
    {"germany_no_space", &kGermany, "1.234,50€", 1234.5},
    {"germany_symbol_first", &kGermany, "€1.234,50", 1234.5},
    {"germany_code", &kGermany, "EUR 1.234,50", 1234.5},
    {"germany_bare", &kGermany, "1234,5", 1234.5},
    {"germany_negative", &kGermany, "-1.234,50 €", -1234.5},
    {"germany_minus_after_number", &kGermany, "1.234,50- €", -1234.5},
    {"japan_as_formatted", &kJapan, "¥1,235", 1235},
    {"japan_minus_first", &kJapan, "-¥1,235", -1235},
    {"japan_minus_after_symbol", &kJapan, "¥-1,235", -1235},
    {"japan_fraction_as_typed", &kJapan, "¥1,235.5", 1235.5},
    {"india_as_formatted", &kIndia, "₹1,23,45,678.90", 12345678.9},
    {"india_thousands", &kIndia, "₹12,345.00", 12345},
    {"india_bare", &kIndia, "12345678.90", 12345678.9},
    {"india_negative", &kIndia, "-₹1,23,45,678.90", -12345678.9},
    {"france_narrow_space", &kFrance, "1\u202F234,50\u00A0€", 1234.5},
    {"france_ordinary_space", &kFrance, "1 234 567,50 €", 1234567.5},
    {"france_no_break_space", &kFrance, "1\u00A0234,50 €", 1234.5},
    {"france_thin_space", &kFrance, "1\u2009234,50", 1234.5},
    {"france_negative", &kFrance, "-1 234,50 €", -1234.5},
    {"switzerland_as_formatted", &kSwitzerland, "CHF -1’234.50", -1234.5},
    {"switzerland_minus_first", &kSwitzerland, "-CHF 1’234.50", -1234.5},
    {"switzerland_code_after", &kSwitzerland, "1’234.50 CHF", 1234.5},
    {"parentheses_after_as_formatted", &kParenthesesAfter, "(1 234,50 kr)", -1234.5},
    {"parentheses_after_minus", &kParenthesesAfter, "-1 234,50 kr", -1234.5},
    {"parentheses_after_code", &kParenthesesAfter, "(SEK 1 234,50)", -1234.5},
    // A sign with spaces between it and the number or the symbol.
    {"us_plus_spaced", &kUnitedStates, "+ 79", 79},
    {"us_minus_spaced", &kUnitedStates, "- 5", -5},
    {"us_minus_spaced_after", &kUnitedStates, "100 -", -100},
    {"us_minus_spaced_before_symbol", &kUnitedStates, "- $5", -5},
    {"us_minus_spaced_after_symbol", &kUnitedStates, "$ - 5", -5},
    {"germany_minus_spaced_before_symbol", &kGermany, "5 - €", -5},
    // Price notation: a dash for the fraction digits is a whole amount, in
    // every locale, whatever the negative pattern.
    {"germany_price", &kGermany, "12,-", 12},
    {"germany_price_grouped", &kGermany, "1.234,- €", 1234},
    {"germany_price_symbol_first", &kGermany, "€ 12,-", 12},
    {"germany_price_en_dash", &kGermany, "12,\u2013 €", 12},
    {"germany_price_negative", &kGermany, "-12,- €", -12},
    {"switzerland_price", &kSwitzerland, "CHF 12.-", 12},
    {"switzerland_price_negative", &kSwitzerland, "CHF -12.-", -12},
    {"sweden_price", &kSweden, "12,- kr", 12},
    {"us_price", &kUnitedStates, "$12.-", 12},
    {"us_price_in_parentheses", &kUnitedStates, "($12.-)", -12},
    {"minus_last_price", &kMinusLastWhole, "$12.-", 12},
    {"minus_last_negative", &kMinusLastWhole, "$12-", -12},
    {"minus_last_digits_then_minus", &kMinusLastWhole, "$12.00-", -12},
    // A point, not a separator, after a leading zero.
    {"us_zero_point", &kUnitedStates, "0.456", 0.456},
    {"us_zeros_point", &kUnitedStates, "00.456", 0.456},
    {"germany_zero_point", &kGermany, "0,456", 0.456},
};

// What is no amount.
const ParseCase kNotAmounts[] = {
    {"empty", &kUnitedStates, "", kNaN},
    {"spaces_only", &kUnitedStates, " \u00A0 ", kNaN},
    {"symbol_alone", &kUnitedStates, "$", kNaN},
    {"code_alone", &kUnitedStates, "USD", kNaN},
    {"sign_alone", &kUnitedStates, "-", kNaN},
    {"two_points", &kUnitedStates, "1.234.50", kNaN},
    {"separator_after_point", &kUnitedStates, "1,234.5,0", kNaN},
    {"german_text_in_us", &kUnitedStates, "1.127,54 €", kNaN},
    {"point_then_separator", &kUnitedStates, "1.234,50", kNaN},
    {"misplaced_groups", &kUnitedStates, "1,23,4567.50", kNaN},
    {"leftmost_group_too_long", &kUnitedStates, "1234,567", kNaN},
    {"short_group", &kUnitedStates, "1,23", kNaN},
    {"separator_first", &kUnitedStates, ",123", kNaN},
    {"separator_last", &kUnitedStates, "123,", kNaN},
    {"other_letters", &kUnitedStates, "$12x", kNaN},
    {"another_currency", &kUnitedStates, "€5", kNaN},
    {"exponent", &kUnitedStates, "1e5", kNaN},
    {"infinity", &kUnitedStates, "inf", kNaN},
    {"nan", &kUnitedStates, "nan", kNaN},
    {"hexadecimal", &kUnitedStates, "0x10", kNaN},
    {"digits_after_suffix", &kUnitedStates, "5 $ 5", kNaN},
    {"two_numbers", &kUnitedStates, "$5 5", kNaN},
    {"symbol_twice", &kUnitedStates, "$$5", kNaN},
    {"symbol_and_code", &kUnitedStates, "$5 USD", kNaN},
    {"two_signs", &kUnitedStates, "--5", kNaN},
    {"minus_and_plus", &kUnitedStates, "+-5", kNaN},
    {"sign_both_sides", &kUnitedStates, "-5-", kNaN},
    {"sign_and_parentheses", &kUnitedStates, "(-$5)", kNaN},
    {"sign_before_parentheses", &kUnitedStates, "-($5)", kNaN},
    {"open_parenthesis_only", &kUnitedStates, "($5", kNaN},
    {"close_parenthesis_only", &kUnitedStates, "$5)", kNaN},
    {"sign_after_symbol_after", &kUnitedStates, "5 $-", kNaN},
    {"beyond_double", &kUnitedStates, kBeyondDouble.c_str(), kNaN},
    {"exponent_beyond_double", &kUnitedStates, "2e308", kNaN},
    {"germany_us_text", &kGermany, "1,234.50 €", kNaN},
    {"germany_sign_after_symbol", &kGermany, "1.234,50 €-", kNaN},
    {"india_groups_of_three", &kIndia, "1,234,567.00", kNaN},
    {"india_typed_badly", &kIndia, "100,0,00.00", kNaN},
    {"france_misplaced_space", &kFrance, "12 34,50 €", kNaN},
    {"france_space_in_fraction", &kFrance, "1234,5 0", kNaN},
    // After a price dash, a digit or another dash.
    {"germany_price_then_dash", &kGermany, "12,--", kNaN},
    {"germany_price_then_en_dash", &kGermany, "12,-\u2013 €", kNaN},
    {"germany_price_then_minus_sign", &kGermany, "12,-\u2212", kNaN},
    {"germany_price_then_digit", &kGermany, "12,-5", kNaN},
    {"germany_price_alone", &kGermany, ",- €", kNaN},
    {"us_price_then_dash", &kUnitedStates, "$12.--", kNaN},
    // Grouped digits whose leftmost group starts with 0: a decimal typed
    // with the other separator.
    {"us_zero_group", &kUnitedStates, "0,456", kNaN},
    {"us_zeros_group", &kUnitedStates, "00,456.00", kNaN},
    {"us_zero_group_symbol", &kUnitedStates, "$0,456", kNaN},
    {"us_zero_groups", &kUnitedStates, "0,000,456", kNaN},
    {"germany_zero_group", &kGermany, "0.456", kNaN},
    {"germany_zero_group_symbol", &kGermany, "0.456,00 €", kNaN},
    {"france_zero_group", &kFrance, "0 456", kNaN},
    {"france_zero_group_narrow", &kFrance, "0\u202F456,00 €", kNaN},
};

// Characters that stand in for what the locale writes: other widths of
// digits, punctuation and currency signs, the apostrophes, the Arabic
// separators, the digits of other scripts, bidi marks, zero-width
// characters and the spaces and line breaks around a text.
const ParseCase kStandIns[] = {
    {"apostrophe_for_right_quote", &kSwitzerland, "CHF 1'234.50", 1234.5},
    {"modifier_apostrophe", &kSwitzerland, "1\u02BC234.50 CHF", 1234.5},
    {"right_quote_for_apostrophe", &kSwissAscii, "CHF 1’234.50", 1234.5},
    {"yen_fullwidth_for_halfwidth", &kJapan, "￥5", 5},
    {"yen_halfwidth_for_fullwidth", &kJapanFullwidth, "¥1,235", 1235},
    {"won_fullwidth", &kKorea, "￦1,000", 1000},
    {"dollar_fullwidth", &kUnitedStates, "＄1,234.50", 1234.5},
    {"fullwidth_throughout", &kJapan, "－￥１，２３５．５", -1235.5},
    {"fullwidth_parentheses", &kUnitedStates, "（＄５）", -5},
    {"fullwidth_plus", &kUnitedStates, "＋５", 5},
    {"arabic_indic", &kUnitedStates, "\u0661\u0662", 12},
    {"arabic_separators", &kEgypt, "\u0661\u066C\u0662\u0663\u0664\u066B\u0665\u0660 ج.م.\u200F", 1234.5},
    {"arabic_separators_own", &kPersia, "\u06F1\u066C\u06F2\u06F3\u06F4 ریال", 1234},
    {"persian_digits", &kUnitedStates, "$\u06F1,\u06F2\u06F3\u06F4.\u06F5", 1234.5},
    {"devanagari_grouped", &kIndia, "₹\u0967,\u0968\u0969,\u096A\u096B,\u096C\u096D\u096E.\u096F\u0966", 12345678.9},
    {"thai", &kUnitedStates, "\u0E51,\u0E52\u0E53\u0E54.\u0E55\u0E50", 1234.5},
    {"fullwidth_digits", &kUnitedStates, "\uFF11\uFF12", 12},
    {"bidi_marks_around", &kGermany, "\u200F-1.234,50\u00A0€\u200E", -1234.5},
    {"arabic_letter_mark", &kEgypt, "\u061C-\u0665 ج.م.", -5},
    {"zero_width_inside", &kUnitedStates, "$1,\u200B234.\uFEFF50", 1234.5},
    {"symbol_without_its_mark", &kEgypt, "5 ج.م.", 5},
    {"tab_and_line_break_around", &kUnitedStates, "\t$5\r\n", 5},
    {"ideographic_space_around", &kJapan, "\u3000￥5\u3000", 5},
    {"em_space_before_symbol", &kGermany, "5\u2003€", 5},
    // Still no amount.
    {"mixed_digit_sets", &kUnitedStates, "\u06612", kNaN},
    {"mixed_arabic_and_persian", &kUnitedStates, "\u0661\u06F2", kNaN},
    {"mixed_fullwidth_and_ascii", &kUnitedStates, "\uFF112", kNaN},
    {"line_break_inside", &kUnitedStates, "$1\n5", kNaN},
    {"tab_before_symbol", &kGermany, "5\t€", kNaN},
    {"yen_in_united_states", &kUnitedStates, "￥5", kNaN},
    {"arabic_decimal_twice", &kUnitedStates, "\u0661\u066B\u0662\u066B\u0663", kNaN},
    {"fullwidth_exponent", &kUnitedStates, "\uFF11\uFF45\uFF15", kNaN},
    {"fullwidth_sign_and_parentheses", &kUnitedStates, "（－５）", kNaN},
    {"arabic_decimal_where_point_is_comma", &kGermany, "\u0661\u066B\u0662", kNaN},
};

// A separator of another kind that makes the locale's groups reads as the
// thousands separator; one kind per amount, never the decimal point.
const ParseCase kOtherSeparators[] = {
    {"germany_space", &kGermany, "1 234,50 €", 1234.5},
    {"germany_narrow_space", &kGermany, "1\u202F234\u202F567,50 €", 1234567.5},
    {"germany_apostrophe", &kGermany, "1'234,50 €", 1234.5},
    {"germany_right_quote", &kGermany, "1’234,50", 1234.5},
    {"france_full_stop", &kFrance, "1.234.567,50 €", 1234567.5},
    {"france_apostrophe", &kFrance, "1'234,50", 1234.5},
    {"us_space", &kUnitedStates, "1 234", 1234},
    {"us_thin_space", &kUnitedStates, "$1\u2009234.50", 1234.5},
    {"us_apostrophe", &kUnitedStates, "1'234'567.50", 1234567.5},
    {"switzerland_comma", &kSwitzerland, "CHF 1,234.50", 1234.5},
    {"switzerland_space", &kSwitzerland, "1 234.50 CHF", 1234.5},
    {"india_spaces", &kIndia, "₹1 23 45 678.90", 12345678.9},
    // Still no amount.
    {"two_kinds", &kGermany, "1.234 567,50", kNaN},
    {"own_then_other", &kUnitedStates, "1,234 567.50", kNaN},
    {"other_then_own", &kUnitedStates, "1 234,567.50", kNaN},
    {"the_decimal_point", &kUnitedStates, "1.234,50", kNaN},
    {"germany_us_text", &kGermany, "1,234.50 €", kNaN},
    {"misplaced", &kFrance, "12.34,50 €", kNaN},
    {"short_group", &kUnitedStates, "1 23", kNaN},
    {"india_groups_of_three", &kIndia, "1 234 567.00", kNaN},
    {"leading_zero_group", &kGermany, "0 456", kNaN},
    {"after_the_point", &kGermany, "1,234 5", kNaN},
};

// Parentheses make an amount negative in every locale by its own format.
const ParseCase kParentheses[] = {
    {"germany", &kGermany, "(1.234,50 €)", -1234.5},
    {"germany_symbol_first", &kGermany, "(€ 1.234,50)", -1234.5},
    {"japan", &kJapan, "(¥1,235)", -1235},
    {"france", &kFrance, "(1 234,50 €)", -1234.5},
    {"switzerland_bare", &kSwitzerland, "(1’234.50)", -1234.5},
    {"germany_code", &kGermany, "(EUR 5)", -5},
    // Still no amount.
    {"with_a_sign", &kGermany, "(-1.234,50 €)", kNaN},
    {"sign_before", &kGermany, "-(5)", kNaN},
    {"open_only", &kGermany, "(5 €", kNaN},
    {"twice", &kGermany, "((5))", kNaN},
};

// The ISO code in any case.
const ParseCase kCodeInAnyCase[] = {
    {"lower_after", &kUnitedStates, "1234.50 usd", 1234.5},
    {"mixed_before", &kUnitedStates, "Usd 5", 5},
    {"joined", &kUnitedStates, "uSd5", 5},
    {"germany", &kGermany, "eur 1.234,50", 1234.5},
    {"in_parentheses", &kGermany, "(5 eur)", -5},
    // Still no amount.
    {"another_code", &kUnitedStates, "5 eur", kNaN},
    {"one_letter_off", &kUnitedStates, "5 usx", kNaN},
    {"longer", &kUnitedStates, "5 usdd", kNaN},
    {"twice", &kUnitedStates, "usd 5 usd", kNaN},
};

// The Parse declared here hides the one inherited from CurrencyTest, which takes a pattern and
// returns its parsed parts. In this class and those derived from it, Parse means reading money
// text.
class CurrencyParseTest : public CurrencyTest {
 protected:
  // Call this before the first Parse or ParseWith of a test. Those create the shared formatter,
  // and values it has already read do not follow later settings.
  void Use(const Settings& s) { UseMoneySettings(s); }

  // The text belongs to the helper, which unlocks it after the call. The result is a plain double,
  // so nothing is left for the caller to release.
  double Parse(std::string_view text) {
    HostString t = host::make_utf8(text);
    const double value = Number(Call("CurrencyFormatter", "Parse", {t}, Formatter()));
    host::unlock(t);
    return value;
  }

  // The patterns are made as UTF-8 because some hold text outside ASCII, such as "#,##0.00 Kč".
  // The order is text, positive, negative, the same as in the host call.
  double ParseWith(std::string_view text, std::string_view positive, std::string_view negative) {
    HostString t = host::make_utf8(text);
    HostString p = host::make_utf8(positive);
    HostString n = host::make_utf8(negative);
    const double value = Number(Call("CurrencyFormatter", "Parse", {t, p, n}, Formatter()));
    host::unlock(t);
    host::unlock(p);
    host::unlock(n);
    return value;
  }

  // A result of another type is recorded as a failure and read as 0, so the helpers still reach
  // their unlock calls.
  static double Number(const host::Value& v) {
    const double* d = std::get_if<double>(&v);
    EXPECT_NE(d, nullptr) << "Parse did not return a Double";
    return d == nullptr ? 0 : *d;
  }
};

// The same double, NaN matching NaN and 0 only +0.
void ExpectSame(double got, double wanted, std::string_view text) {
  // NaN is tested by kind, since its sign and payload bits may differ between two NaNs and a
  // comparison of bytes would then fail.
  if (std::isnan(wanted)) {
    EXPECT_TRUE(std::isnan(got)) << '"' << text << "\" gave " << got;
    return;
  }
  // Comparing bytes tells -0 from +0, which == does not: "-$0.00" must give +0. It also leaves no
  // tolerance, so the long fraction in us_long_fraction must land on exactly the double 0.1.
  EXPECT_EQ(std::memcmp(&got, &wanted, sizeof got), 0) << '"' << text << "\" gave " << got << ", not " << wanted;
}

// A class apart from CurrencyParseTest, because that one also serves plain TEST_F tests, which
// have no parameter.
class CurrencyParseTableTest : public CurrencyParseTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(CurrencyParseTableTest, ReadsTheAmountOrNaN) {
  const ParseCase& c = GetParam();
  // Each row gets a new fixture object, so its formatter is created by the Parse below and sees
  // just these settings.
  Use(*c.settings);
  ExpectSame(Parse(c.text), c.amount, c.text);
}

// Shared by both instantiations. Names must be unique within each table and contain only letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Typed, CurrencyParseTableTest, ::testing::ValuesIn(kTyped), CaseName);
INSTANTIATE_TEST_SUITE_P(NotAmounts, CurrencyParseTableTest, ::testing::ValuesIn(kNotAmounts), CaseName);
INSTANTIATE_TEST_SUITE_P(StandIns, CurrencyParseTableTest, ::testing::ValuesIn(kStandIns), CaseName);
INSTANTIATE_TEST_SUITE_P(OtherSeparators, CurrencyParseTableTest, ::testing::ValuesIn(kOtherSeparators), CaseName);
INSTANTIATE_TEST_SUITE_P(Parentheses, CurrencyParseTableTest, ::testing::ValuesIn(kParentheses), CaseName);
INSTANTIATE_TEST_SUITE_P(CodeInAnyCase, CurrencyParseTableTest, ::testing::ValuesIn(kCodeInAnyCase), CaseName);

// The digits of each script the locales write, in one amount: each set reads
// as the ASCII digits.
TEST_F(CurrencyParseTest, ReadsTheDigitsOfEveryScript) {
  Use(kUnitedStates);
  const char16_t zeros[] = {0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6,
                            0x0D66, 0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x17E0, 0xFF10};
  for (char16_t zero : zeros) {
    std::u16string text = u"$";
    for (char c : std::string("1,234,567.89")) {
      text += static_cast<char16_t>(c >= '0' && c <= '9' ? zero + (c - '0') : c);
    }
    const std::string utf8 = model::Utf8(text);
    ExpectSame(Parse(utf8), 1234567.89, utf8);
  }
}

// The rows use each pattern's own grouping. "#,##,##0.00 $" has three digits at the right and then
// twos, so "-1,23,45,678.90 $" is read and "1,234,567.00 $" is not. In "#,,##0" nothing stands
// between the commas, which leaves a single group of three at the right: "1234,567" reads as
// 1234567. The sign can come from the literal text alone, as with CR and DR.
struct PatternParseCase {
  const char* positive;
  const char* negative;
  const char* text;
  double amount;
};

// Caller patterns under U.S. separators: their literal text in place, or
// the marks of the user's conventions.
const PatternParseCase kPatternCases[] = {
    {"#,##0.00 Kč", "-#,##0.00 Kč", "1,234.50 Kč", 1234.5},
    {"#,##0.00 Kč", "-#,##0.00 Kč", "-1,234.50 Kč", -1234.5},
    {"#,##0.00 Kč", "-#,##0.00 Kč", "1,234.50", 1234.5},
    {"#,##0.00 Kč", "-#,##0.00 Kč", "1,234.50 Kc", kNaN},
    {"#,##0.00 Kč", "-#,##0.00 Kč", "1,234.50\u00A0Kč", 1234.5},
    {"$#,##0.00", "($#,##0.00)", "($1,234.50)", -1234.5},
    {"$#,##0.00", "-$#,##0.00", "($1,234.50)", kNaN},
    {"$#,##0.00", "$(#,##0.00)", "$(1,234.50)", -1234.5},
    // An empty negative pattern: "-" and the positive one.
    {"#,##,##0.00 $", "", "-1,23,45,678.90 $", -12345678.9},
    {"#,##,##0.00 $", "", "1,234,567.00 $", kNaN},
    // Each pattern's own grouping.
    {"#,##0.00", "(#,##,##0.00)", "(1,23,456.00)", -123456},
    {"#,##0.00", "(#,##,##0.00)", "1,23,456.00", kNaN},
    {"0.00", "-0.00", "1,234.00", kNaN},
    // A grouping that does not repeat: one separator, where Format puts it.
    {"#,,##0", "-#,,##0", "1234,567", 1234567},
    {"#,,##0", "-#,,##0", "1,234,567", kNaN},
    // Text that tells the sign.
    {"0.00 CR", "0.00 DR", "5.00 DR", -5},
    {"0.00 CR", "0.00 DR", "5.00 CR", 5},
    {"Total: #,##0.00", "Total: -#,##0.00", "Total: -1,234.00", -1234},
    // Digits in the literal text after the number.
    {"$#,##0.00 incl VAT 2%", "-$#,##0.00", "$1,234.50 incl VAT 2%", 1234.5},
    // Price notation, also where the negative pattern ends in its sign; but
    // where a pattern itself writes a dash right after a point with no
    // fraction digits ("0.-"), the dash is that pattern's.
    {"#,##0.00 Kč", "-#,##0.00 Kč", "1,234.- Kč", 1234},
    {"$#,##0.00", "$#,##0.00-", "$12.-", 12},
    {"$#,##0.00", "$#,##0.00-", "$12.00-", -12},
    {"$#,##0", "$#,##0-", "$12.-", 12},
    {"$0.", "($0.)", "$12.-", 12},
    {"0.", "0.-", "12.-", -12},
    {"0.", "0.-", "12.", 12},
    {"0.00", "0.\u2013", "12.\u2013", -12},
    {"0.00", "0.\u2013", "12.-", -12},
    {"#,##0.00 Kč", "-#,##0.00 Kč", "12.-5 Kč", kNaN},
    // Stand-ins, separators of another kind and the code in any case read by
    // the caller's patterns too; parentheses only where they have them.
    {"#,##0.00 Kč", "-#,##0.00 Kč", "\uFF11,\uFF12\uFF13\uFF14.\uFF15\uFF10 Kč", 1234.5},
    {"#,##0.00 Kč", "-#,##0.00 Kč", "1 234.50 Kč", 1234.5},
    {"#,##0.00 $", "-#,##0.00 $", "-1,234.50 usd", -1234.5},
    {"#,##0.00", "-#,##0.00", "(1,234.50)", kNaN},
    {"#,##0.00", "(#,##0.00)", "（1,234.50）", -1234.5},
    // A leading zero group.
    {"#,##0.00", "-#,##0.00", "0,456.00", kNaN},
    {"#,##0.00", "-#,##0.00", "0.456", 0.456},
};

// Both patterns are printed with the text, since the same text can be an amount under one pair and
// none under another.
void PrintTo(const PatternParseCase& c, std::ostream* os) {
  *os << '"' << c.text << "\" by \"" << c.positive << "\", \"" << c.negative << '"';
}

class CurrencyParsePatternTest : public CurrencyParseTest, public ::testing::WithParamInterface<PatternParseCase> {};

// No settings are applied here, so the separators and the accepted symbol and code are those of
// the fixture's U.S. user.
TEST_P(CurrencyParsePatternTest, ReadsByTheCallersPatterns) {
  const PatternParseCase& c = GetParam();
  ExpectSame(ParseWith(c.text, c.positive, c.negative), c.amount, c.text);
}

INSTANTIATE_TEST_SUITE_P(Patterns, CurrencyParsePatternTest, ::testing::ValuesIn(kPatternCases));

struct CurrencyWordCase {
  const Settings* settings;
  const char* positive;  // null: the user's own format
  const char* negative;
  const char* text;      // with the settings' symbol
  double amount;
};

void PrintTo(const CurrencyWordCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
  if (c.positive != nullptr) *os << " by \"" << c.positive << "\", \"" << c.negative << '"';
}

// Texts with the currency symbol, by the user's format and by caller
// patterns: each reads the same with the ISO code in the symbol's place.
const CurrencyWordCase kCurrencyWords[] = {
    {&kUnitedStates, nullptr, nullptr, "$1,234.50", 1234.5},
    {&kUnitedStates, nullptr, nullptr, "($1,234.50)", -1234.5},
    {&kUnitedStates, nullptr, nullptr, "-$5", -5},
    {&kUnitedStates, nullptr, nullptr, "$-5", -5},
    {&kUnitedStates, nullptr, nullptr, "5 $", 5},
    {&kUnitedStates, nullptr, nullptr, "$ 5", 5},
    {&kUnitedStates, nullptr, nullptr, "(5 $)", -5},
    {&kUnitedStates, nullptr, nullptr, "$$5", kNaN},
    {&kGermany, nullptr, nullptr, "-1.234,50 €", -1234.5},
    {&kGermany, nullptr, nullptr, "1.234,50 €-", kNaN},
    {&kSwitzerland, nullptr, nullptr, "CHF -1’234.50", -1234.5},
    {&kParenthesesAfter, nullptr, nullptr, "(1 234,50 kr)", -1234.5},
    {&kUnitedStates, "0.00 $", "(0.00) $", "(7.92) $", -7.92},
    {&kUnitedStates, "0.00 $", "(0.00) $", "(7.92)$", -7.92},
    {&kUnitedStates, "0.00 $", "(0.00) $", "7.92 $", 7.92},
    {&kUnitedStates, "0.00 $", "(0.00) $", "$ 7.92", 7.92},
    {&kUnitedStates, "$#,##0.00", "$(#,##0.00)", "$(1,234.50)", -1234.5},
    {&kUnitedStates, "#,##0.00 $ CR", "#,##0.00 $ DR", "5.00 $ DR", -5},
    {&kUnitedStates, "#,##0.00 $ CR", "#,##0.00 $ DR", "5.00 $ CR", 5},
    {&kUnitedStates, "Total: $0.00", "Total: -$0.00", "Total: -$5.00", -5},
    {&kUnitedStates, "Total: $0.00", "Total: -$0.00", "Total: $5.00", 5},
    {&kUnitedStates, "0.00 $", "0.00 $-", "5.00 $-", -5},
    {&kUnitedStates, "$0.00 $", "-$0.00 $", "-$5.00 $", -5},
};

class CurrencyParseWordTest : public CurrencyParseTest, public ::testing::WithParamInterface<CurrencyWordCase> {};

TEST_P(CurrencyParseWordTest, ReadsTheCodeWhereverTheSymbol) {
  const CurrencyWordCase& c = GetParam();
  Use(*c.settings);
  std::string withCode = c.text;
  const std::string symbol = c.settings->symbol;
  for (size_t at = withCode.find(symbol); at != std::string::npos; at = withCode.find(symbol, at)) {
    withCode.replace(at, symbol.size(), c.settings->code);
    at += std::strlen(c.settings->code);
  }
  for (const std::string& text : {std::string(c.text), withCode}) {
    ExpectSame(c.positive == nullptr ? Parse(text) : ParseWith(text, c.positive, c.negative), c.amount, text);
  }
}

INSTANTIATE_TEST_SUITE_P(SymbolOrCode, CurrencyParseWordTest, ::testing::ValuesIn(kCurrencyWords));

// What Format writes reads back as the amount it shows, in each of the
// settings above, at both signs.
TEST_F(CurrencyParseTest, ReadsWhatFormatWrites) {
  const Settings* const all[] = {&kUnitedStates, &kGermany,     &kJapan,           &kIndia,
                                 &kFrance,       &kSwitzerland, &kParenthesesAfter};
  // These have at most two decimals, so a setting with two digits shows them in full and the exact
  // value must come back. With no digits, 999999.99 is shown, and read back, as 1000000.
  const double amounts[] = {0, 0.01, 0.5, 1234.5, 999999.99, 12345678.9, 1e12};
  for (const Settings* s : all) {
    Use(*s);
    // A new instance for each setting, made after Use. The shared formatter would go on answering
    // with the settings of the first round.
    host::Instance* formatter = Instance("CurrencyFormatter");
    for (double amount : amounts) {
      for (double value : {amount, -amount}) {
        const std::string text = CallText("CurrencyFormatter", "Format", {value}, formatter);
        HostString t = host::make_utf8(text);
        const double back = Number(Call("CurrencyFormatter", "Parse", {t}, formatter));
        host::unlock(t);
        // std::round takes halves away from zero, as Format does for a currency without fraction
        // digits: 1234.5 is written as ¥1,235 and reads back as 1235.
        const double shown = s->digits == 0 ? std::round(value) : value;
        // Compared by value rather than through ExpectSame, because for an amount of 0 the negated
        // value is -0 while the text reads back as +0.
        EXPECT_EQ(back, shown) << s->symbol << " " << text;
      }
    }
  }
}

// Parse never changes what the instance has read: the caller's patterns
// leave the user's format as it was, and the settings are read as Format
// reads them (a changed setting after the first call is not seen).
TEST_F(CurrencyParseTest, LeavesTheInstancesValuesAsTheyWere) {
  Use(kUnitedStates);
  // Makes the instance read its separators and negative pattern first, so the calls below have
  // something they could disturb.
  EXPECT_EQ(Format(-1234.5), "($1,234.50)");
  // The refused text comes first and an accepted one follows, so both outcomes are checked for
  // side effects. It is refused because the user's decimal point is ".", whatever the pattern's
  // literal text.
  ExpectSame(ParseWith("1.234,50 Kč", "#,##0.00 Kč", "-#,##0.00 Kč"), kNaN, "1.234,50 Kč");
  ExpectSame(ParseWith("-1,234.50 Kč", "#,##0.00 Kč", "-#,##0.00 Kč"), -1234.5, "-1,234.50 Kč");
  fake::set_text(kItemMonDecimal, ",");
  // Still read with the "." kept from the first call. With the new "," as decimal point,
  // "1,234.50" would not be this amount.
  ExpectSame(Parse("($1,234.50)"), -1234.5, "($1,234.50)");
  EXPECT_EQ(Format(-1234.5), "($1,234.50)");
  EXPECT_EQ(Text("PositiveCurrencyFormat"), "$#,##0.00");
}

// Host string operations grow with the text's length alone: a text twice as
// long costs at most a little over twice as many.
TEST_F(CurrencyParseTest, CostGrowsLinearlyWithTheText) {
  Use(kFrance);
  auto operations = [&](int groups) {
    // Up to 10^300: within the range of Double.
    std::string text = "1";
    for (int i = 0; i < groups; ++i) text += " 000";
    text += ",50 €";
    HostString t = host::make_utf8(text);
    const int64_t before = host::accounting().operations;
    const double value = Number(Call("CurrencyFormatter", "Parse", {t}, Formatter()));
    const int64_t cost = host::accounting().operations - before;
    host::unlock(t);
    EXPECT_FALSE(std::isnan(value)) << groups << " groups";
    return cost;
  };
  operations(1);  // the instance's marks and patterns, built once
  const int64_t single = operations(50), twice = operations(100);
  EXPECT_LT(twice, single * 21 / 10) << single << " and " << twice << " operations";
}

}  // namespace
