// Reading pattern texts into CurrencyPattern records. The pattern language
// (money/pattern_grammar.h) is fed the marks of each character: of a
// caller's text compared through the host by the cursor, of the plug-in's
// own text (the user's format, written by pattern_synthesis.cpp) straight
// from its bytes. Its pieces are joined into the text before and after the
// number, the instance's symbol and sign put in where "$" and "-" stand.
#include "currency/pattern_parser.h"

#include "binding/host_binding.h"
#include "binding/host_text.h"
#include "binding/text_cursor.h"
#include "binding/text_joiner.h"
#include "currency/currency_formatter.h"
#include "currency/pattern_synthesis.h"
#include "money/pattern_grammar.h"

namespace {

// Where a pattern's characters come from: a host text read through the
// cursor, or (`text` null) bytes the plug-in wrote.
struct PatternSource {
  TextCursor* text;
  const char* bytes;
  int32_t length;
};

// The mark of the character at `position`. Through the host it is compared
// with the instance's one-character mark strings (each built when first
// compared with; a mark that could not be built is tried again next time)
// in the order of its place.
PatternMark MarkAt(CurrencyFormatterData* formatter, const PatternSource& source, int32_t position,
                   PatternPlace place) {
  if (source.text == nullptr) return PatternMarkOf(source.bytes[position - 1]);
  for (PatternMark m : kPatternMarkOrder[place]) {
    if (CursorIs(source.text, position, &formatter->patternMarks[m], static_cast<char32_t>(kPatternMarks[m]))) return m;
  }
  return kMarkLiteral;
}

// The texts around the number as they are put together. A run of literal
// characters goes in as one piece, and the joiner never copies the whole
// text per piece, so long patterns of any shape read quickly.
struct Affixes {
  TextJoiner text;  // the text being read: the prefix, then the suffix
  // Its literal characters and the signs put in so far, for where its first
  // symbol starts.
  int32_t literals;
  int32_t signs;
  int32_t* symbolAt;
};

void TakePiece(CurrencyFormatterData* formatter, const PatternSource& source, const PatternPiece& piece,
               CurrencyPattern* out, Affixes* affixes) {
  switch (piece.kind) {
    case kPieceLiteral:
      JoinerTake(&affixes->text, source.text != nullptr
                                     ? CursorPiece(source.text, piece.from, piece.count)
                                     : BuildAsciiText(source.bytes + piece.from - 1, static_cast<uint32_t>(piece.count)));
      affixes->literals += piece.count;
      break;
    case kPieceSymbol:
      if (*affixes->symbolAt == 0) {
        // The sign is measured only where one stands before the symbol; the
        // instance keeps it once a sign was put in.
        const int32_t signLength =
            affixes->signs > 0 && formatter->negativeSign != nullptr ? HostLen(formatter->negativeSign) : 0;
        *affixes->symbolAt = affixes->literals + affixes->signs * signLength + 1;
      }
      JoinerTake(&affixes->text, currency_formatter::CurrencySymbol(formatter));
      break;
    case kPieceSign:
      JoinerTake(&affixes->text, currency_formatter::NegativeSign(formatter));
      ++affixes->signs;
      break;
    case kPieceNumber:
      out->prefix = JoinerFinish(&affixes->text);
      affixes->literals = affixes->signs = 0;
      affixes->symbolAt = &out->suffixSymbolAt;
      break;
  }
}

void ReadPattern(CurrencyFormatterData* formatter, const PatternSource& source, CurrencyPattern* out) {
  out->valid = true;
  out->suffix = nullptr;
  out->prefix = nullptr;
  out->prefixSymbolAt = 0;
  out->suffixSymbolAt = 0;
  out->fractionFormat = nullptr;
  out->prefixLength = -1;
  out->suffixLength = -1;

  Affixes affixes;
  JoinerStart(&affixes.text);
  affixes.literals = affixes.signs = 0;
  affixes.symbolAt = &out->prefixSymbolAt;
  PatternReading reading;
  PatternReadStart(&reading);
  PatternPiece pieces[2];
  for (int32_t i = 1; i <= source.length; ++i) {
    const PatternMark mark = MarkAt(formatter, source, i, PatternPlaceOf(&reading));
    const int32_t count = PatternReadMark(&reading, i, mark, pieces);
    for (int32_t k = 0; k < count; ++k) TakePiece(formatter, source, pieces[k], out, &affixes);
  }
  if (PatternReadEnd(&reading, source.length, pieces) == 1) TakePiece(formatter, source, pieces[0], out, &affixes);

  out->decimals = reading.number.decimals;
  out->optionalDecimals = reading.number.optionalDecimals;
  out->grouping = reading.number.grouping;
  out->leadingZero = ReadsLeadingZero(formatter);
  if (out->decimals >= 0) out->fractionFormat = BuildFractionFormat(out->decimals);
  out->suffix = JoinerFinish(&affixes.text);
}

void ParsePatternBytes(CurrencyFormatterData* formatter, CurrencyPattern* out, const char* bytes, uint32_t length) {
  ReadPattern(formatter, PatternSource{nullptr, bytes, static_cast<int32_t>(length)}, out);
}

// One side of the user's format, as the accessors keep it
// (PositiveCurrencyFormat, NegativeCurrencyFormat): built and kept on first
// use. Where it is written here, because nothing kept it before, its bytes
// are at hand and are read without the host, where the host would read
// them the same (HostReadsCharacters).
struct UserText {
  HostString text;  // the instance's; neither locked nor released here
  bool written;     // `bytes` hold it, from bytes[1] on
  char bytes[1 + kPatternBufferSize];  // bytes[0]: room for a "-" before it
  uint32_t length;
};

void KeepUserText(CurrencyFormatterData* formatter, bool negative, UserText* side) {
  HostString* field = negative ? &formatter->negativeFormat : &formatter->positiveFormat;
  side->written = false;
  if (*field == nullptr) {
    char* text = side->bytes + 1;
    side->length = negative ? BuildNegativePattern(formatter, text, kPatternBufferSize)
                            : BuildPositivePattern(formatter, text, kPatternBufferSize);
    *field = BuildAsciiText(text, side->length);
    side->written = *field != nullptr && HostReadsCharacters();
  }
  side->text = *field;
}

// "-" followed by `positive` (the caller's).
void ParseWithSign(CurrencyFormatterData* formatter, CurrencyPattern* out, HostString positive) {
  HostString withSign = HostJoinTakingFirst(BuildAsciiText("-", 1), positive);
  ParseCurrencyPattern(formatter, out, withSign);
  HostUnlockString(withSign);
}

void ParseUserText(CurrencyFormatterData* formatter, CurrencyPattern* out, const UserText& side) {
  if (side.written) {
    ParsePatternBytes(formatter, out, side.bytes + 1, side.length);
  } else {
    ParseCurrencyPattern(formatter, out, side.text);
  }
}

}  // namespace

void ParseCurrencyPattern(CurrencyFormatterData* formatter, CurrencyPattern* out, HostString pattern) {
  TextCursor cursor;
  CursorStart(&cursor, pattern);
  ReadPattern(formatter, PatternSource{&cursor, nullptr, cursor.length}, out);
  CursorEnd(&cursor);
}

void ParseNegativePattern(CurrencyFormatterData* formatter, CurrencyPattern* out, HostString negative,
                          HostString positive) {
  if (HostLen(negative) != 0) {
    ParseCurrencyPattern(formatter, out, negative);
  } else {
    ParseWithSign(formatter, out, positive);
  }
}

// The user's own positive pattern is asked for on the negative side only
// when the negative one is empty: "-" followed by the positive one.
CurrencyPattern* UserPattern(CurrencyFormatterData* formatter, bool negative) {
  CurrencyPattern* p = negative ? &formatter->negativePattern : &formatter->positivePattern;
  if (p->valid) return p;
  UserText side;
  KeepUserText(formatter, negative, &side);
  if (!negative || (side.written ? side.length != 0 : HostLen(side.text) != 0)) {
    ParseUserText(formatter, p, side);
    return p;
  }
  UserText positive;
  KeepUserText(formatter, false, &positive);
  if (positive.written) {
    positive.bytes[0] = '-';
    ParsePatternBytes(formatter, p, positive.bytes, positive.length + 1);
  } else {
    ParseWithSign(formatter, p, positive.text);
  }
  return p;
}

// Where the negative pattern is empty (its form cannot be read), "-" and the
// positive one, as the user's own.
void ParseNumberPattern(CurrencyFormatterData* formatter, CurrencyPattern* out, bool negative, int32_t digits) {
  char bytes[1 + kPatternBufferSize];
  char* text = bytes + 1;
  uint32_t length = negative ? BuildNegativePatternAt(formatter, digits, text, kPatternBufferSize) : 0;
  if (length == 0) {
    length = BuildPositivePatternAt(formatter, digits, text, kPatternBufferSize);
    if (negative) {
      bytes[0] = '-';
      text = bytes;
      ++length;
    }
  }
  ParsePatternBytes(formatter, out, text, length);
}
