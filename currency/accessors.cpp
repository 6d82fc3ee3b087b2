// The CurrencyFormatter accessors: the user's two patterns, the locale's
// currency symbol and monetary separators (cached per instance), the fixed
// signs, the currency code and fraction digits (asked afresh) and where the
// symbol stands.
#include "currency/currency_formatter.h"
#include "currency/currency_text.h"
#include "currency/pattern_synthesis.h"
#include "localeinfo/locale_reader.h"
#include "system/system.h"

namespace {

enum : int32_t { kTextCapacity = 10 };

HostString QuerySymbol(void) { return QueryLocaleText(kItemCurrency, kTextCapacity); }
HostString QueryDecimalPoint(void) { return QueryLocaleText(kItemMonDecimal, kTextCapacity); }
HostString QueryThousandsSeparator(void) { return QueryLocaleText(kItemMonThousand, kTextCapacity); }
HostString BuildNegativeSign(void) { return BuildAsciiText("-", 1); }
// The positive sign is always empty: nothing is built.
HostString BuildPositiveSign(void) { return nullptr; }

}  // namespace

HostString HOST_CALL currency_formatter::PositiveCurrencyFormat(void* instance) {
  return LockedCachedText(&FormatterData(instance)->positiveFormat, BuildPositivePatternText);
}

HostString HOST_CALL currency_formatter::NegativeCurrencyFormat(void* instance) {
  return LockedCachedText(&FormatterData(instance)->negativeFormat, BuildNegativePatternText);
}

HostString HOST_CALL currency_formatter::CurrencySymbol(void* instance) {
  return LockedCachedText(&FormatterData(instance)->currencySymbol, QuerySymbol);
}

HostString HOST_CALL currency_formatter::DecimalPoint(void* instance) {
  return LockedCachedText(&FormatterData(instance)->decimalPoint, QueryDecimalPoint);
}

HostString HOST_CALL currency_formatter::ThousandsSeparator(void* instance) {
  return LockedCachedText(&FormatterData(instance)->thousandsSeparator, QueryThousandsSeparator);
}

HostString CachedDecimalPoint(void* instance) {
  return CachedText(&FormatterData(instance)->decimalPoint, QueryDecimalPoint);
}

HostString CachedThousandsSeparator(void* instance) {
  return CachedText(&FormatterData(instance)->thousandsSeparator, QueryThousandsSeparator);
}

HostString HOST_CALL currency_formatter::NegativeSign(void* instance) {
  return LockedCachedText(&FormatterData(instance)->negativeSign, BuildNegativeSign);
}

HostString HOST_CALL currency_formatter::PositiveSign(void* instance) {
  return LockedCachedText(&FormatterData(instance)->positiveSign, BuildPositiveSign);
}

// Not cached: every call asks the system.
HostString HOST_CALL currency_formatter::CurrencyCode(void*) { return QueryLocaleText(kItemIntlSymbol, kTextCapacity); }

// Not cached: every call asks the system, as the patterns were read.
HostInteger HOST_CALL currency_formatter::CurrencyDigits(void*) {
  int32_t digits = 0;
  return ReadCurrencyDigits(&digits) ? digits : -1;
}

// Forms 0 ($1.1) and 2 ($ 1.1) put the symbol first.
HostBoolean HOST_CALL currency_formatter::PositiveCurrencySymbolLeads(void*) {
  const char form = QueryLocaleFirstCharacter(kItemPositiveForm);
  return form == '0' || form == '2' ? 1 : 0;
}

HostBoolean HOST_CALL currency_formatter::NegativeCurrencySymbolLeads(void*) {
  return QueryLocaleFirstCharacter(kItemNegSymPrecedes) == '1' ? 1 : 0;
}
