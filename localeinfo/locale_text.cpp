// The LocaleInfo methods that answer facts of the user's locale: each one
// the fact of locale/locale_facts.h it names, read from the user's own
// locale.
#include "locale/locale_facts.h"
#include "locale/locale_reader.h"
#include "localeinfo/localeinfo.h"

// Answers each method by handing kUserLocale to one query and returning its result unchanged.
// Nothing is kept between calls, and arguments are neither checked nor adjusted here, so what an
// out-of-range number or a failed query gives is decided by the query. Separators, designators,
// codes and pictures share QueryLocaleFact and differ only in the constant passed; the other
// methods have queries of their own.
HostBoolean HOST_CALL locale_info::IsMetric(void) { return QueryIsMetric(kUserLocale); }

// The last argument picks the form: false here for the full name, true in DayNameAbbrev; the month
// methods use the same flag.
HostString HOST_CALL locale_info::DayName(HostInteger dayNumber) { return QueryDayName(kUserLocale, dayNumber, false); }
HostString HOST_CALL locale_info::DayNameAbbrev(HostInteger dayNumber) {
  return QueryDayName(kUserLocale, dayNumber, true);
}
HostString HOST_CALL locale_info::MonthName(HostInteger monthNumber) {
  return QueryMonthName(kUserLocale, monthNumber, false);
}
HostString HOST_CALL locale_info::MonthNameAbbrev(HostInteger monthNumber) {
  return QueryMonthName(kUserLocale, monthNumber, true);
}

HostString HOST_CALL locale_info::DateSeparator(void) { return QueryLocaleFact(kUserLocale, kFactDateSeparator); }
HostString HOST_CALL locale_info::DecimalPoint(void) { return QueryLocaleFact(kUserLocale, kFactDecimalPoint); }
HostString HOST_CALL locale_info::ThousandsSeparator(void) {
  return QueryLocaleFact(kUserLocale, kFactThousandsSeparator);
}
HostString HOST_CALL locale_info::AMDesignator(void) { return QueryLocaleFact(kUserLocale, kFactAmDesignator); }
HostString HOST_CALL locale_info::PMDesignator(void) { return QueryLocaleFact(kUserLocale, kFactPmDesignator); }

HostString HOST_CALL locale_info::LocaleName(void) { return QueryLocaleName(kUserLocale); }
HostString HOST_CALL locale_info::LanguageCode(void) { return QueryLocaleFact(kUserLocale, kFactLanguageCode); }
HostString HOST_CALL locale_info::CountryCode(void) { return QueryLocaleFact(kUserLocale, kFactCountryCode); }
HostString HOST_CALL locale_info::ShortDateFormat(void) { return QueryLocaleFact(kUserLocale, kFactShortDate); }
HostString HOST_CALL locale_info::LongDateFormat(void) { return QueryLocaleFact(kUserLocale, kFactLongDate); }
HostString HOST_CALL locale_info::TimeFormat(void) { return QueryLocaleFact(kUserLocale, kFactTimeFormat); }
HostString HOST_CALL locale_info::ListSeparator(void) { return QueryLocaleFact(kUserLocale, kFactListSeparator); }
// The number is passed on as the query counts it, with no renumbering here.
HostInteger HOST_CALL locale_info::FirstDayOfWeek(void) { return QueryFirstDayOfWeek(kUserLocale); }
