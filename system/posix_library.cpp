// The Windows libraries and the version the plug-in's start-up probe asks
// for, emulated on Linux: LoadLibrary knows Kernel32, Advapi32 and Secur32
// (names compare without ASCII case, ".dll" implied), GetProcAddress resolves the
// optional entry points each of them exports (posix_library.h), and
// GetVersionEx reports an NT-family system of today's generation.
//
// Plug-in code: no exceptions, no allocation.
#include "system/posix_library.h"

#include <cstring>

#include "system/ascii.h"

namespace {

// Handles of the three libraries; what they export is the optional entry points.
char gKernel32, gAdvapi32, gSecur32;

// Windows compares file names without case by its own table, never by the
// process locale: strcasecmp would follow LC_CTYPE, under which a Turkish
// locale folds "I" to dotless "ı" and "ADVAPI32.DLL" is no longer Advapi32.
// `fileName` is `base` or `base` and ".dll".
bool LibraryNamed(const char* fileName, const char* base) {
  const size_t length = std::strlen(fileName);
  const size_t baseLength = std::strlen(base);
  if (AsciiSameIgnoringCase(fileName, length, base, baseLength)) return true;
  return length == baseLength + 4 && AsciiSameIgnoringCase(fileName, baseLength, base, baseLength) &&
         AsciiSameIgnoringCase(fileName + baseLength, 4, ".dll", 4);
}

}  // namespace

SysBool SysGetVersionExA(SysOsVersionInfoA* info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(SysOsVersionInfoA)) return 0;
  // An NT-family system of today's generation, so that the optional entry points
  // and the display name are used.
  info->dwMajorVersion = 10;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 19045;
  info->dwPlatformId = kPlatformNT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return 1;
}

SysModule SysLoadLibraryA(const char* fileName) {
  if (fileName == nullptr) return nullptr;
  if (LibraryNamed(fileName, "kernel32")) return &gKernel32;
  if (LibraryNamed(fileName, "advapi32")) return &gAdvapi32;
  if (LibraryNamed(fileName, "secur32")) return &gSecur32;
  return nullptr;
}

SysProc SysGetProcAddress(SysModule module, const char* procName) {
  if (procName == nullptr) return nullptr;
  if (module == &gKernel32) {
    if (std::strcmp(procName, "GetLocaleInfoW") == 0)
      return reinterpret_cast<SysProc>(&PosixGetLocaleInfoW);
    if (std::strcmp(procName, "GetComputerNameW") == 0)
      return reinterpret_cast<SysProc>(&PosixGetComputerNameW);
    if (std::strcmp(procName, "GetLocaleInfoEx") == 0)
      return reinterpret_cast<SysProc>(&PosixGetLocaleInfoEx);
    if (std::strcmp(procName, "IsValidLocaleName") == 0)
      return reinterpret_cast<SysProc>(&PosixIsValidLocaleName);
    if (std::strcmp(procName, "GetDateFormatW") == 0) return reinterpret_cast<SysProc>(&PosixGetDateFormatW);
    if (std::strcmp(procName, "GetTimeFormatW") == 0) return reinterpret_cast<SysProc>(&PosixGetTimeFormatW);
    if (std::strcmp(procName, "GetDateFormatEx") == 0) return reinterpret_cast<SysProc>(&PosixGetDateFormatEx);
    if (std::strcmp(procName, "GetTimeFormatEx") == 0) return reinterpret_cast<SysProc>(&PosixGetTimeFormatEx);
  } else if (module == &gAdvapi32) {
    if (std::strcmp(procName, "GetUserNameW") == 0) return reinterpret_cast<SysProc>(&PosixGetUserNameW);
  } else if (module == &gSecur32) {
    if (std::strcmp(procName, "GetUserNameExW") == 0)
      return reinterpret_cast<SysProc>(&PosixGetUserNameExW);
  }
  return nullptr;
}

SysBool SysFreeLibrary(SysModule module) {
  return (module == &gKernel32 || module == &gAdvapi32 || module == &gSecur32) ? 1 : 0;
}
