// The CurrencyFormatter accessors: the instance's two patterns, its
// currency symbol and monetary separators (cached per instance), the fixed
// signs, the currency code and fraction digits (asked afresh) and where the
// symbol stands. Each reads the locale the instance reads (InstanceLocale);
// the symbol, the code and the digits are those of the currency it chose
// where it chose one (UseCurrency).
#include "binding/host_binding.h"
#include "binding/host_text.h"
#include "currency/currency_formatter.h"
#include "currency/pattern_synthesis.h"
#include "locale/locale_reader.h"
#include "system/system.h"

namespace {

enum : int32_t { kTextCapacity = 10 };

// The chosen currency's code, null where none was chosen.
HostString ChosenCode(void* instance) {
  const CurrencyChoice& currency = FormatterData(instance)->currency;
  return currency.chosen ? BuildAsciiText(currency.code, 3) : nullptr;
}

// The chosen symbol (one more reference to the caller's text), or the code
// where the symbol was left empty; the locale's own without a choice.
HostString QuerySymbol(void* instance) {
  const CurrencyChoice& currency = FormatterData(instance)->currency;
  if (!currency.chosen) return QueryLocaleText(InstanceLocale(instance), kItemCurrency, kTextCapacity);
  if (currency.symbol == nullptr) return ChosenCode(instance);
  HostLockString(currency.symbol);
  return currency.symbol;
}
HostString QueryDecimalPoint(void* instance) {
  return QueryLocaleText(InstanceLocale(instance), kItemMonDecimal, kTextCapacity);
}
HostString QueryThousandsSeparator(void* instance) {
  return QueryLocaleText(InstanceLocale(instance), kItemMonThousand, kTextCapacity);
}
HostString BuildNegativeSign(void*) { return BuildAsciiText("-", 1); }
// The positive sign is always empty: nothing is built.
HostString BuildPositiveSign(void*) { return nullptr; }

}  // namespace

HostString HOST_CALL currency_formatter::PositiveCurrencyFormat(void* instance) {
  return LockedCachedText(instance, &FormatterData(instance)->positiveFormat, BuildPositivePatternText);
}

HostString HOST_CALL currency_formatter::NegativeCurrencyFormat(void* instance) {
  return LockedCachedText(instance, &FormatterData(instance)->negativeFormat, BuildNegativePatternText);
}

HostString HOST_CALL currency_formatter::CurrencySymbol(void* instance) {
  return LockedCachedText(instance, &FormatterData(instance)->currencySymbol, QuerySymbol);
}

HostString HOST_CALL currency_formatter::DecimalPoint(void* instance) {
  return LockedCachedText(instance, &FormatterData(instance)->decimalPoint, QueryDecimalPoint);
}

HostString HOST_CALL currency_formatter::ThousandsSeparator(void* instance) {
  return LockedCachedText(instance, &FormatterData(instance)->thousandsSeparator, QueryThousandsSeparator);
}

HostString CachedDecimalPoint(void* instance) {
  return CachedText(instance, &FormatterData(instance)->decimalPoint, QueryDecimalPoint);
}

HostString CachedThousandsSeparator(void* instance) {
  return CachedText(instance, &FormatterData(instance)->thousandsSeparator, QueryThousandsSeparator);
}

HostString HOST_CALL currency_formatter::NegativeSign(void* instance) {
  return LockedCachedText(instance, &FormatterData(instance)->negativeSign, BuildNegativeSign);
}

HostString HOST_CALL currency_formatter::PositiveSign(void* instance) {
  return LockedCachedText(instance, &FormatterData(instance)->positiveSign, BuildPositiveSign);
}

// Not cached: every call asks the system (or builds the chosen code).
HostString HOST_CALL currency_formatter::CurrencyCode(void* instance) {
  if (FormatterData(instance)->currency.chosen) return ChosenCode(instance);
  return QueryLocaleText(InstanceLocale(instance), kItemIntlSymbol, kTextCapacity);
}

// Not cached: every call asks the system, as the patterns were read.
HostInteger HOST_CALL currency_formatter::CurrencyDigits(void* instance) {
  int32_t digits = 0;
  return ReadCurrencyDigits(instance, &digits) ? digits : -1;
}

// Forms 0 ($1.1) and 2 ($ 1.1) put the symbol first.
HostBoolean HOST_CALL currency_formatter::PositiveCurrencySymbolLeads(void* instance) {
  const char form = QueryLocaleFirstCharacter(InstanceLocale(instance), kItemPositiveForm);
  return form == '0' || form == '2' ? 1 : 0;
}

HostBoolean HOST_CALL currency_formatter::NegativeCurrencySymbolLeads(void* instance) {
  return QueryLocaleFirstCharacter(InstanceLocale(instance), kItemNegSymPrecedes) == '1' ? 1 : 0;
}
