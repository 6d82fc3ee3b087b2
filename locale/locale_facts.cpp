// The facts of a locale, each read by the one reader (locale_reader.h).
#include "locale/locale_facts.h"

namespace {

// Rooms, in characters with the terminator; the locale name, the two codes,
// the date and time pictures and the list separator take the system's
// documented maximum for each item.
enum : int32_t {
  kSeparatorCapacity = 10,
  kDesignatorCapacity = 20,
  kNameCapacity = 80,
  kLocaleNameCapacity = kLocaleNameMaxLength,
  kCodeCapacity = 9,
  kPictureCapacity = 80,
  kListSeparatorCapacity = 4,
  kMoneyTextCapacity = 10,
};

struct FactRow {
  LocaleFact fact;
  SysLctype item;
  int32_t capacity;
};

// By fact, in the order of LocaleFact.
constexpr FactRow kFacts[] = {
    {kFactDateSeparator, kItemDateSeparator, kSeparatorCapacity},
    {kFactDecimalPoint, kItemDecimal, kSeparatorCapacity},
    {kFactThousandsSeparator, kItemThousand, kSeparatorCapacity},
    {kFactAmDesignator, kItemAm, kDesignatorCapacity},
    {kFactPmDesignator, kItemPm, kDesignatorCapacity},
    {kFactLanguageCode, kItemLanguageCode, kCodeCapacity},
    {kFactCountryCode, kItemCountryCode, kCodeCapacity},
    {kFactShortDate, kItemShortDate, kPictureCapacity},
    {kFactLongDate, kItemLongDate, kPictureCapacity},
    {kFactTimeFormat, kItemTimeFormat, kPictureCapacity},
    {kFactListSeparator, kItemListSeparator, kListSeparatorCapacity},
    {kFactCurrencySymbol, kItemCurrency, kMoneyTextCapacity},
    {kFactCurrencyCode, kItemIntlSymbol, kMoneyTextCapacity},
    {kFactMonetaryDecimalPoint, kItemMonDecimal, kMoneyTextCapacity},
    {kFactMonetaryThousandsSeparator, kItemMonThousand, kMoneyTextCapacity},
};

constexpr bool EachRowWhereItsFactSays() {
  for (int32_t i = 0; i < static_cast<int32_t>(sizeof kFacts / sizeof kFacts[0]); ++i) {
    if (kFacts[i].fact != i) return false;
  }
  return true;
}
static_assert(EachRowWhereItsFactSays(), "kFacts holds each fact at its own index");

}  // namespace

HostString QueryLocaleFact(LocaleRef locale, LocaleFact fact) {
  const FactRow& row = kFacts[fact];
  return QueryLocaleText(locale, row.item, row.capacity);
}

// The system counts from Monday, so Sunday is its seventh.
HostString QueryDayName(LocaleRef locale, HostInteger dayNumber, bool abbreviated) {
  if (dayNumber < 1 || dayNumber > 7) return nullptr;
  const SysLctype monday = abbreviated ? kItemAbbrevDayName1 : kItemDayName1;
  const SysLctype item = dayNumber == 1 ? monday + 6 : monday + static_cast<SysLctype>(dayNumber - 2);
  return QueryLocaleText(locale, item, kNameCapacity);
}

// The thirteenth month has an item of its own, empty for twelve-month
// calendars.
HostString QueryMonthName(LocaleRef locale, HostInteger monthNumber, bool abbreviated) {
  if (monthNumber < 1 || monthNumber > 13) return nullptr;
  const SysLctype january = abbreviated ? kItemAbbrevMonthName1 : kItemMonthName1;
  const SysLctype thirteenth = abbreviated ? kItemAbbrevMonthName13 : kItemMonthName13;
  const SysLctype item = monthNumber == 13 ? thirteenth : january + static_cast<SysLctype>(monthNumber - 1);
  return QueryLocaleText(locale, item, kNameCapacity);
}

HostString QueryLocaleName(LocaleRef locale) {
  HostString name = QueryLocaleText(locale, kItemLocaleName, kLocaleNameCapacity);
  if (name != nullptr) return name;
  return QueryLocaleTextPair(locale, kItemLanguageCode, kItemCountryCode, kCodeCapacity);
}

// '0' is metric, '1' the U.S. system.
HostBoolean QueryIsMetric(LocaleRef locale) {
  const char measure = locale.name == nullptr ? QueryUserLcidCharacter(kItemMeasure)
                                              : QueryLocaleFirstCharacter(locale, kItemMeasure);
  return measure == '0' ? 1 : 0;
}

// The system counts from Monday (0) to Sunday (6).
HostInteger QueryFirstDayOfWeek(LocaleRef locale) {
  int32_t day = -1;
  if (!QueryLocaleNumber(locale, kItemFirstDayOfWeek, &day) || day < 0 || day > 6) return 0;
  return (day + 1) % 7 + 1;
}
