// Start-up: the interface version, the version gate for the classes and the
// probe for the optional wide entry points.
#include <optional>
#include <string>

#include "binding/startup.h"
#include "tests/unit/plugin_fixture.h"
#include "tests/unit/plugin_restart.h"

namespace {

using StartupTest = PluginTest;

TEST_F(StartupTest, RegistersInterfaceVersionNine) { EXPECT_EQ(host::registered_version(), 9); }

struct VersionCase {
  const char* label;
  std::optional<double> hostVersion;  // nullopt: the host lacks "REALGetRBVersion"
  // How many classes must be registered: the rows expect the full set of three or none, nothing in
  // between.
  size_t classes;
};

// The gate includes its limit: 2006.0 itself gets the classes and 2005.9 does not. A host that
// cannot tell its version is treated like one that is too old.
TEST_F(StartupTest, ClassesNeedHostVersion2006) {
  const VersionCase cases[] = {
      {"exactly 2006.0", 2006.0, 3},
      {"2019", 2019.0, 3},
      {"2005.9", 2005.9, 0},
      {"no version entry", std::nullopt, 0},
  };
  // Every host gets the global methods the current one got.
  const size_t globals = host::global_methods().size();
  // Were there no global methods to begin with, the comparison in the loop would hold as 0 == 0
  // and prove nothing.
  ASSERT_GT(globals, 0u);
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.label);
    RestartPlugin([&] { host::set_version(c.hostVersion); });
    EXPECT_EQ(host::global_methods().size(), globals);
    // This must stop the test on a mismatch, because the names below are read by index and a
    // shorter list would be read past its end.
    ASSERT_EQ(host::classes().size(), c.classes);
    if (c.classes == 3) {
      EXPECT_EQ(host::classes()[0].name, "LocaleInfo");
      EXPECT_EQ(host::classes()[1].name, "CurrencyFormatter");
      EXPECT_EQ(host::classes()[2].name, "LocaleFormatter");
    }
  }
}

// The fields up to procMissing set up the fake system; the Booleans from userNameW on are what
// must be found after the start.
struct ProbeCase {
  const char* label;
  uint32_t platform, major;
  // The row that sets this also sets NT 6, so it shows that a failed query counts as no NT at all,
  // whatever numbers were there to be read.
  bool versionFails;
  const char* libraryMissing;  // or null
  const char* procMissing;     // or null
  // displayName follows the version alone: it is true on NT from major version 5, even in the rows
  // where a library or a function is missing.
  bool userNameW, computerNameW, localeInfoW, displayName;
  bool localeNames;  // GetLocaleInfoEx and IsValidLocaleName
};

// A missing library costs just the functions that come from it: without Advapi32 only getUserNameW
// is null, without Kernel32 all the others are.
TEST_F(StartupTest, ProbeResolvesWideEntryPointsOnNTOnly) {
  const ProbeCase cases[] = {
      {"NT 6.1", kPlatformNT, 6, false, nullptr, nullptr, true, true, true, true, true},
      {"NT 5", kPlatformNT, 5, false, nullptr, nullptr, true, true, true, true, true},
      {"NT 4: wide, no display name", kPlatformNT, 4, false, nullptr, nullptr, true, true, true, false, true},
      {"Windows 98", kPlatformWindows, 4, false, nullptr, nullptr, false, false, false, false, false},
      {"Win32s", kPlatformWin32s, 3, false, nullptr, nullptr, false, false, false, false, false},
      {"version query fails", kPlatformNT, 6, true, nullptr, nullptr, false, false, false, false, false},
      {"no Advapi32", kPlatformNT, 6, false, "Advapi32.dll", nullptr, false, true, true, true, true},
      {"no Kernel32", kPlatformNT, 6, false, "Kernel32.dll", nullptr, true, false, false, true, false},
      {"no GetLocaleInfoW", kPlatformNT, 6, false, nullptr, "GetLocaleInfoW", true, true, false, true, true},
      {"no GetUserNameW", kPlatformNT, 6, false, nullptr, "GetUserNameW", false, true, true, true, true},
      {"before Vista: no GetLocaleInfoEx", kPlatformNT, 5, false, nullptr, "GetLocaleInfoEx", true, true, true,
       true, false},
  };
  for (const ProbeCase& c : cases) {
    SCOPED_TRACE(c.label);
    RestartPlugin([&] {
      fake::set_version(c.platform, c.major, 0);
      if (c.versionFails) fake::fail(fake::Call::GetVersionExA);
      if (c.libraryMissing) fake::set_library_loads(c.libraryMissing, false);
      if (c.procMissing) fake::set_proc_resolves(c.procMissing, false);
    });
    EXPECT_EQ(gWideEntryPoints.getUserNameW != nullptr, c.userNameW);
    EXPECT_EQ(gWideEntryPoints.getComputerNameW != nullptr, c.computerNameW);
    EXPECT_EQ(gWideEntryPoints.getLocaleInfoW != nullptr, c.localeInfoW);
    EXPECT_EQ(gWideEntryPoints.getLocaleInfoEx != nullptr, c.localeNames);
    // These pointers have no column of their own and borrow localeNames or localeInfoW, which
    // works only while a library is there or missing as a whole. In the row without
    // GetLocaleInfoEx, localeNames is false because of that one function and says nothing about
    // IsValidLocaleName.
    if (c.procMissing == nullptr) {
      EXPECT_EQ(gWideEntryPoints.isValidLocaleName != nullptr, c.localeNames);
      EXPECT_EQ(gWideEntryPoints.getDateFormatEx != nullptr, c.localeNames);
      EXPECT_EQ(gWideEntryPoints.getTimeFormatEx != nullptr, c.localeNames);
      EXPECT_EQ(gWideEntryPoints.getDateFormatW != nullptr, c.localeInfoW);
      EXPECT_EQ(gWideEntryPoints.getTimeFormatW != nullptr, c.localeInfoW);
    }
    EXPECT_EQ(gDisplayNameSupported, c.displayName);
    // The probe must close each library it opened, also where something was missing.
    EXPECT_EQ(fake::open_libraries(), 0);
    // Registration does not depend on the platform.
    EXPECT_EQ(host::classes().size(), 3u);
  }
}

TEST_F(StartupTest, ResetForgetsStartupState) {
  // Without a pointer that is set beforehand, the null checks below would pass even if the reset
  // did nothing.
  ASSERT_NE(gWideEntryPoints.getLocaleInfoW, nullptr);
  PluginResetForTests();
  EXPECT_EQ(gWideEntryPoints.getUserNameW, nullptr);
  EXPECT_EQ(gWideEntryPoints.getComputerNameW, nullptr);
  EXPECT_EQ(gWideEntryPoints.getLocaleInfoW, nullptr);
  EXPECT_EQ(gWideEntryPoints.getLocaleInfoEx, nullptr);
  EXPECT_EQ(gWideEntryPoints.isValidLocaleName, nullptr);
  EXPECT_FALSE(gDisplayNameSupported);
}

}  // namespace
