// Locale text queries: day and month names, separators, designators, the
// measurement system, the locale's name and codes, the date and time
// pictures and the first day of the week of the current user.
#include "locale/locale_facts.h"
#include "locale/locale_reader.h"
#include "localeinfo/localeinfo.h"

namespace {

// Capacities, in characters with the terminator; the locale name, the two
// codes, the date and time pictures and the list separator take the
// system's documented maximum for each item.
enum : int32_t {
  kSeparatorCapacity = 10,
  kDesignatorCapacity = 20,
  kNameCapacity = 80,
  kCodeCapacity = 9,
  kPictureCapacity = 80,
  kListSeparatorCapacity = 4,
};

// Day n (1 = Sunday .. 7 = Saturday) among seven items from `monday` on:
// the system counts from Monday, so Sunday is its seventh. Empty outside
// 1..7.
HostString DayText(HostInteger dayNumber, SysLctype monday) {
  if (dayNumber < 1 || dayNumber > 7) return nullptr;
  const SysLctype item = dayNumber == 1 ? monday + 6 : monday + static_cast<SysLctype>(dayNumber - 2);
  return QueryLocaleText(kUserLocale, item, kNameCapacity);
}

// Month n among twelve items from `january` on; the thirteenth month has an
// item of its own, empty for twelve-month calendars. Empty outside 1..13.
HostString MonthText(HostInteger monthNumber, SysLctype january, SysLctype thirteenth) {
  if (monthNumber < 1 || monthNumber > 13) return nullptr;
  const SysLctype item = monthNumber == 13 ? thirteenth : january + static_cast<SysLctype>(monthNumber - 1);
  return QueryLocaleText(kUserLocale, item, kNameCapacity);
}

}  // namespace

HostBoolean HOST_CALL locale_info::IsMetric(void) {
  // '0' is metric, '1' the U.S. system.
  return QueryUserLcidCharacter(kItemMeasure) == '0' ? 1 : 0;
}

HostString HOST_CALL locale_info::DayName(HostInteger dayNumber) { return DayText(dayNumber, kItemDayName1); }
HostString HOST_CALL locale_info::DayNameAbbrev(HostInteger dayNumber) {
  return DayText(dayNumber, kItemAbbrevDayName1);
}
HostString HOST_CALL locale_info::MonthName(HostInteger monthNumber) {
  return MonthText(monthNumber, kItemMonthName1, kItemMonthName13);
}
HostString HOST_CALL locale_info::MonthNameAbbrev(HostInteger monthNumber) {
  return MonthText(monthNumber, kItemAbbrevMonthName1, kItemAbbrevMonthName13);
}

HostString HOST_CALL locale_info::DateSeparator(void) {
  return QueryLocaleText(kUserLocale, kItemDateSeparator, kSeparatorCapacity);
}
HostString HOST_CALL locale_info::DecimalPoint(void) {
  return QueryLocaleText(kUserLocale, kItemDecimal, kSeparatorCapacity);
}
HostString HOST_CALL locale_info::ThousandsSeparator(void) {
  return QueryLocaleText(kUserLocale, kItemThousand, kSeparatorCapacity);
}
HostString HOST_CALL locale_info::AMDesignator(void) {
  return QueryLocaleText(kUserLocale, kItemAm, kDesignatorCapacity);
}
HostString HOST_CALL locale_info::PMDesignator(void) {
  return QueryLocaleText(kUserLocale, kItemPm, kDesignatorCapacity);
}

HostString HOST_CALL locale_info::LocaleName(void) { return QueryLocaleName(kUserLocale); }

HostString HOST_CALL locale_info::LanguageCode(void) {
  return QueryLocaleText(kUserLocale, kItemLanguageCode, kCodeCapacity);
}
HostString HOST_CALL locale_info::CountryCode(void) {
  return QueryLocaleText(kUserLocale, kItemCountryCode, kCodeCapacity);
}
HostString HOST_CALL locale_info::ShortDateFormat(void) {
  return QueryLocaleText(kUserLocale, kItemShortDate, kPictureCapacity);
}
HostString HOST_CALL locale_info::LongDateFormat(void) {
  return QueryLocaleText(kUserLocale, kItemLongDate, kPictureCapacity);
}
HostString HOST_CALL locale_info::TimeFormat(void) {
  return QueryLocaleText(kUserLocale, kItemTimeFormat, kPictureCapacity);
}
HostString HOST_CALL locale_info::ListSeparator(void) {
  return QueryLocaleText(kUserLocale, kItemListSeparator, kListSeparatorCapacity);
}

// The system counts from Monday (0) to Sunday (6); DayName from Sunday (1)
// to Saturday (7).
HostInteger HOST_CALL locale_info::FirstDayOfWeek(void) {
  int32_t day = -1;
  if (!QueryLocaleNumber(kUserLocale, kItemFirstDayOfWeek, &day) || day < 0 || day > 6) return 0;
  return (day + 1) % 7 + 1;
}
