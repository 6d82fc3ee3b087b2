// The LocaleInfo class-level methods and the three global methods, one
// function each, exactly as the host calls them.
#pragma once

#include "plugin/host_types.h"

// Global methods.
HostString HOST_CALL GetLabelString(HostInteger labelNumber);
HostColor HOST_CALL GetLabelColor(HostInteger labelNumber);
HostInteger HOST_CALL GetSystemEncoding(void);

// LocaleInfo, locale text queries.
HostBoolean HOST_CALL LocaleIsMetric(void);
HostString HOST_CALL LocaleDayName(HostInteger dayNumber);
HostString HOST_CALL LocaleDayNameAbbrev(HostInteger dayNumber);
HostString HOST_CALL LocaleMonthName(HostInteger monthNumber);
HostString HOST_CALL LocaleMonthNameAbbrev(HostInteger monthNumber);
HostString HOST_CALL LocaleDateSeparator(void);
HostString HOST_CALL LocaleDecimalPoint(void);
HostString HOST_CALL LocaleThousandsSeparator(void);
HostString HOST_CALL LocaleAMDesignator(void);
HostString HOST_CALL LocalePMDesignator(void);

// LocaleInfo, the locale's name and codes, date and time pictures, the week
// and the list separator.
HostString HOST_CALL LocaleLocaleName(void);
HostString HOST_CALL LocaleLanguageCode(void);
HostString HOST_CALL LocaleCountryCode(void);
HostString HOST_CALL LocaleShortDateFormat(void);
HostString HOST_CALL LocaleLongDateFormat(void);
HostString HOST_CALL LocaleTimeFormat(void);
HostInteger HOST_CALL LocaleFirstDayOfWeek(void);
HostString HOST_CALL LocaleListSeparator(void);

// LocaleInfo, identity, time zone and placeholders.
HostString HOST_CALL LocaleComputerName(void);
HostString HOST_CALL LocaleUserName(HostBoolean useShortName);
HostInteger HOST_CALL LocaleLocationGMTDelta(void);
HostBoolean HOST_CALL LocaleLocationDlsFlag(void);
double HOST_CALL LocaleLocationLatitude(void);
double HOST_CALL LocaleLocationLongitude(void);
HostString HOST_CALL LocaleTimeZoneName(void);
