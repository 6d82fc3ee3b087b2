// Reads an amount of money back from text: what Format writes, and what users
// type in their own format. The text is read only through the host's string
// services (Len, Mid, and comparisons with strings the plug-in builds), one
// character at a time, so the cost grows with the text's length alone.
//
// A text is read in two ways, the first that fits deciding:
//  1. Its shape is one of the two patterns' own: the pattern's text before
//     the number, the number, the pattern's text after it, every space of
//     the pattern standing for any run of the four space characters. This
//     reads everything Format writes, a caller pattern's literal text too.
//  2. The number with at most a few marks around it, spaces between any of
//     them: the currency symbol or code once, a sign ("-", U+2212 or "+")
//     before the number (before or after the symbol) or after it, after a
//     symbol that follows the number only where the negative pattern ends in
//     its sign, and parentheses around the whole where the negative pattern
//     has them.
// Last, the first way again with the ISO code where a pattern has the
// symbol: the second reads the code as it reads the symbol, this reads it
// after a parenthesis and beside a caller's literal text too.
// Anything else in the text is no amount (NaN).
//
// The number and the marks around it are the grammar of money/
// amount_grammar.h; this file reads the text for it. A dash (or U+2013)
// right after the point stands for no fraction digits, as prices are written
// ("12,-", "CHF 12.-"), except where a pattern itself writes a dash there.
#include <limits>

#include "binding/host_binding.h"
#include "binding/text_cursor.h"
#include "currency/accessors.h"
#include "currency/currency_formatter.h"
#include "currency/pattern_parser.h"
#include "money/amount_grammar.h"
#include "money/nearest_double.h"

namespace {

// A number read from the text, and whether its separators stand where
// Format puts them by the positive and by the negative pattern.
struct NumberRead {
  int32_t start;  // where it was read from; 0 before the first read
  int32_t end;    // the position after it
  bool found;     // false: no number starts at `start`
  NumberReading reading;
  NumberFit fits;
};

struct Reader {
  CurrencyFormatterData* formatter;
  TextCursor text;  // the text read
  int32_t length;
  CurrencyPattern* positive;
  CurrencyPattern* negative;
  // The instance's cached separators: neither locked nor released here.
  HostString decimalPoint;
  int32_t decimalLength;
  HostString separator;
  int32_t separatorLength;
  bool separatorIsSpace;  // any of the four spaces stands for it
  // Whether a dash directly after the decimal point stands for no fraction
  // digits ("12,-"): everywhere but where a pattern writes that dash itself.
  bool priceNotation;
  // The symbol and the code, asked for only when the second way needs them;
  // released when the reading ends.
  bool currencyRead;
  HostString symbol;
  int32_t symbolLength;
  HostString code;
  int32_t codeLength;
  NumberRead number;
};

// Whether the character at `i` of the text `t` (the text read, or a
// pattern's) is the mark `m`, compared with the instance's kept string of it.
bool MarkAt(Reader* r, TextCursor* t, int32_t i, int32_t m) {
  return CursorIs(t, i, &r->formatter->parseMarks[m], kParseMarks[m]);
}

bool SpaceAt(Reader* r, TextCursor* t, int32_t i) {
  for (int32_t m = kSpace; m <= kThinSpace; ++m) {
    if (MarkAt(r, t, i, m)) return true;
  }
  return false;
}

// 0..9 for a digit at `i` of the text read, -1 for anything else.
int32_t DigitAt(Reader* r, int32_t i) {
  for (int32_t d = 0; d < 10; ++d) {
    if (MarkAt(r, &r->text, i, kDigitZero + d)) return d;
  }
  return -1;
}

// "-" or the en dash: what stands for the fraction digits in a price
// ("12,-", "12,–").
bool PriceDashAt(Reader* r, TextCursor* t, int32_t i) {
  return MarkAt(r, t, i, kHyphenMinus) || MarkAt(r, t, i, kEnDash);
}

// The length of the thousands separator standing at `i`, 0 for none.
int32_t SeparatorAt(Reader* r, int32_t i) {
  if (r->separatorIsSpace) return SpaceAt(r, &r->text, i) ? 1 : 0;
  return CursorWordAt(&r->text, i, r->separator, r->separatorLength) ? r->separatorLength : 0;
}

// Reads the number starting at `start` (amount_grammar.h), asking the text
// only what the number can take next. The last read is kept, as both ways
// may ask for the same start.
const NumberRead& ReadNumber(Reader* r, int32_t start) {
  NumberRead* n = &r->number;
  if (n->start == start) return *n;
  n->start = start;
  NumberReading* reading = &n->reading;
  NumberStart(reading, r->positive->grouping, r->negative->grouping);
  int32_t i = start;
  while (i <= r->length) {
    const int32_t digit = DigitAt(r, i);
    if (digit >= 0) {
      NumberDigit(reading, digit);
      ++i;
      continue;
    }
    if (r->priceNotation && NumberTakesPriceDash(reading) && PriceDashAt(r, &r->text, i)) {
      ++i;
      NumberPriceDash(reading, i <= r->length && (DigitAt(r, i) >= 0 || PriceDashAt(r, &r->text, i) ||
                                                  MarkAt(r, &r->text, i, kMinusSign)));
      break;
    }
    int32_t step = 0;
    if (NumberTakesPoint(reading) && CursorWordAt(&r->text, i, r->decimalPoint, r->decimalLength)) {
      if (!NumberPointNeedsDigitAfter(reading) || DigitAt(r, i + r->decimalLength) >= 0) {
        NumberPoint(reading);
        step = r->decimalLength;
      }
    } else if (r->separatorLength > 0 && NumberTakesSeparator(reading)) {
      const int32_t length = SeparatorAt(r, i);
      if (length > 0 && DigitAt(r, i + length) >= 0) {
        NumberSeparator(reading);
        step = length;
      }
    }
    if (step == 0) break;
    i += step;
  }
  n->end = i;
  n->found = reading->found;
  n->fits = NumberFits(reading);
  return *n;
}

bool Fits(const NumberRead& n, bool negative) { return negative ? n.fits.negative : n.fits.positive; }

// Spaces from `i` on passed over; the position after them.
int32_t SkipSpaces(Reader* r, int32_t i) {
  while (i <= r->length && SpaceAt(r, &r->text, i)) ++i;
  return i;
}

void ReadCurrency(Reader* r) {
  if (r->currencyRead) return;
  r->currencyRead = true;
  r->symbol = currency_formatter::CurrencySymbol(r->formatter);
  r->symbolLength = HostLen(r->symbol);
  r->code = currency_formatter::CurrencyCode(r->formatter);
  r->codeLength = HostLen(r->code);
}

// A pattern's text before (prefix) or after (suffix) the number, read
// through `affix`; its length is measured once and kept in the pattern.
void StartAffix(TextCursor* affix, CurrencyPattern* pattern, bool suffix) {
  HostString text = suffix ? pattern->suffix : pattern->prefix;
  int32_t* length = suffix ? &pattern->suffixLength : &pattern->prefixLength;
  if (*length < 0) *length = HostLen(text);
  CursorStartWithLength(affix, text, *length);
}

// How a pattern's text (prefix or suffix) is matched: its first symbol
// starts at `symbolAt` (0: it holds none); with `code` the ISO code may stand
// in the text in the symbol's place. Without `code`, `symbolReached` tells
// whether the match came as far as the symbol, so that the code could make a
// difference there.
struct AffixMatch {
  int32_t symbolAt;
  bool code;
  bool symbolReached;
};

// The length of the currency word (the symbol or the code, the longer where
// both match) standing at `i`, 0 for none.
int32_t CurrencyWordAt(Reader* r, int32_t i) {
  if (CursorCharacter(&r->text, i) == nullptr) return 0;
  const bool symbol = CursorWordAt(&r->text, i, r->symbol, r->symbolLength);
  const bool code = CursorWordAt(&r->text, i, r->code, r->codeLength);
  if (symbol && code) return r->symbolLength > r->codeLength ? r->symbolLength : r->codeLength;
  return symbol ? r->symbolLength : code ? r->codeLength : 0;
}

// Matches a pattern's text at `i`: character by character, a run of spaces
// in it standing for any run of spaces, none included. The position after
// the match, or 0 where it does not match.
int32_t MatchAffix(Reader* r, CurrencyPattern* pattern, bool suffix, int32_t i, AffixMatch* m) {
  TextCursor affix;
  StartAffix(&affix, pattern, suffix);
  const int32_t length = affix.length;
  // Most texts hold the pattern's own characters: one comparison.
  if (length > 1 && !m->code && CursorWordAt(&r->text, i, affix.text, length)) {
    if (m->symbolAt > 0) m->symbolReached = true;
    CursorEnd(&affix);
    return i + length;
  }
  for (int32_t k = 1; k <= length;) {
    if (k == m->symbolAt) {
      m->symbolReached = true;
      if (m->code && r->symbolLength > 0) {
        const int32_t word = CurrencyWordAt(r, i);
        if (word == 0) {
          i = 0;
          break;
        }
        i += word;
        k += r->symbolLength;
        continue;
      }
    }
    if (SpaceAt(r, &affix, k)) {
      while (k <= length && SpaceAt(r, &affix, k)) ++k;
      i = SkipSpaces(r, i);
      continue;
    }
    if (!CursorSameAs(&affix, k, &r->text, i)) {
      i = 0;
      break;
    }
    ++k;
    ++i;
  }
  CursorEnd(&affix);
  return i;
}

// The first way: the text in the shape of `pattern`, spaces around it aside;
// with `code`, the ISO code standing where the pattern has the symbol.
// `symbolReached` as in AffixMatch, for either of the pattern's texts.
bool ReadByShape(Reader* r, CurrencyPattern* pattern, bool negative, bool code, bool* symbolReached,
                 DecimalDigits const** digits) {
  if (code) ReadCurrency(r);
  AffixMatch prefix = {pattern->prefixSymbolAt, code, false};
  AffixMatch suffix = {pattern->suffixSymbolAt, code, false};
  int32_t i = MatchAffix(r, pattern, false, SkipSpaces(r, 1), &prefix);
  bool read = false;
  if (i != 0) {
    const NumberRead& n = ReadNumber(r, i);
    if (n.found && Fits(n, negative)) {
      i = MatchAffix(r, pattern, true, n.end, &suffix);
      read = i != 0 && SkipSpaces(r, i) > r->length;
      if (read) *digits = &n.reading.digits;
    }
  }
  *symbolReached = prefix.symbolReached || suffix.symbolReached;
  return read;
}

// Whether the first (fromEnd: the last) character of a pattern's text that
// is not a space is the mark `m`.
bool AffixEdgeIs(Reader* r, CurrencyPattern* pattern, bool suffix, int32_t m, bool fromEnd) {
  TextCursor affix;
  StartAffix(&affix, pattern, suffix);
  bool match = false;
  for (int32_t i = 0; i < affix.length; ++i) {
    const int32_t at = fromEnd ? affix.length - i : i + 1;
    if (SpaceAt(r, &affix, at)) continue;
    match = MarkAt(r, &affix, at, m);
    break;
  }
  CursorEnd(&affix);
  return match;
}

// The mark at `i`, other than the number (amount_grammar.h), and its length;
// -1 for a character that is none of them.
int32_t TokenAt(Reader* r, int32_t i, int32_t* step) {
  *step = 1;
  if (MarkAt(r, &r->text, i, kHyphenMinus) || MarkAt(r, &r->text, i, kMinusSign)) return kTokenMinus;
  if (MarkAt(r, &r->text, i, kPlus)) return kTokenPlus;
  if (MarkAt(r, &r->text, i, kOpenParenthesis)) return kTokenOpen;
  if (MarkAt(r, &r->text, i, kCloseParenthesis)) return kTokenClose;
  return -1;
}

int32_t CurrencyTokenAt(Reader* r, int32_t i, int32_t* step) {
  ReadCurrency(r);
  if (CursorWordAt(&r->text, i, r->symbol, r->symbolLength)) {
    *step = r->symbolLength;
    return kTokenCurrency;
  }
  if (CursorWordAt(&r->text, i, r->code, r->codeLength)) {
    *step = r->codeLength;
    return kTokenCurrency;
  }
  return -1;
}

// The second way: the number with the marks around it (see the top of the
// file). Sets `negative` for a minus sign or parentheses.
bool ReadByMarks(Reader* r, DecimalDigits const** digits, bool* negative) {
  AmountMarks marks;
  marks.beforeCount = marks.afterCount = 0;
  const NumberRead* number = nullptr;
  for (int32_t i = 1; i <= r->length;) {
    if (SpaceAt(r, &r->text, i)) {
      ++i;
      continue;
    }
    int32_t step = 1;
    int32_t token = TokenAt(r, i, &step);
    if (token < 0 && number == nullptr && ReadNumber(r, i).found) {
      // The number, once.
      number = &r->number;
      i = number->end;
      continue;
    }
    if (token < 0) token = CurrencyTokenAt(r, i, &step);
    if (token < 0) return false;
    AmountToken* side = number == nullptr ? marks.before : marks.after;
    int32_t* count = number == nullptr ? &marks.beforeCount : &marks.afterCount;
    if (*count == kMaxTokensPerSide) return false;
    side[(*count)++] = static_cast<AmountToken>(token);
    i += step;
  }
  if (number == nullptr) return false;

  const MarksReading reading = ReadMarks(marks);
  if (!reading.amount) return false;
  // Parentheses and a sign after a following symbol only in the negative
  // pattern's own shape.
  if (reading.parentheses && (!AffixEdgeIs(r, r->negative, false, kOpenParenthesis, false) ||
                              !AffixEdgeIs(r, r->negative, true, kCloseParenthesis, true))) {
    return false;
  }
  if (reading.signAfterSymbol && !AffixEdgeIs(r, r->negative, true, kHyphenMinus, true)) return false;
  *negative = reading.negative;
  if (!Fits(*number, *negative)) return false;
  *digits = &number->reading.digits;
  return true;
}

// Whether Format writes, by `pattern`, a dash directly after the decimal
// point: a point with no fraction digits ("0.") and text after the number
// that starts with "-" or the en dash. There the dash is the pattern's own
// text, not the price notation.
bool WritesDashAfterPoint(Reader* r, CurrencyPattern* pattern) {
  if (pattern->decimals != 0 || pattern->optionalDecimals > 0) return false;
  TextCursor suffix;
  StartAffix(&suffix, pattern, true);
  const bool dash = suffix.length != 0 && PriceDashAt(r, &suffix, 1);
  CursorEnd(&suffix);
  return dash;
}

// Whether the whole of `s` (one character) is one of the four spaces.
bool IsSpaceText(Reader* r, HostString s) {
  for (int32_t m = kSpace; m <= kThinSpace; ++m) {
    if (IsKeptCharacter(s, &r->formatter->parseMarks[m], kParseMarks[m])) return true;
  }
  return false;
}

double ReadAmount(CurrencyFormatterData* formatter, HostString text, CurrencyPattern* positive,
                  CurrencyPattern* negative) {
  Reader r;
  r.formatter = formatter;
  CursorStart(&r.text, text);
  r.length = r.text.length;
  r.positive = positive;
  r.negative = negative;
  r.decimalPoint = CachedDecimalPoint(formatter);
  r.decimalLength = HostLen(r.decimalPoint);
  r.separator = CachedThousandsSeparator(formatter);
  r.separatorLength = HostLen(r.separator);
  r.separatorIsSpace = r.separatorLength == 1 && IsSpaceText(&r, r.separator);
  r.priceNotation = !WritesDashAfterPoint(&r, positive) && !WritesDashAfterPoint(&r, negative);
  r.currencyRead = false;
  r.symbol = r.code = nullptr;
  r.symbolLength = r.codeLength = 0;
  r.number.start = 0;

  const DecimalDigits* digits = nullptr;
  bool negativeAmount = false;
  bool read = false;
  if (r.length > 0) {
    // Each pattern as Format writes it, the marks, then with the code each
    // pattern whose match came as far as its symbol.
    bool positiveSymbol = false, negativeSymbol = false, unused = false;
    if (ReadByShape(&r, positive, false, false, &positiveSymbol, &digits)) {
      read = true;
    } else if (ReadByShape(&r, negative, true, false, &negativeSymbol, &digits)) {
      read = negativeAmount = true;
    } else if (ReadByMarks(&r, &digits, &negativeAmount)) {
      read = true;
    } else if (positiveSymbol && ReadByShape(&r, positive, false, true, &unused, &digits)) {
      read = true;
      negativeAmount = false;
    } else if (negativeSymbol && ReadByShape(&r, negative, true, true, &unused, &digits)) {
      read = negativeAmount = true;
    }
  }
  HostUnlockString(r.symbol);
  HostUnlockString(r.code);
  CursorEnd(&r.text);

  double value = 0;
  if (!read || !DecimalToDouble(*digits, &value)) return std::numeric_limits<double>::quiet_NaN();
  // Zero has no sign: "-0,00" is 0.
  if (value == 0) return 0.0;
  return negativeAmount ? -value : value;
}

}  // namespace

double currency_formatter::Parse(CurrencyFormatterData* formatter, HostString text) {
  CurrencyPattern* positive = UserPattern(formatter, false);
  CurrencyPattern* negative = UserPattern(formatter, true);
  return ReadAmount(formatter, text, positive, negative);
}

// The caller's patterns are parsed afresh on every call, as the
// three-argument Format parses them.
double currency_formatter::ParseWithPatterns(CurrencyFormatterData* formatter, HostString text,
                                             HostString positiveFormat, HostString negativeFormat) {
  CurrencyPattern positive, negative;
  ParseCurrencyPattern(formatter, &positive, positiveFormat);
  ParseNegativePattern(formatter, &negative, negativeFormat, positiveFormat);
  const double value = ReadAmount(formatter, text, &positive, &negative);
  ReleaseCurrencyPattern(&positive);
  ReleaseCurrencyPattern(&negative);
  return value;
}
