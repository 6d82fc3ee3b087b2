// LocaleFormatter over the fake layer: its facts for the user's own locale
// and for a chosen one (the chosen one's own data), numbers written by the
// number settings and read back, dates and times as the system writes them,
// and systems without the name-based or the wide calls. The fixture checks
// at tear-down that every host string was balanced.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/unit/plugin_fixture.h"
#include "tests/unit/plugin_restart.h"

namespace {

// Drives a LocaleFormatter through a scripted system and compares its answers with expected text,
// numbers and call counts. The fixture registers a German locale beside the user's own, and a test
// takes either a fresh instance, which answers for the user, or one switched to German by
// UseLocale. Small helpers turn plain C++ arguments into plugin calls and the results back into
// C++ values. User settings have to be scripted before the instance that should see them is made.
// Case tables carry most of the checks, and the counts show which system call was used or that
// none was.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class LocaleFormatterTest : public PluginTest {
 protected:
  // A German locale the system knows by name, with facts unlike the user's.
  void ConfigureBeforeStart() override {
    // The name is registered before its texts are filled in. The same function runs again by hand
    // in the older systems test, so it has to hold the whole setup of the locale.
    fake::add_named_locale("de-DE");
    for (const auto& [item, text] : kGermanItems) fake::set_named_text("de-DE", item, text);
  }

  // Names are reached by offset from the first item: month 12 is kItemMonthName1 + 11 and March is
  // + 2. Sunday has items of its own because the day items start at Monday. The AM and PM texts
  // are present but empty, which is a valid answer and not a missing one.
  static constexpr std::pair<SysLctype, const char*> kGermanItems[] = {
      {kItemLanguageCode, "de"},   {kItemCountryCode, "DE"},      {kItemDayName1, "Montag"},
      {kItemSunday, "Sonntag"},    {kItemAbbrevSunday, "So"},     {kItemMonthName1 + 11, "Dezember"},
      {kItemAbbrevMonthName1 + 2, "Mär"}, {kItemAm, ""},          {kItemPm, ""},
      {kItemDateSeparator, "."},   {kItemDecimal, ","},           {kItemThousand, "."},
      {kItemListSeparator, ";"},   {kItemMeasure, "0"},           {kItemShortDate, "dd.MM.yyyy"},
      {kItemLongDate, "dddd, d. MMMM yyyy"}, {kItemTimeFormat, "HH:mm:ss"}, {kItemFirstDayOfWeek, "0"},
      {kItemGrouping, "3;0"},      {kItemDigits, "2"},            {kItemLeadingZero, "1"},
      {kItemNegativeNumber, "1"},
  };

  host::Instance* Fresh() { return Instance("LocaleFormatter"); }

  // The check does not stop the test. If the locale is refused, the failure is recorded and the
  // instance is still returned, so the comparisons that follow run against whatever locale it has.
  host::Instance* German() {
    host::Instance* instance = Fresh();
    EXPECT_TRUE(UseLocale(instance, "de-DE"));
    return instance;
  }

  // The caller owns the argument string and releases it once the call is done. That comes before
  // std::get, which throws if the result is no bool, so the string is balanced even then.
  bool UseLocale(host::Instance* instance, std::string_view tag) {
    HostString text = host::make_utf8(tag);
    const host::Value v = Call("LocaleFormatter", "UseLocale", {text}, instance);
    host::unlock(text);
    return std::get<bool>(v);
  }

  // A digits value of -1 asks for the locale's own count and 0 to 9 sets it. The cases below
  // expect empty text for 10 and -2.
  std::string Number(host::Instance* instance, double value, int32_t digits) {
    return CallText("LocaleFormatter", "FormatNumber", {value, digits}, instance);
  }

  // Gives NaN when the text is no number in the instance's locale, so callers must test with
  // std::isnan and not with a comparison.
  double Parse(host::Instance* instance, std::string_view text) {
    HostString t = host::make_utf8(text);
    const host::Value v = Call("LocaleFormatter", "ParseNumber", {t}, instance);
    host::unlock(t);
    return std::get<double>(v);
  }

  std::string Date(host::Instance* instance, int32_t y, int32_t m, int32_t d, bool longFormat) {
    return CallText("LocaleFormatter", "FormatDate", {y, m, d, longFormat}, instance);
  }

  std::string Time(host::Instance* instance, int32_t h, int32_t m, int32_t s) {
    return CallText("LocaleFormatter", "FormatTime", {h, m, s}, instance);
  }

  // The user's number settings, for instances made after.
  static void SetUserNumbers(const char* decimal, const char* thousand, const char* grouping, uint32_t digits,
                             uint32_t leadingZero, uint32_t negativeForm) {
    // All six settings are taken together so that a row of a table cannot inherit a value left by
    // the row before it.
    fake::set_text(kItemDecimal, decimal);
    fake::set_text(kItemThousand, thousand);
    fake::set_text(kItemGrouping, grouping);
    fake::set_number(kItemDigits, digits);
    fake::set_number(kItemLeadingZero, leadingZero);
    fake::set_number(kItemNegativeNumber, negativeForm);
  }
};

// ---- the facts ---------------------------------------------------------------

struct FactCase {
  // Called by this name on both LocaleFormatter and LocaleInfo with the same arguments, so a new
  // row needs a fact that both of them offer.
  const char* method;
  std::vector<host::Value> args;
  std::string user;    // a fresh instance, as LocaleInfo answers
  std::string german;  // after UseLocale("de-DE")
};

// Days run from 1 (Sunday) to 7, so 0 and 8 must give empty text, as must month 14. Month 12 and
// day 2 check that the offsets into the item tables are right.
TEST_F(LocaleFormatterTest, FactsAreTheUsersUntilALocaleIsChosen) {
  const FactCase cases[] = {
      {"LocaleName", {}, "en-US", "de-DE"},
      {"LanguageCode", {}, "en", "de"},
      {"CountryCode", {}, "US", "DE"},
      {"DayName", {int32_t{1}}, "Sunday", "Sonntag"},
      {"DayName", {int32_t{2}}, "Monday", "Montag"},
      {"DayName", {int32_t{0}}, "", ""},
      {"DayName", {int32_t{8}}, "", ""},
      {"DayNameAbbrev", {int32_t{1}}, "Sun", "So"},
      {"MonthName", {int32_t{12}}, "December", "Dezember"},
      {"MonthName", {int32_t{14}}, "", ""},
      {"MonthNameAbbrev", {int32_t{3}}, "Mar", "Mär"},
      {"AMDesignator", {}, "AM", ""},
      {"PMDesignator", {}, "PM", ""},
      {"DateSeparator", {}, "/", "."},
      {"DecimalPoint", {}, ".", ","},
      {"ThousandsSeparator", {}, ",", "."},
      {"ListSeparator", {}, ",", ";"},
      {"ShortDateFormat", {}, "M/d/yyyy", "dd.MM.yyyy"},
      {"LongDateFormat", {}, "dddd, MMMM d, yyyy", "dddd, d. MMMM yyyy"},
      {"TimeFormat", {}, "h:mm:ss tt", "HH:mm:ss"},
  };
  for (const FactCase& c : cases) {
    SCOPED_TRACE(c.method);
    const bool hasArgument = !c.args.empty();
    // Each fact gets a new instance, so no locale chosen for an earlier row can carry over.
    EXPECT_EQ(CallText("LocaleFormatter", c.method, c.args, Fresh()), c.user);
    EXPECT_EQ(CallText("LocaleInfo", c.method, c.args), c.user) << "LocaleInfo answers the user the same";
    // The German AM and PM rows expect empty text. An answer of "AM" here would mean that an empty
    // value fell back on the user's locale.
    EXPECT_EQ(CallText("LocaleFormatter", c.method, c.args, German()), c.german);
    (void)hasArgument;
  }
  // Monday first in Germany (0), Sunday for the user (6): 2 and 1 in the
  // numbering of DayName.
  EXPECT_EQ(CallInteger("LocaleFormatter", "FirstDayOfWeek", {}, Fresh()), 1);
  EXPECT_EQ(CallInteger("LocaleFormatter", "FirstDayOfWeek", {}, German()), 2);
  EXPECT_FALSE(std::get<bool>(Call("LocaleFormatter", "IsMetric", {}, Fresh())));
  // The German measure item is "0", which stands for metric; "1" is the U.S. system.
  EXPECT_TRUE(std::get<bool>(Call("LocaleFormatter", "IsMetric", {}, German())));
}

// A chosen locale is that locale's own data, never the user's settings of
// it; the user's own locale keeps the user's settings.
TEST_F(LocaleFormatterTest, AChosenLocaleIsReadWithoutTheUsersOverrides) {
  host::Instance* german = German();
  // Choosing the locale may query the system itself, so the counts are cleared after German() and
  // cover just the two reads below.
  fake::clear_counts();
  EXPECT_EQ(CallText("LocaleFormatter", "DecimalPoint", {}, german), ",");
  EXPECT_TRUE(std::get<bool>(Call("LocaleFormatter", "IsMetric", {}, german)));
  // The flag is part of the item number the fake counts, so a query with it and one without it are
  // told apart. The decimal item must be asked once with the flag and not at all without it.
  EXPECT_EQ(fake::locale_queries(kItemDecimal | kLocaleNoUserOverride), 1);
  EXPECT_EQ(fake::locale_queries(kItemDecimal), 0);
  EXPECT_EQ(fake::count(fake::Call::GetUserDefaultLCID), 0) << "a named locale's measure is read by its name";
}

TEST_F(LocaleFormatterTest, UseLocaleRefusesWhatTheSystemDoesNotKnowAndKeepsTheLocale) {
  // Starting from German makes a refusal visible: an instance that dropped its locale on failure
  // would answer en-US, the same as a fresh one.
  host::Instance* instance = German();
  EXPECT_FALSE(UseLocale(instance, "xx-YY"));
  // A space in place of the hyphen makes this a malformed tag, while xx-YY above has the right
  // form but was not registered.
  EXPECT_FALSE(UseLocale(instance, "de DE"));
  EXPECT_EQ(CallText("LocaleFormatter", "LocaleName", {}, instance), "de-DE");
  // The number settings must survive the refusal along with the name: grouping by three with a dot
  // and two decimals after a comma turn 1234.5 into 1.234,50.
  EXPECT_EQ(Number(instance, 1234.5, 2), "1.234,50");
  // The empty tag goes back to the user's own.
  EXPECT_TRUE(UseLocale(instance, ""));
  EXPECT_EQ(CallText("LocaleFormatter", "LocaleName", {}, instance), "en-US");
  EXPECT_EQ(Number(instance, 1234.5, 2), "1,234.50");
}

// ---- numbers ------------------------------------------------------------------

struct NumberCase {
  const char* label;
  const char* grouping;
  // ownDigits matters when digits is -1. A leadingZero of 0 drops the zero before the decimal
  // separator. The negative forms 0 to 4 are parentheses, minus in front, minus and space in
  // front, minus behind, and space and minus behind.
  uint32_t ownDigits, leadingZero, negativeForm;
  double value;
  int32_t digits;
  const char* text;
};

// Rounding goes by the shortest decimal text, half away from zero: the double 1.005 lies slightly
// below its text, yet two digits give 1.01. With grouping "3;2;0" the last size repeats, so
// 12345678 splits into 678, 45, 23 and 1. Plain "3" groups once and leaves 12345 whole. Without a
// leading zero, 0.25 at no digits still needs its "0", or nothing would be left.
TEST_F(LocaleFormatterTest, FormatNumberWritesTheNumberSettings) {
  const NumberCase cases[] = {
      {"the locale's own digits", "3;0", 2, 1, 1, 1234567.891, -1, "1,234,567.89"},
      {"its own digits, 3", "3;0", 3, 1, 1, 1234.5, -1, "1,234.500"},
      {"no fraction digits", "3;0", 2, 1, 1, 1234.5, 0, "1,235"},
      {"nine", "3;0", 2, 1, 1, 0.5, 9, "0.500000000"},
      {"a tie at the shortest text", "3;0", 2, 1, 1, 0.125, 2, "0.13"},
      {"1.005 rounds up", "3;0", 2, 1, 1, 1.005, 2, "1.01"},
      {"a negative tie away from zero", "3;0", 2, 1, 1, -2.5, 0, "-3"},
      {"form 0", "3;0", 2, 1, 0, -1234.5, 1, "(1,234.5)"},
      {"form 1", "3;0", 2, 1, 1, -1234.5, 1, "-1,234.5"},
      {"form 2", "3;0", 2, 1, 2, -1234.5, 1, "- 1,234.5"},
      {"form 3", "3;0", 2, 1, 3, -1234.5, 1, "1,234.5-"},
      {"form 4", "3;0", 2, 1, 4, -1234.5, 1, "1,234.5 -"},
      {"positive under form 0", "3;0", 2, 1, 0, 1234.5, 1, "1,234.5"},
      {"no leading zero", "3;0", 2, 0, 1, 0.5, 2, ".50"},
      {"no leading zero, negative", "3;0", 2, 0, 1, -0.25, 2, "-.25"},
      {"no leading zero, whole units", "3;0", 2, 0, 1, 0.25, 0, "0"},
      {"no leading zero above 1", "3;0", 2, 0, 1, 1.5, 1, "1.5"},
      {"Indian groups", "3;2;0", 2, 1, 1, 12345678, 0, "1,23,45,678"},
      {"one group only", "3", 2, 1, 1, 12345678, 0, "12345,678"},
      {"no groups", "0;0", 2, 1, 1, 12345678, 0, "12345678"},
      {"zero", "3;0", 2, 1, 1, 0.0, 2, "0.00"},
      {"minus zero", "3;0", 2, 1, 1, -0.0, 2, "0.00"},
      {"digits 10", "3;0", 2, 1, 1, 1.5, 10, ""},
      {"digits -2", "3;0", 2, 1, 1, 1.5, -2, ""},
      {"NaN", "3;0", 2, 1, 1, kNaN, 2, ""},
      {"infinity", "3;0", 2, 1, 1, kInfinity, 2, ""},
      {"minus infinity", "3;0", 2, 1, 1, -kInfinity, -1, ""},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.label);
    SetUserNumbers(".", ",", c.grouping, c.ownDigits, c.leadingZero, c.negativeForm);
    EXPECT_EQ(Number(Fresh(), c.value, c.digits), c.text);
  }
}

// The separators are the number settings, not the money settings.
TEST_F(LocaleFormatterTest, FormatNumberTakesTheNumberSeparatorsNotTheMonetaryOnes) {
  // The monetary settings are decoys. Were they used, 1234567.5 would come out as 1T23T45T67M50,
  // so a mix-up of any of the three shows in the text.
  fake::set_text(kItemMonDecimal, "M");
  fake::set_text(kItemMonThousand, "T");
  fake::set_text(kItemMonGrouping, "2;0");
  SetUserNumbers(",", "\u202F", "3;0", 2, 1, 1);
  // The thousands separator is U+202F, a narrow no-break space, which takes three bytes in UTF-8.
  // It checks that separators outside ASCII come through whole; the -1 takes two digits from the
  // settings.
  EXPECT_EQ(Number(Fresh(), -1234567.5, -1), "-1\u202F234\u202F567,50");
}

struct ParseCase {
  const char* text;
  uint32_t negativeForm;
  double value;  // NaN: no number
};

// Groups may be left out, but where they are written they must match the grouping. Spaces around
// the number are accepted, and U+2212 counts as a minus like the ASCII hyphen. Any other text
// beside the number makes the whole input no number instead of being skipped.
TEST_F(LocaleFormatterTest, ParseNumberReadsTheLocalesNumbers) {
  const ParseCase cases[] = {
      {"1,234.5", 1, 1234.5},
      {"1234.5", 1, 1234.5},
      {"  -1,234.5 ", 1, -1234.5},
      {"\u22121,234.5", 1, -1234.5},
      {"1,234.5-", 3, -1234.5},
      {"+12", 1, 12},
      {".5", 1, 0.5},
      {"(1,234.5)", 0, -1234.5},
      {"(1,234.5)", 1, kNaN},  // parentheses only where the negative form has them
      {"1,23", 1, kNaN},       // a group the grouping does not make
      {"1.234,5", 1, kNaN},    // the other locale's separators
      {"$12", 1, kNaN},        // no currency in a number
      {"USD 12", 1, kNaN},
      {"12 kg", 1, kNaN},
      {"", 1, kNaN},
      {"-", 1, kNaN},
      {"--1", 1, kNaN},
      {"-0.00", 1, 0.0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    SetUserNumbers(".", ",", "3;0", 2, 1, c.negativeForm);
    const double got = Parse(Fresh(), c.text);
    // NaN is not equal to itself, so these rows cannot go through the equality check below.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(got)) << got;
    } else {
      // The expected values, such as 1234.5 and 0.5, have exact doubles, so no tolerance is
      // needed.
      EXPECT_EQ(got, c.value);
      // Minus zero compares equal to zero, so the check above would pass it; only signbit shows
      // that "-0.00" lost its sign.
      if (c.value == 0) {
        EXPECT_FALSE(std::signbit(got)) << "zero has no sign";
      }
    }
  }
}

// What FormatNumber writes reads back as the value it shows, in every
// negative form, with and without the leading zero.
TEST_F(LocaleFormatterTest, ParseNumberReadsFormatNumbersText) {
  for (uint32_t form = 0; form <= 4; ++form) {
    for (uint32_t leadingZero : {0u, 1u}) {
      SetUserNumbers(",", ".", "3;2;0", 2, leadingZero, form);
      host::Instance* instance = Fresh();
      for (double value : {0.0, 0.25, -0.25, 7.0, -1234.5, 98765432.125, -1e15}) {
        for (int32_t digits : {-1, 0, 3}) {
          const std::string text = Number(instance, value, digits);
          SCOPED_TRACE(text);
          // The 2 is the own digit count passed to SetUserNumbers above; the two must change
          // together.
          const int32_t shown = digits < 0 ? 2 : digits;
          // The value read back is the rounded one, not the original. For -1234.5 at no digits
          // that is -1235, since std::round also takes halves away from zero.
          const double expected = std::round(value * std::pow(10.0, shown)) / std::pow(10.0, shown);
          // The first part of the tolerance grows with the value; the small constant keeps it
          // above zero when the value is 0.
          EXPECT_NEAR(Parse(instance, text), expected, 1e-9 * std::fabs(value) + 1e-12);
        }
      }
    }
  }
}

// ---- dates and times ------------------------------------------------------------

struct DateCase {
  int32_t year, month, day;
  bool exists;
};

// Accepted years run from 1601 to 9999, with both ends tested along with the year just outside.
// The leap rule is tested at its exceptions: 2000 divides by 400 and has a February 29, while 1900
// does not.
TEST_F(LocaleFormatterTest, FormatDateWritesEveryDateThatExistsAndNoOther) {
  const DateCase cases[] = {
      {2026, 12, 22, true}, {2024, 2, 29, true},   {2000, 2, 29, true},   {1601, 1, 1, true},
      {9999, 12, 31, true}, {2027, 2, 29, false},  {1900, 2, 29, false},  {2026, 4, 31, false},
      {2026, 13, 1, false}, {2026, 0, 1, false},   {2026, 1, 0, false},   {2026, 1, 32, false},
      {1600, 12, 31, false}, {10000, 1, 1, false}, {-2026, 1, 1, false},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
    // Builds the date as the fake writes it, with month and day padded to two digits: 2024, 2, 29
    // becomes 2024-02-29. For a date that does not exist the text is built but not used.
    const std::string ymd = std::to_string(c.year) + "-" + (c.month < 10 ? "0" : "") + std::to_string(c.month) +
                            "-" + (c.day < 10 ? "0" : "") + std::to_string(c.day);
    fake::clear_counts();
    // The expected text names the locale and the format length, so an answer taken from the wrong
    // one of either fails the comparison.
    EXPECT_EQ(Date(Fresh(), c.year, c.month, c.day, false), c.exists ? "user short " + ymd : "");
    EXPECT_EQ(Date(German(), c.year, c.month, c.day, true), c.exists ? "de-DE long own " + ymd : "");
    // A date that does not exist is never handed to the system.
    EXPECT_EQ(fake::count(fake::Call::GetDateFormatW) + fake::count(fake::Call::GetDateFormatEx), c.exists ? 2 : 0);
  }
}

struct TimeCase {
  int32_t hour, minute, second;
  const char* text;  // empty: no such time
};

// Each field is tested at its last valid value and one past it, and with -1. A second of 60 is
// refused, so leap seconds have no text.
TEST_F(LocaleFormatterTest, FormatTimeWritesEveryTimeOfTheDay) {
  const TimeCase cases[] = {
      {0, 0, 0, "00:00:00"},   {23, 59, 59, "23:59:59"}, {13, 5, 9, "13:05:09"}, {24, 0, 0, ""},
      {-1, 0, 0, ""},          {0, 60, 0, ""},           {0, 0, 60, ""},         {0, -1, 0, ""},
      {0, 0, -1, ""},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = c.text;
    EXPECT_EQ(Time(Fresh(), c.hour, c.minute, c.second), text.empty() ? "" : "user " + text);
    EXPECT_EQ(Time(German(), c.hour, c.minute, c.second), text.empty() ? "" : "de-DE own " + text);
  }
}

// The system's text as it stands, beyond ASCII and at length.
TEST_F(LocaleFormatterTest, FormatDateAnswersTheSystemsOwnText) {
  // The Polish text is returned for a German instance on purpose: the formatter must hand on what
  // the system wrote and not build the date itself.
  fake::set_date_text("wtorek, 22 grudnia 2026");
  EXPECT_EQ(Date(German(), 2026, 12, 22, true), "wtorek, 22 grudnia 2026");
  fake::set_date_text("22 \u0434\u0435\u043A\u0430\u0431\u0440\u044F 2026 \u0433.");
  EXPECT_EQ(Date(Fresh(), 2026, 12, 22, true), "22 \u0434\u0435\u043A\u0430\u0431\u0440\u044F 2026 \u0433.");
  // 255 characters is the longest text accepted. One more gives empty text and not the first 255
  // characters, so a caller does not get a date cut short.
  fake::set_date_text(std::string(255, 'x'));
  EXPECT_EQ(Date(Fresh(), 2026, 12, 22, true), std::string(255, 'x'));
  fake::set_date_text(std::string(256, 'x'));  // more than any locale writes: no text
  EXPECT_EQ(Date(Fresh(), 2026, 12, 22, true), "");
}

// Before Windows Vista: no locale by name, the user's own by the LCID calls;
// before the wide calls, the ANSI ones.
struct OldSystemCase {
  const char* label;
  uint32_t platform, major;
  // Calls that the system is made not to offer. The Windows 98 row names none, so its setup
  // differs from a current system by the version alone.
  std::vector<const char*> missing;
  fake::Call dateCall, timeCall;
};

TEST_F(LocaleFormatterTest, OlderSystemsServeTheUsersOwnLocaleByItsNumber) {
  const OldSystemCase cases[] = {
      {"Windows XP", kPlatformNT, 5,
       {"GetLocaleInfoEx", "IsValidLocaleName", "GetDateFormatEx", "GetTimeFormatEx"},
       fake::Call::GetDateFormatW, fake::Call::GetTimeFormatW},
      {"Windows 98", kPlatformWindows, 4, {}, fake::Call::GetDateFormatA, fake::Call::GetTimeFormatA},
  };
  for (const OldSystemCase& c : cases) {
    SCOPED_TRACE(c.label);
    RestartPlugin([&] {
      // German is registered again on the restarted system, so the refusal below comes from the
      // missing calls by name and not from an unknown locale.
      ConfigureBeforeStart();
      fake::set_version(c.platform, c.major, 0);
      for (const char* name : c.missing) fake::set_proc_resolves(name, false);
    });
    host::Instance* instance = Fresh();
    EXPECT_FALSE(UseLocale(instance, "de-DE"));
    EXPECT_EQ(CallText("LocaleFormatter", "LocaleName", {}, instance), "en-US");
    EXPECT_EQ(Date(instance, 2026, 12, 22, false), "user short 2026-12-22");
    EXPECT_EQ(Time(instance, 8, 30, 0), "user 08:30:00");
    // One date and one time were asked for, so a count of 1 shows that the expected call did the
    // work and was not repeated.
    EXPECT_EQ(fake::count(c.dateCall), 1);
    EXPECT_EQ(fake::count(c.timeCall), 1);
    // Numbers still use the user's settings on these systems, although no locale can be chosen by
    // name.
    EXPECT_EQ(Number(instance, -1234.5, 1), "-1,234.5");
  }
}

}  // namespace
