// Who and where the user is: computer and user names, the time zone's name,
// its offset from UTC and whether daylight time is in force.
#include <cstring>

#include "binding/host_binding.h"
#include "binding/startup.h"
#include "localeinfo/localeinfo.h"

namespace {

// Sizes in characters, terminator included.
enum : uint32_t {
  kComputerNameSize = 16,  // MAX_COMPUTERNAME_LENGTH + 1
  kUserNameSize = 257,     // UNLEN + 1
  kDisplayNameSize = 2000,
  kZoneNameSize = 32,      // the name fields of the time-zone record
};

// How a name call reports the name's size: with the terminator
// (GetUserName) or without it (GetComputerName).
enum class SizeCounts { kTerminator, kCharactersOnly };

// A name that `call` writes into a buffer of `Capacity` characters, setting
// the size it was given to the name's; null when the call fails or the size
// it reports does not fit the buffer.
template <typename Char, uint32_t Capacity, typename Call>
HostString ReadName(Call call, SizeCounts counts) {
  Char buffer[Capacity];
  uint32_t size = Capacity;
  if (call(buffer, &size) == 0) return nullptr;
  if (counts == SizeCounts::kTerminator) {
    if (size == 0 || size > Capacity) return nullptr;
    return HostBuildSystemText(buffer, size - 1);
  }
  if (size >= Capacity) return nullptr;
  return HostBuildSystemText(buffer, size);
}

// The display name, through the security library; null when there is none.
HostString DisplayName(void) {
  SysModule secur = SysLoadLibraryA("Secur32.dll");
  if (secur == nullptr) return nullptr;
  HostString name = nullptr;
  SysGetUserNameExWFn getUserNameEx =
      reinterpret_cast<SysGetUserNameExWFn>(SysGetProcAddress(secur, "GetUserNameExW"));
  if (getUserNameEx != nullptr) {
    char16_t buffer[kDisplayNameSize];
    uint32_t size = kDisplayNameSize;
    // The size comes back without the terminator; an empty name is no name.
    if (getUserNameEx(kNameDisplay, buffer, &size) != 0 && size > 0 && size < kDisplayNameSize) {
      name = HostBuildSystemText(buffer, size);
    }
  }
  SysFreeLibrary(secur);
  return name;
}

// The logon name. A failing wide call is final: the ANSI call would answer in
// a narrower code page, not more reliably.
HostString LogonName(void) {
  if (gWideEntryPoints.getUserNameW != nullptr) {
    return ReadName<char16_t, kUserNameSize>(gWideEntryPoints.getUserNameW, SizeCounts::kTerminator);
  }
  return ReadName<char, kUserNameSize>(SysGetUserNameA, SizeCounts::kTerminator);
}

// Fills the record; false when the system cannot tell, and the record is then
// not to be read.
bool ReadTimeZone(SysTimeZoneInformation* zone, uint32_t* result) {
  std::memset(zone, 0, sizeof *zone);
  *result = SysGetTimeZoneInformation(zone);
  return *result != kTimeZoneIdInvalid;
}

bool DaylightInForce(const SysTimeZoneInformation& zone, uint32_t result) {
  return result == kTimeZoneIdDaylight && zone.DaylightBias != 0;
}

}  // namespace

HostString HOST_CALL locale_info::ComputerName(void) {
  if (gWideEntryPoints.getComputerNameW != nullptr) {
    return ReadName<char16_t, kComputerNameSize>(gWideEntryPoints.getComputerNameW, SizeCounts::kCharactersOnly);
  }
  return ReadName<char, kComputerNameSize>(SysGetComputerNameA, SizeCounts::kCharactersOnly);
}

HostString HOST_CALL locale_info::UserName(HostBoolean useShortName) {
  if (useShortName == 0 && gDisplayNameSupported) {
    HostString name = DisplayName();
    if (name != nullptr) return name;
  }
  return LogonName();
}

// The standard-time name, also while daylight time is in force.
HostString HOST_CALL locale_info::TimeZoneName(void) {
  SysTimeZoneInformation zone;
  uint32_t result;
  if (!ReadTimeZone(&zone, &result)) return nullptr;
  uint32_t units = 0;
  while (units < kZoneNameSize && zone.StandardName[units] != 0) ++units;
  return HostBuildSystemText(zone.StandardName, units);
}

// Seconds to add to UTC for local time now. The biases are minutes of UTC
// minus local time; while daylight time is in force the zone's own daylight
// bias applies (half an hour on Lord Howe Island, two hours at Troll).
HostInteger HOST_CALL locale_info::LocationGMTDelta(void) {
  SysTimeZoneInformation zone;
  uint32_t result;
  if (!ReadTimeZone(&zone, &result)) return 0;
  int64_t delta = -static_cast<int64_t>(zone.Bias) * 60;
  if (DaylightInForce(zone, result)) delta -= static_cast<int64_t>(zone.DaylightBias) * 60;
  return static_cast<HostInteger>(delta);
}

HostBoolean HOST_CALL locale_info::LocationDlsFlag(void) {
  SysTimeZoneInformation zone;
  uint32_t result;
  if (!ReadTimeZone(&zone, &result)) return 0;
  return DaylightInForce(zone, result) ? 1 : 0;
}
