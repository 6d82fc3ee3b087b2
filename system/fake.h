// The scripted system layer for tests: every answer comes from a script that a
// test sets up, every call is counted, and any call can be made to fail.
//
// reset() installs a U.S. English user on Windows NT 6.1 whose libraries all
// load and whose entry points all resolve.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/system.h"

namespace fake {

// Every call of the layer, including the wide entry points reached through
// SysGetProcAddress.
enum class Call {
  GetVersionExA,
  LoadLibraryA,
  GetProcAddress,
  FreeLibrary,
  GetLocaleInfoA,
  GetLocaleInfoW,
  GetUserDefaultLCID,
  GetSystemDefaultLCID,
  GetTimeZoneInformation,
  GetComputerNameA,
  GetComputerNameW,
  GetUserNameA,
  GetUserNameW,
  GetUserNameExW,
  GetLocaleInfoEx,
  IsValidLocaleName,
  GetDateFormatA,
  GetDateFormatW,
  GetDateFormatEx,
  GetTimeFormatA,
  GetTimeFormatW,
  GetTimeFormatEx,
  Count
};

void reset();

// Makes every later call of `call` fail (as Windows reports failure) until
// fail(call, false) or reset().
void fail(Call call, bool failing = true);
// How often `call` ran since reset() (or clear_counts()).
int count(Call call);
void clear_counts();
// How often any GetLocaleInfo call (A, W or Ex) asked for `item` (flags
// included).
int locale_queries(SysLctype item);

// ---- locale ----------------------------------------------------------------
// Text values are given as UTF-8; the wide call answers them in UTF-16, the
// ANSI call as the bytes given by set_ansi_text (by default the UTF-8 bytes).
// `locale` is the LCID the value answers for; kLocaleUserDefault also answers
// for the user default LCID.
//
// Lookup: a value set for an explicit LCID answers for that LCID; a value set
// for kLocaleUserDefault is the default locale's and answers for
// kLocaleUserDefault, the user default LCID and the system default LCID
// unless a value was set for that very LCID. Asking with kLocaleUserDefault
// first looks for a value set for the user default LCID. Any other LCID with
// nothing set fails.
//
// set_text and set_number each replace the item's whole value: after
// set_text the number query answers the text's decimal value (and fails if
// the text is not all digits); after set_number the text queries answer the
// number in decimal. set_ansi_text changes only the ANSI bytes.
void set_text(SysLctype item, std::string_view utf8, SysLcid locale = kLocaleUserDefault);
void set_ansi_text(SysLctype item, std::string_view bytes, SysLcid locale = kLocaleUserDefault);
// The answer to item | kLocaleReturnNumber.
void set_number(SysLctype item, uint32_t value, SysLcid locale = kLocaleUserDefault);
// Removes an item: asking for it then fails.
void remove_item(SysLctype item, SysLcid locale = kLocaleUserDefault);
void set_user_default_lcid(SysLcid lcid);    // default 0x409
void set_system_default_lcid(SysLcid lcid);  // default 0x409

// ---- named locales (GetLocaleInfoEx, IsValidLocaleName) ---------------------
// Names compare without ASCII case. The user's own locale, by its name (the
// text of kItemLocaleName for kLocaleUserDefault, "en-US" after reset()) or
// by the null name, answers GetLocaleInfoEx with the user's values, as
// Windows answers its own name with the user's settings, and is valid. Any
// other name is unknown until add_named_locale: then IsValidLocaleName says
// true and kItemLocaleName answers the name as added; its other items fail
// until set_named_text or set_named_number scripts them (the same rules as
// set_text and set_number).
//
// The user's values are the user's settings, overrides included. The
// locale's own data, which GetLocaleInfoEx answers with kLocaleNoUserOverride,
// are the user's values too (no setting overridden) until the user's own
// name is added with add_named_locale: from then on that named locale's items
// are the own data of the user's locale, by its name and by the null name,
// and the user's values are what the user made of them.
void add_named_locale(std::string_view name);
void set_named_text(std::string_view name, SysLctype item, std::string_view utf8);
void set_named_number(std::string_view name, SysLctype item, uint32_t value);
void remove_named_item(std::string_view name, SysLctype item);
// IsValidLocaleName answers `valid` for `name` from now on, whatever else is
// scripted (a locale the system refuses although its data is there, or the
// other way round).
void set_locale_name_valid(std::string_view name, bool valid);

// ---- dates and times (GetDateFormat*, GetTimeFormat*) ------------------------
// Each call writes what it was asked, so that a test sees which call wrote
// for which locale: the locale ("user" for kLocaleUserDefault and the null
// name, the LCID as "lcid 0x407", else the name as given), then for a date
// "short" or "long", " own" with kLocaleNoUserOverride, and the date as
// yyyy-mm-dd; for a time hh:mm:ss. A date or time that does not exist
// (before 1601, 2027-02-29, 24:00:00) fails, as does a picture of the
// caller's, a calendar or a name no locale has. The buffer rules are
// GetLocaleInfo's; the ANSI calls answer the same text in ASCII.
// set_date_text makes every later date answer `utf8` instead (a long or
// genitive text, a text outside ASCII).
void set_date_text(std::optional<std::string> utf8);

// ---- start-up probe ----------------------------------------------------------
void set_version(uint32_t platformId, uint32_t major, uint32_t minor);
// Library names compare without case, ".dll" implied; reset() makes
// Kernel32, Advapi32 and Secur32 load and nothing else.
void set_library_loads(std::string_view fileName, bool loads);
// Each optional entry point resolves only from its own library
// (GetLocaleInfoW, GetComputerNameW, GetLocaleInfoEx, IsValidLocaleName and
// the date and time calls but the ANSI ones from Kernel32, GetUserNameW from Advapi32, GetUserNameExW from Secur32),
// and only while that library is loaded; set_proc_resolves(name, false)
// makes one missing, as on a system from before it.
void set_proc_resolves(std::string_view procName, bool resolves);
// Libraries loaded and not yet freed.
int open_libraries();

// ---- time zone and identity ---------------------------------------------------
void set_time_zone(const SysTimeZoneInformation& info, uint32_t result);
void set_computer_name(std::string_view utf8);
void set_user_name(std::string_view utf8);
// nullopt: GetUserNameExW fails; "" succeeds with an empty name.
void set_display_name(std::optional<std::string> utf8);

}  // namespace fake
