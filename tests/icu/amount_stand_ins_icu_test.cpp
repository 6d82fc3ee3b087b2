// The characters Parse reads in the place of the locale's own, against
// ICU's character properties where they come from Unicode: each digit set
// is a run of decimal digits (Nd) whose values are 0 to 9, the spaces are
// every space separator (Zs) but the four Parse reads itself, and the
// currency signs of two widths are exactly the signs (Sc) whose wide or
// narrow compatibility form is another sign.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include <map>
#include <set>

#include "money/amount_stand_ins.h"

namespace {

std::set<char32_t> OfKind(StandInKind kind) {
  std::set<char32_t> out;
  for (int32_t k = 0; k < kStandInCount; ++k)
    if (StandInAt(k).kind == kind) out.insert(StandInCharacters()[k]);
  return out;
}

TEST(AmountStandInsAgainstIcu, EachDigitSetIsARunOfDecimalDigits) {
  std::map<int32_t, int32_t> perSet;
  for (int32_t k = 0; k < kStandInCount; ++k) {
    const StandIn in = StandInAt(k);
    if (in.kind != kStandInDigit) continue;
    const UChar32 c = static_cast<UChar32>(StandInCharacters()[k]);
    EXPECT_EQ(u_charType(c), U_DECIMAL_DIGIT_NUMBER) << std::hex << static_cast<uint32_t>(c);
    EXPECT_EQ(u_charDigitValue(c), in.value) << std::hex << static_cast<uint32_t>(c);
    ++perSet[in.digitSet];
  }
  EXPECT_EQ(perSet.size(), static_cast<size_t>(kStandInDigitSetCount));
  for (const auto& [set, count] : perSet) EXPECT_EQ(count, 10) << "set " << set;
  // The scripts of the installed locales' digits (glibc's outdigit) and of
  // the keyboards that type them.
  for (UChar32 zero : {0x0660, 0x06F0, 0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66,
                       0x0E50, 0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0xFF10}) {
    EXPECT_EQ(OfKind(kStandInDigit).count(static_cast<char32_t>(zero)), 1u) << std::hex << zero;
  }
}

TEST(AmountStandInsAgainstIcu, TheSpacesAreEverySpaceSeparator) {
  std::set<char32_t> icu;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c)
    if (u_charType(c) == U_SPACE_SEPARATOR) icu.insert(static_cast<char32_t>(c));
  // Parse reads these four itself.
  for (char32_t own : {U' ', U'\u00A0', U'\u202F', U'\u2009'}) icu.erase(own);
  EXPECT_EQ(OfKind(kStandInSpace), icu);
}

TEST(AmountStandInsAgainstIcu, TheCurrencySignsOfTwoWidthsAreEachOthers) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
  ASSERT_TRUE(U_SUCCESS(status));
  std::map<char32_t, char32_t> icu;  // both ways
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (u_charType(c) != U_CURRENCY_SYMBOL) continue;
    const int32_t type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
    if (type != U_DT_WIDE && type != U_DT_NARROW) continue;
    UChar decomposition[8];
    status = U_ZERO_ERROR;
    const int32_t n = unorm2_getRawDecomposition(nfkc, c, decomposition, 8, &status);
    ASSERT_EQ(n, 1) << std::hex << static_cast<uint32_t>(c);
    icu[static_cast<char32_t>(c)] = decomposition[0];
    icu[decomposition[0]] = static_cast<char32_t>(c);
  }
  std::map<char32_t, char32_t> table;
  for (int32_t k = 0; k < kStandInCount; ++k) {
    const StandIn in = StandInAt(k);
    if (in.kind == kStandInCurrencySign) table[StandInCharacters()[k]] = StandInCharacters()[in.partner];
  }
  EXPECT_EQ(table, icu);
}

TEST(AmountStandInsAgainstIcu, TheIgnoredAreFormatCharactersAndTheBreaksSpaces) {
  for (char32_t c : OfKind(kStandInIgnored)) EXPECT_EQ(u_charType(static_cast<UChar32>(c)), U_FORMAT_CHAR) << std::hex << static_cast<uint32_t>(c);
  for (char32_t c : OfKind(kStandInLineBreak)) EXPECT_TRUE(u_isUWhiteSpace(static_cast<UChar32>(c))) << std::hex << static_cast<uint32_t>(c);
}

}  // namespace
