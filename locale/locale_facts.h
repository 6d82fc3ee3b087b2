// The facts of a locale, as every class that answers them reads them: each
// fact's item and the room it is read with, in one table (locale_facts.cpp),
// and the facts with a rule of their own (a day or month by its number, the
// locale's name, the first day of the week). Each reads the locale `locale`
// names (locale_reader.h): the user's own, or one chosen by its name.
#pragma once

#include <stdint.h>

#include "binding/host_types.h"
#include "locale/locale_reader.h"

// The facts read as one item's text.
enum LocaleFact : int32_t {
  kFactDateSeparator,
  kFactDecimalPoint,
  kFactThousandsSeparator,
  kFactAmDesignator,
  kFactPmDesignator,
  kFactLanguageCode,
  kFactCountryCode,
  kFactShortDate,
  kFactLongDate,
  kFactTimeFormat,
  kFactListSeparator,
  kFactCurrencySymbol,
  kFactCurrencyCode,
  kFactMonetaryDecimalPoint,
  kFactMonetaryThousandsSeparator,
};

// The fact's text as QueryLocaleText reads it: null where it cannot be read
// or does not fit its room. One reference for the caller.
HostString QueryLocaleFact(LocaleRef locale, LocaleFact fact);

// Day n (1 = Sunday .. 7 = Saturday), its name or abbreviation; null
// outside 1..7.
HostString QueryDayName(LocaleRef locale, HostInteger dayNumber, bool abbreviated);
// Month n (1..12, 13 for calendars with a thirteenth month), its name or
// abbreviation; null outside 1..13.
HostString QueryMonthName(LocaleRef locale, HostInteger monthNumber, bool abbreviated);

// The locale's name as a BCP 47 tag (LOCALE_SNAME). Systems before that item
// (it came with Windows Vista) still answer the two codes: "de" and "DE"
// make "de-DE", a language alone (a neutral locale without a country)
// stands by itself. Null where neither is there.
HostString QueryLocaleName(LocaleRef locale);

// Whether the locale measures in the metric system (LOCALE_IMEASURE "0"):
// the user's own read by the user's locale number, a named one by its name.
HostBoolean QueryIsMetric(LocaleRef locale);

// The first day of the week in the numbering of QueryDayName (1 = Sunday ..
// 7 = Saturday); 0 where the system does not say.
HostInteger QueryFirstDayOfWeek(LocaleRef locale);
