// The time zone on Linux: GetTimeZoneInformation from tzset and
// localtime_r, which read TZ or the system's zone. Only what the plug-in
// reads is filled in: the biases, the names and whether daylight time is in
// force now; the transition dates stay zero.
//
// Plug-in code: no exceptions, no allocation, fixed buffers only.
#include <locale.h>

#include <cstring>
#include <ctime>

#include "system/posix_category_text.h"
#include "system/posix_text.h"
#include "system/system.h"

namespace {

// A zone name (system text, in LC_CTYPE's codeset) into a field of the
// record, cut to what the field holds.
void CopyZoneName(const char* name, char16_t (&out)[32]) {
  std::memset(out, 0, sizeof out);
  if (name == nullptr) return;
  char16_t units[64];
  int32_t n = PosixTextToUtf16(PosixCodesetOf(kPosixProcessLocale, LC_CTYPE), name, std::strlen(name), units, 64);
  if (n > 31) n = 31;  // the record's field holds 31 units and the terminator
  if (n == 31 && units[30] >= 0xD800 && units[30] <= 0xDBFF) n = 30;  // never half a pair
  std::memcpy(out, units, static_cast<size_t>(n) * sizeof(char16_t));
}

}  // namespace

uint32_t SysGetTimeZoneInformation(SysTimeZoneInformation* info) {
  if (info == nullptr) return kTimeZoneIdInvalid;
  tzset();
  const time_t now = time(nullptr);
  struct tm sample;
  if (now == static_cast<time_t>(-1) || localtime_r(&now, &sample) == nullptr) return kTimeZoneIdInvalid;
  const bool daylightNow = sample.tm_isdst > 0;

  // The offsets in force over the coming year: now first, then every five
  // days, keeping the first standard and the first daylight sample. This
  // follows the zone's current rules even where the C library's `timezone`
  // still holds an offset from an older rule.
  bool haveStandard = false, haveDaylight = false;
  long standardOffset = 0, daylightOffset = 0;
  char standardName[32] = "", daylightName[32] = "";
  for (int step = 0; step <= 74 && !(haveStandard && haveDaylight); ++step) {
    const time_t at = now + static_cast<time_t>(step) * 5 * 24 * 3600;
    if (step > 0 && localtime_r(&at, &sample) == nullptr) continue;
    const bool daylight = sample.tm_isdst > 0;
    bool& have = daylight ? haveDaylight : haveStandard;
    if (have) continue;
    have = true;
    (daylight ? daylightOffset : standardOffset) = sample.tm_gmtoff;
    char* name = daylight ? daylightName : standardName;
    if (sample.tm_zone != nullptr) {
      std::strncpy(name, sample.tm_zone, 31);
      name[31] = '\0';
    }
  }
  if (!haveStandard) {
    // Daylight time all year round is simply the zone's time.
    standardOffset = daylightOffset;
    std::memcpy(standardName, daylightName, sizeof standardName);
    haveDaylight = false;
  }
  if (standardName[0] == '\0' && tzname[0] != nullptr) std::strncpy(standardName, tzname[0], 31);
  if (!haveDaylight) {
    daylightOffset = standardOffset;
    if (tzname[1] != nullptr) std::strncpy(daylightName, tzname[1], 31);
    if (daylightName[0] == '\0') std::memcpy(daylightName, standardName, sizeof daylightName);
  } else if (daylightName[0] == '\0' && tzname[1] != nullptr) {
    std::strncpy(daylightName, tzname[1], 31);
  }

  std::memset(info, 0, sizeof *info);
  info->Bias = static_cast<int32_t>(-standardOffset / 60);
  info->StandardBias = 0;
  info->DaylightBias = static_cast<int32_t>(-(daylightOffset - standardOffset) / 60);
  CopyZoneName(standardName, info->StandardName);
  CopyZoneName(daylightName, info->DaylightName);
  // The transition dates stay zero: nothing here reads them.
  if (!haveDaylight) return kTimeZoneIdUnknown;
  return daylightNow ? kTimeZoneIdDaylight : kTimeZoneIdStandard;
}
