// LocaleInfo locale text queries over the scripted system: which item each
// method asks for, the wide and ANSI paths, the capacity limit and IsMetric.
#include <string>

#include "localeinfo/localeinfo.h"
#include "tests/unit/plugin_fixture.h"
#include "tests/unit/plugin_restart.h"

namespace {

// Checks which system query stands behind each LocaleInfo method and what becomes of its answer.
// The text tests run twice, once with the wide call and once with it hidden before the plugin
// starts, so that the ANSI call must serve. They script a value, call the method, compare text,
// encoding and query counts, and release the string they got. Tables that script many situations
// reset the fake or restart the plugin between rows. The first day of the week and the measure are
// read as values, outside the two paths.
enum class Path { Wide, Ansi };

class LocaleTextTest : public PluginTest, public ::testing::WithParamInterface<Path> {
 protected:
  // The wide call has to be hidden before the plugin starts, which is why this is done here and
  // not inside a test.
  void ConfigureBeforeStart() override {
    if (GetParam() == Path::Ansi) fake::set_proc_resolves("GetLocaleInfoW", false);
  }
  bool Wide() const { return GetParam() == Path::Wide; }
  // Wide results are tagged as UTF-16 and ANSI results carry no encoding tag, so the tag shows
  // which path built the string.
  uint32_t Tag() const { return Wide() ? host::kUTF16 : host::kUntagged; }
  // Adds up both calls, so a second query through the other path would also be noticed.
  int LocaleCalls() const {
    return fake::count(fake::Call::GetLocaleInfoW) + fake::count(fake::Call::GetLocaleInfoA);
  }
  // The raw string result of a LocaleInfo method; the caller unlocks it.
  HostString Raw(const char* name, std::vector<host::Value> args = {}) {
    host::Value v = Call("LocaleInfo", name, std::move(args));
    // A result that is no string comes back as nullptr, the same as a null string, so callers have
    // one value to test.
    HostString* s = std::get_if<HostString>(&v);
    return s ? *s : nullptr;
  }
};

// The lambda gives the two runs readable names in place of the indexes 0 and 1.
INSTANTIATE_TEST_SUITE_P(Paths, LocaleTextTest, ::testing::Values(Path::Wide, Path::Ansi),
                         [](const auto& info) { return info.param == Path::Wide ? "Wide" : "Ansi"; });

struct ItemCase {
  const char* method;
  int32_t argument;  // 0: the method takes none
  SysLctype item;
};

// Day 1 is Sunday with an item of its own; days 2 to 7 are kItemDayName1 plus the day less 2, so 7
// gives + 5. Months 1 to 12 follow each other from the first, while month 13 has a separate item.
TEST_P(LocaleTextTest, EachMethodAsksForItsItem) {
  const ItemCase cases[] = {
      {"DateSeparator", 0, kItemDateSeparator},   {"DecimalPoint", 0, kItemDecimal},    {"ThousandsSeparator", 0, kItemThousand},
      {"AMDesignator", 0, kItemAm},    {"PMDesignator", 0, kItemPm},
      {"DayName", 1, kItemSunday},         {"DayName", 2, kItemDayName1},         {"DayName", 7, kItemDayName1 + 5},
      {"DayNameAbbrev", 1, kItemAbbrevSunday},   {"DayNameAbbrev", 2, kItemAbbrevDayName1},   {"DayNameAbbrev", 7, kItemAbbrevDayName1 + 5},
      {"MonthName", 1, kItemMonthName1},       {"MonthName", 12, kItemMonthName1 + 11},      {"MonthName", 13, kItemMonthName13},
      {"MonthNameAbbrev", 1, kItemAbbrevMonthName1}, {"MonthNameAbbrev", 12, kItemAbbrevMonthName1 + 11}, {"MonthNameAbbrev", 13, kItemAbbrevMonthName13},
      {"LocaleName", 0, kItemLocaleName},   {"LanguageCode", 0, kItemLanguageCode},
      {"CountryCode", 0, kItemCountryCode}, {"ShortDateFormat", 0, kItemShortDate},
      {"LongDateFormat", 0, kItemLongDate}, {"TimeFormat", 0, kItemTimeFormat},
      {"ListSeparator", 0, kItemListSeparator},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(std::string(c.method) + "(" + std::to_string(c.argument) + ")");
    // Short enough for the list separator. Built by appending: g++ 12 warns
    // (-Wrestrict, a false positive) on "#" + std::to_string(...) inlined.
    std::string value = "#";
    // The item's own number is its text, so every item answers differently and a method that asks
    // for the wrong one returns a text that does not match.
    value += std::to_string(c.item);
    fake::set_text(c.item, value);
    std::vector<host::Value> args;
    if (c.argument != 0) args.push_back(c.argument);
    HostString s = Raw(c.method, args);
    EXPECT_EQ(host::to_utf8(s), value);
    EXPECT_EQ(host::encoding_of(s), Tag());
    // This finds the query under the plain item number, without extra flags. The total below then
    // rules out a further query, such as one for the length.
    EXPECT_EQ(fake::locale_queries(c.item), 1);
    EXPECT_EQ(LocaleCalls(), 1);
    host::unlock(s);
    // The counts add up across calls, so they are cleared for the next row to expect 1 again.
    fake::clear_counts();
  }
}

TEST_P(LocaleTextTest, OneCharacterSeparatorWithoutTerminator) {
  fake::set_text(kItemDecimal, ",");
  HostString s = Raw("DecimalPoint");
  EXPECT_EQ(host::length_of(s), 1);
  // One UTF-16 unit is two bytes and one ANSI character is one. A terminator kept in the string
  // would double both.
  EXPECT_EQ(host::bytes_of(s).size(), Wide() ? 2u : 1u);
  EXPECT_EQ(host::to_utf8(s), ",");
  host::unlock(s);
}

TEST_P(LocaleTextTest, NonAsciiNameKeepsItsCharacters) {
  // The ä lies outside ASCII, so copying or widening the text byte by byte would spoil it. Month 3
  // is the first month's item + 2.
  fake::set_text(kItemMonthName1 + 2, "März");
  EXPECT_EQ(CallText("LocaleInfo", "MonthName", {3}), "März");
}

TEST_P(LocaleTextTest, EmptyValueBuildsZeroLengthString) {
  fake::set_text(kItemMonthName13, "");
  HostString s = Raw("MonthName", {13});
  // An empty value is still an answer and gives a real string of length 0, unlike a failed query,
  // which gives null. The assertion stops the test before the string is used.
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(host::length_of(s), 0);
  EXPECT_EQ(host::encoding_of(s), Tag());
  host::unlock(s);
}

struct CapacityCase {
  const char* method;
  int32_t argument;
  SysLctype item;
  // Counted in characters with the terminator included, so the longest text that fits is one
  // shorter.
  int capacity;
};

TEST_P(LocaleTextTest, ValueMustFitCapacityWithTerminator) {
  const CapacityCase cases[] = {
      {"DecimalPoint", 0, kItemDecimal, 10},
      {"AMDesignator", 0, kItemAm, 20},
      {"DayName", 2, kItemDayName1, 80},
      {"MonthNameAbbrev", 5, kItemAbbrevMonthName1 + 4, 80},
      {"LanguageCode", 0, kItemLanguageCode, 9},
      {"CountryCode", 0, kItemCountryCode, 9},
      {"ShortDateFormat", 0, kItemShortDate, 80},
      {"LongDateFormat", 0, kItemLongDate, 80},
      {"TimeFormat", 0, kItemTimeFormat, 80},
      {"ListSeparator", 0, kItemListSeparator, 4},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.method);
    std::vector<host::Value> args;
    if (c.argument != 0) args.push_back(c.argument);
    // For DecimalPoint with capacity 10, nine characters come back whole and ten give null.
    // Nothing in between is accepted: a text that does not fit is not cut to size.
    const std::string fits(c.capacity - 1, 'x');
    fake::set_text(c.item, fits);
    EXPECT_EQ(CallText("LocaleInfo", c.method, args), fits);
    fake::set_text(c.item, fits + "x");
    HostString s = Raw(c.method, args);
    EXPECT_EQ(s, nullptr) << "cut short to " << host::length_of(s);
    // The check above does not stop the test, so a string returned by mistake is still released
    // here.
    host::unlock(s);
  }
}

TEST_P(LocaleTextTest, FailedQueryGivesEmpty) {
  // Removing the item makes the query fail, which is different from setting its text to empty.
  fake::remove_item(kItemDateSeparator);
  HostString s = Raw("DateSeparator");
  EXPECT_EQ(s, nullptr);
  host::unlock(s);
}

TEST_P(LocaleTextTest, NumbersOutOfRangeAskNothing) {
  const ItemCase cases[] = {
      {"MonthName", 0, 0},       {"MonthName", 14, 0},      {"MonthName", -1, 0},
      {"MonthNameAbbrev", 0, 0}, {"MonthNameAbbrev", 14, 0},
      {"DayName", 0, 0},         {"DayName", 8, 0},         {"DayNameAbbrev", 0, 0},
      {"DayNameAbbrev", 8, 0},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(std::string(c.method) + "(" + std::to_string(c.argument) + ")");
    // The argument is passed even when it is 0. Unlike in the tables above, 0 is here an invalid
    // number under test and not a sign for no argument.
    HostString s = Raw(c.method, {c.argument});
    EXPECT_EQ(s, nullptr);
    host::unlock(s);
  }
  // The counts are not cleared between rows, so this one check covers them all: the range is
  // tested before the system is asked.
  EXPECT_EQ(LocaleCalls(), 0);
}

// The locale name where the system answers it, else language and country.
// The longest name the 85-character capacity holds.
const std::string kLongestName(84, 'x');

TEST_P(LocaleTextTest, LocaleNameFallsBackOnTheTwoCodes) {
  const struct {
    const char* label;
    void (*script)();
    const char* expected;  // null: the empty (null) string
    // The name costs one query, the language a second and the country a third. When the language
    // gives nothing the count stays at 2, because the country alone would be of no use.
    int queries;           // locale queries in all
  } cases[] = {
      {"the name item answers", [] { fake::set_text(kItemLocaleName, "sr-Latn-RS"); }, "sr-Latn-RS", 1},
      {"the name at its capacity", [] { fake::set_text(kItemLocaleName, kLongestName); }, kLongestName.c_str(), 1},
      {"no name item: the codes", [] { fake::remove_item(kItemLocaleName); }, "en-US", 3},
      {"a name too long for it: the codes", [] { fake::set_text(kItemLocaleName, kLongestName + "x"); }, "en-US", 3},
      {"codes at their capacity",
       [] {
         // Both codes are at their longest, eight characters plus terminator, and the joined name
         // with its hyphen has 17.
         fake::remove_item(kItemLocaleName);
         fake::set_text(kItemLanguageCode, "abcdefgh");
         fake::set_text(kItemCountryCode, "ABCDEFGH");
       },
       "abcdefgh-ABCDEFGH", 3},
      {"a neutral locale: no country",
       [] {
         // With an empty country the hyphen must go too, leaving "en" and not "en-".
         fake::remove_item(kItemLocaleName);
         fake::set_text(kItemCountryCode, "");
       },
       "en", 3},
      {"the country fails: the language alone",
       [] {
         fake::remove_item(kItemLocaleName);
         fake::remove_item(kItemCountryCode);
       },
       "en", 3},
      {"the language fails",
       [] {
         fake::remove_item(kItemLocaleName);
         fake::remove_item(kItemLanguageCode);
       },
       nullptr, 2},
      {"the language is empty",
       [] {
         // An empty language is treated like a failed one: the result is null, not a name that
         // begins with a hyphen.
         fake::remove_item(kItemLocaleName);
         fake::set_text(kItemLanguageCode, "");
       },
       nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Items removed or changed by one row would still be so in the next, so the fake is put back
    // first. The counts are cleared after the script, so they cover only the call under test.
    fake::reset();
    c.script();
    fake::clear_counts();
    HostString s = Raw("LocaleName");
    if (c.expected == nullptr) {
      EXPECT_EQ(s, nullptr);
    } else {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(host::to_utf8(s), c.expected);
      EXPECT_EQ(host::encoding_of(s), Tag());
    }
    EXPECT_EQ(LocaleCalls(), c.queries);
    host::unlock(s);
  }
}

// ---- FirstDayOfWeek --------------------------------------------------------------

using FirstDayTest = PluginTest;

// The system's 0 (Monday) .. 6 (Sunday) in DayName's numbering, 1 (Sunday)
// .. 7 (Saturday); 0 when there is no such day.
TEST_F(FirstDayTest, SystemDayInDayNameNumbering) {
  // The day is the system's number plus one, modulo 7, plus one: 0 gives 2, 5 gives 7 and 6 gives
  // 1. The range must be tested first, since the same sum would turn 7 into 2, a Monday.
  const struct {
    const char* label;
    void (*script)();
    int32_t day;
  } cases[] = {
      {"Monday", [] { fake::set_number(kItemFirstDayOfWeek, 0); }, 2},
      {"Tuesday", [] { fake::set_number(kItemFirstDayOfWeek, 1); }, 3},
      {"Wednesday", [] { fake::set_number(kItemFirstDayOfWeek, 2); }, 4},
      {"Thursday", [] { fake::set_number(kItemFirstDayOfWeek, 3); }, 5},
      {"Friday", [] { fake::set_number(kItemFirstDayOfWeek, 4); }, 6},
      {"Saturday", [] { fake::set_number(kItemFirstDayOfWeek, 5); }, 7},
      {"Sunday", [] { fake::set_number(kItemFirstDayOfWeek, 6); }, 1},
      {"no eighth day", [] { fake::set_number(kItemFirstDayOfWeek, 7); }, 0},
      {"a negative day", [] { fake::set_number(kItemFirstDayOfWeek, 0xFFFFFFFFu); }, 0},
      {"not a number", [] { fake::set_text(kItemFirstDayOfWeek, "x"); }, 0},
      {"no such item", [] { fake::remove_item(kItemFirstDayOfWeek); }, 0},
      {"the call fails", [] { fake::fail(fake::Call::GetLocaleInfoA); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    fake::reset();
    c.script();
    fake::clear_counts();
    EXPECT_EQ(CallInteger("LocaleInfo", "FirstDayOfWeek"), c.day);
    // The query carries the flag that asks for a number instead of text. It is made exactly once
    // in every row, so a failure is not tried again.
    EXPECT_EQ(fake::locale_queries(kItemFirstDayOfWeek | kLocaleReturnNumber), 1);
  }
}

// ---- IsMetric ------------------------------------------------------------------

using IsMetricTest = PluginTest;

struct MetricCase {
  const char* label;
  // A user LCID of 0 means there is no user locale, and the system's is read instead.
  SysLcid userLcid, systemLcid;
  const char* userMeasure;    // for the user LCID, or null to leave it unset
  const char* systemMeasure;  // for the system LCID
  bool failing;
  bool metric;
};

TEST_F(IsMetricTest, ReadsMeasureOfTheUserOrSystemLocale) {
  // In the first two rows user and system have opposite measures, so reading the wrong locale
  // gives the wrong answer. In the failing row both are metric, so the false can only come from
  // the failed query.
  const MetricCase cases[] = {
      {"metric user", 0x407, 0x409, "0", "1", false, true},
      {"U.S. user", 0x409, 0x407, "1", "0", false, false},
      {"no user locale: system's", 0, 0x407, nullptr, "0", false, true},
      {"no user locale: U.S. system", 0, 0x409, nullptr, "1", false, false},
      {"query fails", 0x407, 0x407, "0", "0", true, false},
  };
  for (const MetricCase& c : cases) {
    SCOPED_TRACE(c.label);
    RestartPlugin([&] {
      fake::set_user_default_lcid(c.userLcid);
      fake::set_system_default_lcid(c.systemLcid);
      // Measures are stored per LCID, so the user's and the system's can differ within one row.
      if (c.userMeasure) fake::set_text(kItemMeasure, c.userMeasure, c.userLcid);
      fake::set_text(kItemMeasure, c.systemMeasure, c.systemLcid);
      if (c.failing) fake::fail(fake::Call::GetLocaleInfoA);
    });
    host::Value v = Call("LocaleInfo", "IsMetric");
    EXPECT_EQ(std::get<bool>(v), c.metric);
    EXPECT_EQ(fake::count(fake::Call::GetLocaleInfoW), 0);
    // The system's locale is asked for only when the user has none; a failed query for the user's
    // locale does not lead to it.
    EXPECT_EQ(fake::count(fake::Call::GetSystemDefaultLCID), c.userLcid == 0 ? 1 : 0);
  }
}

}  // namespace
