// The characters that stand in for what a locale writes in an amount: what
// keyboards, input methods and other software put where the locale's own
// characters go. Parse reads a text by the locale's own characters first;
// only a text that does not read so is read again with these in place of
// what they stand for (currency/money_parser.cpp).
//
// The table is in ascending code point order, as the text cursor's set
// lookup takes it (binding/text_cursor.h, CursorWhich). Where it comes from
// Unicode (the digits, the spaces, the two widths of a currency sign),
// tests/icu/ checks it against ICU's character properties.
#pragma once

#include <stdint.h>

enum StandInKind : int8_t {
  kStandInDigit,           // a decimal digit: `value` 0..9, `digitSet` its script's run
  kStandInSpace,           // a space of any other kind: as the space U+0020
  kStandInLineBreak,       // a tab or a line break: only at either end of the text
  kStandInIgnored,         // a bidi mark or a zero-width character, ignored anywhere
  kStandInApostrophe,      // U+0027, U+2019, U+02BC: each other, where the separator is one
  kStandInMinus,           // the fullwidth hyphen-minus: "-"
  kStandInPlus,            // the fullwidth plus sign: "+"
  kStandInOpen,            // the fullwidth "("
  kStandInClose,           // the fullwidth ")"
  kStandInComma,           // the fullwidth comma: ","
  kStandInFullStop,        // the fullwidth full stop: "."
  kStandInArabicDecimal,   // U+066B: the decimal point, where it is "."
  kStandInArabicGroup,     // U+066C: the thousands separator, where it is ","
  kStandInCurrencySign,    // a currency sign of two widths: `partner` is its other width
  kStandInNone,            // no stand-in: what StandInAt gives outside the table
};

struct StandIn {
  StandInKind kind;
  int8_t value;      // a digit's value
  int8_t digitSet;   // a digit's set: 0 for ASCII, one number per script
  int16_t partner;   // a currency sign's other width, by its index in the table
};

enum : int32_t {
  kStandInDigitSetCount = 23,  // ASCII and 22 scripts, fullwidth among them
  kStandInCount = 10 * kStandInDigitSetCount + 50,
};

// The table's characters, ascending, and what each stands for, by index.
const char32_t* StandInCharacters();
StandIn StandInAt(int32_t index);
