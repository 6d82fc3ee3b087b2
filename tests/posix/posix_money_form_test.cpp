// LC_MONETARY's placement fields as the Windows currency forms, and its
// grouping bytes as the Windows grouping text: every sign position, symbol
// placement and separation, and what unspecified or out of range fields give.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "system/posix_money_form.h"

namespace {

// The Windows forms by number, $ the symbol and N the number.
const char* const kPositiveForms[] = {"$N", "N$", "$ N", "N $"};
const char* const kNegativeForms[] = {"($N)", "-$N",  "$-N",  "$N-",  "(N$)",  "-N$",  "N-$",   "N$-",  "-N $",
                                      "-$ N", "N $-", "$ N-", "$ -N", "N- $", "($ N)", "(N $)", "$- N"};

constexpr char kUnset = CHAR_MAX;  // a field the locale leaves unspecified

struct FormCase {
  PosixMoneyPlacement fields;  // cs_precedes, sep_by_space, sign_posn
  const char* positive;        // the form the positive amount gets
  const char* negative;        // ... and the negative one
};

// Where Windows has no form with the space the fields ask for (marked *),
// the form keeps the order and drops the space.
const FormCase kForms[] = {
    // The symbol after the number.
    {{0, 0, 0}, "N$", "(N$)"},
    {{0, 0, 1}, "N$", "-N$"},
    {{0, 0, 2}, "N$", "N$-"},
    {{0, 0, 3}, "N$", "N-$"},
    {{0, 0, 4}, "N$", "N$-"},
    {{0, 1, 0}, "N $", "(N $)"},
    {{0, 1, 1}, "N $", "-N $"},
    {{0, 1, 2}, "N $", "N $-"},
    {{0, 1, 3}, "N $", "N-$"},  // * N -$
    {{0, 1, 4}, "N $", "N $-"},
    {{0, 2, 0}, "N$", "(N$)"},
    {{0, 2, 1}, "N$", "-N$"},   // * - N$
    {{0, 2, 2}, "N$", "N$-"},   // * N$ -
    {{0, 2, 3}, "N $", "N- $"},  // the empty positive sign leaves its space
    {{0, 2, 4}, "N$", "N$-"},   // * N$ -
    // The symbol before the number.
    {{1, 0, 0}, "$N", "($N)"},
    {{1, 0, 1}, "$N", "-$N"},
    {{1, 0, 2}, "$N", "$N-"},
    {{1, 0, 3}, "$N", "-$N"},
    {{1, 0, 4}, "$N", "$-N"},
    {{1, 1, 0}, "$ N", "($ N)"},
    {{1, 1, 1}, "$ N", "-$ N"},
    {{1, 1, 2}, "$ N", "$ N-"},
    {{1, 1, 3}, "$ N", "-$ N"},
    {{1, 1, 4}, "$ N", "$- N"},
    {{1, 2, 0}, "$N", "($N)"},
    {{1, 2, 1}, "$N", "-$N"},   // * - $N
    {{1, 2, 2}, "$N", "$N-"},   // * $N -
    {{1, 2, 3}, "$N", "-$N"},   // * - $N
    {{1, 2, 4}, "$ N", "$ -N"},  // the empty positive sign leaves its space
    // Unspecified: symbol first, sign first, no space; so is out of range.
    {{kUnset, kUnset, kUnset}, "$N", "-$N"},
    {{'\xff', '\xff', '\xff'}, "$N", "-$N"},  // -1, as nl_langinfo reads the C locale's
    {{0, kUnset, 0}, "N$", "(N$)"},
    {{1, 1, kUnset}, "$ N", "-$ N"},
    {{0, 3, 5}, "N$", "-N$"},
    {{2, 1, 4}, "$ N", "$- N"},  // any nonzero cs_precedes puts the symbol first
};

TEST(PosixMoneyForm, EveryPlacementHasItsWindowsForm) {
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(testing::Message() << "cs_precedes " << int{c.fields.csPrecedes} << " sep_by_space "
                                    << int{c.fields.sepBySpace} << " sign_posn " << int{c.fields.signPosn});
    const uint32_t positive = PosixPositiveForm(c.fields), negative = PosixNegativeForm(c.fields);
    ASSERT_LT(positive, std::size(kPositiveForms));
    ASSERT_LT(negative, std::size(kNegativeForms));
    EXPECT_STREQ(kPositiveForms[positive], c.positive);
    EXPECT_STREQ(kNegativeForms[negative], c.negative);
    EXPECT_EQ(PosixSymbolPrecedes(c.fields), c.positive[0] == '$' ? 1u : 0u);
  }
}

TEST(PosixMoneyForm, NumberFieldsUnspecifiedTakeTheDefault) {
  EXPECT_EQ(PosixMonetaryNumber(2, 7), 2);
  EXPECT_EQ(PosixMonetaryNumber(0, 7), 0);
  EXPECT_EQ(PosixMonetaryNumber(kUnset, 7), 7);
  EXPECT_EQ(PosixMonetaryNumber(static_cast<char>(-1), 7), 7);
}

TEST(PosixMoneyForm, GroupingText) {
  const struct {
    char grouping[12];  // the C bytes, NUL-terminated
    const char* text;
  } cases[] = {
      {{3, 3}, "3;0"},          // the last size repeats ...
      {{3}, "3;0"},             // ... also when it is the only one
      {{3, 2}, "3;2;0"},        // Indian grouping
      {{3, 2, 2, 2}, "3;2;0"},  // repeats written out
      {{3, kUnset}, "3"},       // CHAR_MAX stops the grouping
      {{3, 2, '\xff'}, "3;2"},    // so does a negative size
      {{}, "0;0"},              // no grouping at all
      {{kUnset}, "0;0"},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, "1;2;3;4;5;6;7;8;0"},  // past the eighth the eighth repeats
      {{100, 12, 126}, "100;12;126;0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    char out[kPosixGroupingTextSize];
    PosixGroupingText(c.grouping, out);
    EXPECT_STREQ(out, c.text);
  }
  char out[kPosixGroupingTextSize];
  PosixGroupingText(nullptr, out);
  EXPECT_STREQ(out, "0;0");
  // The longest text fills the room exactly.
  const char longest[] = {120, 121, 122, 123, 124, 125, 126, 119, 0};
  PosixGroupingText(longest, out);
  EXPECT_EQ(std::string(out), "120;121;122;123;124;125;126;119;0");
  EXPECT_EQ(std::string(out).size() + 1, kPosixGroupingTextSize);
}

}  // namespace
