// The LocaleInfo class-level methods and the three global methods, one
// function each, exactly as the host calls them.
#pragma once

#include "binding/host_types.h"

// Global methods.
HostString HOST_CALL GetLabelString(HostInteger labelNumber);
HostColor HOST_CALL GetLabelColor(HostInteger labelNumber);
HostInteger HOST_CALL GetSystemEncoding(void);

// LocaleInfo: the function of LocaleInfo.X is locale_info::X.
namespace locale_info {

// Locale text queries.
HostBoolean HOST_CALL IsMetric(void);
HostString HOST_CALL DayName(HostInteger dayNumber);
HostString HOST_CALL DayNameAbbrev(HostInteger dayNumber);
HostString HOST_CALL MonthName(HostInteger monthNumber);
HostString HOST_CALL MonthNameAbbrev(HostInteger monthNumber);
HostString HOST_CALL DateSeparator(void);
HostString HOST_CALL DecimalPoint(void);
HostString HOST_CALL ThousandsSeparator(void);
HostString HOST_CALL AMDesignator(void);
HostString HOST_CALL PMDesignator(void);

// The locale's name and codes, date and time pictures, the week
// and the list separator.
HostString HOST_CALL LocaleName(void);
HostString HOST_CALL LanguageCode(void);
HostString HOST_CALL CountryCode(void);
HostString HOST_CALL ShortDateFormat(void);
HostString HOST_CALL LongDateFormat(void);
HostString HOST_CALL TimeFormat(void);
HostInteger HOST_CALL FirstDayOfWeek(void);
HostString HOST_CALL ListSeparator(void);

// Identity, time zone and placeholders.
HostString HOST_CALL ComputerName(void);
HostString HOST_CALL UserName(HostBoolean useShortName);
HostInteger HOST_CALL LocationGMTDelta(void);
HostBoolean HOST_CALL LocationDlsFlag(void);
double HOST_CALL LocationLatitude(void);
double HOST_CALL LocationLongitude(void);
HostString HOST_CALL TimeZoneName(void);

}  // namespace locale_info
