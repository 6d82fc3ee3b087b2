// The CurrencyFormatter class: its constructor, destructor and instance
// methods, one function each, given the instance's record. The function of
// CurrencyFormatter.X is currency_formatter::X; FormatWithPatterns and
// ParseWithPatterns are the three-argument Format and Parse. The host calls
// each through registration.cpp, which finds the record in the instance.
#pragma once

#include "binding/host_types.h"
#include "currency/formatter_data.h"

namespace currency_formatter {

void Constructor(CurrencyFormatterData* formatter);
void Destructor(CurrencyFormatterData* formatter);

// The accessors (accessors.cpp).
HostString PositiveCurrencyFormat(CurrencyFormatterData* formatter);
HostString NegativeCurrencyFormat(CurrencyFormatterData* formatter);
HostString CurrencyCode(CurrencyFormatterData* formatter);
HostString CurrencySymbol(CurrencyFormatterData* formatter);
HostBoolean PositiveCurrencySymbolLeads(CurrencyFormatterData* formatter);
HostBoolean NegativeCurrencySymbolLeads(CurrencyFormatterData* formatter);
HostString NegativeSign(CurrencyFormatterData* formatter);
HostString PositiveSign(CurrencyFormatterData* formatter);
HostString DecimalPoint(CurrencyFormatterData* formatter);
HostString ThousandsSeparator(CurrencyFormatterData* formatter);
// The fraction digits of the instance's currency, asked afresh; -1 when they
// cannot be read.
HostInteger CurrencyDigits(CurrencyFormatterData* formatter);

// Amounts as text (formatting.cpp).
HostString Format(CurrencyFormatterData* formatter, double value);
HostString FormatWithPatterns(CurrencyFormatterData* formatter, double value, HostString positiveFormat,
                              HostString negativeFormat);

// The amount at `digits` fraction digits (0 to 9) in place of those of the
// instance's patterns, -1 for those: what a LocaleFormatter's numbers use.
HostString FormatAtDigits(CurrencyFormatterData* formatter, double value, int32_t digits);

// The amount a text shows, read by the user's conventions (Parse) or by the
// caller's two patterns (ParseWithPatterns); NaN when the text is no amount
// (money_parser.cpp).
double Parse(CurrencyFormatterData* formatter, HostString text);
double ParseWithPatterns(CurrencyFormatterData* formatter, HostString text, HostString positiveFormat,
                         HostString negativeFormat);

// The locale and currency an instance formats by (locale_choice.cpp).
HostBoolean UseLocale(CurrencyFormatterData* formatter, HostString localeName);
HostBoolean UseCurrency(CurrencyFormatterData* formatter, HostString currencyCode, HostString currencySymbol,
                        HostInteger currencyDigits);
HostString LocaleName(CurrencyFormatterData* formatter);

}  // namespace currency_formatter
