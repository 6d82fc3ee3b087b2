// The CurrencyFormatter class: its per-instance record, constructor,
// destructor and instance methods.
#pragma once

#include "currency/currency_pattern.h"
#include "plugin/host_types.h"

struct CurrencyFormatterData {
  HostString positiveFormat;
  HostString negativeFormat;
  HostString positiveSign;
  HostString negativeSign;
  HostString decimalPoint;
  HostString currencySymbol;
  HostString thousandsSeparator;
  CurrencyPattern positivePattern;
  CurrencyPattern negativePattern;
  // The one-character strings "#", "0", ",", ".", "$" and "-" that the
  // pattern parser compares with, each built on first use and kept until the
  // destructor, so that parsing a caller's pattern does not build them anew.
  HostString patternMarks[6];
};

// The record of an instance, reached through the class definition.
CurrencyFormatterData* FormatterData(void* instance);

void HOST_CALL CurrencyFormatterConstructor(void* instance);
void HOST_CALL CurrencyFormatterDestructor(void* instance);

HostString HOST_CALL CurrencyPositiveCurrencyFormat(void* instance);
HostString HOST_CALL CurrencyNegativeCurrencyFormat(void* instance);
HostString HOST_CALL CurrencyCurrencyCode(void* instance);
HostString HOST_CALL CurrencyCurrencySymbol(void* instance);
HostBoolean HOST_CALL CurrencyPositiveCurrencySymbolLeads(void* instance);
HostBoolean HOST_CALL CurrencyNegativeCurrencySymbolLeads(void* instance);
HostString HOST_CALL CurrencyNegativeSign(void* instance);
HostString HOST_CALL CurrencyPositiveSign(void* instance);
HostString HOST_CALL CurrencyDecimalPoint(void* instance);
HostString HOST_CALL CurrencyThousandsSeparator(void* instance);
// The fraction digits of the user's currency, asked afresh; -1 when they
// cannot be read.
HostInteger HOST_CALL CurrencyCurrencyDigits(void* instance);
// The instance's cached decimal point and thousands separator (CachedText),
// filled on first use as the accessors fill them but not locked: the instance
// keeps the only reference, so the caller uses them within the call and never
// releases them.
HostString CachedDecimalPoint(void* instance);
HostString CachedThousandsSeparator(void* instance);

HostString HOST_CALL CurrencyFormat(void* instance, double value);
HostString HOST_CALL CurrencyFormatWithPatterns(void* instance, double value, HostString positiveFormat,
                                                HostString negativeFormat);
