// The characters that would read as part of an amount, by index.
#include "money/amount_characters.h"

namespace {

// The first of each run of ten decimal digits (Nd), as ICU 72 (Unicode 15.0)
// gives them. tests/icu/ compares the table with ICU's u_charType and, where
// they differ, prints ICU's runs in this form.
constexpr char32_t kDecimalDigitZeros[kDecimalDigitRunCount] = {
    0x00030, 0x00660, 0x006F0, 0x007C0, 0x00966, 0x009E6, 0x00A66, 0x00AE6, 0x00B66, 0x00BE6,
    0x00C66, 0x00CE6, 0x00D66, 0x00DE6, 0x00E50, 0x00ED0, 0x00F20, 0x01040, 0x01090, 0x017E0,
    0x01810, 0x01946, 0x019D0, 0x01A80, 0x01A90, 0x01B50, 0x01BB0, 0x01C40, 0x01C50, 0x0A620,
    0x0A8D0, 0x0A900, 0x0A9D0, 0x0A9F0, 0x0AA50, 0x0ABF0, 0x0FF10, 0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

// "-", "+", the minus sign, and the fullwidth and small forms of "+" and "-".
constexpr char32_t kSigns[kSignCharacterCount] = {0x2D, 0x2B, 0x2212, 0xFF0B, 0xFF0D, 0xFE62, 0xFE63};
// "(", ")" and their fullwidth forms.
constexpr char32_t kParentheses[kParenthesisCharacterCount] = {0x28, 0x29, 0xFF08, 0xFF09};

}  // namespace

char32_t AmountCharacterAt(int32_t index) {
  if (index < 0) return 0;
  if (index < kDecimalDigitCount) return kDecimalDigitZeros[index / 10] + static_cast<char32_t>(index % 10);
  index -= kDecimalDigitCount;
  if (index < kSignCharacterCount) return kSigns[index];
  index -= kSignCharacterCount;
  if (index < kParenthesisCharacterCount) return kParentheses[index];
  index -= kParenthesisCharacterCount;
  if (index < 0x20) return static_cast<char32_t>(index);
  if (index < kControlCharacterCount) return static_cast<char32_t>(0x7F + index - 0x20);
  return 0;
}
