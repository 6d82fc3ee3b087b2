// Reading pattern texts into CurrencyPattern records, by the pattern
// language (money/pattern_grammar.h), with the instance's currency symbol
// and negative sign put in while reading, so that the parsed texts are
// final.
#pragma once

#include "binding/host_types.h"
#include "currency/currency_pattern.h"
#include "currency/formatter_data.h"

// Reads `pattern` (kept by the caller) into `out`, which must hold no strings.
void ParseCurrencyPattern(CurrencyFormatterData* formatter, CurrencyPattern* out, HostString pattern);

// Reads the pattern a negative amount is shown by: `negative`, or where that
// is empty "-" followed by `positive`, so that a negative amount always shows
// a sign. Both texts stay the caller's; `positive` is read only for an empty
// `negative`.
void ParseNegativePattern(CurrencyFormatterData* formatter, CurrencyPattern* out, HostString negative,
                          HostString positive);

// One of the instance's own patterns (the user's positive one, or with
// `negative` the negative one), parsed on first use and kept; Format and
// Parse share it. The text is the one the accessors answer: where no
// accessor kept it yet, it is written and kept here, and read from its
// bytes.
CurrencyPattern* UserPattern(CurrencyFormatterData* formatter, bool negative);

// The pattern of the instance's own format (the positive, or with `negative`
// the negative one) at `digits` fraction digits, parsed afresh into `out`,
// which must hold no strings.
void ParseNumberPattern(CurrencyFormatterData* formatter, CurrencyPattern* out, bool negative, int32_t digits);
