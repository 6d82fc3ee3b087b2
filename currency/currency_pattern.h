// A currency pattern read into its parts (pattern_parser.h reads it): the
// text around the number, the grouping and the fraction digits.
#pragma once

#include "binding/host_types.h"

// The characters that mean something in a pattern, wherever they stand, in
// the order of the parser's marks; every other character is literal text.
constexpr char kPatternMarks[] = "#0,.$-";
constexpr int32_t kPatternMarkCount = static_cast<int32_t>(sizeof kPatternMarks) - 1;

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

struct CurrencyPattern {
  bool valid;                // true once parsed; false before and after release
  HostString suffix;         // text after the first placeholder, symbols resolved
  HostString prefix;         // text before the first placeholder, symbols resolved
  // Where the first currency symbol starts in `prefix` and in `suffix`
  // (1-based, in characters), 0 where the text holds none: Parse reads the
  // ISO code in its place.
  int32_t prefixSymbolAt;
  int32_t suffixSymbolAt;
  int32_t decimals;          // -1 without "."; else the "0" after the last "."
  HostString fractionFormat; // "0." and `decimals` zeros; null without "."
  // Digit places before the first ","; then, with two or more ",", those
  // between the last two and after the last; with one, those after it.
  int32_t groupSizes[3];
  int32_t separatorCount;    // "," seen, at most 2
  int32_t optionalDecimals;  // "#" after the last ".": optional fraction digits
};

// Releases the pattern's strings and marks it not valid.
void ReleaseCurrencyPattern(CurrencyPattern* pattern);
