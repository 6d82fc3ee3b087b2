// The Windows locale item numbers (LCTYPE) and item flags the plug-in, its
// system layers and its tests use, each written here once. They are the
// numbers GetLocaleInfo takes; the posix and fake layers answer the same
// numbers, so the plug-in's code never knows which layer it runs on.
#pragma once

#include <stdint.h>

// Locale numbers and item flags.
enum : uint32_t {
  kLocaleUserDefault = 0x400,           // LOCALE_USER_DEFAULT
  kLocaleSystemDefault = 0x800,         // LOCALE_SYSTEM_DEFAULT
  kLocaleReturnNumber = 0x20000000,     // LOCALE_RETURN_NUMBER: the value as a 32-bit number
  kLocaleUseCpAcp = 0x40000000,         // LOCALE_USE_CP_ACP
  kLocaleNoUserOverride = 0x80000000,   // LOCALE_NOUSEROVERRIDE
};

// Items, in numeric order.
enum : uint32_t {
  kItemListSeparator = 0x0C,      // LOCALE_SLIST
  kItemMeasure = 0x0D,            // LOCALE_IMEASURE: "0" metric, "1" U.S.
  kItemDecimal = 0x0E,            // LOCALE_SDECIMAL
  kItemThousand = 0x0F,           // LOCALE_STHOUSAND
  kItemCurrency = 0x14,           // LOCALE_SCURRENCY
  kItemIntlSymbol = 0x15,         // LOCALE_SINTLSYMBOL
  kItemMonDecimal = 0x16,         // LOCALE_SMONDECIMALSEP
  kItemMonThousand = 0x17,        // LOCALE_SMONTHOUSANDSEP
  kItemMonGrouping = 0x18,        // LOCALE_SMONGROUPING, e.g. "3;0" or "3;2;0"
  kItemCurrDigits = 0x19,         // LOCALE_ICURRDIGITS
  kItemIntlCurrDigits = 0x1A,     // LOCALE_IINTLCURRDIGITS
  kItemPositiveForm = 0x1B,       // LOCALE_ICURRENCY
  kItemNegativeForm = 0x1C,       // LOCALE_INEGCURR
  kItemDateSeparator = 0x1D,      // LOCALE_SDATE
  kItemShortDate = 0x1F,          // LOCALE_SSHORTDATE, a picture such as "dd.MM.yyyy"
  kItemLongDate = 0x20,           // LOCALE_SLONGDATE
  kItemAm = 0x28,                 // LOCALE_S1159
  kItemPm = 0x29,                 // LOCALE_S2359
  kItemDayName1 = 0x2A,           // LOCALE_SDAYNAME1 (Monday) .. 0x30 (Sunday)
  kItemAbbrevDayName1 = 0x31,     // LOCALE_SABBREVDAYNAME1 .. 0x37
  kItemMonthName1 = 0x38,         // LOCALE_SMONTHNAME1 .. 0x43
  kItemAbbrevMonthName1 = 0x44,   // LOCALE_SABBREVMONTHNAME1 .. 0x4F
  kItemPositiveSign = 0x50,       // LOCALE_SPOSITIVESIGN
  kItemNegativeSign = 0x51,       // LOCALE_SNEGATIVESIGN
  kItemPosSymPrecedes = 0x54,     // LOCALE_IPOSSYMPRECEDES
  kItemNegSymPrecedes = 0x56,     // LOCALE_INEGSYMPRECEDES
  kItemLanguageCode = 0x59,       // LOCALE_SISO639LANGNAME, e.g. "de"
  kItemCountryCode = 0x5A,        // LOCALE_SISO3166CTRYNAME, e.g. "DE"
  kItemLocaleName = 0x5C,         // LOCALE_SNAME, e.g. "de-DE" (Windows Vista on)
  kItemTimeFormat = 0x1003,       // LOCALE_STIMEFORMAT, a picture such as "HH:mm:ss"
  kItemFirstDayOfWeek = 0x100C,   // LOCALE_IFIRSTDAYOFWEEK: 0 Monday .. 6 Sunday
  kItemMonthName13 = 0x100E,      // LOCALE_SMONTHNAME13
  kItemAbbrevMonthName13 = 0x100F,  // LOCALE_SABBREVMONTHNAME13
};

// The last of each run of seven day and twelve month items.
enum : uint32_t {
  kItemSunday = kItemDayName1 + 6,              // LOCALE_SDAYNAME7
  kItemAbbrevSunday = kItemAbbrevDayName1 + 6,  // LOCALE_SABBREVDAYNAME7
};
