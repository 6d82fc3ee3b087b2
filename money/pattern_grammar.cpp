// The pattern language read into pieces and the number (pattern_grammar.h).
#include "money/pattern_grammar.h"

PatternMark PatternMarkOf(char c) {
  for (int32_t m = 0; m < kPatternMarkCount; ++m) {
    if (kPatternMarks[m] == c) return static_cast<PatternMark>(m);
  }
  return kMarkLiteral;
}

void PatternReadStart(PatternReading* reading) {
  reading->number = PatternNumber{-1, 0, kNoGrouping};
  reading->numberSeen = false;
  reading->runStart = 0;
  reading->groupSizes[0] = reading->groupSizes[1] = reading->groupSizes[2] = 0;
  reading->separators = 0;
}

PatternPlace PatternPlaceOf(const PatternReading* reading) {
  if (!reading->numberSeen) return kBeforeNumber;
  return reading->number.decimals < 0 ? kIntegerPart : kFractionPart;
}

namespace {

// The literal run that ends before `position`, if one is open.
int32_t EndRun(PatternReading* reading, int32_t position, PatternPiece* piece) {
  if (reading->runStart == 0) return 0;
  *piece = PatternPiece{kPieceLiteral, reading->runStart, position - reading->runStart};
  reading->runStart = 0;
  return 1;
}

}  // namespace

int32_t PatternReadMark(PatternReading* reading, int32_t position, PatternMark mark, PatternPiece pieces[2]) {
  if (mark == kMarkLiteral) {
    if (reading->runStart == 0) reading->runStart = position;
    return 0;
  }
  int32_t count = EndRun(reading, position, &pieces[0]);
  if (mark == kMarkSymbol || mark == kMarkSign) {
    pieces[count++] = PatternPiece{mark == kMarkSymbol ? kPieceSymbol : kPieceSign, position, 1};
    return count;
  }

  // A placeholder: the text so far is what stands before the number.
  if (!reading->numberSeen) {
    reading->numberSeen = true;
    pieces[count++] = PatternPiece{kPieceNumber, position, 1};
  }
  PatternNumber& number = reading->number;
  switch (mark) {
    case kMarkPoint:
      // Every "." starts the fraction afresh.
      number.decimals = 0;
      number.optionalDecimals = 0;
      break;
    case kMarkComma:
      // A "," after the second ends a group as the second does: the sizes
      // that count are those between the last two "," and after the last.
      if (reading->separators < 2) {
        ++reading->separators;
      } else {
        reading->groupSizes[1] = reading->groupSizes[2];
        reading->groupSizes[2] = 0;
      }
      break;
    default:
      // "#" or "0": before the point a digit place of the current group;
      // after it a required ("0") or an optional ("#") fraction digit.
      if (number.decimals < 0) {
        ++reading->groupSizes[reading->separators];
      } else if (mark == kMarkZero) {
        ++number.decimals;
      } else {
        ++number.optionalDecimals;
      }
      break;
  }
  return count;
}

// With one ",", every group has the places after it; with two or more, the
// rightmost those after the last, every further one those between the last
// two.
int32_t PatternReadEnd(PatternReading* reading, int32_t length, PatternPiece pieces[1]) {
  const int32_t count = EndRun(reading, length + 1, &pieces[0]);
  const int32_t* sizes = reading->groupSizes;
  if (reading->separators == 1) reading->number.grouping = Grouping{sizes[1], sizes[1]};
  if (reading->separators == 2) reading->number.grouping = Grouping{sizes[2], sizes[1]};
  return count;
}
