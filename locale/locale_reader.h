// The one reader of locale settings. Every GetLocaleInfo call of LocaleInfo
// and CurrencyFormatter is made here, and the locale each call asks about is
// named in one place in locale_reader.cpp: the user's default locale, as the
// system's own settings dialog shows it, or a locale a CurrencyFormatter
// instance was told to use, by its name. Which locales exist by name is
// asked here too (FindNamedLocale).
#pragma once

#include "binding/host_types.h"
#include "system/system.h"

// Which locale a read asks about: the user's own (kUserLocale), read by the
// calls that take a locale number (LOCALE_USER_DEFAULT), with the user's
// settings; or one named by its tag ("de-DE", NUL-terminated UTF-16, a name
// the system knows), read by GetLocaleInfoEx with LOCALE_NOUSEROVERRIDE: the
// locale's own data, also where the tag is the user's own locale's. A named
// read fails where the system lacks that call.
struct LocaleRef {
  const char16_t* name;  // null: the user's own
};

constexpr LocaleRef kUserLocale = {nullptr};

// The locale text retrieval rule: asks for one item, through GetLocaleInfoW
// (tagged UTF-16) when start-up resolved it and GetLocaleInfoA (untagged)
// otherwise; a named locale's through GetLocaleInfoEx (tagged UTF-16).
// Capacity is in characters, terminator included; a value that does not fit
// gives null, never a shortened text. The result carries one reference for
// the caller.
HostString QueryLocaleText(LocaleRef locale, SysLctype item, int32_t capacity);

// Two items' texts joined by "-" into one host string, each read as
// QueryLocaleText reads it with `capacity` characters of its own: the first
// alone where the second is empty or cannot be read, null where the first is
// empty or cannot be read.
HostString QueryLocaleTextPair(LocaleRef locale, SysLctype first, SysLctype second, int32_t capacity);

// The locale of the tag `tag` (ASCII, as ReadLocaleTag resolves it), by
// that name, into `name` (kLocaleNameMaxLength units, NUL-terminated): true
// where the system knows a locale of that name (IsValidLocaleName); false
// where it does not, and on systems without the name-based calls (before
// Windows Vista). The name stays the tag's: every platform names a locale
// alike.
bool FindNamedLocale(const char* tag, char16_t* name);

// A number item (the ANSI call with kLocaleReturnNumber, for a named locale
// GetLocaleInfoEx with it); false when the query fails.
bool QueryLocaleNumber(LocaleRef locale, SysLctype item, int32_t* value);

// An item's ANSI text into `buffer`, as GetLocaleInfoA answers: the
// characters written, terminator included, or 0 when the query fails or the
// value does not fit `capacity`. A named locale's text is read wide and
// narrowed, each unit outside ASCII read as "?": the items read so (digits,
// grouping) are ASCII.
int32_t QueryLocaleBytes(LocaleRef locale, SysLctype item, char* buffer, int32_t capacity);

// The first character of an item's ANSI text (read with room for 10
// characters, as QueryLocaleBytes reads it), or 0 when the query fails.
char QueryLocaleFirstCharacter(LocaleRef locale, SysLctype item);

// A date (its wYear, wMonth and wDay) or a time of day (wHour, wMinute,
// wSecond) written as the locale writes it, by the system (GetDateFormat,
// GetTimeFormat): the user's own through the calls that take a locale
// number, wide where start-up found them and ANSI otherwise; a named
// locale's through GetDateFormatEx and GetTimeFormatEx with
// LOCALE_NOUSEROVERRIDE. `longFormat`: the long date, else the short one.
// Null where the system writes none (no such call, a date or time it
// refuses, a text of 256 characters or more). One reference for the caller.
HostString QueryDateText(LocaleRef locale, const SysSystemTime& date, bool longFormat);
HostString QueryTimeText(LocaleRef locale, const SysSystemTime& time);

// A one-character item of the user's own locale named by its number
// (GetUserDefaultLCID, or GetSystemDefaultLCID where that gives 0), through
// the ANSI call with room for the character and its terminator; 0 when the
// query fails.
char QueryUserLcidCharacter(SysLctype item);
