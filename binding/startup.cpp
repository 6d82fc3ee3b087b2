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

// An optional entry point of `module` into its slot, null where it lacks it.
template <typename Fn>
void Resolve(SysModule module, const char* name, Fn* slot) {
  *slot = reinterpret_cast<Fn>(SysGetProcAddress(module, name));
}

// The account and kernel libraries are linked in anyway, so the addresses
// stay valid after the reference taken here is dropped.
void ResolveFromAdvapi(void) {
  SysModule advapi = SysLoadLibraryA("Advapi32.dll");
  if (advapi == nullptr) return;
  Resolve(advapi, "GetUserNameW", &gWideEntryPoints.getUserNameW);
  SysFreeLibrary(advapi);
}

void ResolveFromKernel(void) {
  SysModule kernel = SysLoadLibraryA("Kernel32.dll");
  if (kernel == nullptr) return;
  WideEntryPoints& e = gWideEntryPoints;
  Resolve(kernel, "GetComputerNameW", &e.getComputerNameW);
  Resolve(kernel, "GetLocaleInfoW", &e.getLocaleInfoW);
  Resolve(kernel, "GetLocaleInfoEx", &e.getLocaleInfoEx);
  Resolve(kernel, "IsValidLocaleName", &e.isValidLocaleName);
  Resolve(kernel, "GetDateFormatW", &e.getDateFormatW);
  Resolve(kernel, "GetTimeFormatW", &e.getTimeFormatW);
  Resolve(kernel, "GetDateFormatEx", &e.getDateFormatEx);
  Resolve(kernel, "GetTimeFormatEx", &e.getTimeFormatEx);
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
