// CurrencyFormatter's instance methods, each paired with its declaration
// text, and the class with its constructor and destructor; each function the
// host calls hands the instance's record to the method's own function. The table is as
// long as its rows: a method is added by adding its row at the end (the host
// keeps the order of the rows), and the count the host is given is computed.
#include "currency/registration.h"

#include "binding/method_table.h"
#include "currency/currency_formatter.h"

namespace {

// The host calls each method with the instance; the function of the row gets
// the instance's record.
template <auto method>
RecordWord OnRecord() {
  return Word(&InstanceMethod<method, &gCurrencyFormatterClass>::Call);
}

}  // namespace

MethodEntry gCurrencyFormatterMethods[] = {
    Method(OnRecord<&currency_formatter::PositiveCurrencyFormat>(), "PositiveCurrencyFormat() as String"),
    Method(OnRecord<&currency_formatter::NegativeCurrencyFormat>(), "NegativeCurrencyFormat() as String"),
    Method(OnRecord<&currency_formatter::CurrencyCode>(), "CurrencyCode() as String"),
    Method(OnRecord<&currency_formatter::CurrencySymbol>(), "CurrencySymbol() as String"),
    Method(OnRecord<&currency_formatter::PositiveCurrencySymbolLeads>(), "PositiveCurrencySymbolLeads() as Boolean"),
    Method(OnRecord<&currency_formatter::NegativeCurrencySymbolLeads>(), "NegativeCurrencySymbolLeads() as Boolean"),
    Method(OnRecord<&currency_formatter::NegativeSign>(), "NegativeSign() as String"),
    Method(OnRecord<&currency_formatter::PositiveSign>(), "PositiveSign() as String"),
    Method(OnRecord<&currency_formatter::DecimalPoint>(), "DecimalPoint() as String"),
    Method(OnRecord<&currency_formatter::ThousandsSeparator>(), "ThousandsSeparator() as String"),
    Method(OnRecord<&currency_formatter::Format>(), "Format(value as Double) as String"),
    Method(OnRecord<&currency_formatter::FormatWithPatterns>(),
           "Format(value as Double, positiveFormat as String,negativeFormat as String) as String"),
    Method(OnRecord<&currency_formatter::CurrencyDigits>(), "CurrencyDigits() as Integer"),
    Method(OnRecord<&currency_formatter::Parse>(), "Parse(text as String) as Double"),
    Method(OnRecord<&currency_formatter::ParseWithPatterns>(),
           "Parse(text as String, positiveFormat as String, negativeFormat as String) as Double"),
    Method(OnRecord<&currency_formatter::UseLocale>(), "UseLocale(localeName as String) as Boolean"),
    Method(OnRecord<&currency_formatter::UseCurrency>(),
           "UseCurrency(currencyCode as String, currencySymbol as String, currencyDigits as Integer) as Boolean"),
    Method(OnRecord<&currency_formatter::LocaleName>(), "LocaleName() as String"),
};

ClassDefinition gCurrencyFormatterClass =
    InstanceClassDefinition("CurrencyFormatter", sizeof(CurrencyFormatterData),
                            OnRecord<&currency_formatter::Constructor>(), OnRecord<&currency_formatter::Destructor>(),
                            gCurrencyFormatterMethods);
