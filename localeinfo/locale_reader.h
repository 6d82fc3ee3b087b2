// The one reader of the user's locale settings. Every GetLocaleInfo call of
// LocaleInfo and CurrencyFormatter is made here, and the locale each call
// asks about is named in one place in locale_reader.cpp: the user's default
// locale, as the system's own settings dialog shows it.
#pragma once

#include "plugin/host_types.h"
#include "system/system.h"

// The locale text retrieval rule: asks for one item, through GetLocaleInfoW
// (tagged UTF-16) when start-up resolved it and GetLocaleInfoA (untagged)
// otherwise. Capacity is in characters, terminator included; a value that
// does not fit gives null, never a shortened text. The result carries one
// reference for the caller.
HostString QueryLocaleText(SysLctype item, int32_t capacity);

// Two items' texts joined by "-" into one host string, each read as
// QueryLocaleText reads it with `capacity` characters of its own: the first
// alone where the second is empty or cannot be read, null where the first is
// empty or cannot be read.
HostString QueryLocaleTextPair(SysLctype first, SysLctype second, int32_t capacity);

// A number item (the ANSI call with kLocaleReturnNumber); false when the
// query fails.
bool QueryLocaleNumber(SysLctype item, int32_t* value);

// An item's ANSI text into `buffer`, as GetLocaleInfoA answers: the
// characters written, terminator included, or 0 when the query fails or the
// value does not fit `capacity`.
int32_t QueryLocaleBytes(SysLctype item, char* buffer, int32_t capacity);

// The first character of an item's ANSI text (read with room for 10
// characters), or 0 when the query fails.
char QueryLocaleFirstCharacter(SysLctype item);

// A one-character item of the user's locale named by its number
// (GetUserDefaultLCID, or GetSystemDefaultLCID where that gives 0), through
// the ANSI call with room for the character and its terminator; 0 when the
// query fails.
char QueryUserLcidCharacter(SysLctype item);
