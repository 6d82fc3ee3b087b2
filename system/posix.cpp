// The system layer on Linux: the Windows calls of system.h answered from the
// C library. This file answers the locale calls; the rest of the layer is
// one file a subject:
//   posix_identity.cpp       computer and user names
//   posix_time_zone.cpp      the time zone
//   posix_library.cpp        LoadLibrary, GetProcAddress and GetVersionEx
//   posix_money_form.cpp     the monetary fields as the Windows money items
//   posix_date_picture.cpp   date and time formats as Windows pictures
//   posix_locale_name.cpp    locale names as BCP 47 tags
//   posix_category_text.cpp  each category's codeset and text, decoded by
//                            posix_text.cpp
// and the Windows buffer rules are buffer_rules.cpp, shared with the fake
// layer.
//
// Locale answers come from the process's current C locale (whatever the
// program chose with setlocale; this file never changes it), read item by
// item with nl_langinfo and rewritten into the Windows item numbering and
// value formats; the name-based calls read a named locale's object the same
// way, with nl_langinfo_l (posix_named_locale.cpp makes the objects). Each item comes from one category (day and month names,
// designators and the date separator from LC_TIME, the separators from
// LC_NUMERIC, the money texts from LC_MONETARY), and every value carries it:
// the categories may name locales of different codesets
// (posix_category_text.h). Several items (standalone month names,
// measurement system, the monetary fields, the codeset of each category)
// are glibc extensions.
//
// Plug-in code: no exceptions, no allocation, fixed buffers only; every
// failure is reported the way Windows reports it (0).
#include "system/system.h"
#include "system/ascii.h"
#include "system/buffer_rules.h"
#include "system/civil_date.h"
#include "system/posix_category_text.h"
#include "system/posix_date_picture.h"
#include "system/posix_library.h"
#include "system/posix_locale_name.h"
#include "system/posix_money_form.h"
#include "system/posix_named_locale.h"
#include "system/posix_text.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <cwctype>

namespace {

// One locale value of `locale`: its text in the bytes of the category it
// comes from and, for the numeric items, the number as well.
struct LocaleValue {
  PosixLocale locale;
  PosixCategoryText text;  // into the locale data or `scratch`
  bool numeric;
  uint32_t number;
  char scratch[256];  // room for a date or time picture
};
static_assert(sizeof LocaleValue::scratch >= kPosixGroupingTextSize, "room for the grouping text");

void SetText(LocaleValue* value, int category, const char* text) {
  value->text = {text != nullptr ? text : "", category, value->locale};
  value->numeric = false;
  value->number = 0;
}

void SetNumberValue(LocaleValue* value, int category, uint32_t number) {
  value->number = number;
  char digits[12];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  for (int i = 0; i < n; ++i) value->scratch[i] = digits[n - 1 - i];
  value->scratch[n] = '\0';
  value->text = {value->scratch, category, value->locale};
  value->numeric = true;
}

// The byte of a one-byte field of LC_MONETARY, CHAR_MAX (unspecified) where
// there is none.
char MonetaryField(PosixLocale locale, nl_item item) {
  const char* field = PosixLanginfo(locale, item);
  return field != nullptr ? field[0] : CHAR_MAX;
}

// Where symbol, sign and space go: for positive amounts, for negative ones.
PosixMoneyPlacement PositivePlacement(PosixLocale l) {
  return {MonetaryField(l, P_CS_PRECEDES), MonetaryField(l, P_SEP_BY_SPACE), MonetaryField(l, P_SIGN_POSN)};
}

PosixMoneyPlacement NegativePlacement(PosixLocale l) {
  return {MonetaryField(l, N_CS_PRECEDES), MonetaryField(l, N_SEP_BY_SPACE), MonetaryField(l, N_SIGN_POSN)};
}

// The character at `p` in `codeset`: its code point and its length in bytes,
// or length 0 when no prefix of up to four bytes decodes to characters.
size_t DecodeCharacter(const char* codeset, const char* p, size_t left, uint32_t* cp) {
  if (static_cast<unsigned char>(*p) < 0x80) {  // a lone byte in every locale codeset
    *cp = static_cast<unsigned char>(*p);
    return 1;
  }
  for (size_t n = 1; n <= 4 && n <= left; ++n) {
    char16_t units[4];
    const int32_t got = PosixTextToUtf16(codeset, p, n, units, 4);
    bool whole = got >= 1 && got <= 4;
    for (int32_t i = 0; whole && i < got; ++i) whole = units[i] != 0xFFFD;
    if (!whole) continue;
    *cp = units[0];
    if (got >= 2 && units[0] >= 0xD800 && units[0] <= 0xDBFF)
      *cp = 0x10000 + ((static_cast<uint32_t>(units[0]) - 0xD800) << 10) + (units[1] - 0xDC00);
    return n;
  }
  return 0;
}

// Letters, digits and blanks, by Unicode's classes whatever the process's
// LC_CTYPE is (a C.UTF-8 locale object, made on first use and kept); without
// one, every character outside ASCII counts as a letter.
//
// The object is published by compare-and-swap rather than pthread_once,
// whose glibc symbol is versioned GLIBC_2.34 and would raise the library's
// glibc floor. Two threads that race both make one; the one that loses the
// swap frees its own and uses the winner's. Where none can be made, the next
// call tries again.
std::atomic<locale_t> gClassLocale{static_cast<locale_t>(0)};

locale_t ClassLocale() {
  locale_t current = gClassLocale.load(std::memory_order_acquire);
  if (current != static_cast<locale_t>(0)) return current;
  locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  if (made == static_cast<locale_t>(0)) return made;
  if (gClassLocale.compare_exchange_strong(current, made, std::memory_order_acq_rel, std::memory_order_acquire))
    return made;
  freelocale(made);  // another thread was first; `current` is its object
  return current;
}

bool IsWordOrBlank(uint32_t cp) {
  if (cp < 0x80)
    return AsciiIsLetterOrDigit(static_cast<char>(cp)) || AsciiIsSpace(static_cast<char>(cp));
  const locale_t classes = ClassLocale();
  if (classes == static_cast<locale_t>(0)) return true;
  return iswalnum_l(static_cast<wint_t>(cp), classes) || iswspace_l(static_cast<wint_t>(cp), classes);
}

// LOCALE_SDATE from the date format: the first literal character after a
// conversion that is punctuation ("%m/%d/%y" -> "/", "%d.%m.%Y" -> ".").
// Letters and blanks are skipped, so formats such as "%Y年%m月%d日" fall
// back to "/". The format is read in LC_TIME's codeset.
void WriteDateSeparator(LocaleValue* value) {
  const char* codeset = PosixCodesetOf(value->locale, LC_TIME);
  const char* p = PosixLanginfo(value->locale, D_FMT);
  bool afterConversion = false;
  while (p != nullptr && *p != '\0') {
    if (*p == '%') {
      ++p;
      while (*p != '\0' && std::strchr("_-0^#", *p) != nullptr) ++p;
      while (AsciiIsDigit(*p)) ++p;
      if (*p == 'E' || *p == 'O') ++p;
      if (*p != '\0') ++p;
      afterConversion = true;
      continue;
    }
    uint32_t cp = 0;
    const size_t n = DecodeCharacter(codeset, p, std::strlen(p), &cp);
    if (n == 0) break;
    if (afterConversion && !IsWordOrBlank(cp) && n < sizeof value->scratch) {
      std::memcpy(value->scratch, p, n);
      value->scratch[n] = '\0';
      SetText(value, LC_TIME, value->scratch);
      return;
    }
    p += n;
  }
  SetText(value, LC_TIME, "/");
}

// A month name in the nominative (standalone) form where the locale has one:
// glibc's MON_n is the form used inside dates, genitive in many languages.
const char* MonthName(PosixLocale locale, int index, bool abbreviated) {
  const char* name = nullptr;
#ifdef ALTMON_1
  name = PosixLanginfo(locale, static_cast<nl_item>((abbreviated ? _NL_ABALTMON_1 : ALTMON_1) + index));
#endif
  if (name == nullptr || name[0] == '\0')
    name = PosixLanginfo(locale, static_cast<nl_item>((abbreviated ? ABMON_1 : MON_1) + index));
  return name;
}

// A day or month name (LC_TIME) without the blanks some locales pad it with for
// aligned columns (ja_JP's abbreviated months are " 1月" .. "12月").
void SetName(LocaleValue* value, const char* name) {
  if (name == nullptr) name = "";
  while (*name == ' ') ++name;
  size_t n = std::strlen(name);
  if (n == 0 || name[n - 1] != ' ' || n >= sizeof value->scratch) {
    SetText(value, LC_TIME, name);
    return;
  }
  while (n > 0 && name[n - 1] == ' ') --n;
  std::memcpy(value->scratch, name, n);
  value->scratch[n] = '\0';
  SetText(value, LC_TIME, value->scratch);
}

// The name of the locale `category` comes from in `locale`, e.g.
// "de_DE.UTF-8".
const char* CategoryLocaleName(PosixLocale locale, int category) {
#ifdef _NL_LOCALE_NAME
  return PosixLanginfo(locale, _NL_LOCALE_NAME(category));
#else
  if (locale.named != static_cast<locale_t>(0)) return "";
  return setlocale(category, nullptr);  // a query; the locale stays as it is
#endif
}

// LOCALE_SSHORTDATE and LOCALE_STIMEFORMAT: D_FMT or T_FMT as a picture,
// empty where it uses a conversion the picture language lacks.
void WritePicture(LocaleValue* value, nl_item format) {
  const PosixLocale l = value->locale;
  const PosixTimeFormats formats{PosixLanginfo(l, D_FMT), PosixLanginfo(l, T_FMT), PosixLanginfo(l, T_FMT_AMPM)};
  PosixDatePicture(PosixLanginfo(l, format), formats, value->scratch, sizeof value->scratch);
  SetText(value, LC_TIME, value->scratch);
}

// Days since 1970-01-01 of the date written as yyyymmdd (the civil calendar).
long DaysOfDate(uint32_t date) {
  return static_cast<long>(CivilDaysSinceEpoch(static_cast<int32_t>(date / 10000), static_cast<int32_t>(date / 100 % 100),
                                               static_cast<int32_t>(date % 100)));
}

// LOCALE_IFIRSTDAYOFWEEK (0 Monday .. 6 Sunday). glibc counts the first
// weekday (1..7) from the day of week_1stday, a date (19971130, a Sunday).
bool FirstDayOfWeek(PosixLocale locale, uint32_t* day) {
#ifdef __GLIBC__
  const char* week = PosixLanginfo(locale, _NL_TIME_WEEK_1STDAY);
  uint32_t date = 0;
  std::memcpy(&date, &week, sizeof date);  // a number item: the value sits in the pointer
  const char* first = PosixLanginfo(locale, _NL_TIME_FIRST_WEEKDAY);
  if (first == nullptr || first[0] < 1 || first[0] > 7 || date < 10000101 || date > 99991231) return false;
  // 1970-01-01 was a Thursday, day 4 counting from Sunday.
  const long weekday = ((DaysOfDate(date) + 4) % 7 + 7) % 7;
  const long firstFromSunday = (weekday + first[0] - 1) % 7;
  *day = static_cast<uint32_t>((firstFromSunday + 6) % 7);
  return true;
#else
  (void)locale;
  (void)day;
  return false;  // the C library does not say
#endif
}

// Reads one item (flags removed) of `locale`, with the category its text
// comes from.
bool ReadLocaleValue(PosixLocale locale, uint32_t item, LocaleValue* value) {
  value->locale = locale;
  if (item >= kItemDayName1 && item < kItemDayName1 + 7) {
    // Windows counts from Monday, the C library from Sunday.
    SetName(value, PosixLanginfo(locale, static_cast<nl_item>(DAY_1 + (item - kItemDayName1 + 1) % 7)));
    return true;
  }
  if (item >= kItemAbbrevDayName1 && item < kItemAbbrevDayName1 + 7) {
    SetName(value, PosixLanginfo(locale, static_cast<nl_item>(ABDAY_1 + (item - kItemAbbrevDayName1 + 1) % 7)));
    return true;
  }
  if (item >= kItemMonthName1 && item < kItemMonthName1 + 12) {
    SetName(value, MonthName(locale, static_cast<int>(item - kItemMonthName1), false));
    return true;
  }
  if (item >= kItemAbbrevMonthName1 && item < kItemAbbrevMonthName1 + 12) {
    SetName(value, MonthName(locale, static_cast<int>(item - kItemAbbrevMonthName1), true));
    return true;
  }
  switch (item) {
    case kItemMonthName13:
    case kItemAbbrevMonthName13:
      SetText(value, LC_TIME, "");  // calendars with twelve months leave these empty
      return true;
    case kItemMeasure: {
#ifdef __GLIBC__
      const char* m = PosixLanginfo(locale, _NL_MEASUREMENT_MEASUREMENT);
      SetNumberValue(value, LC_MEASUREMENT, (m != nullptr && m[0] == 2) ? 1 : 0);
#else
      SetNumberValue(value, LC_MEASUREMENT, 0);
#endif
      return true;
    }
    case kItemDecimal:
      SetText(value, LC_NUMERIC, PosixLanginfo(locale, RADIXCHAR));
      return true;
    case kItemThousand:
      SetText(value, LC_NUMERIC, PosixLanginfo(locale, THOUSEP));
      return true;
    case kItemGrouping:
      PosixGroupingText(PosixLanginfo(locale, GROUPING), value->scratch);
      SetText(value, LC_NUMERIC, value->scratch);
      return true;
    // The C library writes a number with "-" before it and the 0 before the
    // point, and has no count of fraction digits: printf's two.
    case kItemDigits:
      SetNumberValue(value, LC_NUMERIC, 2);
      return true;
    case kItemLeadingZero:
    case kItemNegativeNumber:
      SetNumberValue(value, LC_NUMERIC, 1);
      return true;
    case kItemDateSeparator:
      WriteDateSeparator(value);
      return true;
    case kItemAm:
      SetText(value, LC_TIME, PosixLanginfo(locale, AM_STR));
      return true;
    case kItemPm:
      SetText(value, LC_TIME, PosixLanginfo(locale, PM_STR));
      return true;
    case kItemCurrency: {
      // CRNCYSTR leads with where the symbol goes ('-' before, '+' after,
      // '.' instead of the radix character); that mark is not the symbol.
      const char* s = PosixLanginfo(locale, CRNCYSTR);
      if (s != nullptr && (s[0] == '-' || s[0] == '+' || s[0] == '.')) ++s;
      SetText(value, LC_MONETARY, s);
      return true;
    }
    case kItemIntlSymbol: {
      // "USD " -> "USD": the code without its separator character.
      const char* s = PosixLanginfo(locale, INT_CURR_SYMBOL);
      size_t n = 0;
      while (s != nullptr && n < 3 && s[n] != '\0' && s[n] != ' ') ++n;
      if (n > 0) std::memcpy(value->scratch, s, n);
      value->scratch[n] = '\0';
      SetText(value, LC_MONETARY, value->scratch);
      return true;
    }
    case kItemPositiveSign:
      SetText(value, LC_MONETARY, PosixLanginfo(locale, POSITIVE_SIGN));
      return true;
    case kItemNegativeSign: {
      // An empty negative sign (the C locale) means a plain minus.
      const char* sign = PosixLanginfo(locale, NEGATIVE_SIGN);
      SetText(value, LC_MONETARY, (sign == nullptr || sign[0] == '\0') ? "-" : sign);
      return true;
    }
    case kItemMonDecimal: {
      // A locale that leaves it empty (the C locale) writes money with its
      // numeric decimal point, as strfmon does.
      const char* point = PosixLanginfo(locale, MON_DECIMAL_POINT);
      if (point != nullptr && point[0] != '\0') {
        SetText(value, LC_MONETARY, point);
      } else {
        point = PosixLanginfo(locale, RADIXCHAR);
        SetText(value, LC_NUMERIC, (point == nullptr || point[0] == '\0') ? "." : point);
      }
      return true;
    }
    case kItemMonThousand:
      SetText(value, LC_MONETARY, PosixLanginfo(locale, MON_THOUSANDS_SEP));
      return true;
    case kItemMonGrouping:
      PosixGroupingText(PosixLanginfo(locale, MON_GROUPING), value->scratch);
      SetText(value, LC_MONETARY, value->scratch);
      return true;
    case kItemCurrDigits:
      // Unspecified (the C locale) is two digits, as strfmon prints them.
      SetNumberValue(value, LC_MONETARY, static_cast<uint32_t>(PosixMonetaryNumber(MonetaryField(locale, FRAC_DIGITS), 2)));
      return true;
    case kItemPositiveForm:
      SetNumberValue(value, LC_MONETARY, PosixPositiveForm(PositivePlacement(locale)));
      return true;
    case kItemNegativeForm:
      SetNumberValue(value, LC_MONETARY, PosixNegativeForm(NegativePlacement(locale)));
      return true;
    case kItemNegSymPrecedes:
      SetNumberValue(value, LC_MONETARY, PosixSymbolPrecedes(NegativePlacement(locale)));
      return true;
    // The locale's name and codes, its pictures and its first day of the
    // week: all from LC_TIME. The name and codes are ASCII; picture literals
    // are LC_TIME's text.
    case kItemLocaleName:
    case kItemLanguageCode:
    case kItemCountryCode:
      PosixLocaleTag(CategoryLocaleName(locale, LC_TIME),
                     item == kItemLocaleName     ? PosixTagPart::Whole
                     : item == kItemLanguageCode ? PosixTagPart::Language
                                                 : PosixTagPart::Territory,
                     value->scratch, sizeof value->scratch);
      SetText(value, LC_TIME, value->scratch);
      return true;
    case kItemShortDate:
      WritePicture(value, D_FMT);
      return true;
    case kItemTimeFormat:
      WritePicture(value, T_FMT);
      return true;
    case kItemLongDate:
      SetText(value, LC_TIME, "");  // the C library has no long date format
      return true;
    case kItemFirstDayOfWeek: {
      uint32_t day = 0;
      if (!FirstDayOfWeek(locale, &day)) return false;
      SetNumberValue(value, LC_TIME, day);
      return true;
    }
    case kItemListSeparator: {
      // From LC_NUMERIC: the C library has no list separator; a list of
      // numbers written with a decimal comma is separated by ";".
      const char* point = PosixLanginfo(locale, RADIXCHAR);
      SetText(value, LC_NUMERIC, (point != nullptr && std::strcmp(point, ",") == 0) ? ";" : ",");
      return true;
    }
    default:
      return false;
  }
}

// GetLocaleInfo for either character type: the value of the item in
// `locale`, handed out by the buffer rules.
template <typename Char>
int32_t AnswerLocaleInfo(PosixLocale locale, SysLctype item, Char* buffer, int32_t capacity) {
  if (!SysLocaleBufferUsable(buffer, capacity)) return 0;
  LocaleValue value;
  if (!ReadLocaleValue(locale, item & ~kLocaleItemFlags, &value)) return 0;
  const SysLocaleValue<Char> answer{PosixTextFor(&value.text, buffer), value.numeric, value.number};
  return SysAnswerLocaleValue(item, &answer, buffer, capacity);
}

// A locale name of the name-based calls as ASCII, into `out`
// (kLocaleNameMaxLength bytes); false for a unit outside ASCII or a name
// too long.
bool AsciiLocaleName(const char16_t* name, char* out) {
  int32_t n = 0;
  for (; name[n] != u'\0'; ++n) {
    if (n + 1 >= kLocaleNameMaxLength || name[n] >= 0x80) return false;
    out[n] = static_cast<char>(name[n]);
  }
  out[n] = '\0';
  return true;
}

// Whether `tag` names the user's own locale: the one LOCALE_SNAME answers
// for the user, the tag of LC_TIME's locale.
bool IsUserTag(const char* tag) {
  char user[32];
  PosixLocaleTag(CategoryLocaleName(kPosixProcessLocale, LC_TIME), PosixTagPart::Whole, user, sizeof user);
  return user[0] != '\0' && AsciiSameIgnoringCase(tag, user);
}

// A locale object of the installed locale `tag` stands for, every category
// from it: the C locale for the invariant locale's empty name; for the user's
// own tag where no name of it is installed (the user's locale generated in
// another codeset only, "en_GB.ISO-8859-15"), LC_TIME's locale, whose tag it
// is. Null where there is none. The caller frees it.
locale_t OpenLocaleOfTag(const char* tag) {
  if (tag[0] == '\0') return newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return PosixOpenNamedLocale(tag, IsUserTag(tag) ? CategoryLocaleName(kPosixProcessLocale, LC_TIME) : nullptr);
}

// The locale of the user's own tag, as OpenLocaleOfTag makes it, where the
// user's LC_TIME locale has a tag; that locale by its name where it has none
// (C, or a name not of the usual form).
locale_t OpenUsersOwnLocale() {
  const char* name = CategoryLocaleName(kPosixProcessLocale, LC_TIME);
  char tag[32];
  PosixLocaleTag(name, PosixTagPart::Whole, tag, sizeof tag);
  if (tag[0] != '\0') return OpenLocaleOfTag(tag);
  if (name == nullptr || name[0] == '\0') return static_cast<locale_t>(0);
  return newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
}

// `answer` run for the locale of the name-based calls' `localeName` (see
// PosixGetLocaleInfoEx); 0 where the name stands for no installed locale.
template <typename Answer>
int32_t AnswerForName(const char16_t* localeName, bool ownData, Answer answer) {
  locale_t named = static_cast<locale_t>(0);
  if (localeName == nullptr) {
    if (!ownData) return answer(kPosixProcessLocale);
    named = OpenUsersOwnLocale();
  } else {
    char tag[kLocaleNameMaxLength];
    if (!AsciiLocaleName(localeName, tag)) return 0;
    if (!ownData && IsUserTag(tag)) return answer(kPosixProcessLocale);
    named = OpenLocaleOfTag(tag);
  }
  if (named == static_cast<locale_t>(0)) return 0;
  const int32_t written = answer(PosixLocale{named});
  freelocale(named);
  return written;
}

// Whether `t` holds a day of the civil calendar (`date`) or a time of day
// that exists, as GetDateFormat and GetTimeFormat check it: years 1601 on.
bool ExistingDate(const SysSystemTime& t) {
  return t.wYear >= 1601 && t.wYear <= 30827 && CivilDateExists(t.wYear, t.wMonth, t.wDay);
}

bool ExistingTime(const SysSystemTime& t) { return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60; }

// A date or time written by strftime's `conversion` ("%x", "%X") in
// `locale`, its text LC_TIME's, handed out by the buffer rules. The date
// part of `t` is used for a date, the time part for a time.
template <typename Char>
int32_t AnswerDateTime(PosixLocale locale, const char* conversion, const SysSystemTime& t, Char* buffer,
                       int32_t capacity) {
  struct tm when = {};
  when.tm_year = t.wYear - 1900;
  when.tm_mon = t.wMonth - 1;
  when.tm_mday = t.wDay;
  when.tm_hour = t.wHour;
  when.tm_min = t.wMinute;
  when.tm_sec = t.wSecond;
  when.tm_isdst = -1;
  if (CivilDateExists(t.wYear, t.wMonth, t.wDay)) {
    when.tm_wday = CivilDayOfWeek(t.wYear, t.wMonth, t.wDay);
    when.tm_yday = static_cast<int>(CivilDaysSinceEpoch(t.wYear, t.wMonth, t.wDay) - CivilDaysSinceEpoch(t.wYear, 1, 1));
  }
  LocaleValue value;
  value.locale = locale;
  const size_t n = locale.named != static_cast<locale_t>(0)
                       ? strftime_l(value.scratch, sizeof value.scratch, conversion, &when, locale.named)
                       : strftime(value.scratch, sizeof value.scratch, conversion, &when);
  value.scratch[n] = '\0';  // 0: the empty text (a picture of 255 bytes and more is none of a locale's)
  SetText(&value, LC_TIME, value.scratch);
  const SysLocaleValue<Char> answer{PosixTextFor(&value.text, buffer), false, 0};
  return SysAnswerLocaleValue(0, &answer, buffer, capacity);
}

// GetDateFormat: the short date is D_FMT's writing (strftime's %x); the C
// library has no long date format, and its writing is the empty text, as
// LOCALE_SLONGDATE is. Only the locale's own pictures are written: a
// picture of the caller's fails.
template <typename Char>
int32_t AnswerDate(PosixLocale locale, uint32_t flags, const SysSystemTime* date, const void* format, Char* buffer,
                   int32_t capacity) {
  if (!SysLocaleBufferUsable(buffer, capacity) || date == nullptr || format != nullptr || !ExistingDate(*date))
    return 0;
  return AnswerDateTime(locale, (flags & kDateLongDate) != 0 ? "" : "%x", *date, buffer, capacity);
}

// GetTimeFormat: T_FMT's writing (strftime's %X).
template <typename Char>
int32_t AnswerTime(PosixLocale locale, const SysSystemTime* time, const void* format, Char* buffer,
                   int32_t capacity) {
  if (!SysLocaleBufferUsable(buffer, capacity) || time == nullptr || format != nullptr || !ExistingTime(*time))
    return 0;
  return AnswerDateTime(locale, "%X", *time, buffer, capacity);
}

}  // namespace

// ---- locale services -----------------------------------------------------------

// Both GetLocaleInfo calls answer for the current locale, whatever LCID is
// asked about and whatever flags: the user's settings are each category as
// the process has it.
int32_t SYS_WINAPI PosixGetLocaleInfoW(SysLcid, SysLctype item, char16_t* buffer, int32_t capacity) {
  return AnswerLocaleInfo(kPosixProcessLocale, item, buffer, capacity);
}

int32_t SysGetLocaleInfoA(SysLcid, SysLctype item, char* buffer, int32_t capacity) {
  return AnswerLocaleInfo(kPosixProcessLocale, item, buffer, capacity);
}

// By name. The user's settings are the process's locale, each category as
// the user set it (LC_MONETARY may name another locale than LC_TIME, whose
// tag is the user's): without LOCALE_NOUSEROVERRIDE the null name and the
// user's own tag answer from them, as Windows answers its user's locale
// name with the user's settings. Any other tag, and with the flag every
// tag, answers for the installed locale it stands for (OpenLocaleOfTag),
// every category from that locale, and the null name with the flag as the
// user's own tag does. A tag that stands for no installed locale fails.
int32_t SYS_WINAPI PosixGetLocaleInfoEx(const char16_t* localeName, SysLctype item, char16_t* buffer,
                                        int32_t capacity) {
  if (!SysLocaleBufferUsable(buffer, capacity)) return 0;
  return AnswerForName(localeName, (item & kLocaleNoUserOverride) != 0,
                       [&](PosixLocale locale) { return AnswerLocaleInfo(locale, item, buffer, capacity); });
}

// A name is valid where GetLocaleInfoEx can read the locale's own data for
// it: the user's own tag as well, which the process answers without the flag.
SysBool SYS_WINAPI PosixIsValidLocaleName(const char16_t* localeName) {
  if (localeName == nullptr) return 0;
  char tag[kLocaleNameMaxLength];
  if (!AsciiLocaleName(localeName, tag)) return 0;
  const locale_t named = OpenLocaleOfTag(tag);
  if (named == static_cast<locale_t>(0)) return 0;
  freelocale(named);
  return 1;
}

// The user's formats follow LC_MONETARY, the system's character set LC_CTYPE.
SysLcid SysGetUserDefaultLCID(void) {
  return PosixLocaleLcid(CategoryLocaleName(kPosixProcessLocale, LC_MONETARY));
}

SysLcid SysGetSystemDefaultLCID(void) { return PosixLocaleLcid(CategoryLocaleName(kPosixProcessLocale, LC_CTYPE)); }

// ---- dates and times --------------------------------------------------------------

// As GetLocaleInfo, the calls by locale number answer for the process's
// locale, the name-based ones as GetLocaleInfoEx does.
int32_t SysGetDateFormatA(SysLcid, uint32_t flags, const SysSystemTime* date, const char* format, char* buffer,
                          int32_t capacity) {
  return AnswerDate(kPosixProcessLocale, flags, date, format, buffer, capacity);
}

int32_t SYS_WINAPI PosixGetDateFormatW(SysLcid, uint32_t flags, const SysSystemTime* date, const char16_t* format,
                                       char16_t* buffer, int32_t capacity) {
  return AnswerDate(kPosixProcessLocale, flags, date, format, buffer, capacity);
}

int32_t SYS_WINAPI PosixGetDateFormatEx(const char16_t* localeName, uint32_t flags, const SysSystemTime* date,
                                        const char16_t* format, char16_t* buffer, int32_t capacity,
                                        const char16_t* calendar) {
  if (calendar != nullptr) return 0;
  return AnswerForName(localeName, (flags & kLocaleNoUserOverride) != 0, [&](PosixLocale locale) {
    return AnswerDate(locale, flags, date, format, buffer, capacity);
  });
}

int32_t SysGetTimeFormatA(SysLcid, uint32_t, const SysSystemTime* time, const char* format, char* buffer,
                          int32_t capacity) {
  return AnswerTime(kPosixProcessLocale, time, format, buffer, capacity);
}

int32_t SYS_WINAPI PosixGetTimeFormatW(SysLcid, uint32_t, const SysSystemTime* time, const char16_t* format,
                                       char16_t* buffer, int32_t capacity) {
  return AnswerTime(kPosixProcessLocale, time, format, buffer, capacity);
}

int32_t SYS_WINAPI PosixGetTimeFormatEx(const char16_t* localeName, uint32_t flags, const SysSystemTime* time,
                                        const char16_t* format, char16_t* buffer, int32_t capacity) {
  return AnswerForName(localeName, (flags & kLocaleNoUserOverride) != 0,
                       [&](PosixLocale locale) { return AnswerTime(locale, time, format, buffer, capacity); });
}
