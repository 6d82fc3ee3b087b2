// The pattern language ("$#,##0.00" and the like): which characters mean
// something, and how a pattern read one character at a time comes apart into
// the text around the number (runs of literal characters, the places of the
// currency symbol and of the negative sign) and what it says of the number
// (the fraction digits and the grouping). Free of host I/O: whoever reads the
// pattern says what each character is (through the host for a caller's
// text, from the bytes for the plug-in's own) and puts the pieces together.
#pragma once

#include <stdint.h>

#include "money/grouping.h"

// The characters that mean something in a pattern, wherever they stand, in
// the order of PatternMark; every other character is literal text.
constexpr char kPatternMarks[] = "#0,.$-";
enum PatternMark : int32_t {
  kMarkHash,
  kMarkZero,
  kMarkComma,
  kMarkPoint,
  kMarkSymbol,
  kMarkSign,
  kPatternMarkCount,
  kMarkLiteral = kPatternMarkCount,
};
static_assert(sizeof kPatternMarks - 1 == kPatternMarkCount, "one mark per character of kPatternMarks");

// The mark of one byte of a pattern the plug-in wrote itself.
PatternMark PatternMarkOf(char c);

// Where the reader stands: before the number, in its integer part, after the
// point. A character read through the host is compared with the marks in the
// order of its place (kPatternMarkOrder): it stops at its first match, so
// typical patterns need few comparisons; a literal needs all six.
enum PatternPlace : int32_t { kBeforeNumber, kIntegerPart, kFractionPart, kPatternPlaceCount };

// Whether every row of a table of marks (numbered 0 to `columns` - 1) holds
// each mark exactly once: a row left short is filled with mark 0, which then
// stands twice while another is missing, and a character never compared with
// a missing mark would silently read as literal text.
template <typename Mark, int32_t rows, int32_t columns>
constexpr bool EveryRowHoldsEachMarkOnce(const Mark (&table)[rows][columns]) {
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t mark = 0; mark < columns; ++mark) {
      int32_t seen = 0;
      for (int32_t column = 0; column < columns; ++column) {
        if (static_cast<int32_t>(table[row][column]) == mark) ++seen;
      }
      if (seen != 1) return false;
    }
  }
  return true;
}

// By place: the symbol and the first placeholder lead before the number, "#"
// and "0" inside the integer part, "0" after the point.
inline constexpr PatternMark kPatternMarkOrder[kPatternPlaceCount][kPatternMarkCount] = {
    {kMarkSymbol, kMarkHash, kMarkSign, kMarkZero, kMarkComma, kMarkPoint},
    {kMarkHash, kMarkZero, kMarkComma, kMarkPoint, kMarkSymbol, kMarkSign},
    {kMarkZero, kMarkHash, kMarkPoint, kMarkComma, kMarkSymbol, kMarkSign},
};
static_assert(EveryRowHoldsEachMarkOnce(kPatternMarkOrder), "each row of kPatternMarkOrder names every mark once");

// What a pattern says of the number.
struct PatternNumber {
  int32_t decimals;          // -1 without "."; else the "0" after the last "."
  int32_t optionalDecimals;  // "#" after the last ".": optional fraction digits
  Grouping grouping;         // by the "," before the last "." and after it
};

// A piece of the text around the number, in the pattern's order.
enum PatternPieceKind : int32_t {
  kPieceLiteral,  // characters `from` .. `from` + `count` - 1 (1-based), as they stand
  kPieceSymbol,   // "$": the currency symbol
  kPieceSign,     // "-": the negative sign
  kPieceNumber,   // the first digit place, "," or ".": the text so far stands before the number, the rest after it
};

struct PatternPiece {
  PatternPieceKind kind;
  int32_t from;
  int32_t count;
};

// The reading of one pattern, fed its characters' marks in order.
struct PatternReading {
  PatternNumber number;  // final after PatternReadEnd
  bool numberSeen;
  int32_t runStart;  // the first character of the literal run being read; 0: none
  // Digit places before the first ","; then, with two or more ",", those
  // between the last two and after the last; with one, those after it.
  int32_t groupSizes[3];
  int32_t separators;  // "," seen, at most 2
};

void PatternReadStart(PatternReading* reading);
// Where the next character stands.
PatternPlace PatternPlaceOf(const PatternReading* reading);
// Character `position` (1-based, in order) is `mark`. Writes the pieces that
// end there into `pieces`, a literal run the mark ends first, and yields how
// many (0 to 2).
int32_t PatternReadMark(PatternReading* reading, int32_t position, PatternMark mark, PatternPiece pieces[2]);
// The pattern ended after `length` characters: writes the literal run still
// open, if any, and yields how many pieces (0 or 1). The number is final.
int32_t PatternReadEnd(PatternReading* reading, int32_t length, PatternPiece pieces[1]);
