// LocaleInfo identity and time-zone methods over the scripted system:
// computer and user names on every road, the zone name, offset and daylight
// flag, and the fixed-value methods.
#include <cstring>
#include <optional>
#include <string>

#include "tests/unit/plugin_fixture.h"
#include "tests/unit/plugin_restart.h"

namespace {

// Builds a zone as the system would report it. Biases are minutes to add to local time to reach
// UTC, so zones east of Greenwich are negative.
SysTimeZoneInformation Zone(int32_t bias, int32_t daylightBias, std::u16string_view standardName = u"Zone") {
  SysTimeZoneInformation zone;
  // Zeroing the whole structure terminates names shorter than 32 units and clears both transition
  // dates.
  std::memset(&zone, 0, sizeof zone);
  zone.Bias = bias;
  zone.DaylightBias = daylightBias;
  // The copy stops at the field's 32 units; a name of exactly that length fills it and leaves no
  // terminator.
  for (size_t i = 0; i < standardName.size() && i < 32; ++i) zone.StandardName[i] = standardName[i];
  const std::u16string_view daylightName = u"Daylight";
  // The daylight name differs from any standard name used, so a method that returned the wrong one
  // in summer would be noticed.
  for (size_t i = 0; i < daylightName.size(); ++i) zone.DaylightName[i] = daylightName[i];
  return zone;
}

class IdentityTest : public PluginTest {
 protected:
  // The raw string result of a LocaleInfo method; the caller unlocks it.
  HostString Raw(const char* name, std::vector<host::Value> args = {}) {
    host::Value v = Call("LocaleInfo", name, std::move(args));
    HostString* s = std::get_if<HostString>(&v);
    // A result that is not a string becomes null too, so callers cannot tell it from a null
    // string.
    return s ? *s : nullptr;
  }
};

// Biases are in minutes and delta is in seconds.
struct TimeZoneCase {
  const char* label;
  int32_t bias, daylightBias;
  uint32_t result;
  int32_t delta;
  bool daylight;
};

// The offset is -(bias + daylightBias) * 60 in daylight time and -bias * 60 otherwise. Pacific
// summer gives -(480 - 60) * 60 = -25200; the zone without daylight rules gives 330 * 60 = 19800
// and ignores its -60. The flag also needs a nonzero daylight bias, and a failed query gives 0 and
// false.
TEST_F(IdentityTest, OffsetAndDaylightFlagFollowTheZone) {
  const TimeZoneCase cases[] = {
      {"UTC+1 in winter", -60, -60, kTimeZoneIdStandard, 3600, false},
      {"UTC+1 in summer", -60, -60, kTimeZoneIdDaylight, 7200, true},
      {"daylight bias 0 in daylight time", -60, 0, kTimeZoneIdDaylight, 3600, false},
      {"Lord Howe: half an hour", -630, -30, kTimeZoneIdDaylight, 39600, true},
      {"Troll: two hours", 0, -120, kTimeZoneIdDaylight, 7200, true},
      {"U.S. Pacific in summer", 480, -60, kTimeZoneIdDaylight, -25200, true},
      {"no daylight rules", -330, -60, kTimeZoneIdUnknown, 19800, false},
      {"query fails", -60, -60, kTimeZoneIdInvalid, 0, false},
  };
  for (const TimeZoneCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The plug-in is not restarted between rows, so the two methods must read the zone again on
    // each call and not keep an earlier answer.
    fake::set_time_zone(Zone(c.bias, c.daylightBias), c.result);
    EXPECT_EQ(std::get<int32_t>(Call("LocaleInfo", "LocationGMTDelta")), c.delta);
    EXPECT_EQ(std::get<bool>(Call("LocaleInfo", "LocationDlsFlag")), c.daylight);
  }
}

struct ZoneNameCase {
  const char* label;
  std::u16string standardName;
  uint32_t result;
  const char* expected;
};

TEST_F(IdentityTest, TimeZoneNameIsTheStandardName) {
  const std::u16string full32 = u"Abcdefghijklmnopqrstuvwxyz012345";  // no room for a terminator
  const ZoneNameCase cases[] = {
      {"standard time", u"W. Europe Standard Time", kTimeZoneIdStandard, "W. Europe Standard Time"},
      {"daylight time", u"W. Europe Standard Time", kTimeZoneIdDaylight, "W. Europe Standard Time"},
      {"non-ASCII", u"Hora estándar", kTimeZoneIdStandard, "Hora estándar"},
      {"32 units, no terminator", full32, kTimeZoneIdStandard, "Abcdefghijklmnopqrstuvwxyz012345"},
      {"query fails", u"Zone", kTimeZoneIdInvalid, ""},
  };
  for (const ZoneNameCase& c : cases) {
    SCOPED_TRACE(c.label);
    SysTimeZoneInformation zone = Zone(-60, -60, c.standardName);
    // wYear comes straight after the 32 units of the name. A reader that ran on looking for a
    // terminator would return "...012345X".
    if (c.standardName.size() == 32) zone.StandardDate.wYear = 'X';  // what follows the field
    fake::set_time_zone(zone, c.result);
    HostString s = Raw("TimeZoneName");
    EXPECT_EQ(host::to_utf8(s), c.expected);
    // A failed query may give null or an empty string, as both read as ""; the encoding is checked
    // only when there is a string.
    if (s != nullptr) {
      EXPECT_EQ(host::encoding_of(s), host::kUTF16);
    }
    host::unlock(s);
  }
}

struct ComputerNameCase {
  const char* label;
  bool wide;
  fake::Call failing;  // Call::Count: nothing fails
  const char* expected;
  uint32_t tag;
};

TEST_F(IdentityTest, ComputerNameOnBothPaths) {
  const ComputerNameCase cases[] = {
      {"wide", true, fake::Call::Count, "BUILDBOX-07", host::kUTF16},
      {"ANSI", false, fake::Call::Count, "BUILDBOX-07", host::kUntagged},
      {"wide fails, no ANSI retry", true, fake::Call::GetComputerNameW, "", host::kUntagged},
      {"ANSI fails", false, fake::Call::GetComputerNameA, "", host::kUntagged},
  };
  for (const ComputerNameCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The rows need each restart to begin from a fresh script: the third expects GetComputerNameW
    // to resolve again after the second turned it off, and the ANSI call count is compared per
    // row.
    RestartPlugin([&] {
      if (!c.wide) fake::set_proc_resolves("GetComputerNameW", false);
      fake::set_computer_name("BUILDBOX-07");
      if (c.failing != fake::Call::Count) fake::fail(c.failing);
    });
    HostString s = Raw("ComputerName");
    EXPECT_EQ(host::to_utf8(s), c.expected);
    if (s != nullptr) {
      EXPECT_EQ(host::encoding_of(s), c.tag);
    }
    // The ANSI call is made only when the wide function does not resolve. If the wide call exists
    // but fails, the count stays 0 and the name is empty.
    EXPECT_EQ(fake::count(fake::Call::GetComputerNameA), c.wide ? 0 : 1);
    host::unlock(s);
  }
}

// Fifteen characters is the longest NetBIOS computer name Windows allows, so the buffer needs 16
// units with the terminator.
TEST_F(IdentityTest, ComputerNameOfFifteenCharactersFits) {
  fake::set_computer_name("ABCDEFGHIJKLMNO");
  EXPECT_EQ(CallText("LocaleInfo", "ComputerName"), "ABCDEFGHIJKLMNO");
}

struct UserNameCase {
  const char* label;
  uint32_t platform, major;
  bool useShortName;
  std::optional<std::string> displayName;  // nullopt: GetUserNameExW fails
  bool securLoads, exResolves, wideResolves, logonFails;
  const char* expected;
  uint32_t tag;
  int displayCalls;
  int libraryLoads;
};

// The display name is tried only when the short name was not asked for and the system is NT above
// version 4 (the rows use 4 and 6). A missing library, a missing function, a failed call or an
// empty name falls back to the logon name.
TEST_F(IdentityTest, UserNameRoads) {
  const auto NT = kPlatformNT;
  const UserNameCase cases[] = {
      {"short name", NT, 6, true, "Jane Doe", true, true, true, false, "jdoe", host::kUTF16, 0, 0},
      {"display name", NT, 6, false, "Jane Doe", true, true, true, false, "Jane Doe", host::kUTF16, 1, 1},
      {"non-ASCII display name", NT, 6, false, "Jürgen Groß", true, true, true, false, "Jürgen Groß",
       host::kUTF16, 1, 1},
      {"display name fails", NT, 6, false, std::nullopt, true, true, true, false, "jdoe", host::kUTF16, 1, 1},
      {"display name empty", NT, 6, false, "", true, true, true, false, "jdoe", host::kUTF16, 1, 1},
      {"no Secur32", NT, 6, false, "Jane Doe", false, true, true, false, "jdoe", host::kUTF16, 0, 1},
      {"no GetUserNameExW", NT, 6, false, "Jane Doe", true, false, true, false, "jdoe", host::kUTF16, 0, 1},
      {"NT 4", NT, 4, false, "Jane Doe", true, true, true, false, "jdoe", host::kUTF16, 0, 0},
      {"non-NT: ANSI", kPlatformWindows, 4, false, "Jane Doe", true, true, true, false, "jdoe",
       host::kUntagged, 0, 0},
      {"no GetUserNameW: ANSI", NT, 6, true, "Jane Doe", true, true, false, false, "jdoe", host::kUntagged,
       0, 0},
      {"wide logon fails, no ANSI retry", NT, 6, true, "Jane Doe", true, true, true, true, "", 0, 0, 0},
      {"ANSI logon fails", kPlatformWindows, 4, true, "Jane Doe", true, true, true, true, "", 0, 0, 0},
  };
  for (const UserNameCase& c : cases) {
    SCOPED_TRACE(c.label);
    // This repeats the choice expected of the plug-in: the ANSI logon call serves systems that are
    // not NT, and NT where GetUserNameW does not resolve.
    const bool ansi = c.platform != kPlatformNT || !c.wideResolves;
    RestartPlugin([&] {
      fake::set_version(c.platform, c.major, 0);
      fake::set_user_name("jdoe");
      fake::set_display_name(c.displayName);
      fake::set_library_loads("Secur32.dll", c.securLoads);
      fake::set_proc_resolves("GetUserNameExW", c.exResolves);
      fake::set_proc_resolves("GetUserNameW", c.wideResolves);
      // Only the logon call on the expected road fails, so a retry on the other road would succeed
      // and show up as "jdoe" instead of "".
      if (c.logonFails) fake::fail(ansi ? fake::Call::GetUserNameA : fake::Call::GetUserNameW);
    });
    HostString s = Raw("UserName", {c.useShortName});
    EXPECT_EQ(host::to_utf8(s), c.expected);
    if (s != nullptr) {
      EXPECT_EQ(host::encoding_of(s), c.tag);
    }
    host::unlock(s);
    EXPECT_EQ(fake::count(fake::Call::GetUserNameExW), c.displayCalls);
    // An attempted load counts even when it fails: the row without Secur32 expects one load and no
    // display-name call.
    EXPECT_EQ(fake::count(fake::Call::LoadLibraryA), c.libraryLoads);
    EXPECT_EQ(fake::count(fake::Call::GetUserNameA), ansi ? 1 : 0) << "ANSI logon call";
    // Secur32 must be released on every road, including the one where it loads but GetUserNameExW
    // is not found.
    EXPECT_EQ(fake::open_libraries(), 0);
  }
}

TEST_F(IdentityTest, FixedValueMethods) {
  EXPECT_EQ(std::get<double>(Call("LocaleInfo", "LocationLatitude")), 0.0);
  EXPECT_EQ(std::get<double>(Call("LocaleInfo", "LocationLongitude")), 0.0);
  // std::get throws if the result holds another type, so these lines check the return type as well
  // as the value.
  HostString label = std::get<HostString>(Call(nullptr, "GetLabelString", {int32_t{3}}));
  EXPECT_EQ(label, nullptr);
  EXPECT_EQ(std::get<host::Color>(Call(nullptr, "GetLabelColor", {int32_t{3}})).value, 0u);
  EXPECT_EQ(std::get<int32_t>(Call(nullptr, "GetSystemEncoding")), 0);
  // The fixed values must come without asking the system for locale or time-zone data.
  EXPECT_EQ(fake::count(fake::Call::GetLocaleInfoW) + fake::count(fake::Call::GetTimeZoneInformation), 0);
}

}  // namespace
