// The grammar of an amount as Parse reads it (README "Reading amounts"),
// free of host I/O: the characters it reads by, the number (digits, the
// decimal point, thousands separators making groups by the patterns'
// grouping, a leading group of 0, the price dash) and the marks around a
// number that is read without a pattern's shape (signs, parentheses, the
// currency). Whoever reads the text (currency/money_parser.cpp, through the
// host) asks the text only what the grammar can take next, and feeds it.
#pragma once

#include <stdint.h>

#include "money/grouping.h"
#include "money/nearest_double.h"

// The characters Parse reads by, in the order of ParseMark: "0" to "9", the
// space, the no-break space, the narrow no-break space, the thin space, "-",
// the minus sign U+2212, "+", "(", ")" and the en dash U+2013; then what a
// text is read by once it did not read by the locale's own characters: ".",
// "," and the apostrophe, the separators people group digits with.
constexpr char16_t kParseMarks[] = u"0123456789 \u00A0\u202F\u2009-\u2212+()\u2013.,'";
enum ParseMark : int32_t {
  kDigitZero = 0,
  kSpace = 10,
  kNoBreakSpace,
  kNarrowNoBreakSpace,
  kThinSpace,
  kHyphenMinus,
  kMinusSign,
  kPlus,
  kOpenParenthesis,
  kCloseParenthesis,
  kEnDash,
  kFullStop,
  kComma,
  kApostrophe,
  kParseMarkCount,
};
static_assert(sizeof kParseMarks / sizeof kParseMarks[0] - 1 == kParseMarkCount, "one mark per character");

// ---- the number ----------------------------------------------------------
// Digits, thousands separators between integer digits (each followed by a
// digit), at most one decimal point and any fraction digits, or in their
// place a price dash ("12,-"). It starts with a digit or with the point and
// a digit. A price dash followed by a digit or by another dash ("12,-5",
// "12,--"), and grouped digits whose leftmost group starts with 0 ("0,456",
// a decimal typed with the other separator), make a number that fits no
// grouping: no amount.
struct NumberReading {
  DecimalDigits digits;
  GroupCheck groups[2];  // by the positive and by the negative pattern's grouping
  bool found;            // a digit was read
  bool fraction;         // the point was read
  bool fractionDigits;   // a digit after it
  bool leadingZero;      // the first digit is 0
  bool malformed;        // a price dash with a digit or a dash right after it
};

void NumberStart(NumberReading* n, Grouping positive, Grouping negative);

// What may come next, after a character that is no digit.
// A point; where it would start the number, only with a digit after it.
inline bool NumberTakesPoint(const NumberReading* n) { return !n->fraction; }
inline bool NumberPointNeedsDigitAfter(const NumberReading* n) { return !n->found; }
// A thousands separator, with a digit after it, where either pattern groups.
inline bool NumberTakesSeparator(const NumberReading* n) {
  return !n->fraction && n->found && (n->groups[0].grouping.first > 0 || n->groups[1].grouping.first > 0);
}
// A price dash ("-" or the en dash) right after the point, where a price
// dash means no fraction digits (see money_parser.cpp).
inline bool NumberTakesPriceDash(const NumberReading* n) { return n->fraction && !n->fractionDigits; }

void NumberDigit(NumberReading* n, int32_t digit);
void NumberPoint(NumberReading* n);
void NumberSeparator(NumberReading* n);
// The price dash ends the number; `followedByMore`: a digit, a dash or a
// minus sign stands right after it, which leaves unclear what was meant.
void NumberPriceDash(NumberReading* n, bool followedByMore);

// Whether the number read puts its separators where Format puts them, by the
// positive and by the negative pattern.
struct NumberFit {
  bool positive;
  bool negative;
};
NumberFit NumberFits(const NumberReading* n);

// ---- the marks around a number --------------------------------------------
// Read without a pattern's shape: the currency symbol or code once, a sign
// ("-", U+2212 or "+") before the number (before or after the symbol) or
// after it, after a symbol that follows the number only where the negative
// pattern ends in its sign, and parentheses around the whole where the
// negative pattern has them.
enum AmountToken : int32_t { kTokenMinus, kTokenPlus, kTokenOpen, kTokenClose, kTokenCurrency };
enum : int32_t { kMaxTokensPerSide = 4 };  // "(", a sign, the symbol, a sign: more is never an amount

struct AmountMarks {
  AmountToken before[kMaxTokensPerSide];
  int32_t beforeCount;
  AmountToken after[kMaxTokensPerSide];
  int32_t afterCount;
};

// What the marks make, and what they ask of the negative pattern.
struct MarksReading {
  bool amount;           // they can stand around an amount
  bool parentheses;      // around everything: the negative pattern must have them around its number
  bool signAfterSymbol;  // a sign after a symbol after the number: the negative pattern must end in its sign
  bool negative;         // a minus sign or the parentheses
};
MarksReading ReadMarks(const AmountMarks& marks);
