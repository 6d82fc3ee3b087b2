// The Windows libraries and the version the plug-in's start-up probe asks
// for, emulated on Linux: LoadLibrary knows Kernel32, Advapi32 and Secur32
// (names compare without case, ".dll" implied), GetProcAddress resolves the
// wide entry points each of them exports (posix_library.h), and
// GetVersionEx reports an NT-family system of today's generation.
//
// Plug-in code: no exceptions, no allocation.
#include "system/posix_library.h"

#include <strings.h>

#include <cstring>

namespace {

// Handles of the three libraries; what they export is the wide entry points.
char gKernel32, gAdvapi32, gSecur32;

bool LibraryNamed(const char* fileName, const char* base) {
  const size_t n = std::strlen(base);
  if (strncasecmp(fileName, base, n) != 0) return false;
  return fileName[n] == '\0' || strcasecmp(fileName + n, ".dll") == 0;
}

}  // namespace

SysBool SysGetVersionExA(SysOsVersionInfoA* info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(SysOsVersionInfoA)) return 0;
  // An NT-family system of today's generation, so that the wide entry points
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
