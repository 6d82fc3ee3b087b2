// LocaleFormatter's instance methods, each paired with its declaration text,
// and the class with its constructor and destructor; each function the host
// calls hands the instance's record to the method's own function. A method
// is added by adding its row at the end (the host keeps the order of the
// rows), and the count the host is given is computed.
#include "binding/method_table.h"
#include "currency/locale_formatter.h"
#include "currency/registration.h"

namespace {

template <auto method>
RecordWord OnRecord() {
  return Word(&InstanceMethod<method, &gLocaleFormatterClass>::Call);
}

}  // namespace

MethodEntry gLocaleFormatterMethods[] = {
    Method(OnRecord<&locale_formatter::UseLocale>(), "UseLocale(localeName as String) as Boolean"),
    Method(OnRecord<&locale_formatter::LocaleName>(), "LocaleName() as String"),
    Method(OnRecord<&locale_formatter::LanguageCode>(), "LanguageCode() as String"),
    Method(OnRecord<&locale_formatter::CountryCode>(), "CountryCode() as String"),
    Method(OnRecord<&locale_formatter::DayName>(), "DayName(dayNumber as Integer) as String"),
    Method(OnRecord<&locale_formatter::DayNameAbbrev>(), "DayNameAbbrev(dayNumber as Integer) as String"),
    Method(OnRecord<&locale_formatter::MonthName>(), "MonthName(monthNumber as Integer) as String"),
    Method(OnRecord<&locale_formatter::MonthNameAbbrev>(), "MonthNameAbbrev(monthNumber as Integer) as String"),
    Method(OnRecord<&locale_formatter::AMDesignator>(), "AMDesignator() as String"),
    Method(OnRecord<&locale_formatter::PMDesignator>(), "PMDesignator() as String"),
    Method(OnRecord<&locale_formatter::DateSeparator>(), "DateSeparator() as String"),
    Method(OnRecord<&locale_formatter::DecimalPoint>(), "DecimalPoint() as String"),
    Method(OnRecord<&locale_formatter::ThousandsSeparator>(), "ThousandsSeparator() as String"),
    Method(OnRecord<&locale_formatter::ListSeparator>(), "ListSeparator() as String"),
    Method(OnRecord<&locale_formatter::IsMetric>(), "IsMetric as Boolean"),
    Method(OnRecord<&locale_formatter::ShortDateFormat>(), "ShortDateFormat() as String"),
    Method(OnRecord<&locale_formatter::LongDateFormat>(), "LongDateFormat() as String"),
    Method(OnRecord<&locale_formatter::TimeFormat>(), "TimeFormat() as String"),
    Method(OnRecord<&locale_formatter::FirstDayOfWeek>(), "FirstDayOfWeek() as Integer"),
    Method(OnRecord<&locale_formatter::FormatNumber>(), "FormatNumber(value as Double, digits as Integer) as String"),
    Method(OnRecord<&locale_formatter::ParseNumber>(), "ParseNumber(text as String) as Double"),
    Method(OnRecord<&locale_formatter::FormatDate>(),
           "FormatDate(year as Integer, month as Integer, day as Integer, longFormat as Boolean) as String"),
    Method(OnRecord<&locale_formatter::FormatTime>(),
           "FormatTime(hour as Integer, minute as Integer, second as Integer) as String"),
};

ClassDefinition gLocaleFormatterClass =
    InstanceClassDefinition("LocaleFormatter", sizeof(LocaleFormatterData), OnRecord<&locale_formatter::Constructor>(),
                            OnRecord<&locale_formatter::Destructor>(), gLocaleFormatterMethods);
