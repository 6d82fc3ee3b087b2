// The built DLL, loaded by the stand-in host, against the Windows API in the
// same process: every answer the plug-in gives must equal what the API itself
// says for the same item, under whatever locale, time zone and user overrides
// the process runs with. tools/test-windows.sh runs this under several locales
// and, in a throwaway prefix, with the overrides of the UserOverrides tests.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "system/locale_items.h"
#include "tests/round_trip.h"
#include "tests/tag_table.h"
#include "tests/win/plugin_path.h"
#include "tests/win/win_text.h"

namespace {

// The plug-in's item numbers are the API's.
static_assert(kItemListSeparator == LOCALE_SLIST && kItemMeasure == LOCALE_IMEASURE &&
              kItemDecimal == LOCALE_SDECIMAL && kItemThousand == LOCALE_STHOUSAND &&
              kItemCurrency == LOCALE_SCURRENCY && kItemIntlSymbol == LOCALE_SINTLSYMBOL &&
              kItemMonDecimal == LOCALE_SMONDECIMALSEP && kItemMonThousand == LOCALE_SMONTHOUSANDSEP &&
              kItemMonGrouping == LOCALE_SMONGROUPING && kItemCurrDigits == LOCALE_ICURRDIGITS &&
              kItemPositiveForm == LOCALE_ICURRENCY &&
              kItemNegativeForm == LOCALE_INEGCURR && kItemDateSeparator == LOCALE_SDATE &&
              kItemShortDate == LOCALE_SSHORTDATE && kItemLongDate == LOCALE_SLONGDATE &&
              kItemAm == LOCALE_S1159 && kItemPm == LOCALE_S2359 && kItemDayName1 == LOCALE_SDAYNAME1 &&
              kItemSunday == LOCALE_SDAYNAME7 && kItemAbbrevDayName1 == LOCALE_SABBREVDAYNAME1 &&
              kItemAbbrevSunday == LOCALE_SABBREVDAYNAME7 && kItemMonthName1 == LOCALE_SMONTHNAME1 &&
              kItemAbbrevMonthName1 == LOCALE_SABBREVMONTHNAME1 && kItemPositiveSign == LOCALE_SPOSITIVESIGN &&
              kItemNegativeSign == LOCALE_SNEGATIVESIGN &&
              kItemNegSymPrecedes == LOCALE_INEGSYMPRECEDES && kItemLanguageCode == LOCALE_SISO639LANGNAME &&
              kItemCountryCode == LOCALE_SISO3166CTRYNAME && kItemLocaleName == LOCALE_SNAME &&
              kItemTimeFormat == LOCALE_STIMEFORMAT && kItemFirstDayOfWeek == LOCALE_IFIRSTDAYOFWEEK &&
              kItemMonthName13 == LOCALE_SMONTHNAME13 && kItemAbbrevMonthName13 == LOCALE_SABBREVMONTHNAME13);
static_assert(kLocaleUserDefault == LOCALE_USER_DEFAULT && kLocaleSystemDefault == LOCALE_SYSTEM_DEFAULT &&
              kLocaleReturnNumber == LOCALE_RETURN_NUMBER && kLocaleUseCpAcp == LOCALE_USE_CP_ACP &&
              kLocaleNoUserOverride == LOCALE_NOUSEROVERRIDE);

// One load per process: the library keeps its start-up state.
bool PluginLoaded() {
  static std::string error;
  static const bool loaded = host::load_plugin(PluginPath(), &error);
  if (!loaded) ADD_FAILURE() << "cannot load " << PluginPath() << ": " << error;
  return loaded;
}

// ---- calling the plug-in ---------------------------------------------------

host::Value Call(const char* className, const char* name, std::vector<host::Value> args = {},
                 host::Instance* instance = nullptr) {
  const host::Class* cls = host::find_class(className);
  if (cls == nullptr) {
    ADD_FAILURE() << className << " not registered";
    return {};
  }
  bool isInstanceMethod = false;
  const host::Method* method = host::find_method(*cls, name, args.size(), &isInstanceMethod);
  if (method == nullptr || isInstanceMethod != (instance != nullptr)) {
    ADD_FAILURE() << "no " << className << "." << name << " with " << args.size() << " arguments";
    return {};
  }
  std::optional<host::Value> result = host::call(*method, args, instance);
  if (!result) {
    ADD_FAILURE() << "arguments do not match " << method->declaration;
    return {};
  }
  return *result;
}

// A string result, decoded, with its tag; the host's reference is dropped.
struct PluginText {
  std::string utf8;
  uint32_t encoding = 0;
};

PluginText TakeText(host::Value v) {
  HostString* s = std::get_if<HostString>(&v);
  if (s == nullptr) {
    ADD_FAILURE() << "result is not a string";
    return {"<not a string>", 0};
  }
  PluginText text{host::to_utf8(*s), host::encoding_of(*s)};
  host::unlock(*s);
  return text;
}

template <typename T>
T Take(host::Value v) {
  T* p = std::get_if<T>(&v);
  if (p == nullptr) {
    ADD_FAILURE() << "result has another type";
    return T{};
  }
  return *p;
}

// A string the plug-in builds from the wide API carries the UTF-16 tag and
// must equal the API's text; a failed API call must give the empty string.
void ExpectWideText(const PluginText& got, const std::optional<std::string>& api) {
  EXPECT_EQ(got.utf8, api.value_or("")) << (api ? "" : "(the API call fails)");
  if (api && !api->empty()) {
    EXPECT_EQ(got.encoding, host::kUTF16);
  }
}

// ---- the API's own answers -------------------------------------------------

// GetLocaleInfoW for the user's locale with the buffer the plug-in uses;
// nullopt when the call fails (a value that does not fit fails as well).
std::optional<std::string> ApiLocaleText(LCTYPE item, int capacity) {
  std::vector<char16_t> buffer(capacity);
  const int r = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, Wide(buffer.data()), capacity);
  if (r == 0) return std::nullopt;
  return Utf8(buffer.data(), r - 1);
}

std::string ApiLocaleTextUnbounded(LCTYPE item) {
  char16_t buffer[256];
  const int r = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, Wide(buffer), 256);
  return r > 0 ? Utf8(buffer, r - 1) : std::string();
}

int ApiLocaleNumber(LCTYPE item) {
  DWORD value = 0;
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, item | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value),
                     sizeof value / sizeof(WCHAR)) == 0)
    return -1;
  return static_cast<int>(value);
}

// GetCurrencyFormatW over the user's monetary settings, handed over as an
// explicit format: Wine reads a grouping text of "3;0" as one group of three
// where Windows repeats it, so the grouping number is made here by Windows'
// documented rule ("3;0" is 3, "3;2;0" is 32, "3" is 30). The symbol is the
// one the plug-in can read, through the same 10-unit buffer: empty when it
// does not fit.
UINT GroupingNumber(const std::string& text) {
  UINT number = 0;
  bool repeats = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') continue;
    if (text[i] == '0' && i + 1 == text.size() && i > 0) {
      repeats = true;
      break;
    }
    number = number * 10 + (text[i] - '0');
  }
  return repeats || number == 0 ? number : number * 10;
}

std::u16string Utf16(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string out(n > 0 ? n : 0, u'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), Wide(out.data()), n);
  return out;
}

std::string ApiCurrency(const char16_t* valueText) {
  std::u16string decimal = Utf16(ApiLocaleTextUnbounded(LOCALE_SMONDECIMALSEP));
  std::u16string thousands = Utf16(ApiLocaleTextUnbounded(LOCALE_SMONTHOUSANDSEP));
  std::u16string symbol = Utf16(ApiLocaleText(LOCALE_SCURRENCY, 10).value_or(""));
  CURRENCYFMTW format = {};
  format.NumDigits = ApiLocaleNumber(LOCALE_ICURRDIGITS);
  format.LeadingZero = ApiLocaleNumber(LOCALE_ILZERO);
  format.Grouping = GroupingNumber(ApiLocaleTextUnbounded(LOCALE_SMONGROUPING));
  format.lpDecimalSep = Wide(decimal.data());
  format.lpThousandSep = Wide(thousands.data());
  format.NegativeOrder = ApiLocaleNumber(LOCALE_INEGCURR);
  format.PositiveOrder = ApiLocaleNumber(LOCALE_ICURRENCY);
  format.lpCurrencySymbol = Wide(symbol.data());
  char16_t buffer[128];
  const int r = GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, WideConst(valueText), &format, Wide(buffer), 128);
  EXPECT_GT(r, 0) << "GetCurrencyFormatW";
  return r > 0 ? Utf8(buffer, r - 1) : std::string();
}

// ---- LocaleInfo ------------------------------------------------------------

class WindowsApi : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(PluginLoaded()); }
};

struct LocaleTextCase {
  const char* method;
  int argument;  // 0: none
  LCTYPE item;
  int capacity;
};

std::vector<LocaleTextCase> LocaleTextCases() {
  std::vector<LocaleTextCase> cases = {
      {"DateSeparator", 0, LOCALE_SDATE, 10},      {"DecimalPoint", 0, LOCALE_SDECIMAL, 10},
      {"ThousandsSeparator", 0, LOCALE_STHOUSAND, 10}, {"AMDesignator", 0, LOCALE_S1159, 20},
      {"PMDesignator", 0, LOCALE_S2359, 20},
      {"LanguageCode", 0, LOCALE_SISO639LANGNAME, 9}, {"CountryCode", 0, LOCALE_SISO3166CTRYNAME, 9},
      {"ShortDateFormat", 0, LOCALE_SSHORTDATE, 80},  {"LongDateFormat", 0, LOCALE_SLONGDATE, 80},
      {"TimeFormat", 0, LOCALE_STIMEFORMAT, 80},      {"ListSeparator", 0, LOCALE_SLIST, 4},
  };
  // The host counts days from Sunday, Windows from Monday.
  const LCTYPE days[7] = {LOCALE_SDAYNAME7, LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3,
                          LOCALE_SDAYNAME4, LOCALE_SDAYNAME5, LOCALE_SDAYNAME6};
  const LCTYPE abbrevDays[7] = {LOCALE_SABBREVDAYNAME7, LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2,
                                LOCALE_SABBREVDAYNAME3, LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5,
                                LOCALE_SABBREVDAYNAME6};
  for (int d = 1; d <= 7; ++d) {
    cases.push_back({"DayName", d, days[d - 1], 80});
    cases.push_back({"DayNameAbbrev", d, abbrevDays[d - 1], 80});
  }
  for (int m = 1; m <= 12; ++m) {
    cases.push_back({"MonthName", m, static_cast<LCTYPE>(LOCALE_SMONTHNAME1 + m - 1), 80});
    cases.push_back({"MonthNameAbbrev", m, static_cast<LCTYPE>(LOCALE_SABBREVMONTHNAME1 + m - 1), 80});
  }
  return cases;
}

void ExpectLocaleTexts() {
  for (const LocaleTextCase& c : LocaleTextCases()) {
    SCOPED_TRACE(std::string(c.method) + "(" + std::to_string(c.argument) + ")");
    std::vector<host::Value> args;
    if (c.argument != 0) args.emplace_back(int32_t{c.argument});
    ExpectWideText(TakeText(Call("LocaleInfo", c.method, args)), ApiLocaleText(c.item, c.capacity));
  }
}

TEST_F(WindowsApi, LocaleTextsEqualGetLocaleInfoW) { ExpectLocaleTexts(); }

// LOCALE_SNAME, or on systems without it the two codes joined.
TEST_F(WindowsApi, LocaleNameEqualsTheNameOrTheCodes) {
  std::optional<std::string> name = ApiLocaleText(LOCALE_SNAME, 85);
  if (!name) {
    const std::optional<std::string> language = ApiLocaleText(LOCALE_SISO639LANGNAME, 9);
    const std::optional<std::string> country = ApiLocaleText(LOCALE_SISO3166CTRYNAME, 9);
    if (language && !language->empty()) name = *language + (country && !country->empty() ? "-" + *country : "");
  }
  ExpectWideText(TakeText(Call("LocaleInfo", "LocaleName")), name);
  EXPECT_FALSE(name.value_or("").empty()) << "every locale the suite runs under has a name";
}

// The API counts from Monday (0), DayName from Sunday (1).
TEST_F(WindowsApi, FirstDayOfWeekIsTheApiDayInDayNameNumbering) {
  const int day = ApiLocaleNumber(LOCALE_IFIRSTDAYOFWEEK);
  const int32_t expected = day >= 0 && day <= 6 ? (day + 1) % 7 + 1 : 0;
  EXPECT_EQ(Take<int32_t>(Call("LocaleInfo", "FirstDayOfWeek")), expected) << "API day " << day;
  EXPECT_NE(expected, 0);
  // And DayName of that number is the API's name of that day.
  const LCTYPE names[7] = {LOCALE_SDAYNAME1, LOCALE_SDAYNAME2, LOCALE_SDAYNAME3, LOCALE_SDAYNAME4,
                           LOCALE_SDAYNAME5, LOCALE_SDAYNAME6, LOCALE_SDAYNAME7};
  if (day >= 0 && day <= 6) {
    EXPECT_EQ(TakeText(Call("LocaleInfo", "DayName", {expected})).utf8, ApiLocaleText(names[day], 80).value_or(""));
  }
}

TEST_F(WindowsApi, IsMetricFollowsTheMeasurementSystem) {
  char16_t buffer[4];
  ASSERT_GT(GetLocaleInfoW(GetUserDefaultLCID(), LOCALE_IMEASURE, Wide(buffer), 4), 0);
  EXPECT_EQ(Take<bool>(Call("LocaleInfo", "IsMetric")), buffer[0] == u'0');
}

TEST_F(WindowsApi, NamesEqualTheAccountAndComputerCalls) {
  char16_t computer[16];
  DWORD computerSize = 16;
  const std::optional<std::string> apiComputer =
      GetComputerNameW(Wide(computer), &computerSize) ? std::optional(Utf8(computer, computerSize)) : std::nullopt;
  ExpectWideText(TakeText(Call("LocaleInfo", "ComputerName")), apiComputer);

  char16_t user[257];
  DWORD userSize = 257;
  const std::optional<std::string> apiUser =
      GetUserNameW(Wide(user), &userSize) ? std::optional(Utf8(user, userSize - 1)) : std::nullopt;
  ASSERT_TRUE(apiUser.has_value());
  ExpectWideText(TakeText(Call("LocaleInfo", "UserName", {true})), apiUser);

  // The display name where the security library gives one, else the logon
  // name. The reference library comes from the system directory as well.
  std::optional<std::string> display;
  if (HMODULE secur = LoadLibraryExA("Secur32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    typedef BOOLEAN(WINAPI * GetUserNameExWFn)(int, LPWSTR, PULONG);
    auto getUserNameEx = reinterpret_cast<GetUserNameExWFn>(
        reinterpret_cast<void*>(GetProcAddress(secur, "GetUserNameExW")));
    char16_t buffer[2000];
    ULONG size = 2000;
    if (getUserNameEx != nullptr && getUserNameEx(3, Wide(buffer), &size) && size > 0)
      display = Utf8(buffer, size);
    FreeLibrary(secur);
  }
  ExpectWideText(TakeText(Call("LocaleInfo", "UserName", {false})), display ? display : apiUser);
}

// ---- Windows 9x ------------------------------------------------------------

// Under a prefix that reports Windows 98 (tools/test-windows.sh sets one up)
// the plug-in looks for no wide call, as on the 9x family, and answers by the
// ANSI calls: each answer is the ANSI call's own text, in the ANSI code page
// (untagged, as the host reads it).
class Windows9x : public WindowsApi {
 protected:
  void SetUp() override {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    const bool nine = GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    if (!nine) GTEST_SKIP() << "run by tools/test-windows.sh in a prefix set to Windows 98";
    WindowsApi::SetUp();
  }
};

std::string FromAnsi(const char* bytes, size_t length) {
  if (length == 0) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), nullptr, 0);
  std::u16string units(n > 0 ? n : 0, u'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), Wide(units.data()), n);
  return Utf8(units.data(), units.size());
}

// GetLocaleInfoA for the user's locale with the buffer the plug-in uses;
// nullopt when the call fails.
std::optional<std::string> ApiLocaleTextAnsi(LCTYPE item, int capacity) {
  std::vector<char> buffer(capacity);
  const int r = GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer.data(), capacity);
  if (r == 0) return std::nullopt;
  return FromAnsi(buffer.data(), static_cast<size_t>(r - 1));
}

void ExpectAnsiText(const PluginText& got, const std::optional<std::string>& api) {
  EXPECT_EQ(got.utf8, api.value_or("")) << (api ? "" : "(the API call fails)");
  if (api && !api->empty()) {
    EXPECT_EQ(got.encoding, host::kUntagged);
  }
}

TEST_F(Windows9x, LocaleTextsEqualGetLocaleInfoA) {
  for (const LocaleTextCase& c : LocaleTextCases()) {
    SCOPED_TRACE(std::string(c.method) + "(" + std::to_string(c.argument) + ")");
    std::vector<host::Value> args;
    if (c.argument != 0) args.emplace_back(int32_t{c.argument});
    ExpectAnsiText(TakeText(Call("LocaleInfo", c.method, args)), ApiLocaleTextAnsi(c.item, c.capacity));
  }
}

// Without the display name of Windows 2000 on, both UserName calls give the
// logon name.
TEST_F(Windows9x, NamesEqualTheAnsiAccountAndComputerCalls) {
  char computer[16];
  DWORD computerSize = sizeof computer;
  ASSERT_TRUE(GetComputerNameA(computer, &computerSize));
  const std::string apiComputer = FromAnsi(computer, computerSize);  // the size without terminator
  EXPECT_FALSE(apiComputer.empty());
  ExpectAnsiText(TakeText(Call("LocaleInfo", "ComputerName")), apiComputer);

  char user[257];
  DWORD userSize = sizeof user;
  ASSERT_TRUE(GetUserNameA(user, &userSize));
  ASSERT_GT(userSize, 0u);
  const std::string apiUser = FromAnsi(user, userSize - 1);  // the size with terminator
  EXPECT_FALSE(apiUser.empty());
  ExpectAnsiText(TakeText(Call("LocaleInfo", "UserName", {true})), apiUser);
  ExpectAnsiText(TakeText(Call("LocaleInfo", "UserName", {false})), apiUser);
}

TEST_F(WindowsApi, TimeZoneEqualsGetTimeZoneInformation) {
  TIME_ZONE_INFORMATION zone;
  const DWORD r = GetTimeZoneInformation(&zone);
  ASSERT_NE(r, TIME_ZONE_ID_INVALID);
  const char16_t* name = reinterpret_cast<const char16_t*>(zone.StandardName);
  size_t length = 0;
  while (length < 32 && name[length] != 0) ++length;
  ExpectWideText(TakeText(Call("LocaleInfo", "TimeZoneName")), Utf8(name, length));

  const bool daylight = r == TIME_ZONE_ID_DAYLIGHT && zone.DaylightBias != 0;
  EXPECT_EQ(Take<bool>(Call("LocaleInfo", "LocationDlsFlag")), daylight);
  EXPECT_EQ(Take<int32_t>(Call("LocaleInfo", "LocationGMTDelta")),
            -zone.Bias * 60 + (daylight ? 3600 : 0));
}

// ---- CurrencyFormatter -----------------------------------------------------

struct Amount {
  const char16_t* text;  // as GetCurrencyFormatW reads it
  double value;
};

// Fractions below one half and exact in binary, so that a locale without
// fraction digits cuts and rounds alike.
const Amount kAmounts[] = {
    {u"0", 0.0},         {u"0.25", 0.25},           {u"7", 7.0},
    {u"1000", 1000.0},   {u"1234.25", 1234.25},     {u"1234567.25", 1234567.25},
    {u"2147483000.25", 2147483000.25},
    {u"-0.25", -0.25},   {u"-7", -7.0},             {u"-1234.25", -1234.25},
    {u"-1234567.25", -1234567.25},                  {u"-12345678", -12345678.0},
};

// Amounts that round up where the currency has no fraction digits, and ties
// at any digits: Format shows them as the system does, by the user's own
// format and by the same patterns from a caller. (No carry into a new group:
// Wine prints 999.5 as 1000 without its separator.)
const Amount kRoundedAmounts[] = {
    {u"1234.75", 1234.75}, {u"0.6", 0.6}, {u"2.5", 2.5}, {u"-0.6", -0.6}, {u"-2.5", -2.5}, {u"-1234.5", -1234.5},
    // Ties as written at 2 or 3 digits, exact in binary or just below.
    {u"0.125", 0.125},     {u"1.005", 1.005}, {u"2.675", 2.675}, {u"-0.125", -0.125}, {u"2.0625", 2.0625},
    {u"1.2345", 1.2345},
};

class Formatter {
 public:
  explicit Formatter(const char* className = "CurrencyFormatter") : className_(className) {
    const host::Class* cls = host::find_class(className);
    if (cls == nullptr) {
      ADD_FAILURE() << className << " not registered";
      return;
    }
    instance_ = host::create_instance(*cls);
  }
  ~Formatter() {
    if (instance_ != nullptr) host::destroy_instance(instance_);
  }
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  host::Value Call(const char* name, std::vector<host::Value> args = {}) {
    if (instance_ == nullptr) return {};
    return ::Call(className_, name, std::move(args), instance_);
  }
  PluginText Text(const char* name, std::vector<host::Value> args = {}) { return TakeText(Call(name, args)); }

 private:
  const char* className_;
  host::Instance* instance_ = nullptr;
};

// The instance's own two patterns, as a caller hands them back to the
// three-argument Format; released with it.
struct OwnPatterns {
  explicit OwnPatterns(Formatter& f) {
    host::Value p = f.Call("PositiveCurrencyFormat");
    host::Value n = f.Call("NegativeCurrencyFormat");
    if (HostString* s = std::get_if<HostString>(&p)) positive = *s;
    if (HostString* s = std::get_if<HostString>(&n)) negative = *s;
  }
  ~OwnPatterns() {
    host::unlock(positive);
    host::unlock(negative);
  }
  OwnPatterns(const OwnPatterns&) = delete;
  OwnPatterns& operator=(const OwnPatterns&) = delete;
  HostString positive = nullptr;
  HostString negative = nullptr;
};

// Every accessor and Format of an instance of the user's locale against the
// user's settings as they are now.
void ExpectCurrencyMatchesApi(Formatter& f) {
  const std::optional<std::string> symbol = ApiLocaleText(LOCALE_SCURRENCY, 10);
  ExpectWideText(f.Text("CurrencySymbol"), symbol);
  ExpectWideText(f.Text("CurrencyCode"), ApiLocaleText(LOCALE_SINTLSYMBOL, 10));
  ExpectWideText(f.Text("DecimalPoint"), ApiLocaleText(LOCALE_SMONDECIMALSEP, 10));
  ExpectWideText(f.Text("ThousandsSeparator"), ApiLocaleText(LOCALE_SMONTHOUSANDSEP, 10));

  const int digits = ApiLocaleNumber(LOCALE_ICURRDIGITS);
  EXPECT_EQ(Take<int32_t>(f.Call("CurrencyDigits")), digits >= 0 && digits <= 99 ? digits : -1);

  const int positiveOrder = ApiLocaleNumber(LOCALE_ICURRENCY);
  EXPECT_EQ(Take<bool>(f.Call("PositiveCurrencySymbolLeads")), positiveOrder == 0 || positiveOrder == 2);
  EXPECT_EQ(Take<bool>(f.Call("NegativeCurrencySymbolLeads")), ApiLocaleNumber(LOCALE_INEGSYMPRECEDES) == 1);

  OwnPatterns own(f);
  for (const auto* amounts : {&kAmounts, &kRoundedAmounts}) {
    for (const Amount& a : *amounts) {
      const std::string expected = ApiCurrency(a.text);
      SCOPED_TRACE(Utf8(a.text));
      EXPECT_EQ(f.Text("Format", {a.value}).utf8, expected);
      // The caller's patterns, here the locale's own, give the same text.
      EXPECT_EQ(f.Text("Format", {a.value, own.positive, own.negative}).utf8, expected);
    }
  }
}

// The same for a fresh instance.
void ExpectCurrencyMatchesApi() {
  Formatter f;
  ExpectCurrencyMatchesApi(f);
}

TEST_F(WindowsApi, CurrencyFormatterEqualsGetCurrencyFormatW) { ExpectCurrencyMatchesApi(); }

// ---- user overrides --------------------------------------------------------

// These tests change the user's regional settings for good, so they run only
// where LOCALE_WIN_OVERRIDES is set: in a throwaway prefix.
class UserOverrides : public WindowsApi {
 protected:
  void SetUp() override {
    const char* allowed = std::getenv("LOCALE_WIN_OVERRIDES");
    if (allowed == nullptr || std::string(allowed) != "1") GTEST_SKIP() << "needs a throwaway prefix";
    WindowsApi::SetUp();
  }
  static void Set(LCTYPE item, const char16_t* value) {
    ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, item, WideConst(value)))
        << "SetLocaleInfoW " << item << " = " << Utf8(value);
  }
};

struct MonetaryOverride {
  const char16_t* positiveOrder;  // LOCALE_ICURRENCY
  const char16_t* negativeOrder;  // LOCALE_INEGCURR
  const char16_t* grouping;       // LOCALE_SMONGROUPING
  const char16_t* digits;         // LOCALE_ICURRDIGITS
  const char16_t* symbol;         // LOCALE_SCURRENCY
  const char16_t* decimal;        // LOCALE_SMONDECIMALSEP
  const char16_t* thousands;      // LOCALE_SMONTHOUSANDSEP
};

const MonetaryOverride kMonetaryOverrides[] = {
    // Indian grouping, with each kind of surrounding text.
    {u"0", u"1", u"3;2;0", u"2", u"\u20b9", u".", u","},
    {u"3", u"8", u"3;2;0", u"2", u"Rs", u".", u","},
    {u"2", u"14", u"3;2;0", u"3", u"Rs", u",", u"."},
    // One group of three at the right and no repeat ("123456,789").
    {u"0", u"1", u"3", u"2", u"$", u".", u","},
    {u"3", u"8", u"3", u"0", u"kr", u",", u"."},
    // No fraction digits, three fraction digits.
    {u"1", u"5", u"3;0", u"0", u"\u00a5", u".", u","},
    {u"3", u"15", u"3;0", u"0", u"F", u".", u"\u202f"},
    {u"0", u"2", u"3;0", u"3", u"KD", u".", u","},
    {u"2", u"12", u"3;2;0", u"3", u"BD", u"\u066b", u"\u066c"},
    // The longest symbol that fits the plug-in's buffer, and one that does not.
    {u"2", u"9", u"3;0", u"2", u"Goldcoins", u".", u","},
    {u"3", u"13", u"3;0", u"2", u"Krugerrands", u",", u"'"},
    {u"0", u"0", u"3;0", u"2", u"ExtraLongSymbol", u".", u","},
};

TEST_F(UserOverrides, CurrencyFormatterFollowsEveryNegativeForm) {
  const MonetaryOverride base = {u"0", u"0", u"3;0", u"2", u"$", u".", u","};
  Set(LOCALE_ICURRENCY, base.positiveOrder);
  Set(LOCALE_SMONGROUPING, base.grouping);
  Set(LOCALE_ICURRDIGITS, base.digits);
  Set(LOCALE_SCURRENCY, base.symbol);
  Set(LOCALE_SMONDECIMALSEP, base.decimal);
  Set(LOCALE_SMONTHOUSANDSEP, base.thousands);
  const char16_t* forms[] = {u"0", u"1", u"2",  u"3",  u"4",  u"5",  u"6",  u"7",
                             u"8", u"9", u"10", u"11", u"12", u"13", u"14", u"15"};
  for (int form = 0; form <= 15; ++form) {
    SCOPED_TRACE("negative form " + std::to_string(form));
    Set(LOCALE_INEGCURR, forms[form]);
    ASSERT_EQ(ApiLocaleNumber(LOCALE_INEGCURR), form);
    ExpectCurrencyMatchesApi();
  }
}

TEST_F(UserOverrides, CurrencyFormatterFollowsGroupingDigitsAndSymbols) {
  for (const MonetaryOverride& o : kMonetaryOverrides) {
    SCOPED_TRACE("symbol " + Utf8(o.symbol) + ", negative form " +
                 Utf8(o.negativeOrder) + ", grouping " +
                 Utf8(o.grouping) + ", digits " +
                 Utf8(o.digits));
    Set(LOCALE_ICURRENCY, o.positiveOrder);
    Set(LOCALE_INEGCURR, o.negativeOrder);
    Set(LOCALE_SMONGROUPING, o.grouping);
    Set(LOCALE_ICURRDIGITS, o.digits);
    Set(LOCALE_SCURRENCY, o.symbol);
    Set(LOCALE_SMONDECIMALSEP, o.decimal);
    Set(LOCALE_SMONTHOUSANDSEP, o.thousands);
    ExpectCurrencyMatchesApi();
  }
}

// An instance keeps what it has read: settings changed afterwards are seen
// only by new instances.
TEST_F(UserOverrides, AnInstanceKeepsTheSymbolItFirstRead) {
  Set(LOCALE_SCURRENCY, u"AAA");
  Formatter before;
  EXPECT_EQ(before.Text("CurrencySymbol").utf8, "AAA");
  Set(LOCALE_SCURRENCY, u"BBB");
  EXPECT_EQ(before.Text("CurrencySymbol").utf8, "AAA");
  EXPECT_EQ(Formatter().Text("CurrencySymbol").utf8, "BBB");
}

// Designators and separators at the edge of the plug-in's buffers: a value
// that needs one unit more than the buffer gives the empty string, as the API
// does for the same buffer.
TEST_F(UserOverrides, LocaleTextsAtTheBufferLimits) {
  Set(LOCALE_S1159, u"ABCDEFGHIJKLMNOPQRS");   // 19 units and the terminator: fits
  Set(LOCALE_S2359, u"ABCDEFGHIJKLMNOPQRST");  // one more: does not
  Set(LOCALE_SDECIMAL, u"\u066b");
  Set(LOCALE_STHOUSAND, u"");
  Set(LOCALE_SDATE, u"-");
  EXPECT_EQ(TakeText(Call("LocaleInfo", "AMDesignator")).utf8, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(TakeText(Call("LocaleInfo", "PMDesignator")).utf8, "");
  ExpectLocaleTexts();
}

// The pictures, the list separator and the first day as the user set them.
TEST_F(UserOverrides, PicturesListSeparatorAndFirstDayFollowTheUser) {
  Set(LOCALE_SSHORTDATE, u"yyyy'\u5e74'M'\u6708'd'\u65e5'");
  Set(LOCALE_STIMEFORMAT, u"HH'h'mm");
  Set(LOCALE_SLIST, u"|||");  // three units and the terminator: fits
  ExpectLocaleTexts();
  EXPECT_EQ(TakeText(Call("LocaleInfo", "ListSeparator")).utf8, "|||");
  Set(LOCALE_SLIST, u"||||");  // one more: does not
  EXPECT_EQ(TakeText(Call("LocaleInfo", "ListSeparator")).utf8, "");
  const char16_t* days[] = {u"0", u"1", u"2", u"3", u"4", u"5", u"6"};
  for (int day = 0; day <= 6; ++day) {
    SCOPED_TRACE(day);
    Set(LOCALE_IFIRSTDAYOFWEEK, days[day]);
    ASSERT_EQ(ApiLocaleNumber(LOCALE_IFIRSTDAYOFWEEK), day);
    EXPECT_EQ(Take<int32_t>(Call("LocaleInfo", "FirstDayOfWeek")), (day + 1) % 7 + 1);
  }
}

// ---- the locale sweep --------------------------------------------------------

// One launch per Linux locale in tools/test-windows.sh's sweep: LANG names
// the locale and LOCALE_WIN_SWEEP the Windows name it should map to
// ("de-DE"). Where Wine maps it to that language and region, Format equals
// GetCurrencyFormatW with the user's own settings, by the user's format and
// by its two patterns handed over as a caller's; amounts stay
// below a million, where Wine's grouping is right (it reads "3;0" as one
// group of three), and include ties, which both round away from zero; for
// the ties as written (kSweepTies) the API gets the amount's shortest text.
// Prints one line, "sweep: mapped NAME" or "sweep: not mapped NAME", for the
// count.
const Amount kSweepAmounts[] = {
    {u"0", 0.0},       {u"0.25", 0.25},     {u"7", 7.0},      {u"1234.25", 1234.25}, {u"999999.25", 999999.25},
    {u"-0.25", -0.25}, {u"-1234.25", -1234.25},                {u"1234.75", 1234.75}, {u"0.6", 0.6},
    {u"2.5", 2.5},     {u"-0.6", -0.6},     {u"-2.5", -2.5},  {u"-1234.5", -1234.5}, {u"123456.789", 123456.789},
};

// Ties and near ties as a caller writes them: GetCurrencyFormatW gets the
// amount's shortest text, which it rounds half away from zero, and the
// one-argument Format must show the same. (No carry into a new group, such as
// 999.995: Wine prints it without its separator.)
const double kSweepTies[] = {
    0.125, 0.375, 1.005, 2.675, 1234.125, -0.125, 0.5, 2.5, 1.015, 0.285, 0.015,
    2.0625, 1.2345, 1.0005, -1.005, -2.675, -2.5, 3.5, 1234.5,
};

// The shortest text that reads back as `amount`, as UTF-16.
std::u16string ShortestText(double amount) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, amount);
  return std::u16string(buffer, written.ptr);
}

// "sr-Latn-RS" has the language and region of "sr-RS".
bool SameLanguageAndRegion(const std::string& name, const std::string& expected) {
  const size_t first = name.find('-'), last = name.rfind('-');
  const size_t dash = expected.find('-');
  if (first == std::string::npos || dash == std::string::npos) return name == expected;
  return name.substr(0, first) == expected.substr(0, dash) && name.substr(last + 1) == expected.substr(dash + 1);
}

// Every Wine process, as it starts, compares the prefix's user settings
// (HKCU\Control Panel\International) with its own user locale, taken from
// its LANG, and where they differ writes its locale's values there one by
// one, LocaleName last. The prefix's own processes (services and what they
// start) carry the LANG of the launch that started them, so one of them
// starting in the middle of a sweep launch rewrites, under it, the settings
// the plug-in, GetCurrencyFormatW and VarCyFromStr read: the answers then
// mix two locales. This prefix holds no user overrides, so the settings must
// be the user locale's own values, before and after the comparisons; where
// they are not, the launch printed "sweep: settings rewritten" and
// tools/test-windows.sh makes it again.
const struct {
  const wchar_t* value;
  LCTYPE item;
} kPrefixSettings[] = {
    {L"sCurrency", LOCALE_SCURRENCY},         {L"sMonDecimalSep", LOCALE_SMONDECIMALSEP},
    {L"sMonThousandSep", LOCALE_SMONTHOUSANDSEP}, {L"sMonGrouping", LOCALE_SMONGROUPING},
    {L"iCurrDigits", LOCALE_ICURRDIGITS},     {L"iCurrency", LOCALE_ICURRENCY},
    {L"iNegCurr", LOCALE_INEGCURR},           {L"sDecimal", LOCALE_SDECIMAL},
    {L"sThousand", LOCALE_STHOUSAND},         {L"sGrouping", LOCALE_SGROUPING},
    {L"sNegativeSign", LOCALE_SNEGATIVESIGN}, {L"sPositiveSign", LOCALE_SPOSITIVESIGN},
    {L"LocaleName", LOCALE_SNAME},
};

// The first setting of the prefix that is not the user locale's own value,
// as "NAME: 'STORED' where the locale has 'OWN'"; empty when all are.
std::string PrefixSettingRewritten() {
  for (const auto& setting : kPrefixSettings) {
    wchar_t stored[128] = {}, own[128] = {};
    DWORD size = sizeof stored;
    const LSTATUS read = RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", setting.value,
                                      RRF_RT_REG_SZ, nullptr, stored, &size);
    GetLocaleInfoW(LOCALE_USER_DEFAULT, setting.item | LOCALE_NOUSEROVERRIDE, own, 128);
    if (read != ERROR_SUCCESS || std::wcscmp(stored, own) != 0) {
      const auto text = [](const wchar_t* w) { return Utf8(reinterpret_cast<const char16_t*>(w)); };
      return text(setting.value) + ": '" + (read == ERROR_SUCCESS ? text(stored) : "(none)") +
             "' where the locale has '" + text(own) + "'";
    }
  }
  return "";
}

// Runs the comparisons of one sweep test between two looks at the prefix's
// settings; either look finding them rewritten marks the launch for a
// second one.
template <typename Comparisons>
void WithSettingsUnchanged(Comparisons comparisons) {
  std::string rewritten = PrefixSettingRewritten();
  if (rewritten.empty()) {
    comparisons();
    rewritten = PrefixSettingRewritten();
  }
  if (!rewritten.empty()) {
    std::printf("sweep: settings rewritten by another Wine process: %s\n", rewritten.c_str());
    std::fflush(stdout);
    ADD_FAILURE() << "the prefix's settings were rewritten under the test: " << rewritten;
  }
}

TEST_F(WindowsApi, SweepFormatEqualsGetCurrencyFormatW) {
  const char* expected = std::getenv("LOCALE_WIN_SWEEP");
  if (expected == nullptr || *expected == '\0') GTEST_SKIP() << "run by the locale sweep of tools/test-windows.sh";
  char16_t name[LOCALE_NAME_MAX_LENGTH] = {};
  GetUserDefaultLocaleName(Wide(name), LOCALE_NAME_MAX_LENGTH);
  const std::string mapped = Utf8(name);
  const bool same = SameLanguageAndRegion(mapped, expected);
  std::printf("sweep: %s %s\n", same ? "mapped" : "not mapped", mapped.c_str());
  std::fflush(stdout);
  if (!same) GTEST_SKIP() << "Wine maps this LANG to " << mapped;
  WithSettingsUnchanged([] {
    Formatter f;
    OwnPatterns own(f);
    for (const Amount& a : kSweepAmounts) {
      SCOPED_TRACE(Utf8(a.text));
      char16_t buffer[128];
      const int r = GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, WideConst(a.text), nullptr, Wide(buffer), 128);
      ASSERT_GT(r, 0) << "GetCurrencyFormatW";
      const std::string expected = Utf8(buffer, static_cast<size_t>(r - 1));
      EXPECT_EQ(f.Text("Format", {a.value}).utf8, expected);
      EXPECT_EQ(f.Text("Format", {a.value, own.positive, own.negative}).utf8, expected) << "by its patterns";
    }
    for (double amount : kSweepTies) {
      const std::u16string text = ShortestText(amount);
      SCOPED_TRACE(Utf8(text.c_str()));
      ASSERT_EQ(text.find(u'e'), std::u16string::npos) << "a plain decimal";
      char16_t buffer[128];
      const int r = GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, WideConst(text.c_str()), nullptr, Wide(buffer), 128);
      ASSERT_GT(r, 0) << "GetCurrencyFormatW";
      const std::string expected = Utf8(buffer, static_cast<size_t>(r - 1));
      EXPECT_EQ(f.Text("Format", {amount}).utf8, expected);
      EXPECT_EQ(f.Text("Format", {amount, own.positive, own.negative}).utf8, expected) << "by its patterns";
    }
  });
}

// In the same launch: Parse reads back what Format writes, by the user's
// format and by caller patterns: the amount rounded half away from zero on
// its shortest text, at the currency's digits or at those the pattern shows
// (whole units without "."); and the three-argument Format by the user's own
// patterns writes each amount as the one-argument one. For the user's texts
// a second opinion: oleaut32's
// VarCyFromStr, loaded here at run time (the plug-in never imports it),
// where it accepts the text, reads the same amount in units of 10^-4.
using round_trip::CallerPatterns;
using round_trip::kCallerPatterns;
using round_trip::kRoundTripAmounts;
using round_trip::RoundedAsMoney;
using round_trip::ShownDigits;

// The currency it writes is a 64-bit count of 10^-4 units.
typedef HRESULT(WINAPI* VarCyFromStrFn)(const WCHAR*, LCID, ULONG, int64_t*);

TEST_F(WindowsApi, SweepParseReadsFormatBack) {
  const char* expected = std::getenv("LOCALE_WIN_SWEEP");
  if (expected == nullptr || *expected == '\0') GTEST_SKIP() << "run by the locale sweep of tools/test-windows.sh";
  char16_t name[LOCALE_NAME_MAX_LENGTH] = {};
  GetUserDefaultLocaleName(Wide(name), LOCALE_NAME_MAX_LENGTH);
  if (!SameLanguageAndRegion(Utf8(name), expected)) GTEST_SKIP() << "Wine maps this LANG to " << Utf8(name);
  WithSettingsUnchanged([&name] {
    HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
    ASSERT_NE(oleaut, nullptr) << "oleaut32.dll";
    const auto varCyFromStr = reinterpret_cast<VarCyFromStrFn>(
        reinterpret_cast<void*>(GetProcAddress(oleaut, "VarCyFromStr")));
    ASSERT_NE(varCyFromStr, nullptr) << "VarCyFromStr";

    Formatter f;
    OwnPatterns own(f);
    int digits = Take<int32_t>(f.Call("CurrencyDigits"));
    if (digits < 0) digits = 0;
    int agreed = 0, refused = 0;
    for (double amount : kRoundTripAmounts) {
      host::Value written = f.Call("Format", {amount});
      HostString* text = std::get_if<HostString>(&written);
      ASSERT_NE(text, nullptr);
      const std::string shown = host::to_utf8(*text);
      EXPECT_EQ(f.Text("Format", {amount, own.positive, own.negative}).utf8, shown) << "by its patterns, " << amount;
      const double back = Take<double>(f.Call("Parse", {*text}));
      const double wanted = RoundedAsMoney(amount, digits);
      EXPECT_EQ(back, wanted) << shown << " for " << amount;

      std::u16string units(shown.size() + 1, u'\0');
      const int n = MultiByteToWideChar(CP_UTF8, 0, shown.data(), static_cast<int>(shown.size()),
                                        Wide(units.data()), static_cast<int>(units.size()));
      units.resize(static_cast<size_t>(n > 0 ? n : 0));
      int64_t units4 = 0;
      if (varCyFromStr(WideConst(units.c_str()), LOCALE_USER_DEFAULT, 0, &units4) == S_OK) {
        ++agreed;
        EXPECT_EQ(units4, std::llround(back * 10000)) << shown << ": VarCyFromStr reads it otherwise";
      } else {
        ++refused;
      }
      host::unlock(*text);
    }
    for (const CallerPatterns& p : kCallerPatterns) {
      HostString positive = host::make_utf8(p.positive), negative = host::make_utf8(p.negative);
      for (double amount : kRoundTripAmounts) {
        host::Value written = f.Call("Format", {amount, positive, negative});
        HostString* text = std::get_if<HostString>(&written);
        ASSERT_NE(text, nullptr);
        const double back = Take<double>(f.Call("Parse", {*text, positive, negative}));
        const char* pattern = amount < 0 && p.negative[0] != '\0' ? p.negative : p.positive;
        EXPECT_EQ(back, RoundedAsMoney(amount, ShownDigits(pattern)))
            << host::to_utf8(*text) << " by " << p.positive << " and " << p.negative;
        host::unlock(*text);
      }
      host::unlock(positive);
      host::unlock(negative);
    }
    std::printf("parse sweep: %s, VarCyFromStr agreed on %d texts and refused %d\n", Utf8(name).c_str(), agreed,
                refused);
    std::fflush(stdout);
    FreeLibrary(oleaut);
  });
}

// ---- a locale chosen by name --------------------------------------------------

// The locale names the system knows, from EnumSystemLocalesEx, the invariant
// locale's empty name left out.
BOOL CALLBACK CollectLocaleName(LPWSTR name, DWORD, LPARAM list) {
  const std::string utf8 = Utf8(reinterpret_cast<const char16_t*>(name));
  if (!utf8.empty()) reinterpret_cast<std::vector<std::u16string>*>(list)->push_back(
                         std::u16string(reinterpret_cast<const char16_t*>(name)));
  return TRUE;
}

// GetLocaleInfoEx for a named locale's own data (LOCALE_NOUSEROVERRIDE: for
// the user's own locale too, never the user's overrides), with the plug-in's
// buffer.
std::optional<std::string> ApiNamedText(const char16_t* name, LCTYPE item, int capacity) {
  std::vector<char16_t> buffer(capacity);
  const int r = GetLocaleInfoEx(WideConst(name), item | LOCALE_NOUSEROVERRIDE, Wide(buffer.data()), capacity);
  if (r == 0) return std::nullopt;
  return Utf8(buffer.data(), r - 1);
}

std::optional<std::u16string> ApiNamedUnits(const char16_t* name, LCTYPE item, int capacity) {
  std::vector<char16_t> buffer(capacity);
  const int r = GetLocaleInfoEx(WideConst(name), item, Wide(buffer.data()), capacity);
  if (r == 0) return std::nullopt;
  return std::u16string(buffer.data(), static_cast<size_t>(r - 1));
}

int ApiNamedNumber(const char16_t* name, LCTYPE item) {
  DWORD value = 0;
  if (GetLocaleInfoEx(WideConst(name), item | LOCALE_RETURN_NUMBER | LOCALE_NOUSEROVERRIDE,
                      reinterpret_cast<LPWSTR>(&value), sizeof value / sizeof(WCHAR)) == 0)
    return -1;
  return static_cast<int>(value);
}

// UseLocale of a name given as UTF-16.
bool UseLocaleNamed(Formatter& f, const char16_t* name) {
  size_t units = 0;
  while (name[units] != u'\0') ++units;
  HostString tag = host::make_string(std::string_view(reinterpret_cast<const char*>(name), units * 2), host::kUTF16);
  const bool used = Take<bool>(f.Call("UseLocale", {tag}));
  host::unlock(tag);
  return used;
}

// Every accessor of an instance that chose the locale `name` against
// GetLocaleInfoEx's own data for that name, and Format of amounts below a
// million (Wine's grouping goes wrong from there on) against
// GetCurrencyFormatEx's; the amounts compared.
size_t ExpectNamedLocaleMatchesApi(Formatter& f, const char16_t* name) {
  ExpectWideText(f.Text("LocaleName"), ApiNamedText(name, LOCALE_SNAME, LOCALE_NAME_MAX_LENGTH));
  ExpectWideText(f.Text("CurrencySymbol"), ApiNamedText(name, LOCALE_SCURRENCY, 10));
  ExpectWideText(f.Text("CurrencyCode"), ApiNamedText(name, LOCALE_SINTLSYMBOL, 10));
  ExpectWideText(f.Text("DecimalPoint"), ApiNamedText(name, LOCALE_SMONDECIMALSEP, 10));
  ExpectWideText(f.Text("ThousandsSeparator"), ApiNamedText(name, LOCALE_SMONTHOUSANDSEP, 10));
  const int digits = ApiNamedNumber(name, LOCALE_ICURRDIGITS);
  EXPECT_EQ(Take<int32_t>(f.Call("CurrencyDigits")), digits >= 0 && digits <= 99 ? digits : -1);
  const int positiveOrder = ApiNamedNumber(name, LOCALE_ICURRENCY);
  EXPECT_EQ(Take<bool>(f.Call("PositiveCurrencySymbolLeads")), positiveOrder == 0 || positiveOrder == 2);
  EXPECT_EQ(Take<bool>(f.Call("NegativeCurrencySymbolLeads")), ApiNamedNumber(name, LOCALE_INEGSYMPRECEDES) == 1);
  size_t formats = 0;
  OwnPatterns own(f);
  for (const Amount& a : kSweepAmounts) {
    SCOPED_TRACE(Utf8(a.text));
    char16_t buffer[128];
    const int r = GetCurrencyFormatEx(WideConst(name), LOCALE_NOUSEROVERRIDE, WideConst(a.text), nullptr, Wide(buffer),
                                      128);
    EXPECT_GT(r, 0) << "GetCurrencyFormatEx";
    if (r <= 0) continue;
    const std::string expected = Utf8(buffer, static_cast<size_t>(r - 1));
    EXPECT_EQ(f.Text("Format", {a.value}).utf8, expected);
    EXPECT_EQ(f.Text("Format", {a.value, own.positive, own.negative}).utf8, expected) << "by its patterns";
    ++formats;
  }
  return formats;
}

// The locale's monetary grouping as CURRENCYFMTW's number: "3;0" is 3,
// "3;2;0" 32; 0 for any other, which the comparison leaves out.
UINT ApiGrouping(const char16_t* name) {
  const std::optional<std::string> grouping = ApiNamedText(name, LOCALE_SMONGROUPING, 10);
  if (grouping == "3;0") return 3;
  if (grouping == "3;2;0") return 32;
  return 0;
}

// On an instance that chose the locale `name`: UseCurrency takes the
// locale's own code and symbol (none of the locales holds a digit, a sign or
// a parenthesis in its symbol, or starts it with its own separator), and
// yen and dinars at their own digits (-1: JPY 0, BHD 3) in the locale's
// conventions are what GetCurrencyFormatEx writes with those digits and the
// locale's own symbol. Answers 1 where the locale was compared, 0 where its
// grouping or code is one the comparison leaves out.
size_t ExpectOtherCurrencies(Formatter& f, const char16_t* name) {
  const std::string code = f.Text("CurrencyCode").utf8, symbol = f.Text("CurrencySymbol").utf8;
  const UINT grouping = ApiGrouping(name);
  bool letters = code.size() == 3;
  for (char c : code) letters = letters && c >= 'A' && c <= 'Z';
  if (!letters || grouping == 0) return 0;
  const std::optional<std::u16string> point = ApiNamedUnits(name, LOCALE_SMONDECIMALSEP, 10);
  const std::optional<std::u16string> separator = ApiNamedUnits(name, LOCALE_SMONTHOUSANDSEP, 10);
  const std::optional<std::u16string> ownSymbol = ApiNamedUnits(name, LOCALE_SCURRENCY, 10);
  if (!point || !separator || !ownSymbol) return 0;
  HostString ownCode = host::make_utf8(code), chosenSymbol = host::make_utf8(symbol);
  EXPECT_TRUE(Take<bool>(f.Call("UseCurrency", {ownCode, chosenSymbol, int32_t{-1}})))
      << "the locale's own symbol " << symbol;
  host::unlock(ownCode);
  struct Other {
    const char* code;
    UINT digits;
  };
  for (const Other& other : {Other{"JPY", 0}, Other{"BHD", 3}}) {
    SCOPED_TRACE(other.code);
    HostString c = host::make_utf8(other.code);
    EXPECT_TRUE(Take<bool>(f.Call("UseCurrency", {c, chosenSymbol, int32_t{-1}})));
    host::unlock(c);
    EXPECT_EQ(Take<int32_t>(f.Call("CurrencyDigits")), static_cast<int32_t>(other.digits));
    CURRENCYFMTW format{};
    format.NumDigits = other.digits;
    format.LeadingZero = static_cast<UINT>(ApiNamedNumber(name, LOCALE_ILZERO));
    format.Grouping = grouping;
    format.lpDecimalSep = const_cast<LPWSTR>(WideConst(point->c_str()));
    format.lpThousandSep = const_cast<LPWSTR>(WideConst(separator->c_str()));
    format.NegativeOrder = static_cast<UINT>(ApiNamedNumber(name, LOCALE_INEGCURR));
    format.PositiveOrder = static_cast<UINT>(ApiNamedNumber(name, LOCALE_ICURRENCY));
    format.lpCurrencySymbol = const_cast<LPWSTR>(WideConst(ownSymbol->c_str()));
    for (const Amount& a : kSweepAmounts) {
      SCOPED_TRACE(Utf8(a.text));
      char16_t buffer[128];
      const int r = GetCurrencyFormatEx(WideConst(name), 0, WideConst(a.text), &format, Wide(buffer), 128);
      EXPECT_GT(r, 0) << "GetCurrencyFormatEx";
      if (r > 0) {
        EXPECT_EQ(f.Text("Format", {a.value}).utf8, Utf8(buffer, static_cast<size_t>(r - 1)));
      }
    }
  }
  host::unlock(chosenSymbol);
  return 1;
}

// The tags of the shared table, each on a fresh instance: each answers as
// the table says where Windows has the locale's data, and False where only
// glibc has it; after True, LocaleName is the tag it resolved to.
TEST(NamedLocales, TheSharedTagTableAnswersAsOnLinux) {
  ASSERT_TRUE(PluginLoaded());
  for (const TagCase& c : kTagTable) {
    SCOPED_TRACE(c.tag);
    const std::string ascii = c.tag;
    const std::u16string tag(ascii.begin(), ascii.end());
    Formatter f;
    const bool used = UseLocaleNamed(f, tag.c_str());
    EXPECT_EQ(used, c.answer && c.only != TagData::LinuxOnly);
    if (used) {
      EXPECT_EQ(f.Text("LocaleName").utf8, c.localeName);
    }
  }
}

// ---- LocaleFormatter ----------------------------------------------------------------

// Dates every calendar the locales use can write, times across the day, and
// numbers below a million (Wine's grouping goes wrong from there on) with
// ties at the shortest text.
const SYSTEMTIME kFormatterDates[] = {
    {2026, 12, 2, 22, 0, 0, 0, 0}, {2024, 2, 4, 29, 0, 0, 0, 0}, {2000, 1, 0, 9, 0, 0, 0, 0}, {1999, 7, 6, 31, 0, 0, 0, 0},
};
const SYSTEMTIME kFormatterTimes[] = {
    {2000, 1, 6, 1, 0, 0, 0, 0}, {2000, 1, 6, 1, 13, 5, 9, 0}, {2000, 1, 6, 1, 23, 59, 59, 0}, {2000, 1, 6, 1, 12, 0, 0, 0},
};
const double kFormatterNumbers[] = {0, 0.25, 7, 1234.25, 999999.25, -0.25, -1234.5, 0.125, 1.005, -2.675, 123456.789};

// The API's text of one call that writes into a 256-unit buffer; empty
// where it fails.
template <typename Write>
std::string ApiWritten(Write write) {
  char16_t buffer[256];
  const int r = write(Wide(buffer), 256);
  return r > 0 ? Utf8(buffer, static_cast<size_t>(r - 1)) : std::string();
}

// Every writing method of a LocaleFormatter against the API, for the
// locale `name` (its own data, LOCALE_NOUSEROVERRIDE) or, null, the user's
// own locale with the user's settings: FormatDate against GetDateFormatEx
// or GetDateFormatW, FormatTime against GetTimeFormatEx or GetTimeFormatW,
// FormatNumber at the locale's own digits against GetNumberFormatEx or
// GetNumberFormatW and at 0 and 3 digits against the same with a NUMBERFMTW
// of the locale's settings; and ParseNumber reads FormatNumber's text back
// where the locale's two separators differ.
// Answers the comparisons made.
size_t ExpectFormatterWritesAsApi(Formatter& f, const char16_t* name) {
  const DWORD own = name != nullptr ? LOCALE_NOUSEROVERRIDE : 0;
  const auto number = [&](LCTYPE item) {
    return name != nullptr ? ApiNamedNumber(name, item) : ApiLocaleNumber(item);
  };
  const auto units = [&](LCTYPE item) {
    return name != nullptr ? ApiNamedUnits(name, item, 10).value_or(u"") : Utf16(ApiLocaleTextUnbounded(item));
  };
  size_t compared = 0;
  for (const SYSTEMTIME& date : kFormatterDates) {
    for (const bool longFormat : {false, true}) {
      const DWORD flags = (longFormat ? DATE_LONGDATE : DATE_SHORTDATE) | own;
      const std::string api = ApiWritten([&](LPWSTR buffer, int capacity) {
        return name != nullptr ? GetDateFormatEx(WideConst(name), flags, &date, nullptr, buffer, capacity, nullptr)
                               : GetDateFormatW(LOCALE_USER_DEFAULT, flags, &date, nullptr, buffer, capacity);
      });
      SCOPED_TRACE(std::to_string(date.wYear) + "-" + std::to_string(date.wMonth) + "-" + std::to_string(date.wDay) +
                   (longFormat ? " long" : " short"));
      EXPECT_EQ(f.Text("FormatDate", {int32_t{date.wYear}, int32_t{date.wMonth}, int32_t{date.wDay}, longFormat}).utf8,
                api);
      ++compared;
    }
  }
  for (const SYSTEMTIME& time : kFormatterTimes) {
    const std::string api = ApiWritten([&](LPWSTR buffer, int capacity) {
      return name != nullptr ? GetTimeFormatEx(WideConst(name), own, &time, nullptr, buffer, capacity)
                             : GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, capacity);
    });
    EXPECT_EQ(f.Text("FormatTime", {int32_t{time.wHour}, int32_t{time.wMinute}, int32_t{time.wSecond}}).utf8, api)
        << time.wHour << ":" << time.wMinute << ":" << time.wSecond;
    ++compared;
  }
  std::u16string decimal = units(LOCALE_SDECIMAL), thousand = units(LOCALE_STHOUSAND);
  NUMBERFMTW format{};
  format.LeadingZero = static_cast<UINT>(number(LOCALE_ILZERO));
  format.Grouping = GroupingNumber(name != nullptr ? ApiNamedText(name, LOCALE_SGROUPING, 10).value_or("")
                                                   : ApiLocaleTextUnbounded(LOCALE_SGROUPING));
  format.lpDecimalSep = Wide(decimal.data());
  format.lpThousandSep = Wide(thousand.data());
  format.NegativeOrder = static_cast<UINT>(number(LOCALE_INEGNUMBER));
  const int ownDigits = number(LOCALE_IDIGITS);
  for (double value : kFormatterNumbers) {
    const std::u16string text = ShortestText(value);
    SCOPED_TRACE(Utf8(text.c_str()));
    for (const int digits : {-1, 0, 3}) {
      format.NumDigits = static_cast<UINT>(digits);
      const NUMBERFMTW* given = digits < 0 ? nullptr : &format;
      const std::string api = ApiWritten([&](LPWSTR buffer, int capacity) {
        return name != nullptr
                   ? GetNumberFormatEx(WideConst(name), given != nullptr ? 0 : own, WideConst(text.c_str()), given,
                                       buffer, capacity)
                   : GetNumberFormatW(LOCALE_USER_DEFAULT, 0, WideConst(text.c_str()), given, buffer, capacity);
      });
      const std::string written = f.Text("FormatNumber", {value, int32_t{digits}}).utf8;
      EXPECT_EQ(written, api) << "at " << digits << " digits";
      // A locale whose decimal point is its thousands separator (Wine's
      // mn-Mong-MN writes "1,234,25") writes numbers no reader can tell
      // apart: ParseNumber reads them by the separator's first meaning.
      if (decimal == thousand) continue;
      HostString back = host::make_utf8(written);
      const double read = Take<double>(f.Call("ParseNumber", {back}));
      host::unlock(back);
      EXPECT_EQ(read, RoundedAsMoney(value, digits < 0 ? ownDigits : digits)) << written;
      ++compared;
    }
  }
  return compared;
}

// The user's own locale, in every locale of the locale sweep: a fresh
// instance writes dates, times and numbers as the API does.
TEST_F(WindowsApi, SweepLocaleFormatterWritesAsGetDateTimeAndNumberFormatW) {
  WithSettingsUnchanged([] {
    Formatter f("LocaleFormatter");
    EXPECT_GT(ExpectFormatterWritesAsApi(f, nullptr), 0u);
  });
}

// Before the wide calls the user's dates and times come from the ANSI ones,
// in the system's code page, and no locale is known by its name.
TEST_F(Windows9x, LocaleFormatterWritesAsGetDateFormatAAndKnowsNoLocaleByName) {
  Formatter f("LocaleFormatter");
  EXPECT_FALSE(UseLocaleNamed(f, u"de-DE"));
  for (const SYSTEMTIME& date : kFormatterDates) {
    for (const bool longFormat : {false, true}) {
      char buffer[256];
      const int r = GetDateFormatA(LOCALE_USER_DEFAULT, longFormat ? DATE_LONGDATE : DATE_SHORTDATE, &date, nullptr,
                                   buffer, 256);
      ExpectAnsiText(f.Text("FormatDate", {int32_t{date.wYear}, int32_t{date.wMonth}, int32_t{date.wDay}, longFormat}),
                     r > 0 ? std::optional<std::string>(FromAnsi(buffer, static_cast<size_t>(r - 1))) : std::nullopt);
    }
  }
  for (const SYSTEMTIME& time : kFormatterTimes) {
    char buffer[256];
    const int r = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &time, nullptr, buffer, 256);
    ExpectAnsiText(f.Text("FormatTime", {int32_t{time.wHour}, int32_t{time.wMinute}, int32_t{time.wSecond}}),
                   r > 0 ? std::optional<std::string>(FromAnsi(buffer, static_cast<size_t>(r - 1))) : std::nullopt);
  }
}

// For every locale Wine knows, an instance that chose it by name
// (UseLocale) answers as ExpectNamedLocaleMatchesApi says, and a
// LocaleFormatter that chose it answers its facts as GetLocaleInfoEx and
// writes as ExpectFormatterWritesAsApi says. Run once per DLL
// by tools/test-windows.sh (LOCALE_WIN_NAMED_SWEEP=1); prints one line with
// the count.
TEST(NamedLocales, EveryLocaleWineKnowsEqualsGetLocaleInfoExAndTheFormatCalls) {
  const char* wanted = std::getenv("LOCALE_WIN_NAMED_SWEEP");
  if (wanted == nullptr || std::string(wanted) != "1") GTEST_SKIP() << "run by tools/test-windows.sh";
  ASSERT_TRUE(PluginLoaded());
  std::vector<std::u16string> names;
  ASSERT_TRUE(EnumSystemLocalesEx(CollectLocaleName, LOCALE_ALL, reinterpret_cast<LPARAM>(&names), nullptr));
  size_t compared = 0, formats = 0, sortNames = 0, currencies = 0, writings = 0;
  for (const std::u16string& name : names) {
    const char16_t* n = name.c_str();
    SCOPED_TRACE(Utf8(n));
    // "de-DE_phoneb", "x-IV_mathan": a locale with another sort order, a
    // Windows name that is no BCP 47 tag ("_" reads as "-").
    if (name.find(u'_') != std::u16string::npos) {
      ++sortNames;
      continue;
    }
    Formatter f;
    const bool used = UseLocaleNamed(f, n);
    EXPECT_EQ(used, IsValidLocaleName(WideConst(n)) != 0);
    if (!used) continue;
    ++compared;
    // The name is read as the locale it resolves to: itself, or the one
    // Windows resolves it to ("de" to "de-DE").
    const std::string chosen = f.Text("LocaleName").utf8;
    wchar_t resolved[LOCALE_NAME_MAX_LENGTH] = {};
    ResolveLocaleName(WideConst(n), resolved, LOCALE_NAME_MAX_LENGTH);
    if (chosen != Utf8(n)) {
      EXPECT_EQ(chosen, Utf8(reinterpret_cast<const char16_t*>(resolved)));
    }
    const std::u16string chosenName(chosen.begin(), chosen.end());
    formats += ExpectNamedLocaleMatchesApi(f, chosenName.c_str());
    currencies += ExpectOtherCurrencies(f, chosenName.c_str());
    Formatter writer("LocaleFormatter");
    EXPECT_TRUE(UseLocaleNamed(writer, n));
    for (const LocaleTextCase& c : LocaleTextCases()) {
      SCOPED_TRACE(std::string("LocaleFormatter.") + c.method + "(" + std::to_string(c.argument) + ")");
      std::vector<host::Value> args;
      if (c.argument != 0) args.emplace_back(int32_t{c.argument});
      ExpectWideText(writer.Text(c.method, args), ApiNamedText(chosenName.c_str(), c.item, c.capacity));
    }
    EXPECT_EQ(Take<bool>(writer.Call("IsMetric")), ApiNamedNumber(chosenName.c_str(), LOCALE_IMEASURE) == 0);
    writings += ExpectFormatterWritesAsApi(writer, chosenName.c_str());
    if (::testing::Test::HasFailure()) break;  // one locale's failures are enough to read
  }
  std::printf("named sweep: %zu of %zu locales compared (%zu sort-order names left out), %zu amounts, "
              "%zu with other currencies, %zu dates, times and numbers of LocaleFormatter\n", compared, names.size(),
              sortNames, formats, currencies, writings);
  std::fflush(stdout);
  EXPECT_GT(compared, 100u);
}

// The user's own locale chosen by its name is that locale's own data, not
// the user's overrides: those belong to the user, not to a customer whose
// locale has the same name. UseLocale("") brings them back.
TEST_F(UserOverrides, TheUsersLocaleChosenByNameIsItsOwnData) {
  Set(LOCALE_SCURRENCY, u"US$");
  Set(LOCALE_SMONDECIMALSEP, u",");
  Set(LOCALE_SMONTHOUSANDSEP, u"'");
  Set(LOCALE_SMONGROUPING, u"3;2;0");
  Set(LOCALE_ICURRDIGITS, u"3");
  Set(LOCALE_ICURRENCY, u"3");
  Set(LOCALE_INEGCURR, u"8");
  char16_t name[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(GetUserDefaultLocaleName(Wide(name), LOCALE_NAME_MAX_LENGTH), 0);
  SCOPED_TRACE(Utf8(name));
  // The system tells the two apart: by the name without the flag the
  // overrides, with it the locale's own.
  char16_t symbol[10] = {};
  ASSERT_GT(GetLocaleInfoEx(WideConst(name), LOCALE_SCURRENCY, Wide(symbol), 10), 0);
  ASSERT_EQ(Utf8(symbol), "US$");
  ASSERT_NE(ApiNamedText(name, LOCALE_SCURRENCY, 10).value_or("US$"), "US$");

  Formatter f;
  EXPECT_EQ(f.Text("Format", {1234.5}).utf8, "1'234,500 US$");
  ASSERT_TRUE(UseLocaleNamed(f, name));
  EXPECT_EQ(ExpectNamedLocaleMatchesApi(f, name), std::size(kSweepAmounts));
  EXPECT_NE(f.Text("CurrencySymbol").utf8, "US$");
  ASSERT_TRUE(UseLocaleNamed(f, u""));
  ExpectCurrencyMatchesApi(f);
  EXPECT_EQ(f.Text("Format", {1234.5}).utf8, "1'234,500 US$");
}

}  // namespace
