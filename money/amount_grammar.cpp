// The grammar of an amount (amount_grammar.h).
#include "money/amount_grammar.h"

// Builds up a number one character at a time and then judges it. NumberStart must run first, since
// it resets every field; digits, points and separators follow in text order, and NumberFits gives
// the verdict. Both patterns' groupings are fed side by side, so the choice between them can wait
// until the sign is known. ReadMarks judges the surrounding tokens separately.
void NumberStart(NumberReading* n, Grouping positive, Grouping negative) {
  DecimalStart(&n->digits);
  GroupStart(&n->groups[0], positive);
  GroupStart(&n->groups[1], negative);
  n->found = false;
  n->fraction = false;
  n->fractionDigits = false;
  n->leadingZero = false;
  n->malformed = false;
}

void NumberDigit(NumberReading* n, int32_t digit) {
  DecimalAddDigit(&n->digits, digit, n->fraction);
  if (n->fraction) {
    n->fractionDigits = true;
  } else {
    // Set by the first integer digit alone: "05" gives true and the 5 leaves it so, while ".05"
    // never gets here.
    if (!n->found) n->leadingZero = digit == 0;
    GroupDigit(&n->groups[0]);
    GroupDigit(&n->groups[1]);
  }
  n->found = true;
}

void NumberPoint(NumberReading* n) { n->fraction = true; }

void NumberSeparator(NumberReading* n) {
  GroupSeparator(&n->groups[0]);
  GroupSeparator(&n->groups[1]);
}

void NumberPriceDash(NumberReading* n, bool followedByMore) { n->malformed = followedByMore; }

NumberFit NumberFits(const NumberReading* n) {
  // "0,456" has a leading zero and a separator, so it fits neither pattern; "0" alone still can.
  const bool wellFormed = !n->malformed && !(n->leadingZero && n->groups[0].separators > 0);
  return NumberFit{wellFormed && GroupsFit(n->groups[0]), wellFormed && GroupsFit(n->groups[1])};
}

// An early return leaves `amount` false but may leave other fields set, so `amount` is to be
// checked first.
MarksReading ReadMarks(const AmountMarks& marks) {
  MarksReading reading = {false, false, false, false};
  // The marks inside the parentheses, if there are any: before[first..],
  // after[..last).
  int32_t first = 0, last = marks.afterCount;
  if (marks.beforeCount > 0 && marks.before[0] == kTokenOpen) {
    if (marks.afterCount == 0 || marks.after[marks.afterCount - 1] != kTokenClose) return reading;
    reading.parentheses = true;
    first = 1;
    last = marks.afterCount - 1;
  }
  int32_t signs = 0, currencies = 0;
  bool minus = false;
  for (int32_t k = first; k < marks.beforeCount; ++k) {
    const AmountToken token = marks.before[k];
    if (token == kTokenOpen || token == kTokenClose) return reading;
    if (token == kTokenCurrency) {
      ++currencies;
    } else {
      ++signs;
      // Overwriting is harmless, as two signs are refused below.
      minus = token == kTokenMinus;
    }
  }
  for (int32_t k = 0; k < last; ++k) {
    const AmountToken token = marks.after[k];
    if (token == kTokenOpen || token == kTokenClose) return reading;
    if (token == kTokenCurrency) {
      ++currencies;
      continue;
    }
    ++signs;
    minus = token == kTokenMinus;
    // In "5 € -" the minus has index 1, behind the symbol; in "5- €" it has index 0.
    if (k > 0) reading.signAfterSymbol = true;
  }
  if (currencies > 1 || signs > 1 || (signs > 0 && reading.parentheses)) return reading;
  reading.amount = true;
  reading.negative = reading.parentheses || minus;
  return reading;
}
