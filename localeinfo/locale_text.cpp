// Locale text queries: day and month names, separators, designators and the
// measurement system of the current user.
#include "localeinfo/localeinfo.h"
#include "plugin/host_binding.h"
#include "plugin/startup.h"

namespace {

// Locale items (LCTYPE) asked for here.
enum : SysLctype {
  kItemMeasure = 0x0D,          // LOCALE_IMEASURE
  kItemDecimal = 0x0E,          // LOCALE_SDECIMAL
  kItemThousand = 0x0F,         // LOCALE_STHOUSAND
  kItemDate = 0x1D,             // LOCALE_SDATE
  kItemAM = 0x28,               // LOCALE_S1159
  kItemPM = 0x29,               // LOCALE_S2359
  kItemDayNameBase = 0x28,      // + day number: LOCALE_SDAYNAME1 is 0x2A (Monday)
  kItemSunday = 0x30,           // LOCALE_SDAYNAME7
  kItemAbbrevDayBase = 0x2F,    // + day number: LOCALE_SABBREVDAYNAME1 is 0x31
  kItemAbbrevSunday = 0x37,     // LOCALE_SABBREVDAYNAME7
  kItemMonthBase = 0x37,        // + month number: LOCALE_SMONTHNAME1 is 0x38
  kItemAbbrevMonthBase = 0x43,  // + month number: LOCALE_SABBREVMONTHNAME1 is 0x44
  kItemMonth13 = 0x100E,        // LOCALE_SMONTHNAME13
  kItemAbbrevMonth13 = 0x100F,  // LOCALE_SABBREVMONTHNAME13
};

// Capacities, in characters with the terminator.
enum : int32_t { kSeparatorCapacity = 10, kDesignatorCapacity = 20, kNameCapacity = 80 };

// No caller asks for more; a larger capacity is held to this.
enum : int32_t { kMaxCapacity = 256 };

bool IsDay(HostInteger day) { return day >= 1 && day <= 7; }
bool IsMonth(HostInteger month) { return month >= 1 && month <= 13; }

}  // namespace

HostString QueryLocaleText(SysLctype item, int32_t capacity) {
  if (capacity <= 0) return nullptr;
  if (capacity > kMaxCapacity) capacity = kMaxCapacity;

  if (gWideEntryPoints.getLocaleInfoW != nullptr) {
    char16_t buffer[kMaxCapacity];
    const int32_t written = gWideEntryPoints.getLocaleInfoW(kLocaleUserDefault, item, buffer, capacity);
    if (written <= 0 || written > capacity) return nullptr;
    return HostBuildTaggedString(buffer, static_cast<uint32_t>(written - 1) * 2, kEncodingUTF16);
  }

  char buffer[kMaxCapacity];
  const int32_t written = SysGetLocaleInfoA(kLocaleUserDefault, item, buffer, capacity);
  if (written <= 0 || written > capacity) return nullptr;
  return HostBuildString(buffer, static_cast<uint32_t>(written - 1));
}

HostBoolean HOST_CALL LocaleIsMetric(void) {
  SysLcid locale = SysGetUserDefaultLCID();
  if (locale == 0) locale = SysGetSystemDefaultLCID();
  char buffer[2] = {0, 0};
  // '0' is metric, '1' the U.S. system.
  if (SysGetLocaleInfoA(locale, kItemMeasure, buffer, sizeof buffer) == 0) return 0;
  return buffer[0] == '0' ? 1 : 0;
}

// Day 1 is Sunday, which the system numbers last.
HostString HOST_CALL LocaleDayName(HostInteger dayNumber) {
  if (!IsDay(dayNumber)) return nullptr;
  const SysLctype item = dayNumber == 1 ? kItemSunday : kItemDayNameBase + dayNumber;
  return QueryLocaleText(item, kNameCapacity);
}

HostString HOST_CALL LocaleDayNameAbbrev(HostInteger dayNumber) {
  if (!IsDay(dayNumber)) return nullptr;
  const SysLctype item = dayNumber == 1 ? kItemAbbrevSunday : kItemAbbrevDayBase + dayNumber;
  return QueryLocaleText(item, kNameCapacity);
}

// The thirteenth month has items of its own; they are empty for twelve-month
// calendars.
HostString HOST_CALL LocaleMonthName(HostInteger monthNumber) {
  if (!IsMonth(monthNumber)) return nullptr;
  const SysLctype item = monthNumber == 13 ? kItemMonth13 : kItemMonthBase + monthNumber;
  return QueryLocaleText(item, kNameCapacity);
}

HostString HOST_CALL LocaleMonthNameAbbrev(HostInteger monthNumber) {
  if (!IsMonth(monthNumber)) return nullptr;
  const SysLctype item = monthNumber == 13 ? kItemAbbrevMonth13 : kItemAbbrevMonthBase + monthNumber;
  return QueryLocaleText(item, kNameCapacity);
}

HostString HOST_CALL LocaleDateSeparator(void) { return QueryLocaleText(kItemDate, kSeparatorCapacity); }
HostString HOST_CALL LocaleDecimalPoint(void) { return QueryLocaleText(kItemDecimal, kSeparatorCapacity); }
HostString HOST_CALL LocaleThousandsSeparator(void) {
  return QueryLocaleText(kItemThousand, kSeparatorCapacity);
}
HostString HOST_CALL LocaleAMDesignator(void) { return QueryLocaleText(kItemAM, kDesignatorCapacity); }
HostString HOST_CALL LocalePMDesignator(void) { return QueryLocaleText(kItemPM, kDesignatorCapacity); }
