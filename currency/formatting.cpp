// Money text from a Double: the amount is rounded first, as the system's
// money formatting rounds it, at the fraction digits of the pattern, the
// user's own or a caller's alike; the host's Format renders the digits, and
// grouping, the locale's monetary separators and the pattern's surrounding
// text are added here.
#include <cmath>

#include "binding/host_binding.h"
#include "binding/host_text.h"
#include "currency/accessors.h"
#include "currency/currency_formatter.h"
#include "currency/pattern_parser.h"
#include "money/money_rounding.h"

namespace {

// The plain digits of a whole number >= 0, at least "0".
HostString FormatWhole(double whole) {
  HostString format = BuildAsciiText("0", 1);
  HostString digits = HostFormat(whole, format);
  HostUnlockString(format);
  return digits;
}

// The number as the host rendered it: its integer digits are the first
// `integerLength` characters of `digits` (all of them when `integerOnly`);
// `fraction` is the decimal separator and the fraction digits, or null.
struct RenderedNumber {
  HostString digits;
  int32_t integerLength;
  bool integerOnly;
  HostString fraction;
};

// Inserts the instance's thousands separator into the integer digits by the
// pattern's grouping, from the right. The digits are taken in whole groups,
// each with one Mid, straight from the host's rendering, which stays the
// caller's.
HostString CutGroups(CurrencyFormatterData* formatter, const CurrencyPattern* p, const RenderedNumber* n) {
  if (n->integerLength <= 0) return nullptr;
  if (p->grouping.first == 0) return HostMid(n->digits, 1, n->integerLength);
  HostString separator = CachedThousandsSeparator(formatter);
  HostString grouped = nullptr;
  int32_t group = 0;  // the group being cut, 0 the rightmost
  int32_t count = 0;
  int32_t groupEnd = n->integerLength;  // last position not yet taken
  for (int32_t k = n->integerLength; k >= 1; --k) {
    ++count;
    if (count != GroupSize(p->grouping, group)) continue;
    grouped = HostJoinTakingBoth(HostMid(n->digits, k, groupEnd - k + 1), grouped);
    if (k > 1) grouped = HostJoinTakingSecond(separator, grouped);
    groupEnd = k - 1;
    count = 0;
    ++group;
  }
  if (groupEnd >= 1) grouped = HostJoinTakingBoth(HostMid(n->digits, 1, groupEnd), grouped);
  return grouped;
}

// The integer digits, grouped; takes over the rendering's reference. A
// rendering that is all integer digits and ungrouped is the result itself,
// neither cut nor locked once more.
HostString GroupDigits(CurrencyFormatterData* formatter, const CurrencyPattern* p, const RenderedNumber* n) {
  if (p->grouping.first == 0 && n->integerOnly && n->integerLength > 0) return n->digits;
  HostString grouped = CutGroups(formatter, p, n);
  HostUnlockString(n->digits);
  return grouped;
}

// Drops trailing "0" among the optional fraction digits; yields how many
// digits stay.
int32_t TrimOptionalZeros(HostString fraction, int32_t digits, int32_t required) {
  HostString zero = BuildAsciiText("0", 1);
  int32_t keep = digits;
  while (keep > required) {
    HostString ch = HostMid(fraction, keep, 1);
    const bool isZero = HostStringsEqual(ch, zero);
    HostUnlockString(ch);
    if (!isZero) break;
    --keep;
  }
  HostUnlockString(zero);
  return keep;
}

// The fraction digits the pattern shows, required and optional, 0 without
// "."; held below INT32_MAX - 2, so that "0." and as many zeros count in an
// int32_t.
int32_t ShownDigits(const CurrencyPattern* p) {
  if (p->decimals < 0) return 0;
  const int64_t digits = static_cast<int64_t>(p->decimals) + (p->optionalDecimals > 0 ? p->optionalDecimals : 0);
  return digits > INT32_MAX - 2 ? INT32_MAX - 2 : static_cast<int32_t>(digits);
}

// Renders value, already rounded at the pattern's digits, into integer
// digits and fraction text.
void RenderNumber(CurrencyFormatterData* formatter, const CurrencyPattern* p, double value, RenderedNumber* out) {
  out->digits = nullptr;
  out->integerLength = 0;
  out->integerOnly = false;
  out->fraction = nullptr;
  const int32_t digits = ShownDigits(p);
  if (digits == 0) {
    // Whole units; after a point with no digit the separator alone.
    out->digits = FormatWhole(value);
    out->integerLength = HostLen(out->digits);
    out->integerOnly = true;
    if (p->decimals >= 0) out->fraction = currency_formatter::DecimalPoint(formatter);
    return;
  }

  // One rendering at all the digits the pattern can show, so that rounding
  // carries into the integer part. The text ends in the digits, with one
  // decimal separator before them.
  HostString rendered = nullptr;
  if (digits == p->decimals) {
    rendered = HostFormat(value, p->fractionFormat);
  } else {
    HostString format = BuildFractionFormat(digits);
    rendered = HostFormat(value, format);
    HostUnlockString(format);
  }
  const int32_t length = HostLen(rendered);
  out->digits = rendered;
  // Below 1 the integer part is the one 0, which a locale without the
  // leading zero leaves out (".5").
  if (length > digits + 1 && (p->leadingZero || value >= 1.0)) out->integerLength = length - digits - 1;
  HostString fraction = HostRight(rendered, digits);

  const int32_t keep = p->optionalDecimals > 0 ? TrimOptionalZeros(fraction, digits, p->decimals) : digits;
  if (keep == 0) {
    // Every digit was optional and none is left: no separator either.
    HostUnlockString(fraction);
    return;
  }
  if (keep < digits) {
    HostString cut = HostMid(fraction, 1, keep);
    HostUnlockString(fraction);
    fraction = cut;
  }
  out->fraction = HostJoinTakingSecond(CachedDecimalPoint(formatter), fraction);
}

// The amount is rounded half away from zero at the digits the pattern shows,
// on its shortest round-trip text, before the host's Format sees it: whole
// units without a fraction digit, so that no tie is left for the host to
// break by the binary value.
HostString FormatWithPattern(CurrencyFormatterData* formatter, const CurrencyPattern* pattern, double value) {
  if (!std::isfinite(value)) return nullptr;
  value = RoundAsMoney(std::fabs(value), ShownDigits(pattern));  // fabs also turns -0.0 into 0

  RenderedNumber number;
  RenderNumber(formatter, pattern, value, &number);
  HostString text = GroupDigits(formatter, pattern, &number);
  text = HostJoinTakingBoth(text, number.fraction);
  text = HostJoinTakingFirst(text, pattern->suffix);
  return HostJoinTakingSecond(pattern->prefix, text);
}

}  // namespace

HostString currency_formatter::Format(CurrencyFormatterData* formatter, double value) {
  const bool negative = value < 0.0;
  return FormatWithPattern(formatter, UserPattern(formatter, negative), negative ? value * -1.0 : value);
}

namespace {

// Whether a caller's text is the one kept: the same string (the kept one is
// held, so no other can take its place), or one the host compares equal.
bool SameText(HostString kept, HostString given) {
  if (kept == given) return true;
  return kept != nullptr && given != nullptr && HostStringsEqual(kept, given);
}

}  // namespace

// The caller's patterns are read once for as long as the caller passes the
// same two texts (and the locale and currency stay); the amount rounds by
// them as by the user's own. An empty negative pattern reads as for the
// user's own format.
HostString currency_formatter::FormatWithPatterns(CurrencyFormatterData* formatter, double value,
                                              HostString positiveFormat, HostString negativeFormat) {
  const bool negative = value < 0.0;
  CallerPatterns& caller = formatter->callerPatterns;
  // A host whose strings the plug-in cannot hold gives texts that may be
  // gone by the next call: nothing of them is kept.
  const bool held = HostHoldsStrings();
  if (held && (!SameText(caller.positive, positiveFormat) || !SameText(caller.negative, negativeFormat))) {
    if (caller.forNegative.valid) ReleaseCurrencyPattern(&caller.forNegative);
    if (caller.forPositive.valid) ReleaseCurrencyPattern(&caller.forPositive);
    // The new texts are held before the old ones are let go: they may be
    // the same strings.
    HostLockString(positiveFormat);
    HostLockString(negativeFormat);
    HostUnlockString(caller.positive);
    HostUnlockString(caller.negative);
    caller.positive = positiveFormat;
    caller.negative = negativeFormat;
  }
  CurrencyPattern* pattern = negative ? &caller.forNegative : &caller.forPositive;
  // Kept only where what "$" and "-" stand for could be read: a pattern read
  // while they could not is read again on the next call, as the user's own
  // texts are.
  CurrencyPattern once;
  once.valid = false;
  const bool keep = held && CachedCurrencySymbol(formatter) != nullptr && CachedNegativeSign(formatter) != nullptr;
  if (!keep) pattern = &once;
  if (!pattern->valid) {
    if (negative) {
      ParseNegativePattern(formatter, pattern, negativeFormat, positiveFormat);
    } else {
      ParseCurrencyPattern(formatter, pattern, positiveFormat);
    }
  }
  HostString result = FormatWithPattern(formatter, pattern, negative ? value * -1.0 : value);
  if (!keep) ReleaseCurrencyPattern(&once);
  return result;
}

// At the locale's own digits the instance's kept patterns serve; at any
// other count a pattern is written and parsed for the call.
HostString currency_formatter::FormatAtDigits(CurrencyFormatterData* formatter, double value, int32_t digits) {
  if (digits < 0) return Format(formatter, value);
  const bool negative = value < 0.0;
  CurrencyPattern pattern;
  ParseNumberPattern(formatter, &pattern, negative, digits);
  HostString result = FormatWithPattern(formatter, &pattern, negative ? value * -1.0 : value);
  ReleaseCurrencyPattern(&pattern);
  return result;
}
