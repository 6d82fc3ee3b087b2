// The characters a currency symbol may not hold, against ICU's character
// properties: the decimal digits are exactly the characters of general
// category Nd in ICU's Unicode, the control characters exactly those of Cc,
// and the rest the signs and parentheses named below.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cstdio>
#include <set>
#include <string>

#include "money/amount_characters.h"

namespace {

// The plug-in's characters of a kind, by the indices its table gives them.
std::set<char32_t> Characters(int32_t first, int32_t count) {
  std::set<char32_t> out;
  for (int32_t k = first; k < first + count; ++k) out.insert(AmountCharacterAt(k));
  return out;
}

std::set<char32_t> IcuCharacters(int8_t category) {
  std::set<char32_t> out;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c)
    if (u_charType(c) == category) out.insert(static_cast<char32_t>(c));
  return out;
}

// The table as its source writes it: the first of each run of ten.
std::string TableText(const std::set<char32_t>& digits) {
  std::string text;
  int32_t n = 0;
  for (char32_t c : digits) {
    if (u_charDigitValue(static_cast<UChar32>(c)) != 0) continue;
    char item[16];
    std::snprintf(item, sizeof item, "0x%05X,%s", static_cast<unsigned>(c), ++n % 10 == 0 ? "\n" : " ");
    text += item;
  }
  return text;
}

TEST(AmountCharactersAgainstIcu, TheDigitsAreEveryDecimalDigitOfEveryScript) {
  const std::set<char32_t> digits = Characters(0, kDecimalDigitCount);
  const std::set<char32_t> icu = IcuCharacters(U_DECIMAL_DIGIT_NUMBER);
  EXPECT_EQ(digits.size(), static_cast<size_t>(kDecimalDigitCount)) << "a digit listed twice";
  EXPECT_EQ(digits, icu) << "ICU " U_ICU_VERSION " (Unicode " U_UNICODE_VERSION ") gives these runs:\n"
                         << TableText(icu);
  // Each index's digit has the value the index says: 0 to 9 within its run.
  for (int32_t k = 0; k < kDecimalDigitCount; ++k) {
    EXPECT_EQ(u_charDigitValue(static_cast<UChar32>(AmountCharacterAt(k))), k % 10) << k;
  }
  EXPECT_EQ(AmountCharacterAt(0), U'0');
}

TEST(AmountCharactersAgainstIcu, TheControlsAreCategoryCc) {
  const int32_t first = kDecimalDigitCount + kSignCharacterCount + kParenthesisCharacterCount;
  EXPECT_EQ(Characters(first, kControlCharacterCount), IcuCharacters(U_CONTROL_CHAR));
}

TEST(AmountCharactersAgainstIcu, TheSignsAndParenthesesAreTheseAndNoOthers) {
  const std::set<char32_t> signs = Characters(kDecimalDigitCount, kSignCharacterCount);
  EXPECT_EQ(signs, (std::set<char32_t>{U'-', U'+', U'\u2212', U'\uFF0B', U'\uFF0D', U'\uFE62', U'\uFE63'}));
  for (char32_t c : signs) {
    const int8_t category = u_charType(static_cast<UChar32>(c));
    EXPECT_TRUE(category == U_MATH_SYMBOL || category == U_DASH_PUNCTUATION) << static_cast<uint32_t>(c);
  }
  const std::set<char32_t> parentheses = Characters(kDecimalDigitCount + kSignCharacterCount,
                                                    kParenthesisCharacterCount);
  EXPECT_EQ(parentheses, (std::set<char32_t>{U'(', U')', U'\uFF08', U'\uFF09'}));
  for (char32_t c : parentheses) {
    const int8_t category = u_charType(static_cast<UChar32>(c));
    EXPECT_TRUE(category == U_START_PUNCTUATION || category == U_END_PUNCTUATION) << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(Characters(0, kAmountCharacterCount).size(), static_cast<size_t>(kAmountCharacterCount));
}

}  // namespace
