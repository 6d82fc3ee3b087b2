// The one seam between the plug-in and the operating system.
//
// Each function mirrors the Windows call of the same name with the same
// meaning, results and buffer rules, over plain fixed-width types whose
// layout matches the Windows records. Three layers implement it, one per
// platform: win32.cpp forwards to the real API, posix.cpp and the posix_*.cpp
// beside it answer from the C library, fake.cpp answers from a script for
// tests (see fake.h). The two that answer themselves share the buffer rules
// (buffer_rules.h).
//
// Calls that Windows offers only as optional entry points (the wide calls
// GetLocaleInfoW, GetDateFormatW, GetTimeFormatW, GetComputerNameW,
// GetUserNameW, GetUserNameExW, and the name-based locale calls of Windows
// Vista on, GetLocaleInfoEx, IsValidLocaleName, GetDateFormatEx and
// GetTimeFormatEx) are not declared here: the plug-in reaches them through
// SysGetProcAddress, exactly as on Windows, and calls them through the
// typedefs below.
#pragma once

#include <stdint.h>

#include "system/locale_items.h"

#if defined(_WIN32) && !defined(_WIN64)
#define SYS_WINAPI __stdcall
#else
#define SYS_WINAPI
#endif

typedef int32_t SysBool;       // BOOL: nonzero is success
typedef uint32_t SysLcid;      // LCID
typedef uint32_t SysLctype;    // LCTYPE
typedef void* SysModule;       // HMODULE
typedef void (*SysProc)(void); // FARPROC

// OSVERSIONINFOA, 148 bytes.
struct SysOsVersionInfoA {
  uint32_t dwOSVersionInfoSize;
  uint32_t dwMajorVersion;
  uint32_t dwMinorVersion;
  uint32_t dwBuildNumber;
  uint32_t dwPlatformId;  // 2: the NT family
  char szCSDVersion[128];
};
static_assert(sizeof(SysOsVersionInfoA) == 148, "OSVERSIONINFOA layout");

enum : uint32_t { kPlatformWin32s = 0, kPlatformWindows = 1, kPlatformNT = 2 };

// SYSTEMTIME.
struct SysSystemTime {
  uint16_t wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};

// TIME_ZONE_INFORMATION, 172 bytes.
struct SysTimeZoneInformation {
  int32_t Bias;  // minutes, UTC minus local standard time
  char16_t StandardName[32];
  SysSystemTime StandardDate;
  int32_t StandardBias;
  char16_t DaylightName[32];
  SysSystemTime DaylightDate;
  int32_t DaylightBias;  // minutes added to Bias while daylight time is in force
};
static_assert(sizeof(SysTimeZoneInformation) == 172, "TIME_ZONE_INFORMATION layout");

// Results of GetTimeZoneInformation.
enum : uint32_t {
  kTimeZoneIdUnknown = 0,   // the zone has no daylight rules
  kTimeZoneIdStandard = 1,
  kTimeZoneIdDaylight = 2,
  kTimeZoneIdInvalid = 0xFFFFFFFFu,
};

// EXTENDED_NAME_FORMAT value of the display name.
enum : int32_t { kNameDisplay = 3 };

// The optional wide entry points, as resolved by SysGetProcAddress.
typedef int32_t(SYS_WINAPI* SysGetLocaleInfoWFn)(SysLcid, SysLctype, char16_t* buffer, int32_t capacity);
typedef SysBool(SYS_WINAPI* SysGetComputerNameWFn)(char16_t* buffer, uint32_t* size);
typedef SysBool(SYS_WINAPI* SysGetUserNameWFn)(char16_t* buffer, uint32_t* size);
typedef uint8_t(SYS_WINAPI* SysGetUserNameExWFn)(int32_t nameFormat, char16_t* buffer, uint32_t* size);

// The name-based locale calls. A locale name is a NUL-terminated UTF-16 BCP 47
// tag ("de-DE", "sr-Latn-RS"), compared without ASCII case, at most
// kLocaleNameMaxLength units with the terminator. GetLocaleInfoEx answers as
// GetLocaleInfoW does (the same items, flags and buffer rules) for the locale
// of that name: for the user's own locale with the user's settings, for any
// other with the system's own data; a null name is the user's own locale.
// With kLocaleNoUserOverride every name, the user's own and the null name
// too, answers with the system's own data for the locale: a locale asked
// for by its name is then that locale, not the user's settings of it.
// IsValidLocaleName says whether the system knows a locale of that name.
typedef int32_t(SYS_WINAPI* SysGetLocaleInfoExFn)(const char16_t* localeName, SysLctype item, char16_t* buffer,
                                                   int32_t capacity);
typedef SysBool(SYS_WINAPI* SysIsValidLocaleNameFn)(const char16_t* localeName);

// Dates and times written as a locale writes them: GetDateFormatW and
// GetTimeFormatW (optional, as GetLocaleInfoW) for a locale number,
// GetDateFormatEx and GetTimeFormatEx (Windows Vista on) for a locale name
// with the same meaning as GetLocaleInfoEx's. `format` null: the locale's
// own picture (for a date the one `flags` names, kDateShortDate or
// kDateLongDate; kLocaleNoUserOverride reads the locale's own data). The
// buffer rules are GetLocaleInfo's: the units written, terminator included;
// capacity 0 asks for the units needed; 0 on failure, also for a text that
// does not fit and for a date or time that does not exist.
typedef int32_t(SYS_WINAPI* SysGetDateFormatWFn)(SysLcid, uint32_t flags, const SysSystemTime* date,
                                                  const char16_t* format, char16_t* buffer, int32_t capacity);
typedef int32_t(SYS_WINAPI* SysGetTimeFormatWFn)(SysLcid, uint32_t flags, const SysSystemTime* time,
                                                  const char16_t* format, char16_t* buffer, int32_t capacity);
typedef int32_t(SYS_WINAPI* SysGetDateFormatExFn)(const char16_t* localeName, uint32_t flags,
                                                   const SysSystemTime* date, const char16_t* format,
                                                   char16_t* buffer, int32_t capacity, const char16_t* calendar);
typedef int32_t(SYS_WINAPI* SysGetTimeFormatExFn)(const char16_t* localeName, uint32_t flags,
                                                   const SysSystemTime* time, const char16_t* format,
                                                   char16_t* buffer, int32_t capacity);

// Kernel services.
SysBool SysGetVersionExA(SysOsVersionInfoA* info);
// Loads a system library. Libraries come from the system directory only,
// never through the DLL search path.
SysModule SysLoadLibraryA(const char* fileName);
SysProc SysGetProcAddress(SysModule module, const char* procName);
SysBool SysFreeLibrary(SysModule module);

// Locale services. GetLocaleInfoA returns the characters written including
// the terminator, or 0 on failure (also when the value and its terminator do
// not fit the capacity). With kLocaleReturnNumber the answer is a 32-bit
// number written into the first four bytes of the buffer (capacity 4 at
// least) and the result is nonzero.
int32_t SysGetLocaleInfoA(SysLcid locale, SysLctype item, char* buffer, int32_t capacity);
SysLcid SysGetUserDefaultLCID(void);
// The ANSI date and time calls every Windows has, as the wide ones above
// answer, in the bytes of the system's code page.
int32_t SysGetDateFormatA(SysLcid locale, uint32_t flags, const SysSystemTime* date, const char* format,
                          char* buffer, int32_t capacity);
int32_t SysGetTimeFormatA(SysLcid locale, uint32_t flags, const SysSystemTime* time, const char* format,
                          char* buffer, int32_t capacity);
SysLcid SysGetSystemDefaultLCID(void);

// Time zone and identity.
uint32_t SysGetTimeZoneInformation(SysTimeZoneInformation* info);
SysBool SysGetComputerNameA(char* buffer, uint32_t* size);
SysBool SysGetUserNameA(char* buffer, uint32_t* size);
