// Reads a currency pattern into its parts: the text before and after the
// number, the digit places of each group and the fraction digits. The
// currency symbol and the negative sign are put in while reading, so the
// parsed texts are final.
#include "currency/pattern_parser.h"

#include "binding/host_binding.h"
#include "binding/host_text.h"
#include "binding/text_cursor.h"
#include "binding/text_joiner.h"
#include "currency/currency_formatter.h"

namespace {

// The characters of kPatternMarks, in its order; anything else is copied.
enum Mark { kHash, kZero, kComma, kPoint, kSymbol, kSign, kMarkCount, kLiteral = kMarkCount };
static_assert(kMarkCount == kPatternMarkCount, "one mark per character of kPatternMarks");

// The order in which a character is compared with the marks, by where the
// parser stands: the symbol and the first placeholder lead before the number,
// "#" and "0" inside the integer part, "0" after the point. A character stops
// at its first match, so typical patterns need few compares; a literal needs
// all six.
enum Place { kBeforeNumber, kIntegerPart, kFractionPart, kPlaceCount };
constexpr Mark kOrder[kPlaceCount][kMarkCount] = {
    {kSymbol, kHash, kSign, kZero, kComma, kPoint},
    {kHash, kZero, kComma, kPoint, kSymbol, kSign},
    {kZero, kHash, kPoint, kComma, kSymbol, kSign},
};
static_assert(EveryRowHoldsEachMarkOnce(kOrder), "each row of kOrder names every mark once");

// The character at `position` compared with the instance's one-character
// mark strings (each built when first compared with; a mark that could not
// be built is tried again next time) in the order of the place.
Mark Classify(TextCursor* pattern, int32_t position, CurrencyFormatterData* formatter, Place place) {
  for (Mark m : kOrder[place]) {
    if (CursorIs(pattern, position, &formatter->patternMarks[m], static_cast<char32_t>(kPatternMarks[m]))) return m;
  }
  return kLiteral;
}

}  // namespace

void ParseCurrencyPattern(CurrencyFormatterData* formatter, CurrencyPattern* out, HostString pattern) {
  out->valid = true;
  out->suffix = nullptr;
  out->prefix = nullptr;
  out->prefixSymbolAt = 0;
  out->suffixSymbolAt = 0;
  out->decimals = -1;
  out->fractionFormat = nullptr;
  out->groupSizes[0] = out->groupSizes[1] = out->groupSizes[2] = 0;
  out->separatorCount = 0;
  out->optionalDecimals = 0;

  // The text read so far. A run of literal characters goes in as one piece
  // when it ends, and the joiner never copies the whole text per piece, so
  // long patterns of any shape read quickly.
  TextJoiner text;
  JoinerStart(&text);
  bool placeholderSeen = false;
  int32_t runStart = 0;
  // The text being read (prefix, then suffix) so far: its literal
  // characters and the signs put in, for where its first symbol starts.
  int32_t literals = 0;
  int32_t signs = 0;
  int32_t* symbolAt = &out->prefixSymbolAt;
  TextCursor cursor;
  CursorStart(&cursor, pattern);
  const int32_t length = cursor.length;
  for (int32_t i = 1; i <= length + 1; ++i) {
    Mark mark = kLiteral;
    if (i <= length) {
      const Place place = !placeholderSeen ? kBeforeNumber : (out->decimals < 0 ? kIntegerPart : kFractionPart);
      mark = Classify(&cursor, i, formatter, place);
      if (mark == kLiteral) {
        if (runStart == 0) runStart = i;
        continue;
      }
    }
    if (runStart != 0) {
      JoinerTake(&text, CursorPiece(&cursor, runStart, i - runStart));
      literals += i - runStart;
      runStart = 0;
    }
    if (i > length) break;

    if (mark == kSymbol) {
      if (*symbolAt == 0) {
        // The sign is measured only where one stands before the symbol; the
        // instance keeps it once a sign was put in.
        const int32_t signLength =
            signs > 0 && formatter->negativeSign != nullptr ? HostLen(formatter->negativeSign) : 0;
        *symbolAt = literals + signs * signLength + 1;
      }
      JoinerTake(&text, currency_formatter::CurrencySymbol(formatter));
      continue;
    }
    if (mark == kSign) {
      JoinerTake(&text, currency_formatter::NegativeSign(formatter));
      ++signs;
      continue;
    }

    // A placeholder: the text so far is what stands before the number.
    if (!placeholderSeen) {
      placeholderSeen = true;
      out->prefix = JoinerFinish(&text);
      literals = signs = 0;
      symbolAt = &out->suffixSymbolAt;
    }
    switch (mark) {
      case kPoint:
        // Every "." starts the fraction afresh.
        out->decimals = 0;
        out->optionalDecimals = 0;
        break;
      case kComma:
        // A "," after the second ends a group as the second does: the sizes
        // that count are those between the last two "," and after the last.
        if (out->separatorCount < 2) {
          ++out->separatorCount;
        } else {
          out->groupSizes[1] = out->groupSizes[2];
          out->groupSizes[2] = 0;
        }
        break;
      case kHash:
      case kZero:
        // Before the point a digit place of the current group; after it a
        // required ("0") or an optional ("#") fraction digit.
        if (out->decimals < 0) {
          ++out->groupSizes[out->separatorCount];
        } else if (mark == kZero) {
          ++out->decimals;
        } else {
          ++out->optionalDecimals;
        }
        break;
      default:
        break;
    }
  }

  CursorEnd(&cursor);
  if (out->decimals >= 0) out->fractionFormat = BuildFractionFormat(out->decimals);
  out->suffix = JoinerFinish(&text);
}

void ParseNegativePattern(CurrencyFormatterData* formatter, CurrencyPattern* out, HostString negative,
                          HostString positive) {
  if (HostLen(negative) != 0) {
    ParseCurrencyPattern(formatter, out, negative);
    return;
  }
  HostString withSign = HostJoinTakingFirst(BuildAsciiText("-", 1), positive);
  ParseCurrencyPattern(formatter, out, withSign);
  HostUnlockString(withSign);
}

// The user's own positive pattern is asked for on the negative side only
// when the negative one is empty.
const CurrencyPattern* UserPattern(CurrencyFormatterData* formatter, bool negative) {
  CurrencyPattern* p = negative ? &formatter->negativePattern : &formatter->positivePattern;
  if (p->valid) return p;
  if (negative) {
    HostString text = currency_formatter::NegativeCurrencyFormat(formatter);
    HostString positive = HostLen(text) == 0 ? currency_formatter::PositiveCurrencyFormat(formatter) : nullptr;
    ParseNegativePattern(formatter, p, text, positive);
    HostUnlockString(positive);
    HostUnlockString(text);
  } else {
    HostString text = currency_formatter::PositiveCurrencyFormat(formatter);
    ParseCurrencyPattern(formatter, p, text);
    HostUnlockString(text);
  }
  return p;
}
