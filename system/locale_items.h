// The Windows locale item numbers (LCTYPE) and item flags the plug-in, its
// system layers and its tests use, each written here once. They are the
// numbers GetLocaleInfo takes; the posix and fake layers answer the same
// numbers, so the plug-in's code never knows which layer it runs on.
#pragma once

#include <stdint.h>

// Locale numbers and item flags.
constexpr uint32_t kLocaleUserDefault = 0x400;  // LOCALE_USER_DEFAULT
constexpr uint32_t kLocaleSystemDefault = 0x800;  // LOCALE_SYSTEM_DEFAULT
constexpr uint32_t kLocaleReturnNumber = 0x20000000;  // LOCALE_RETURN_NUMBER: the value as a 32-bit number
constexpr uint32_t kLocaleUseCpAcp = 0x40000000;  // LOCALE_USE_CP_ACP
constexpr uint32_t kLocaleNoUserOverride = 0x80000000;  // LOCALE_NOUSEROVERRIDE
// Units of a locale name, its terminator counted (LOCALE_NAME_MAX_LENGTH).
constexpr int32_t kLocaleNameMaxLength = 85;

// Items, in numeric order.
constexpr uint32_t kItemListSeparator = 0x0C;  // LOCALE_SLIST
constexpr uint32_t kItemMeasure = 0x0D;  // LOCALE_IMEASURE: "0" metric, "1" U.S.
constexpr uint32_t kItemDecimal = 0x0E;  // LOCALE_SDECIMAL
constexpr uint32_t kItemThousand = 0x0F;  // LOCALE_STHOUSAND
constexpr uint32_t kItemGrouping = 0x10;  // LOCALE_SGROUPING, e.g. "3;0" or "3;2;0"
constexpr uint32_t kItemDigits = 0x11;  // LOCALE_IDIGITS: fraction digits of a number
constexpr uint32_t kItemLeadingZero = 0x12;  // LOCALE_ILZERO: "1" writes 0.5, "0" .5
constexpr uint32_t kItemCurrency = 0x14;  // LOCALE_SCURRENCY
constexpr uint32_t kItemIntlSymbol = 0x15;  // LOCALE_SINTLSYMBOL
constexpr uint32_t kItemMonDecimal = 0x16;  // LOCALE_SMONDECIMALSEP
constexpr uint32_t kItemMonThousand = 0x17;  // LOCALE_SMONTHOUSANDSEP
constexpr uint32_t kItemMonGrouping = 0x18;  // LOCALE_SMONGROUPING, e.g. "3;0" or "3;2;0"
constexpr uint32_t kItemCurrDigits = 0x19;  // LOCALE_ICURRDIGITS
constexpr uint32_t kItemPositiveForm = 0x1B;  // LOCALE_ICURRENCY
constexpr uint32_t kItemNegativeForm = 0x1C;  // LOCALE_INEGCURR
constexpr uint32_t kItemDateSeparator = 0x1D;  // LOCALE_SDATE
constexpr uint32_t kItemShortDate = 0x1F;  // LOCALE_SSHORTDATE, a picture such as "dd.MM.yyyy"
constexpr uint32_t kItemLongDate = 0x20;  // LOCALE_SLONGDATE
constexpr uint32_t kItemAm = 0x28;  // LOCALE_S1159
constexpr uint32_t kItemPm = 0x29;  // LOCALE_S2359
constexpr uint32_t kItemDayName1 = 0x2A;  // LOCALE_SDAYNAME1 (Monday) .. 0x30 (Sunday)
constexpr uint32_t kItemAbbrevDayName1 = 0x31;  // LOCALE_SABBREVDAYNAME1 .. 0x37
constexpr uint32_t kItemMonthName1 = 0x38;  // LOCALE_SMONTHNAME1 .. 0x43
constexpr uint32_t kItemAbbrevMonthName1 = 0x44;  // LOCALE_SABBREVMONTHNAME1 .. 0x4F
// The locale's own signs are part of the seam though no plug-in code asks
// for them (CurrencyFormatter's signs are "-" and empty whatever the locale
// says): every layer answers them, the posix suite checks those answers and
// the unit tests script the negative sign to show that it is left alone.
constexpr uint32_t kItemPositiveSign = 0x50;  // LOCALE_SPOSITIVESIGN
constexpr uint32_t kItemNegativeSign = 0x51;  // LOCALE_SNEGATIVESIGN
constexpr uint32_t kItemNegSymPrecedes = 0x56;  // LOCALE_INEGSYMPRECEDES
constexpr uint32_t kItemLanguageCode = 0x59;  // LOCALE_SISO639LANGNAME, e.g. "de"
constexpr uint32_t kItemCountryCode = 0x5A;  // LOCALE_SISO3166CTRYNAME, e.g. "DE"
constexpr uint32_t kItemLocaleName = 0x5C;  // LOCALE_SNAME, e.g. "de-DE" (Windows Vista on)
constexpr uint32_t kItemTimeFormat = 0x1003;  // LOCALE_STIMEFORMAT, a picture such as "HH:mm:ss"
constexpr uint32_t kItemFirstDayOfWeek = 0x100C;  // LOCALE_IFIRSTDAYOFWEEK: 0 Monday .. 6 Sunday
constexpr uint32_t kItemMonthName13 = 0x100E;  // LOCALE_SMONTHNAME13
constexpr uint32_t kItemAbbrevMonthName13 = 0x100F;  // LOCALE_SABBREVMONTHNAME13
constexpr uint32_t kItemNegativeNumber = 0x1010;  // LOCALE_INEGNUMBER: 0 (1.1), 1 -1.1, 2 - 1.1, 3 1.1-, 4 1.1 -

// The flags of GetDateFormat: which of the locale's date formats writes the
// date (the time is always written by LOCALE_STIMEFORMAT's).
constexpr uint32_t kDateShortDate = 0x1;  // DATE_SHORTDATE
constexpr uint32_t kDateLongDate = 0x2;  // DATE_LONGDATE

// Sunday, the last of the seven day names and of the seven abbreviations.
constexpr uint32_t kItemSunday = kItemDayName1 + 6;  // LOCALE_SDAYNAME7
constexpr uint32_t kItemAbbrevSunday = kItemAbbrevDayName1 + 6;  // LOCALE_SABBREVDAYNAME7
