// The system layer on Windows: each Sys* function forwards to the Windows call
// of the same name. The only thing added is where run-time libraries come
// from: the system directory, never the DLL search path.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <stddef.h>

#include "system/library_path.h"
#include "system/system.h"

// The records handed through the seam must be the Windows records, byte for
// byte, and the wide entry points must take the same character type.
static_assert(sizeof(SysOsVersionInfoA) == sizeof(OSVERSIONINFOA), "OSVERSIONINFOA size");
static_assert(offsetof(SysOsVersionInfoA, dwPlatformId) == offsetof(OSVERSIONINFOA, dwPlatformId),
              "OSVERSIONINFOA layout");
static_assert(offsetof(SysOsVersionInfoA, szCSDVersion) == offsetof(OSVERSIONINFOA, szCSDVersion),
              "OSVERSIONINFOA layout");
static_assert(sizeof(SysSystemTime) == sizeof(SYSTEMTIME), "SYSTEMTIME size");
static_assert(sizeof(SysTimeZoneInformation) == sizeof(TIME_ZONE_INFORMATION),
              "TIME_ZONE_INFORMATION size");
static_assert(offsetof(SysTimeZoneInformation, StandardDate) ==
                  offsetof(TIME_ZONE_INFORMATION, StandardDate),
              "TIME_ZONE_INFORMATION layout");
static_assert(offsetof(SysTimeZoneInformation, DaylightName) ==
                  offsetof(TIME_ZONE_INFORMATION, DaylightName),
              "TIME_ZONE_INFORMATION layout");
static_assert(offsetof(SysTimeZoneInformation, DaylightBias) ==
                  offsetof(TIME_ZONE_INFORMATION, DaylightBias),
              "TIME_ZONE_INFORMATION layout");
static_assert(sizeof(char16_t) == sizeof(WCHAR), "UTF-16 code unit");
static_assert(sizeof(SysBool) == sizeof(BOOL) && sizeof(SysLcid) == sizeof(LCID) &&
                  sizeof(SysLctype) == sizeof(LCTYPE) && sizeof(uint32_t) == sizeof(DWORD),
              "scalar types");
static_assert(sizeof(SysModule) == sizeof(HMODULE) && sizeof(SysProc) == sizeof(FARPROC),
              "handle types");
static_assert(kLocaleUserDefault == LOCALE_USER_DEFAULT && kLocaleReturnNumber == LOCALE_RETURN_NUMBER &&
                  kLocaleNoUserOverride == LOCALE_NOUSEROVERRIDE,
              "locale flags");
static_assert(kPlatformNT == VER_PLATFORM_WIN32_NT && kTimeZoneIdDaylight == TIME_ZONE_ID_DAYLIGHT &&
                  kTimeZoneIdInvalid == TIME_ZONE_ID_INVALID,
              "constants");

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

SysBool SysGetVersionExA(SysOsVersionInfoA* info) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  return GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(info));
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

// Whether the loader understands LOAD_LIBRARY_SEARCH_SYSTEM32: kernel32 has
// AddDllDirectory (Windows 8, or Windows 7 with KB2533623). A test build of
// this layer (LOCALE_WIN32_WITHOUT_ADD_DLL_DIRECTORY) answers no, to take the
// path of the systems before.
static bool HasAddDllDirectory() {
#if defined(LOCALE_WIN32_WITHOUT_ADD_DLL_DIRECTORY)
  return false;
#else
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel != nullptr && GetProcAddress(kernel, "AddDllDirectory") != nullptr;
#endif
}

// Where the loader cannot be told to search the system directory alone, the
// name is made absolute with it, so the search path is never consulted
// either way.
SysModule SysLoadLibraryA(const char* fileName) {
  if (fileName == nullptr) return nullptr;
  if (HasAddDllDirectory()) return LoadLibraryExA(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  char path[MAX_PATH];
  const UINT directory = GetSystemDirectoryA(path, MAX_PATH);
  if (!SysJoinSystemLibraryPath(path, MAX_PATH, directory, fileName)) return nullptr;
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

SysProc SysGetProcAddress(SysModule module, const char* procName) {
  return reinterpret_cast<SysProc>(GetProcAddress(static_cast<HMODULE>(module), procName));
}

SysBool SysFreeLibrary(SysModule module) { return FreeLibrary(static_cast<HMODULE>(module)); }

int32_t SysGetLocaleInfoA(SysLcid locale, SysLctype item, char* buffer, int32_t capacity) {
  return GetLocaleInfoA(locale, item, buffer, capacity);
}

SysLcid SysGetUserDefaultLCID(void) { return GetUserDefaultLCID(); }

int32_t SysGetDateFormatA(SysLcid locale, uint32_t flags, const SysSystemTime* date, const char* format,
                          char* buffer, int32_t capacity) {
  return GetDateFormatA(locale, flags, reinterpret_cast<const SYSTEMTIME*>(date), format, buffer, capacity);
}

int32_t SysGetTimeFormatA(SysLcid locale, uint32_t flags, const SysSystemTime* time, const char* format,
                          char* buffer, int32_t capacity) {
  return GetTimeFormatA(locale, flags, reinterpret_cast<const SYSTEMTIME*>(time), format, buffer, capacity);
}

SysLcid SysGetSystemDefaultLCID(void) { return GetSystemDefaultLCID(); }

uint32_t SysGetTimeZoneInformation(SysTimeZoneInformation* info) {
  return GetTimeZoneInformation(reinterpret_cast<TIME_ZONE_INFORMATION*>(info));
}

// DWORD is unsigned long here and uint32_t unsigned int: the size passes
// through a DWORD of its own in both directions.
SysBool SysGetComputerNameA(char* buffer, uint32_t* size) {
  if (size == nullptr) return GetComputerNameA(buffer, nullptr);
  DWORD n = *size;
  const BOOL ok = GetComputerNameA(buffer, &n);
  *size = n;
  return ok;
}

SysBool SysGetUserNameA(char* buffer, uint32_t* size) {
  if (size == nullptr) return GetUserNameA(buffer, nullptr);
  DWORD n = *size;
  const BOOL ok = GetUserNameA(buffer, &n);
  *size = n;
  return ok;
}
