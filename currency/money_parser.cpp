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
// A text that does not read so is read once more, as a person would read
// it: with each character that stands in for one the locale writes
// (money/amount_stand_ins.h: other digits, widths, apostrophes and spaces,
// bidi marks) in the place of that one, a separator of another kind
// grouping the digits as the locale groups them, parentheses around a
// negative amount in every locale (by the instance's own format), and the
// ISO code in any case. Texts the locale's own characters read pay nothing
// for it.
//
// The number and the marks around it are the grammar of money/
// amount_grammar.h; this file reads the text for it. A dash (or U+2013)
// right after the point stands for no fraction digits, as prices are written
// ("12,-", "CHF 12.-"), except where a pattern itself writes a dash there.
#include <limits>

#include "binding/host_binding.h"
#include "binding/host_text.h"
#include "binding/text_cursor.h"
#include "binding/text_joiner.h"
#include "currency/accessors.h"
#include "currency/currency_formatter.h"
#include "currency/pattern_parser.h"
#include "money/amount_grammar.h"
#include "money/amount_stand_ins.h"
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
  // The second reading (see the top of the file): separators of another
  // kind, parentheses by the own format, the code in any case.
  bool lenient;
  bool ownPatterns;  // the instance's own format, not a caller's patterns
  bool pointIsFullStop;
  bool pointIsComma;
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

// The kinds of separator a number's groups are made with: the locale's own,
// or, in the second reading, one that people use: a space, ".", "," or the
// apostrophe. One kind per number.
enum SeparatorKind : int32_t { kNoSeparatorYet = -1, kOwnSeparator, kSpaceSeparator, kFullStopSeparator,
                               kCommaSeparator, kApostropheSeparator };

// The separator of another kind standing at `i` (one character), or -1. The
// instance's decimal point is never one.
int32_t OtherSeparatorAt(Reader* r, int32_t i) {
  if (!r->separatorIsSpace && SpaceAt(r, &r->text, i)) return kSpaceSeparator;
  if (!r->pointIsFullStop && MarkAt(r, &r->text, i, kFullStop)) return kFullStopSeparator;
  if (!r->pointIsComma && MarkAt(r, &r->text, i, kComma)) return kCommaSeparator;
  if (MarkAt(r, &r->text, i, kApostrophe)) return kApostropheSeparator;
  return -1;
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
  int32_t kind = kNoSeparatorYet;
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
    } else if ((r->separatorLength > 0 || r->lenient) && NumberTakesSeparator(reading)) {
      int32_t length = r->separatorLength > 0 ? SeparatorAt(r, i) : 0;
      int32_t at = kOwnSeparator;
      if (length == 0 && r->lenient) {
        at = OtherSeparatorAt(r, i);
        if (at >= 0) length = 1;
      }
      if (length > 0 && (kind == kNoSeparatorYet || kind == at) && DigitAt(r, i + length) >= 0) {
        kind = at;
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

HostString WithStandIns(CurrencyFormatterData* formatter, HostString text, HostString decimalPoint,
                        HostString separator, HostString symbol, bool* amount);

void ReadCurrency(Reader* r) {
  if (r->currencyRead) return;
  r->currencyRead = true;
  r->symbol = currency_formatter::CurrencySymbol(r->formatter);
  if (r->lenient) {
    // The symbol as the text was read: a bidi mark or a space of another
    // kind in it counts as the text's did.
    bool unused = true;
    HostString read = WithStandIns(r->formatter, r->symbol, nullptr, nullptr, nullptr, &unused);
    if (read != nullptr) {
      HostUnlockString(r->symbol);
      r->symbol = read;
    }
  }
  r->symbolLength = HostLen(r->symbol);
  r->code = currency_formatter::CurrencyCode(r->formatter);
  r->codeLength = HostLen(r->code);
}

// The ASCII letters, in upper case and then in lower case.
constexpr char32_t kLetters[kLetterCount] = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
    'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
    's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};
constexpr CharacterSet kLetterSet = {kLetters, kLetterCount};

// Whether the ISO code stands at `i` in any case, in the second reading
// ("usd", "Eur").
bool CodeInAnyCaseAt(Reader* r, int32_t i) {
  if (!r->lenient || r->codeLength <= 0 || i < 1 || i + r->codeLength - 1 > r->length) return false;
  TextCursor code;
  CursorStartWithLength(&code, r->code, r->codeLength);
  bool same = true;
  for (int32_t k = 0; k < r->codeLength && same; ++k) {
    if (CursorSameAs(&r->text, i + k, &code, k + 1)) continue;
    const int32_t letter = CursorWhich(&r->text, i + k, kLetterSet, r->formatter->letterMarks);
    const int32_t other = (letter + kLetterCount / 2) % kLetterCount;  // the other case
    same = letter >= 0 && CursorIs(&code, k + 1, &r->formatter->letterMarks[other], kLetters[other]);
  }
  CursorEnd(&code);
  return same;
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
  const bool code = CursorWordAt(&r->text, i, r->code, r->codeLength) || CodeInAnyCaseAt(r, i);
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
  if (CursorWordAt(&r->text, i, r->code, r->codeLength) || CodeInAnyCaseAt(r, i)) {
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
  // pattern's own shape; in the second reading of money by the instance's
  // own format, parentheses in every locale (a plain number keeps them to
  // the locale's negative number form).
  const bool anyParentheses = r->lenient && r->ownPatterns && !r->formatter->numbers;
  if (reading.parentheses && !anyParentheses && (!AffixEdgeIs(r, r->negative, false, kOpenParenthesis, false) ||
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

// A character of `text` (one) is `c`, asked of a cursor over it.
bool SingleCharacterIs(CurrencyFormatterData* formatter, HostString text, int32_t length, int32_t m) {
  if (length != 1) return false;
  TextCursor t;
  CursorStartWithLength(&t, text, 1);
  const bool is = CursorIs(&t, 1, &formatter->parseMarks[m], kParseMarks[m]);
  CursorEnd(&t);
  return is;
}

// The stand-in at `position` of `t`, by its index in the table; -1 for none.
int32_t StandInIndexAt(CurrencyFormatterData* formatter, TextCursor* t, int32_t position) {
  const CharacterSet standIns = {StandInCharacters(), kStandInCount};
  return CursorWhich(t, position, standIns, formatter->standInMarks);
}

// The instance's string of the mark `m`.
HostString KeptMark(CurrencyFormatterData* formatter, int32_t m) {
  HostString* kept = &formatter->parseMarks[m];
  if (*kept == nullptr) *kept = BuildCharacterText(kParseMarks[m]);
  return *kept;
}

HostString StandInString(CurrencyFormatterData* formatter, int32_t index) {
  HostString* kept = &formatter->standInMarks[index];
  if (*kept == nullptr) *kept = BuildCharacterText(StandInCharacters()[index]);
  return *kept;
}

// Whether the symbol (read through `symbol`) holds the stand-in `index`.
bool SymbolHolds(CurrencyFormatterData* formatter, TextCursor* symbol, int32_t index) {
  for (int32_t p = 1; p <= symbol->length; ++p) {
    if (CursorIs(symbol, p, &formatter->standInMarks[index], StandInCharacters()[index])) return true;
  }
  return false;
}

// What `text` reads as with each stand-in (money/amount_stand_ins.h) in the
// place of what it stands for, as a new string with one reference for the
// caller; null where nothing stands in (read the text itself). `amount`
// goes false where the stand-ins themselves make it no amount: digits of
// two sets, a tab or line break between other characters.
//
// Unchanged runs are taken over as one piece each, so a text with one
// stand-in costs a few host operations beyond the lookups.
HostString WithStandIns(CurrencyFormatterData* formatter, HostString text, HostString decimalPoint,
                        HostString separator, HostString symbol, bool* amount) {
  TextCursor t;
  CursorStart(&t, text);
  const int32_t separatorLength = separator == nullptr ? 0 : HostLen(separator);
  const int32_t pointLength = decimalPoint == nullptr ? 0 : HostLen(decimalPoint);
  int32_t separatorIndex = -1;
  if (separatorLength == 1) {
    TextCursor s;
    CursorStartWithLength(&s, separator, 1);
    separatorIndex = StandInIndexAt(formatter, &s, 1);
    CursorEnd(&s);
  }
  const bool separatorIsApostrophe = separatorIndex >= 0 && StandInAt(separatorIndex).kind == kStandInApostrophe;
  const bool separatorIsComma = SingleCharacterIs(formatter, separator, separatorLength, kComma);
  const bool pointIsFullStop = SingleCharacterIs(formatter, decimalPoint, pointLength, kFullStop);
  TextCursor symbolText;
  CursorStartWithLength(&symbolText, symbol, symbol == nullptr ? 0 : HostLen(symbol));

  TextJoiner joiner;
  JoinerStart(&joiner);
  bool changed = false;
  int32_t unchangedFrom = 1;  // the first character not yet taken over
  int32_t digitSet = -1;
  bool content = false, breakAfterContent = false;
  for (int32_t p = 1; p <= t.length && *amount; ++p) {
    const int32_t index = StandInIndexAt(formatter, &t, p);
    const StandIn in = StandInAt(index);
    // What the character reads as: a string the instance keeps, or none to
    // read the character itself; `drop` to leave it out.
    HostString as = nullptr;
    bool drop = false;
    const bool isContent = in.kind != kStandInSpace && in.kind != kStandInLineBreak && in.kind != kStandInIgnored;
    if (isContent) {
      if (breakAfterContent) *amount = false;
      content = true;
    }
    switch (in.kind) {
      case kStandInDigit:
        if (digitSet >= 0 && digitSet != in.digitSet) *amount = false;
        digitSet = in.digitSet;
        if (in.digitSet != 0) as = KeptMark(formatter, kDigitZero + in.value);
        break;
      case kStandInSpace:
        as = KeptMark(formatter, kSpace);
        break;
      case kStandInLineBreak:
        if (content) breakAfterContent = true;
        drop = true;
        break;
      case kStandInIgnored:
        drop = true;
        break;
      case kStandInApostrophe:
        if (separatorIsApostrophe) {
          if (index != separatorIndex) as = separator;
        } else if (StandInCharacters()[index] != U'\'') {
          as = KeptMark(formatter, kApostrophe);
        }
        break;
      case kStandInMinus: as = KeptMark(formatter, kHyphenMinus); break;
      case kStandInPlus: as = KeptMark(formatter, kPlus); break;
      case kStandInOpen: as = KeptMark(formatter, kOpenParenthesis); break;
      case kStandInClose: as = KeptMark(formatter, kCloseParenthesis); break;
      case kStandInComma: as = KeptMark(formatter, kComma); break;
      case kStandInFullStop: as = KeptMark(formatter, kFullStop); break;
      case kStandInArabicDecimal:
        if (pointIsFullStop) as = decimalPoint;
        break;
      case kStandInArabicGroup:
        if (separatorIsComma) as = separator;
        break;
      case kStandInCurrencySign:
        // The symbol's own width, where it holds the sign in the other.
        if (!SymbolHolds(formatter, &symbolText, index) && SymbolHolds(formatter, &symbolText, in.partner)) {
          as = StandInString(formatter, in.partner);
        }
        break;
      case kStandInNone:
        break;
    }
    if (as == nullptr && !drop) continue;
    // The run before the character is taken over whole, then what it reads as.
    if (p > unchangedFrom) JoinerTake(&joiner, CursorPiece(&t, unchangedFrom, p - unchangedFrom));
    if (as != nullptr) {
      HostLockString(as);
      JoinerTake(&joiner, as);
    }
    unchangedFrom = p + 1;
    changed = true;
  }
  HostString read = nullptr;
  if (changed && *amount) {
    if (t.length >= unchangedFrom) JoinerTake(&joiner, CursorPiece(&t, unchangedFrom, t.length - unchangedFrom + 1));
    read = JoinerFinish(&joiner);
  } else {
    HostUnlockString(JoinerFinish(&joiner));
  }
  CursorEnd(&symbolText);
  CursorEnd(&t);
  return read;
}

// The readers's start: the text, the two patterns and the instance's
// separators; `lenient` for the second reading.
void StartReader(Reader* r, CurrencyFormatterData* formatter, HostString text, CurrencyPattern* positive,
                 CurrencyPattern* negative, bool lenient, bool ownPatterns) {
  r->formatter = formatter;
  CursorStart(&r->text, text);
  r->length = r->text.length;
  r->positive = positive;
  r->negative = negative;
  r->decimalPoint = CachedDecimalPoint(formatter);
  r->decimalLength = HostLen(r->decimalPoint);
  r->separator = CachedThousandsSeparator(formatter);
  r->separatorLength = HostLen(r->separator);
  r->separatorIsSpace = r->separatorLength == 1 && IsSpaceText(r, r->separator);
  r->priceNotation = !WritesDashAfterPoint(r, positive) && !WritesDashAfterPoint(r, negative);
  r->lenient = lenient;
  r->ownPatterns = ownPatterns;
  r->pointIsFullStop = lenient && SingleCharacterIs(formatter, r->decimalPoint, r->decimalLength, kFullStop);
  r->pointIsComma = lenient && SingleCharacterIs(formatter, r->decimalPoint, r->decimalLength, kComma);
  r->currencyRead = false;
  r->symbol = r->code = nullptr;
  r->symbolLength = r->codeLength = 0;
  r->number.start = 0;
}

// One reading of the text, by each way in turn; false where none reads it.
bool ReadOnce(CurrencyFormatterData* formatter, HostString text, CurrencyPattern* positive,
              CurrencyPattern* negative, bool lenient, bool ownPatterns, double* value) {
  Reader r;
  StartReader(&r, formatter, text, positive, negative, lenient, ownPatterns);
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

  if (!read || !DecimalToDouble(*digits, value)) return false;
  // Zero has no sign: "-0,00" is 0.
  if (*value == 0) {
    *value = 0.0;
  } else if (negativeAmount) {
    *value = -*value;
  }
  return true;
}

// The text by the locale's own characters, else as a person reads it (see
// the top of the file).
double ReadAmount(CurrencyFormatterData* formatter, HostString text, CurrencyPattern* positive,
                  CurrencyPattern* negative, bool ownPatterns) {
  double value = 0;
  if (ReadOnce(formatter, text, positive, negative, false, ownPatterns, &value)) return value;
  bool amount = true;
  HostString symbol = currency_formatter::CurrencySymbol(formatter);
  HostString read = WithStandIns(formatter, text, CachedDecimalPoint(formatter), CachedThousandsSeparator(formatter),
                                 symbol, &amount);
  HostUnlockString(symbol);
  const bool found =
      amount && ReadOnce(formatter, read != nullptr ? read : text, positive, negative, true, ownPatterns, &value);
  HostUnlockString(read);
  return found ? value : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

double currency_formatter::Parse(CurrencyFormatterData* formatter, HostString text) {
  CurrencyPattern* positive = UserPattern(formatter, false);
  CurrencyPattern* negative = UserPattern(formatter, true);
  return ReadAmount(formatter, text, positive, negative, true);
}

// The caller's patterns are parsed afresh on every call, as the
// three-argument Format parses them.
double currency_formatter::ParseWithPatterns(CurrencyFormatterData* formatter, HostString text,
                                             HostString positiveFormat, HostString negativeFormat) {
  CurrencyPattern positive, negative;
  ParseCurrencyPattern(formatter, &positive, positiveFormat);
  ParseNegativePattern(formatter, &negative, negativeFormat, positiveFormat);
  const double value = ReadAmount(formatter, text, &positive, &negative, false);
  ReleaseCurrencyPattern(&positive);
  ReleaseCurrencyPattern(&negative);
  return value;
}
