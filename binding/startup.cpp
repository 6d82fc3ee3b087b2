// The start-up probe: which optional entry points the system offers (the
// wide-character calls, the name-based locale calls), and whether the user's
// display name can be asked for. They are looked up by name, so the
// libraries' imports name none of them and the oldest system the DLL starts
// on stays what its imports allow.
#include "binding/startup.h"

#include <cstring>

WideEntryPoints gWideEntryPoints = {};
bool gDisplayNameSupported = false;

namespace {

// The account and kernel libraries are linked in anyway, so the addresses
// stay valid after the reference taken here is dropped.
void ResolveFromAdvapi(void) {
  SysModule advapi = SysLoadLibraryA("Advapi32.dll");
  if (advapi == nullptr) return;
  gWideEntryPoints.getUserNameW =
      reinterpret_cast<SysGetUserNameWFn>(SysGetProcAddress(advapi, "GetUserNameW"));
  SysFreeLibrary(advapi);
}

void ResolveFromKernel(void) {
  SysModule kernel = SysLoadLibraryA("Kernel32.dll");
  if (kernel == nullptr) return;
  gWideEntryPoints.getComputerNameW =
      reinterpret_cast<SysGetComputerNameWFn>(SysGetProcAddress(kernel, "GetComputerNameW"));
  gWideEntryPoints.getLocaleInfoW =
      reinterpret_cast<SysGetLocaleInfoWFn>(SysGetProcAddress(kernel, "GetLocaleInfoW"));
  gWideEntryPoints.getLocaleInfoEx =
      reinterpret_cast<SysGetLocaleInfoExFn>(SysGetProcAddress(kernel, "GetLocaleInfoEx"));
  gWideEntryPoints.isValidLocaleName =
      reinterpret_cast<SysIsValidLocaleNameFn>(SysGetProcAddress(kernel, "IsValidLocaleName"));
  gWideEntryPoints.getDateFormatW =
      reinterpret_cast<SysGetDateFormatWFn>(SysGetProcAddress(kernel, "GetDateFormatW"));
  gWideEntryPoints.getTimeFormatW =
      reinterpret_cast<SysGetTimeFormatWFn>(SysGetProcAddress(kernel, "GetTimeFormatW"));
  gWideEntryPoints.getDateFormatEx =
      reinterpret_cast<SysGetDateFormatExFn>(SysGetProcAddress(kernel, "GetDateFormatEx"));
  gWideEntryPoints.getTimeFormatEx =
      reinterpret_cast<SysGetTimeFormatExFn>(SysGetProcAddress(kernel, "GetTimeFormatEx"));
  SysFreeLibrary(kernel);
}

}  // namespace

void StartupResetForTests(void) {
  gWideEntryPoints = WideEntryPoints{};
  gDisplayNameSupported = false;
}

void ProbeSystem(void) {
  SysOsVersionInfoA info;
  std::memset(&info, 0, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;  // 148
  const bool isNT = SysGetVersionExA(&info) != 0 && info.dwPlatformId == kPlatformNT;

  gWideEntryPoints = WideEntryPoints{};
  if (!isNT) return;

  ResolveFromAdvapi();
  ResolveFromKernel();
  // The display name arrived with Windows 2000 (NT 5).
  gDisplayNameSupported = info.dwMajorVersion >= 5;
}
