// An instance's monetary settings written as pattern text ($#,##0.00 and the
// like), in the language ParseCurrencyPattern reads: the settings of the
// locale the instance reads (InstanceLocale), the fraction digits of the
// currency it chose (UseCurrency) where it chose them.
#pragma once

#include <stdint.h>

#include "binding/host_types.h"
#include "currency/formatter_data.h"

// Group sizes are single digits and fraction digits at most 99, so the
// longest numeric part is "#,#########,########0." with 99 zeros, and the
// longest form wraps four characters around it.
enum : uint32_t {
  kMaxFractionDigits = 99,
  kMaxNumericPatternLength = 20 + 1 + 1 + kMaxFractionDigits,
  kMaxPatternLength = kMaxNumericPatternLength + 4,
  kPatternBufferSize = kMaxPatternLength + 1,
};

// Each writes at most `capacity` characters (no terminator) and yields how
// many it wrote. A buffer of kPatternBufferSize always holds the whole text.
uint32_t BuildNumericPattern(CurrencyFormatterData* formatter, char* out, uint32_t capacity);
uint32_t BuildPositivePattern(CurrencyFormatterData* formatter, char* out, uint32_t capacity);
uint32_t BuildNegativePattern(CurrencyFormatterData* formatter, char* out, uint32_t capacity);
// The same at `digits` fraction digits (0 to kMaxFractionDigits) in place of
// the instance's own.
uint32_t BuildNumericPatternAt(CurrencyFormatterData* formatter, int32_t digits, char* out, uint32_t capacity);
uint32_t BuildPositivePatternAt(CurrencyFormatterData* formatter, int32_t digits, char* out, uint32_t capacity);
uint32_t BuildNegativePatternAt(CurrencyFormatterData* formatter, int32_t digits, char* out, uint32_t capacity);

// Whether an amount below 1 is written with the 0 before the point: money
// always; a LocaleFormatter's numbers by LOCALE_ILZERO, and where that
// cannot be read, with it.
bool ReadsLeadingZero(CurrencyFormatterData* formatter);
// The positive and negative pattern as a host string tagged ASCII (1536),
// with one reference for the caller.
HostString BuildPositivePatternText(CurrencyFormatterData* formatter);
HostString BuildNegativePatternText(CurrencyFormatterData* formatter);

// The instance's currency fraction digits, as the patterns above are built
// from them: those of its chosen currency, else its locale's
// (LOCALE_ICURRDIGITS as a number); false when the query fails or the number
// is outside 0..kMaxFractionDigits, which the patterns count as no fraction
// digits.
bool ReadCurrencyDigits(CurrencyFormatterData* formatter, int32_t* digits);
