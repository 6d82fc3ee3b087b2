// The characters that stand in for what a locale writes (amount_stand_ins.h).
#include "money/amount_stand_ins.h"

namespace {

// The "0" of each digit set: ASCII, then the scripts whose digits the
// installed locales and Windows write or their keyboards type, ascending.
// Each is one of the runs of money/amount_characters.cpp.
constexpr char32_t kDigitSetZeros[kStandInDigitSetCount] = {
    0x0030,   // ASCII
    0x0660,   // Arabic-Indic
    0x06F0,   // Extended Arabic-Indic (Persian, Urdu)
    0x07C0,   // N'Ko
    0x0966,   // Devanagari
    0x09E6,   // Bengali
    0x0A66,   // Gurmukhi
    0x0AE6,   // Gujarati
    0x0B66,   // Oriya
    0x0BE6,   // Tamil
    0x0C66,   // Telugu
    0x0CE6,   // Kannada
    0x0D66,   // Malayalam
    0x0E50,   // Thai
    0x0ED0,   // Lao
    0x0F20,   // Tibetan
    0x1040,   // Myanmar
    0x1090,   // Myanmar Shan
    0x17E0,   // Khmer
    0x1810,   // Mongolian
    0x1C50,   // Ol Chiki
    0xABF0,   // Meetei Mayek
    0xFF10,   // fullwidth
};

struct Other {
  char32_t character;
  StandInKind kind;
  char32_t partner;  // a currency sign's other width
};

// Every other stand-in, ascending.
constexpr Other kOthers[] = {
    {0x0009, kStandInLineBreak, 0},   {0x000A, kStandInLineBreak, 0},  {0x000B, kStandInLineBreak, 0},
    {0x000C, kStandInLineBreak, 0},   {0x000D, kStandInLineBreak, 0},  {0x0024, kStandInCurrencySign, 0xFF04},
    {0x0027, kStandInApostrophe, 0},  {0x0085, kStandInLineBreak, 0},  {0x00A2, kStandInCurrencySign, 0xFFE0},
    {0x00A3, kStandInCurrencySign, 0xFFE1}, {0x00A5, kStandInCurrencySign, 0xFFE5},
    {0x02BC, kStandInApostrophe, 0},  {0x061C, kStandInIgnored, 0},    {0x066B, kStandInArabicDecimal, 0},
    {0x066C, kStandInArabicGroup, 0}, {0x1680, kStandInSpace, 0},      {0x2000, kStandInSpace, 0},
    {0x2001, kStandInSpace, 0},       {0x2002, kStandInSpace, 0},      {0x2003, kStandInSpace, 0},
    {0x2004, kStandInSpace, 0},       {0x2005, kStandInSpace, 0},      {0x2006, kStandInSpace, 0},
    {0x2007, kStandInSpace, 0},       {0x2008, kStandInSpace, 0},      {0x200A, kStandInSpace, 0},
    {0x200B, kStandInIgnored, 0},     {0x200C, kStandInIgnored, 0},    {0x200D, kStandInIgnored, 0},
    {0x200E, kStandInIgnored, 0},     {0x200F, kStandInIgnored, 0},    {0x2019, kStandInApostrophe, 0},
    {0x2028, kStandInLineBreak, 0},   {0x2029, kStandInLineBreak, 0},  {0x205F, kStandInSpace, 0},
    {0x2060, kStandInIgnored, 0},     {0x20A9, kStandInCurrencySign, 0xFFE6},
    {0x3000, kStandInSpace, 0},       {0xFEFF, kStandInIgnored, 0},    {0xFF04, kStandInCurrencySign, 0x0024},
    {0xFF08, kStandInOpen, 0},        {0xFF09, kStandInClose, 0},      {0xFF0B, kStandInPlus, 0},
    {0xFF0C, kStandInComma, 0},       {0xFF0D, kStandInMinus, 0},      {0xFF0E, kStandInFullStop, 0},
    {0xFFE0, kStandInCurrencySign, 0x00A2}, {0xFFE1, kStandInCurrencySign, 0x00A3},
    {0xFFE5, kStandInCurrencySign, 0x00A5}, {0xFFE6, kStandInCurrencySign, 0x20A9},
};
constexpr int32_t kOtherCount = static_cast<int32_t>(sizeof kOthers / sizeof kOthers[0]);
static_assert(kOtherCount + 10 * kStandInDigitSetCount == kStandInCount, "the count names every stand-in");

struct Table {
  char32_t characters[kStandInCount];
  StandIn meanings[kStandInCount];
};

// The digits and the others merged in ascending order.
constexpr Table BuildTable() {
  Table t = {};
  int32_t digitRun = 0, other = 0;
  for (int32_t n = 0; n < kStandInCount;) {
    const bool digitNext =
        digitRun < kStandInDigitSetCount && (other == kOtherCount || kDigitSetZeros[digitRun] < kOthers[other].character);
    if (digitNext) {
      for (int32_t d = 0; d < 10; ++d, ++n) {
        t.characters[n] = kDigitSetZeros[digitRun] + static_cast<char32_t>(d);
        t.meanings[n] = StandIn{kStandInDigit, static_cast<int8_t>(d), static_cast<int8_t>(digitRun), -1};
      }
      ++digitRun;
    } else {
      t.characters[n] = kOthers[other].character;
      t.meanings[n] = StandIn{kOthers[other].kind, 0, -1, -1};
      ++other;
      ++n;
    }
  }
  for (int32_t n = 0; n < kStandInCount; ++n) {
    if (t.meanings[n].kind != kStandInCurrencySign) continue;
    char32_t partner = 0;
    for (const Other& o : kOthers) {
      if (o.character == t.characters[n]) partner = o.partner;
    }
    for (int32_t m = 0; m < kStandInCount; ++m) {
      if (t.characters[m] == partner) t.meanings[n].partner = static_cast<int16_t>(m);
    }
  }
  return t;
}

constexpr bool Ascending(const Table& t) {
  for (int32_t n = 1; n < kStandInCount; ++n) {
    if (t.characters[n - 1] >= t.characters[n]) return false;
  }
  return true;
}

constexpr Table kTable = BuildTable();
static_assert(Ascending(kTable), "the stand-ins in ascending order, no repeats");

}  // namespace

const char32_t* StandInCharacters() { return kTable.characters; }

StandIn StandInAt(int32_t index) {
  if (index < 0 || index >= kStandInCount) return StandIn{kStandInNone, 0, -1, -1};
  return kTable.meanings[index];
}
