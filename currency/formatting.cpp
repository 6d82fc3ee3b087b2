// Money text from a Double: the host's Format renders the digits, rounded to
// the pattern's fraction digits; grouping, the locale's monetary separators
// and the pattern's surrounding text are added here.
#include <cmath>

#include "currency/currency_formatter.h"
#include "currency/currency_pattern.h"
#include "currency/currency_text.h"
#include "plugin/host_binding.h"

namespace {

// The plain digits of a whole number >= 0, at least "0".
HostString FormatWhole(double whole) {
  HostString format = BuildAsciiText("0", 1);
  HostString digits = HostFormat(whole, format);
  HostUnlockString(format);
  return digits;
}

// Inserts the instance's thousands separator into plain digits. The rightmost
// group has groupSizes[2] digits when the pattern has two ",", and every
// further group groupSizes[1]; a size of 0 stops grouping from there on. The
// digits are taken in whole groups, each with one Mid.
HostString GroupDigits(void* instance, const CurrencyPattern* p, HostString digits) {
  if (p->separatorCount == 0) {
    HostLockString(digits);
    return digits;
  }
  HostString separator = CurrencyThousandsSeparator(instance);
  HostString grouped = nullptr;
  bool firstGroup = p->separatorCount == 2;
  int32_t count = 0;
  const int32_t length = HostLen(digits);
  int32_t groupEnd = length;  // last position not yet taken
  for (int32_t k = length; k >= 1; --k) {
    ++count;
    const int32_t size = firstGroup ? p->groupSizes[2] : p->groupSizes[1];
    if (count != size) continue;
    HostString group = HostMid(digits, k, groupEnd - k + 1);
    HostString joined = HostAddString(group, grouped);
    HostUnlockString(group);
    HostUnlockString(grouped);
    grouped = joined;
    if (k > 1) {
      joined = HostAddString(separator, grouped);
      HostUnlockString(grouped);
      grouped = joined;
    }
    groupEnd = k - 1;
    count = 0;
    firstGroup = false;
  }
  if (groupEnd >= 1) {
    HostString rest = HostMid(digits, 1, groupEnd);
    HostString joined = HostAddString(rest, grouped);
    HostUnlockString(rest);
    HostUnlockString(grouped);
    grouped = joined;
  }
  HostUnlockString(separator);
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

// The decimal separator followed by `digits` (released here).
HostString JoinFraction(void* instance, HostString digits) {
  HostString text = CurrencyDecimalPoint(instance);
  AppendAndRelease(&text, digits);
  return text;
}

// Splits value into integer digits and fraction text by the pattern.
void RenderNumber(void* instance, const CurrencyPattern* p, double value, HostString* integerText,
                  HostString* fractionText) {
  *integerText = nullptr;
  *fractionText = nullptr;
  if (p->decimals < 0) {
    // No decimal point: the fraction is dropped, not rounded.
    *integerText = FormatWhole(std::trunc(value));
    return;
  }
  const int64_t wanted = static_cast<int64_t>(p->decimals) + (p->optionalDecimals > 0 ? p->optionalDecimals : 0);
  const int32_t digits = wanted > INT32_MAX - 2 ? INT32_MAX - 2 : static_cast<int32_t>(wanted);
  if (digits == 0) {
    // A point and no digits: the separator alone, the value rounded to a
    // whole number (ties to even, as the host renders decimal ties).
    *integerText = FormatWhole(std::nearbyint(value));
    *fractionText = CurrencyDecimalPoint(instance);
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
  if (length > digits + 1) *integerText = HostMid(rendered, 1, length - digits - 1);
  HostString fraction = HostRight(rendered, digits);
  HostUnlockString(rendered);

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
  *fractionText = JoinFraction(instance, fraction);
}

// Parses an instance pattern on first use. An empty negative pattern reads
// as "-" followed by the positive one, so a negative amount always shows a
// sign.
void EnsureParsed(void* instance, CurrencyPattern* p, bool negative) {
  if (p->valid != 0) return;
  HostString text = negative ? CurrencyNegativeCurrencyFormat(instance) : CurrencyPositiveCurrencyFormat(instance);
  if (negative && HostLen(text) == 0) {
    HostUnlockString(text);
    text = BuildAsciiText("-", 1);
    AppendAndRelease(&text, CurrencyPositiveCurrencyFormat(instance));
  }
  ParseCurrencyPattern(instance, p, text);
  HostUnlockString(text);
}

}  // namespace

HostString FormatWithPattern(void* instance, const CurrencyPattern* pattern, double value) {
  if (!std::isfinite(value)) return nullptr;
  value = std::fabs(value);  // also turns -0.0 into 0

  HostString integerText = nullptr;
  HostString fractionText = nullptr;
  RenderNumber(instance, pattern, value, &integerText, &fractionText);

  HostString text = GroupDigits(instance, pattern, integerText);
  HostUnlockString(integerText);
  AppendAndRelease(&text, fractionText);
  AppendText(&text, pattern->suffix);
  HostString result = HostAddString(pattern->prefix, text);
  HostUnlockString(text);
  return result;
}

HostString HOST_CALL CurrencyFormat(void* instance, double value) {
  CurrencyFormatterData* data = FormatterData(instance);
  const bool negative = value < 0.0;
  CurrencyPattern* pattern = negative ? &data->negativePattern : &data->positivePattern;
  EnsureParsed(instance, pattern, negative);
  return FormatWithPattern(instance, pattern, negative ? value * -1.0 : value);
}

// The caller's patterns are used as given and parsed afresh on every call.
HostString HOST_CALL CurrencyFormatWithPatterns(void* instance, double value, HostString positiveFormat,
                                                HostString negativeFormat) {
  const bool negative = value < 0.0;
  CurrencyPattern pattern;
  ParseCurrencyPattern(instance, &pattern, negative ? negativeFormat : positiveFormat);
  HostString result = FormatWithPattern(instance, &pattern, negative ? value * -1.0 : value);
  ReleaseCurrencyPattern(&pattern);
  return result;
}
