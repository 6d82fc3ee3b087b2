// The CurrencyFormatter accessors: the instance's two patterns, its
// currency symbol and monetary separators (cached per instance; for a
// LocaleFormatter's numbers the number separators and no currency), the fixed
// signs, the currency code and fraction digits (asked afresh) and where the
// symbol stands. Each reads the locale the instance reads (InstanceLocale);
// the symbol, the code and the digits are those of the currency it chose
// where it chose one (UseCurrency).
#include "binding/host_binding.h"
#include "binding/host_text.h"
#include "currency/accessors.h"
#include "currency/currency_formatter.h"
#include "currency/pattern_synthesis.h"
#include "locale/locale_facts.h"
#include "locale/locale_reader.h"
#include "system/system.h"

namespace {

// The chosen currency's code, null where none was chosen.
HostString ChosenCode(CurrencyFormatterData* formatter) {
  const CurrencyChoice& currency = formatter->currency;
  return currency.chosen ? BuildAsciiText(currency.code, 3) : nullptr;
}

// The chosen symbol (one more reference to the caller's text), or the code
// where the symbol was left empty; the locale's own without a choice.
HostString QuerySymbol(CurrencyFormatterData* formatter) {
  if (formatter->numbers) return nullptr;
  const CurrencyChoice& currency = formatter->currency;
  if (!currency.chosen) return QueryLocaleFact(InstanceLocale(formatter), kFactCurrencySymbol);
  if (currency.symbol == nullptr) return ChosenCode(formatter);
  HostLockString(currency.symbol);
  return currency.symbol;
}
HostString QueryDecimalPoint(CurrencyFormatterData* formatter) {
  return QueryLocaleFact(InstanceLocale(formatter), formatter->numbers ? kFactDecimalPoint : kFactMonetaryDecimalPoint);
}
HostString QueryThousandsSeparator(CurrencyFormatterData* formatter) {
  return QueryLocaleFact(InstanceLocale(formatter),
                         formatter->numbers ? kFactThousandsSeparator : kFactMonetaryThousandsSeparator);
}
HostString BuildNegativeSign(CurrencyFormatterData*) { return BuildAsciiText("-", 1); }
// The positive sign is always empty: nothing is built.
HostString BuildPositiveSign(CurrencyFormatterData*) { return nullptr; }

}  // namespace

HostString currency_formatter::PositiveCurrencyFormat(CurrencyFormatterData* formatter) {
  return LockedCachedText(formatter, &formatter->positiveFormat, BuildPositivePatternText);
}

HostString currency_formatter::NegativeCurrencyFormat(CurrencyFormatterData* formatter) {
  return LockedCachedText(formatter, &formatter->negativeFormat, BuildNegativePatternText);
}

HostString currency_formatter::CurrencySymbol(CurrencyFormatterData* formatter) {
  return LockedCachedText(formatter, &formatter->currencySymbol, QuerySymbol);
}

HostString currency_formatter::DecimalPoint(CurrencyFormatterData* formatter) {
  return LockedCachedText(formatter, &formatter->decimalPoint, QueryDecimalPoint);
}

HostString currency_formatter::ThousandsSeparator(CurrencyFormatterData* formatter) {
  return LockedCachedText(formatter, &formatter->thousandsSeparator, QueryThousandsSeparator);
}

HostString CachedDecimalPoint(CurrencyFormatterData* formatter) {
  return CachedText(formatter, &formatter->decimalPoint, QueryDecimalPoint);
}

HostString CachedThousandsSeparator(CurrencyFormatterData* formatter) {
  return CachedText(formatter, &formatter->thousandsSeparator, QueryThousandsSeparator);
}

HostString CachedCurrencySymbol(CurrencyFormatterData* formatter) {
  return CachedText(formatter, &formatter->currencySymbol, QuerySymbol);
}

HostString CachedNegativeSign(CurrencyFormatterData* formatter) {
  return CachedText(formatter, &formatter->negativeSign, BuildNegativeSign);
}

HostString currency_formatter::NegativeSign(CurrencyFormatterData* formatter) {
  return LockedCachedText(formatter, &formatter->negativeSign, BuildNegativeSign);
}

HostString currency_formatter::PositiveSign(CurrencyFormatterData* formatter) {
  return LockedCachedText(formatter, &formatter->positiveSign, BuildPositiveSign);
}

// Not cached: every call asks the system (or builds the chosen code).
HostString currency_formatter::CurrencyCode(CurrencyFormatterData* formatter) {
  if (formatter->numbers) return nullptr;
  if (formatter->currency.chosen) return ChosenCode(formatter);
  return QueryLocaleFact(InstanceLocale(formatter), kFactCurrencyCode);
}

// Not cached: every call asks the system, as the patterns were read.
HostInteger currency_formatter::CurrencyDigits(CurrencyFormatterData* formatter) {
  int32_t digits = 0;
  return ReadCurrencyDigits(formatter, &digits) ? digits : -1;
}

// Forms 0 ($1.1) and 2 ($ 1.1) put the symbol first.
HostBoolean currency_formatter::PositiveCurrencySymbolLeads(CurrencyFormatterData* formatter) {
  const char form = QueryLocaleFirstCharacter(InstanceLocale(formatter), kItemPositiveForm);
  return form == '0' || form == '2' ? 1 : 0;
}

HostBoolean currency_formatter::NegativeCurrencySymbolLeads(CurrencyFormatterData* formatter) {
  return QueryLocaleFirstCharacter(InstanceLocale(formatter), kItemNegSymPrecedes) == '1' ? 1 : 0;
}
