// The LocaleFormatter methods (locale_formatter.h): each hands its locale
// to the one function that answers it for every class.
#include "currency/locale_formatter.h"

#include "currency/currency_formatter.h"
#include "locale/locale_facts.h"
#include "locale/locale_reader.h"
#include "system/civil_date.h"

namespace {

// The chosen locale lives in the embedded number settings, where UseLocale stores it. Facts, dates
// and times come through here and numbers use the same record, so one UseLocale call moves them
// all together.
LocaleRef Locale(const LocaleFormatterData* formatter) { return InstanceLocale(&formatter->numbers); }

HostString Fact(const LocaleFormatterData* formatter, LocaleFact fact) {
  return QueryLocaleFact(Locale(formatter), fact);
}

}  // namespace

void locale_formatter::Constructor(LocaleFormatterData* formatter) {
  currency_formatter::Constructor(&formatter->numbers);
  // Set after the base constructor has run, so that nothing it initialises can overwrite the flag.
  // Among other things it makes ParseNumber accept parentheses only where the locale's negative
  // pattern has them.
  formatter->numbers.numbers = true;
}

void locale_formatter::Destructor(LocaleFormatterData* formatter) {
  // The record holds nothing besides these settings, so this releases everything; a field added to
  // LocaleFormatterData that owns a string needs its own release here.
  currency_formatter::Destructor(&formatter->numbers);
}

HostBoolean locale_formatter::UseLocale(LocaleFormatterData* formatter, HostString localeName) {
  // A refused tag gives 0 and leaves the previous locale and its cached strings in place. An
  // accepted one drops the cache, and the empty tag goes back to the user's own locale.
  return currency_formatter::UseLocale(&formatter->numbers, localeName);
}

HostString locale_formatter::LocaleName(LocaleFormatterData* formatter) {
  return currency_formatter::LocaleName(&formatter->numbers);
}

HostString locale_formatter::LanguageCode(LocaleFormatterData* formatter) { return Fact(formatter, kFactLanguageCode); }
HostString locale_formatter::CountryCode(LocaleFormatterData* formatter) { return Fact(formatter, kFactCountryCode); }

HostString locale_formatter::DayName(LocaleFormatterData* formatter, HostInteger dayNumber) {
  return QueryDayName(Locale(formatter), dayNumber, false);
}
HostString locale_formatter::DayNameAbbrev(LocaleFormatterData* formatter, HostInteger dayNumber) {
  return QueryDayName(Locale(formatter), dayNumber, true);
}
HostString locale_formatter::MonthName(LocaleFormatterData* formatter, HostInteger monthNumber) {
  return QueryMonthName(Locale(formatter), monthNumber, false);
}
HostString locale_formatter::MonthNameAbbrev(LocaleFormatterData* formatter, HostInteger monthNumber) {
  return QueryMonthName(Locale(formatter), monthNumber, true);
}

HostString locale_formatter::AMDesignator(LocaleFormatterData* formatter) { return Fact(formatter, kFactAmDesignator); }
HostString locale_formatter::PMDesignator(LocaleFormatterData* formatter) { return Fact(formatter, kFactPmDesignator); }
HostString locale_formatter::DateSeparator(LocaleFormatterData* formatter) {
  return Fact(formatter, kFactDateSeparator);
}
// Asked of the locale as a fact, while FormatNumber and ParseNumber work with the separators
// cached in the number settings.
HostString locale_formatter::DecimalPoint(LocaleFormatterData* formatter) { return Fact(formatter, kFactDecimalPoint); }
HostString locale_formatter::ThousandsSeparator(LocaleFormatterData* formatter) {
  return Fact(formatter, kFactThousandsSeparator);
}
HostString locale_formatter::ListSeparator(LocaleFormatterData* formatter) {
  return Fact(formatter, kFactListSeparator);
}
HostBoolean locale_formatter::IsMetric(LocaleFormatterData* formatter) { return QueryIsMetric(Locale(formatter)); }
HostString locale_formatter::ShortDateFormat(LocaleFormatterData* formatter) { return Fact(formatter, kFactShortDate); }
HostString locale_formatter::LongDateFormat(LocaleFormatterData* formatter) { return Fact(formatter, kFactLongDate); }
HostString locale_formatter::TimeFormat(LocaleFormatterData* formatter) { return Fact(formatter, kFactTimeFormat); }
HostInteger locale_formatter::FirstDayOfWeek(LocaleFormatterData* formatter) {
  return QueryFirstDayOfWeek(Locale(formatter));
}

HostString locale_formatter::FormatNumber(LocaleFormatterData* formatter, double value, HostInteger digits) {
  // FormatAtDigits takes any negative count as the locale's own digits, so -2 has to be refused
  // here. With 0 digits, 2.5 is rounded half away from zero and gives 3.
  if (digits < -1 || digits > 9) return nullptr;
  return currency_formatter::FormatAtDigits(&formatter->numbers, value, digits);
}

// Parse's reading, over the number settings: no currency stands in them.
double locale_formatter::ParseNumber(LocaleFormatterData* formatter, HostString text) {
  return currency_formatter::Parse(&formatter->numbers, text);
}

HostString locale_formatter::FormatDate(LocaleFormatterData* formatter, HostInteger year, HostInteger month,
                                        HostInteger day, HostBoolean longFormat) {
  // The checks come before the casts below, where a negative number would wrap: -1 would become
  // 65535. The system's file time also starts at 1601.
  if (year < 1601 || year > 9999 || !CivilDateExists(year, month, day)) return nullptr;
  SysSystemTime date{};
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  // Derived from the date, as the caller passes no weekday; the system counts from 0 for Sunday to
  // 6 for Saturday.
  date.wDayOfWeek = static_cast<uint16_t>(CivilDayOfWeek(year, month, day));
  // Any nonzero host Boolean asks for the long form.
  return QueryDateText(Locale(formatter), date, longFormat != 0);
}

HostString locale_formatter::FormatTime(LocaleFormatterData* formatter, HostInteger hour, HostInteger minute,
                                        HostInteger second) {
  // Hour 24 and second 60 are refused too, so the casts below lose nothing.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return nullptr;
  // A day that exists, which the system checks as it checks a date.
  SysSystemTime time{};
  time.wYear = 2000;
  time.wMonth = 1;
  time.wDay = 1;
  // 1 January 2000 was a Saturday, which is 6 in the system's count; a change to the date above
  // must change this as well.
  time.wDayOfWeek = 6;
  time.wHour = static_cast<uint16_t>(hour);
  time.wMinute = static_cast<uint16_t>(minute);
  time.wSecond = static_cast<uint16_t>(second);
  return QueryTimeText(Locale(formatter), time);
}
