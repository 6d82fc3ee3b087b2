// The scripted system layer itself: the plug-in's tests are only as good as
// its buffer rules, locale lookup and failure results.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "system/fake.h"

namespace {

// Calls the system functions directly and checks their return values, sizes and buffers against
// what the fake was scripted to do. The fixture resets the script before each test, and loops that
// change it further either reset it again or undo the change. ANSI locale and name functions are
// called by name, while the wide ones are first resolved from a loaded library, as a program would
// do at run time.
SysGetLocaleInfoWFn LocaleInfoW() {
  SysModule kernel = SysLoadLibraryA("kernel32.dll");
  auto fn = reinterpret_cast<SysGetLocaleInfoWFn>(SysGetProcAddress(kernel, "GetLocaleInfoW"));
  // The handle is given back before the function is used. Freeing it stops further lookups through
  // that handle, but an address already resolved stays callable in the fake.
  SysFreeLibrary(kernel);
  return fn;
}

std::string TextA(SysLcid lcid, SysLctype item) {
  char buffer[80];
  const int32_t r = SysGetLocaleInfoA(lcid, item, buffer, sizeof buffer);
  // The result counts the terminator, so one is taken off. An empty text has result 1 and returns
  // "", which keeps it apart from "<fail>".
  return r == 0 ? "<fail>" : std::string(buffer, static_cast<size_t>(r - 1));
}

class FakeLayer : public ::testing::Test {
 protected:
  void SetUp() override { fake::reset(); }
};

TEST_F(FakeLayer, LocaleBufferRules) {
  fake::set_text(kItemMonthName1 + 2, "März");
  // Capacity and result count bytes for the ANSI call and UTF-16 units for the wide one, so a
  // 32-bit number needs 4 or 2. Capacity 0 asks for the size needed, and a buffer that is too
  // small gives 0. A text such as a day name cannot be asked for as a number.
  const struct {
    SysLctype item;
    bool wide;
    int32_t capacity, result;
  } cases[] = {
      {kItemDayName1, false, 7, 7},  // "Monday" and terminator fit exactly
      {kItemDayName1, false, 6, 0},  {kItemDayName1, false, 0, 7}, {kItemDayName1, true, 6, 0}, {kItemDayName1, true, 0, 7},
      {kItemMonthName1 + 2, false, 5, 0},  // five bytes of UTF-8 and the terminator
      {kItemMonthName1 + 2, true, 5, 5},   // four UTF-16 units and the terminator
      {kItemCurrDigits | kLocaleReturnNumber, false, 4, 4}, {kItemCurrDigits | kLocaleReturnNumber, false, 3, 0},
      {kItemCurrDigits | kLocaleReturnNumber, false, 0, 4}, {kItemCurrDigits | kLocaleReturnNumber, true, 2, 2},
      {kItemCurrDigits | kLocaleReturnNumber, true, 1, 0},  {kItemDayName1 | kLocaleReturnNumber, false, 4, 0},
      {kItemDayName1 | kLocaleNoUserOverride, false, 7, 7}, {0x9999, false, 80, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " capacity " + std::to_string(c.capacity) +
                 (c.wide ? " wide" : " ansi"));
    char16_t buffer[16] = {};
    const int32_t r = c.wide ? LocaleInfoW()(kLocaleUserDefault, c.item, buffer, c.capacity)
                             : SysGetLocaleInfoA(kLocaleUserDefault, c.item, reinterpret_cast<char*>(buffer),
                                                 c.capacity);
    EXPECT_EQ(r, c.result);
    // A size query or a failed call leaves no number to check. With the flag set, the buffer holds
    // the raw four bytes of the value, not its digits as text.
    if (c.capacity > 0 && c.result > 0 && (c.item & kLocaleReturnNumber) != 0) {
      uint32_t number = 0;
      std::memcpy(&number, buffer, sizeof number);
      EXPECT_EQ(number, 2u);
    }
  }
  char16_t w[8];
  ASSERT_EQ(LocaleInfoW()(kLocaleUserDefault, kItemMonthName1 + 2, w, 8), 5);
  EXPECT_EQ(std::u16string(w), u"März");
}

TEST_F(FakeLayer, LocaleLookupByLcid) {
  // 0x400 stands for the user's own locale, 0x409 here. That is why removing the item for 0x409
  // alone makes a query for 0x400 fail instead of falling back to the default. In the second case
  // 0x409 is no longer the user's locale but still answers as the system's.
  const struct {
    const char* name;
    std::function<void()> script;
    SysLcid asked;
    std::string expected;
  } cases[] = {
      {"default answers for the user default", [] {}, 0x409, "$"},
      {"default answers for the system default", [] { fake::set_user_default_lcid(0x407); }, 0x409, "$"},
      {"unrelated lcid fails", [] {}, 0x40C, "<fail>"},
      {"explicit lcid answers", [] { fake::set_text(kItemCurrency, "€", 0x40C); }, 0x40C, "€"},
      {"user lcid value wins for 0x400", [] { fake::set_text(kItemCurrency, "US$", 0x409); }, 0x400, "US$"},
      {"system lcid value wins for it",
       [] {
         fake::set_system_default_lcid(0x407);
         fake::set_text(kItemCurrency, "€", 0x407);
       },
       0x407, "€"},
      {"removed default fails for the user lcid", [] { fake::remove_item(kItemCurrency); }, 0x409, "<fail>"},
      {"removed for one lcid only", [] { fake::remove_item(kItemCurrency, 0x409); }, 0x400, "<fail>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test, so SetUp alone would let one script leak into the next. The reset
    // must come before the script, or it would wipe it.
    fake::reset();
    c.script();
    EXPECT_EQ(TextA(c.asked, kItemCurrency), c.expected);
  }
}

TEST_F(FakeLayer, TextNumberAndAnsiForms) {
  // The wider signed result leaves -1 free to mean failure, since every 32-bit value fits beside
  // it.
  auto number = [](SysLctype item) -> int64_t {
    uint32_t v = 0;
    return SysGetLocaleInfoA(kLocaleUserDefault, item | kLocaleReturnNumber, reinterpret_cast<char*>(&v), 4) == 0
               ? int64_t{-1}
               : int64_t{v};
  };
  fake::set_text(kItemPositiveForm, "2");
  EXPECT_EQ(number(kItemPositiveForm), 2);
  fake::set_number(kItemNegativeForm, 14);
  EXPECT_EQ(TextA(kLocaleUserDefault, kItemNegativeForm), "14");
  EXPECT_EQ(number(kItemNegativeForm), 14);
  fake::set_text(kItemCurrDigits, "x2");
  EXPECT_EQ(number(kItemCurrDigits), -1);

  // An ANSI text replaces only the ANSI answer. The wide query still gives "March", five units and
  // the terminator, hence 6.
  fake::set_ansi_text(kItemMonthName1 + 2, "M\xE4rz");  // code page 1252
  EXPECT_EQ(TextA(kLocaleUserDefault, kItemMonthName1 + 2), "M\xE4rz");
  char16_t w[8];
  ASSERT_EQ(LocaleInfoW()(kLocaleUserDefault, kItemMonthName1 + 2, w, 8), 6);
  EXPECT_EQ(std::u16string(w), u"March");
}

TEST_F(FakeLayer, LibrariesAndEntryPoints) {
  // Library names match whatever their case, and the ".dll" ending may be left out.
  SysModule kernel = SysLoadLibraryA("KERNEL32.DLL");
  SysModule advapi = SysLoadLibraryA("advapi32");
  ASSERT_NE(kernel, nullptr);
  ASSERT_NE(advapi, nullptr);
  EXPECT_EQ(fake::open_libraries(), 2);
  EXPECT_NE(SysGetProcAddress(kernel, "GetLocaleInfoW"), nullptr);
  EXPECT_EQ(SysGetProcAddress(kernel, "GetUserNameW"), nullptr);  // lives in Advapi32
  EXPECT_NE(SysGetProcAddress(advapi, "GetUserNameW"), nullptr);
  fake::set_proc_resolves("GetComputerNameW", false);
  EXPECT_EQ(SysGetProcAddress(kernel, "GetComputerNameW"), nullptr);
  EXPECT_NE(SysFreeLibrary(kernel), 0);
  EXPECT_EQ(SysGetProcAddress(kernel, "GetLocaleInfoW"), nullptr);  // freed
  // Freeing the same handle twice fails and must not lower the count again: one more free, of the
  // other library, brings it to 0.
  EXPECT_EQ(SysFreeLibrary(kernel), 0);
  EXPECT_NE(SysFreeLibrary(advapi), 0);
  EXPECT_EQ(fake::open_libraries(), 0);
  fake::set_library_loads("Secur32.dll", false);
  EXPECT_EQ(SysLoadLibraryA("secur32.dll"), nullptr);
  // A library the fake does not know fails to load without being scripted to.
  EXPECT_EQ(SysLoadLibraryA("user32.dll"), nullptr);
}

TEST_F(FakeLayer, NameBufferRules) {
  SysModule secur = SysLoadLibraryA("Secur32.dll");
  auto userNameEx = reinterpret_cast<SysGetUserNameExWFn>(SysGetProcAddress(secur, "GetUserNameExW"));
  SysFreeLibrary(secur);
  ASSERT_NE(userNameEx, nullptr);
  char a[16];
  char16_t w[16];
  // On success the computer and display names report their length without the terminator, while
  // the user name includes it. When the buffer is too small, all three report the size needed with
  // the terminator: the 7-character computer name gives 7 in a buffer of 8, but 8 in a buffer of
  // 7. An unsupported name format leaves the size alone.
  const struct {
    const char* name;
    std::function<SysBool(uint32_t*)> call;
    uint32_t capacity;
    bool ok;
    uint32_t size;
  } cases[] = {
      {"computer name fits", [&](uint32_t* s) { return SysGetComputerNameA(a, s); }, 8, true, 7},
      {"computer name too small", [&](uint32_t* s) { return SysGetComputerNameA(a, s); }, 7, false, 8},
      {"user name counts the terminator", [&](uint32_t* s) { return SysGetUserNameA(a, s); }, 7, true, 7},
      {"user name too small", [&](uint32_t* s) { return SysGetUserNameA(a, s); }, 6, false, 7},
      {"display name fits", [&](uint32_t* s) { return SysBool{userNameEx(kNameDisplay, w, s)}; }, 10, true, 9},
      {"display name too small", [&](uint32_t* s) { return SysBool{userNameEx(kNameDisplay, w, s)}; }, 9, false,
       10},
      {"only the display format", [&](uint32_t* s) { return SysBool{userNameEx(2, w, s)}; }, 16, false, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t size = c.capacity;
    EXPECT_EQ(c.call(&size) != 0, c.ok);
    EXPECT_EQ(size, c.size);
  }
  fake::set_display_name(std::nullopt);
  uint32_t size = 16;
  EXPECT_EQ(userNameEx(kNameDisplay, w, &size), 0);
  // Having no display name is a failure, but an empty one is a success of length 0.
  fake::set_display_name("");
  EXPECT_NE(userNameEx(kNameDisplay, w, &size), 0);
  EXPECT_EQ(size, 0u);
}

TEST_F(FakeLayer, FailsOnDemandAsWindowsDoes) {
  SysModule secur = SysLoadLibraryA("Secur32.dll");
  SysModule kernel = SysLoadLibraryA("Kernel32.dll");
  // Both addresses are resolved up front, because the table later makes lookups fail and frees the
  // kernel handle.
  auto localeW = reinterpret_cast<SysGetLocaleInfoWFn>(SysGetProcAddress(kernel, "GetLocaleInfoW"));
  auto userNameEx = reinterpret_cast<SysGetUserNameExWFn>(SysGetProcAddress(secur, "GetUserNameExW"));
  char a[64];
  char16_t w[64];
  uint32_t size = 64;
  SysOsVersionInfoA version{};
  version.dwOSVersionInfoSize = sizeof version;
  SysTimeZoneInformation zone{};
  // The order of rows matters: the FreeLibrary row really frees the kernel handle on its first
  // call, so the GetProcAddress row, which needs it open, comes before. Name calls overwrite their
  // size argument, hence the fresh 64 each time.
  const struct {
    fake::Call call;
    std::function<bool()> failed;  // true when the call reported failure
  } cases[] = {
      {fake::Call::GetVersionExA, [&] { return SysGetVersionExA(&version) == 0; }},
      {fake::Call::LoadLibraryA, [&] { return SysLoadLibraryA("Advapi32.dll") == nullptr; }},
      {fake::Call::GetProcAddress, [&] { return SysGetProcAddress(kernel, "GetLocaleInfoW") == nullptr; }},
      {fake::Call::FreeLibrary, [&] { return SysFreeLibrary(kernel) == 0; }},
      {fake::Call::GetLocaleInfoA, [&] { return SysGetLocaleInfoA(kLocaleUserDefault, kItemDayName1, a, 64) == 0; }},
      {fake::Call::GetLocaleInfoW, [&] { return localeW(kLocaleUserDefault, kItemDayName1, w, 64) == 0; }},
      {fake::Call::GetUserDefaultLCID, [&] { return SysGetUserDefaultLCID() == 0; }},
      {fake::Call::GetSystemDefaultLCID, [&] { return SysGetSystemDefaultLCID() == 0; }},
      {fake::Call::GetTimeZoneInformation, [&] { return SysGetTimeZoneInformation(&zone) == kTimeZoneIdInvalid; }},
      {fake::Call::GetComputerNameA, [&] { return SysGetComputerNameA(a, &(size = 64)) == 0; }},
      {fake::Call::GetUserNameA, [&] { return SysGetUserNameA(a, &(size = 64)) == 0; }},
      {fake::Call::GetUserNameExW, [&] { return userNameEx(kNameDisplay, w, &(size = 64)) == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    fake::clear_counts();
    EXPECT_FALSE(c.failed()) << "succeeds unscripted";
    fake::fail(c.call);
    EXPECT_TRUE(c.failed());
    // Lifting the failure keeps it out of later rows. The count of 2 shows that a call made to
    // fail is counted like one that succeeds.
    fake::fail(c.call, false);
    EXPECT_EQ(fake::count(c.call), 2);
  }
  fake::clear_counts();
  SysGetLocaleInfoA(kLocaleUserDefault, kItemCurrDigits | kLocaleReturnNumber, a, 4);
  localeW(kLocaleUserDefault, kItemCurrDigits, w, 64);
  // Queries are counted by the exact item value, flags included, so the number and text forms of
  // one item have separate counts. ANSI and wide calls both feed them.
  EXPECT_EQ(fake::locale_queries(kItemCurrDigits | kLocaleReturnNumber), 1);
  EXPECT_EQ(fake::locale_queries(kItemCurrDigits), 1);
}

}  // namespace
