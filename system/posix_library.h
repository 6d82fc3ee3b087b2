// The optional entry points the posix layer's emulated system libraries hand
// out through SysGetProcAddress (posix_library.cpp), as Windows' Kernel32,
// Advapi32 and Secur32 export them. Each is defined with its subject:
// GetLocaleInfoW, the date and time calls and the name-based locale calls with
// the locale values
// (posix.cpp), the name calls with the identity (posix_identity.cpp).
#pragma once

#include "system/system.h"

int32_t SYS_WINAPI PosixGetLocaleInfoW(SysLcid locale, SysLctype item, char16_t* buffer, int32_t capacity);
int32_t SYS_WINAPI PosixGetLocaleInfoEx(const char16_t* localeName, SysLctype item, char16_t* buffer,
                                        int32_t capacity);
SysBool SYS_WINAPI PosixIsValidLocaleName(const char16_t* localeName);
int32_t SYS_WINAPI PosixGetDateFormatW(SysLcid locale, uint32_t flags, const SysSystemTime* date,
                                       const char16_t* format, char16_t* buffer, int32_t capacity);
int32_t SYS_WINAPI PosixGetTimeFormatW(SysLcid locale, uint32_t flags, const SysSystemTime* time,
                                       const char16_t* format, char16_t* buffer, int32_t capacity);
int32_t SYS_WINAPI PosixGetDateFormatEx(const char16_t* localeName, uint32_t flags, const SysSystemTime* date,
                                        const char16_t* format, char16_t* buffer, int32_t capacity,
                                        const char16_t* calendar);
int32_t SYS_WINAPI PosixGetTimeFormatEx(const char16_t* localeName, uint32_t flags, const SysSystemTime* time,
                                        const char16_t* format, char16_t* buffer, int32_t capacity);
SysBool SYS_WINAPI PosixGetComputerNameW(char16_t* buffer, uint32_t* size);
SysBool SYS_WINAPI PosixGetUserNameW(char16_t* buffer, uint32_t* size);
uint8_t SYS_WINAPI PosixGetUserNameExW(int32_t nameFormat, char16_t* buffer, uint32_t* size);
