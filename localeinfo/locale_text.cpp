// Locale text queries: day and month names, separators, designators, the
// measurement system, the locale's name and codes, the date and time
// pictures and the first day of the week of the current user.
#include "localeinfo/locale_reader.h"
#include "localeinfo/localeinfo.h"

namespace {

// Day n (1 = Sunday) and month n are these bases plus n, Sunday aside.
constexpr SysLctype kItemDayNameBase = kItemDayName1 - 2;
constexpr SysLctype kItemAbbrevDayBase = kItemAbbrevDayName1 - 2;
constexpr SysLctype kItemMonthBase = kItemMonthName1 - 1;
constexpr SysLctype kItemAbbrevMonthBase = kItemAbbrevMonthName1 - 1;

// Capacities, in characters with the terminator; the locale name, the two
// codes, the date and time pictures and the list separator take the
// system's documented maximum for each item.
enum : int32_t {
  kSeparatorCapacity = 10,
  kDesignatorCapacity = 20,
  kNameCapacity = 80,
  kLocaleNameCapacity = 85,  // LOCALE_NAME_MAX_LENGTH
  kCodeCapacity = 9,
  kPictureCapacity = 80,
  kListSeparatorCapacity = 4,
};

bool IsDay(HostInteger day) { return day >= 1 && day <= 7; }
bool IsMonth(HostInteger month) { return month >= 1 && month <= 13; }

}  // namespace

HostBoolean HOST_CALL LocaleIsMetric(void) {
  // '0' is metric, '1' the U.S. system.
  return QueryUserLcidCharacter(kItemMeasure) == '0' ? 1 : 0;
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
  const SysLctype item = monthNumber == 13 ? kItemMonthName13 : kItemMonthBase + monthNumber;
  return QueryLocaleText(item, kNameCapacity);
}

HostString HOST_CALL LocaleMonthNameAbbrev(HostInteger monthNumber) {
  if (!IsMonth(monthNumber)) return nullptr;
  const SysLctype item = monthNumber == 13 ? kItemAbbrevMonthName13 : kItemAbbrevMonthBase + monthNumber;
  return QueryLocaleText(item, kNameCapacity);
}

HostString HOST_CALL LocaleDateSeparator(void) { return QueryLocaleText(kItemDateSeparator, kSeparatorCapacity); }
HostString HOST_CALL LocaleDecimalPoint(void) { return QueryLocaleText(kItemDecimal, kSeparatorCapacity); }
HostString HOST_CALL LocaleThousandsSeparator(void) {
  return QueryLocaleText(kItemThousand, kSeparatorCapacity);
}
HostString HOST_CALL LocaleAMDesignator(void) { return QueryLocaleText(kItemAm, kDesignatorCapacity); }
HostString HOST_CALL LocalePMDesignator(void) { return QueryLocaleText(kItemPm, kDesignatorCapacity); }

// Systems before the locale name item (it came with Windows Vista) still
// answer the two codes: "de" and "DE" make "de-DE", a language alone (a
// neutral locale without a country) stands by itself.
HostString HOST_CALL LocaleLocaleName(void) {
  HostString name = QueryLocaleText(kItemLocaleName, kLocaleNameCapacity);
  if (name != nullptr) return name;
  return QueryLocaleTextPair(kItemLanguageCode, kItemCountryCode, kCodeCapacity);
}

HostString HOST_CALL LocaleLanguageCode(void) { return QueryLocaleText(kItemLanguageCode, kCodeCapacity); }
HostString HOST_CALL LocaleCountryCode(void) { return QueryLocaleText(kItemCountryCode, kCodeCapacity); }
HostString HOST_CALL LocaleShortDateFormat(void) { return QueryLocaleText(kItemShortDate, kPictureCapacity); }
HostString HOST_CALL LocaleLongDateFormat(void) { return QueryLocaleText(kItemLongDate, kPictureCapacity); }
HostString HOST_CALL LocaleTimeFormat(void) { return QueryLocaleText(kItemTimeFormat, kPictureCapacity); }
HostString HOST_CALL LocaleListSeparator(void) {
  return QueryLocaleText(kItemListSeparator, kListSeparatorCapacity);
}

// The system counts from Monday (0) to Sunday (6); DayName from Sunday (1)
// to Saturday (7).
HostInteger HOST_CALL LocaleFirstDayOfWeek(void) {
  int32_t day = -1;
  if (!QueryLocaleNumber(kItemFirstDayOfWeek, &day) || day < 0 || day > 6) return 0;
  return (day + 1) % 7 + 1;
}
