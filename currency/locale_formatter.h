// The LocaleFormatter class: any locale's facts, and its numbers, dates and
// times written and read. An instance reads the user's own locale until
// UseLocale names another. Its facts are LocaleInfo's (locale/locale_facts.h)
// for that locale; its numbers are written and read by the money grammar
// of CurrencyFormatter with the locale's number settings in place of its
// money settings (CurrencyFormatterData's `numbers`); its dates and times
// are the system's writing (locale/locale_reader.h). The function of
// LocaleFormatter.X is locale_formatter::X; the host calls each through
// locale_formatter_registration.cpp.
#pragma once

#include "binding/host_types.h"
#include "currency/formatter_data.h"

struct LocaleFormatterData {
  // The locale chosen and the number settings, with what they keep.
  CurrencyFormatterData numbers;
};

namespace locale_formatter {

void Constructor(LocaleFormatterData* formatter);
void Destructor(LocaleFormatterData* formatter);

// The locale (as CurrencyFormatter's UseLocale and LocaleName).
HostBoolean UseLocale(LocaleFormatterData* formatter, HostString localeName);
HostString LocaleName(LocaleFormatterData* formatter);

// The facts, as LocaleInfo's methods of the same names answer them.
HostString LanguageCode(LocaleFormatterData* formatter);
HostString CountryCode(LocaleFormatterData* formatter);
HostString DayName(LocaleFormatterData* formatter, HostInteger dayNumber);
HostString DayNameAbbrev(LocaleFormatterData* formatter, HostInteger dayNumber);
HostString MonthName(LocaleFormatterData* formatter, HostInteger monthNumber);
HostString MonthNameAbbrev(LocaleFormatterData* formatter, HostInteger monthNumber);
HostString AMDesignator(LocaleFormatterData* formatter);
HostString PMDesignator(LocaleFormatterData* formatter);
HostString DateSeparator(LocaleFormatterData* formatter);
HostString DecimalPoint(LocaleFormatterData* formatter);
HostString ThousandsSeparator(LocaleFormatterData* formatter);
HostString ListSeparator(LocaleFormatterData* formatter);
HostBoolean IsMetric(LocaleFormatterData* formatter);
HostString ShortDateFormat(LocaleFormatterData* formatter);
HostString LongDateFormat(LocaleFormatterData* formatter);
HostString TimeFormat(LocaleFormatterData* formatter);
HostInteger FirstDayOfWeek(LocaleFormatterData* formatter);

// Numbers: `digits` 0..9 fraction digits, -1 the locale's own; any other
// count, NaN and the infinities give the empty text. ParseNumber reads
// what FormatNumber writes and what users type in the locale's number
// format; NaN for a text that is no number.
HostString FormatNumber(LocaleFormatterData* formatter, double value, HostInteger digits);
double ParseNumber(LocaleFormatterData* formatter, HostString text);

// Dates of the years 1601 to 9999 and times of the day 0:00:00 to 23:59:59;
// the empty text for any other.
HostString FormatDate(LocaleFormatterData* formatter, HostInteger year, HostInteger month, HostInteger day,
                      HostBoolean longFormat);
HostString FormatTime(LocaleFormatterData* formatter, HostInteger hour, HostInteger minute, HostInteger second);

}  // namespace locale_formatter
