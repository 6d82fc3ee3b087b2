// The registration records: declaration texts in table order and the words
// of both class definitions.
#include <cstring>
#include <string>
#include <vector>

#include "currency/currency_formatter.h"
#include "plugin/registration.h"
#include "unit/plugin_fixture.h"
#include "unit/plugin_restart.h"

namespace {

using RegistrationTest = PluginTest;

const std::vector<std::string> kGlobals = {
    "GetLabelString(labelNumber as Integer) as String",
    "GetLabelColor(labelNumber as Integer) as Color",
    "GetSystemEncoding as Integer",
};

const std::vector<std::string> kLocaleInfo = {
    "ComputerName() as String",
    "UserName(useShortName as Boolean) as String",
    "LocationGMTDelta as Integer",
    "LocationDlsFlag as Boolean",
    "LocationLatitude as Double",
    "LocationLongitude as Double",
    "IsMetric as Boolean",
    "DayName(dayNumber as Integer) as String",
    "DayNameAbbrev(dayNumber as Integer) as String",
    "MonthName(monthNumber as Integer) as String",
    "MonthNameAbbrev(monthNumber as Integer) as String",
    "DateSeparator() as String",
    "DecimalPoint() as String",
    "ThousandsSeparator() as String",
    "TimeZoneName() as String",
    "AMDesignator() as String",
    "PMDesignator() as String",
    "LocaleName() as String",
    "LanguageCode() as String",
    "CountryCode() as String",
    "ShortDateFormat() as String",
    "LongDateFormat() as String",
    "TimeFormat() as String",
    "FirstDayOfWeek() as Integer",
    "ListSeparator() as String",
};

const std::vector<std::string> kCurrencyFormatter = {
    "PositiveCurrencyFormat() as String",
    "NegativeCurrencyFormat() as String",
    "CurrencyCode() as String",
    "CurrencySymbol() as String",
    "PositiveCurrencySymbolLeads() as Boolean",
    "NegativeCurrencySymbolLeads() as Boolean",
    "NegativeSign() as String",
    "PositiveSign() as String",
    "DecimalPoint() as String",
    "ThousandsSeparator() as String",
    "Format(value as Double) as String",
    "Format(value as Double, positiveFormat as String,negativeFormat as String) as String",
    "CurrencyDigits() as Integer",
};

std::vector<std::string> Declarations(const std::vector<host::Method>& methods) {
  std::vector<std::string> out;
  for (const host::Method& m : methods) out.push_back(m.declaration);
  return out;
}

void ExpectWellFormed(const MethodEntry* entries, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(reinterpret_cast<const char*>(entries[i].declaration));
    EXPECT_NE(entries[i].function, 0u);
    EXPECT_EQ(entries[i].reserved, 0u);
    EXPECT_EQ(entries[i].flags, 0u);
    EXPECT_TRUE(host::parse_declaration(reinterpret_cast<const char*>(entries[i].declaration)));
  }
}

TEST_F(RegistrationTest, DeclarationsInTableOrder) {
  EXPECT_EQ(Declarations(host::global_methods()), kGlobals);
  ASSERT_EQ(host::classes().size(), 2u);
  const host::Class& localeInfo = host::classes()[0];
  const host::Class& formatter = host::classes()[1];
  EXPECT_EQ(localeInfo.name, "LocaleInfo");
  EXPECT_EQ(Declarations(localeInfo.classMethods), kLocaleInfo);
  EXPECT_TRUE(localeInfo.instanceMethods.empty());
  EXPECT_EQ(formatter.name, "CurrencyFormatter");
  EXPECT_EQ(Declarations(formatter.instanceMethods), kCurrencyFormatter);
  EXPECT_TRUE(formatter.classMethods.empty());

  ExpectWellFormed(gGlobalMethods, 3);
  ExpectWellFormed(gLocaleInfoMethods, 25);
  ExpectWellFormed(gCurrencyFormatterMethods, 13);
}

struct ClassCase {
  const char* name;
  const ClassDefinition* definition;
  RecordWord dataSize;
  bool hooks;
  const MethodEntry* instanceMethods;
  RecordWord instanceCount;
  const MethodEntry* classMethods;
  RecordWord classCount;
};

TEST_F(RegistrationTest, ClassDefinitionWords) {
  const ClassCase cases[] = {
      {"LocaleInfo", &gLocaleInfoClass, 4, false, nullptr, 0, gLocaleInfoMethods, 25},
      {"CurrencyFormatter", &gCurrencyFormatterClass, sizeof(CurrencyFormatterData), true,
       gCurrencyFormatterMethods, 13, nullptr, 0},
  };
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.name);
    const host::Class* registered = host::find_class(c.name);
    ASSERT_NE(registered, nullptr);
    ASSERT_EQ(registered->definition, c.definition);
    const ClassDefinition& d = *c.definition;
    EXPECT_EQ(d.version, 9u);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.name), c.name);
    EXPECT_EQ(d.dataSize, c.dataSize);
    EXPECT_EQ(d.constructor != 0, c.hooks);
    EXPECT_EQ(d.destructor != 0, c.hooks);
    EXPECT_EQ(d.instanceMethods, reinterpret_cast<RecordWord>(c.instanceMethods));
    EXPECT_EQ(d.instanceMethodCount, c.instanceCount);
    EXPECT_EQ(d.classMethods, reinterpret_cast<RecordWord>(c.classMethods));
    EXPECT_EQ(d.classMethodCount, c.classCount);
    EXPECT_EQ(d.word2, 0u);
    EXPECT_EQ(d.word7, 0u);
    EXPECT_EQ(d.word8, 0u);
    for (RecordWord w : d.words11to22) EXPECT_EQ(w, 0u);
  }
}

TEST_F(RegistrationTest, DataOffsetIsZeroUntilTheHostWritesIt) {
  PluginResetForTests();
  EXPECT_EQ(gLocaleInfoClass.dataOffset, 0u);
  EXPECT_EQ(gCurrencyFormatterClass.dataOffset, 0u);
  RestartPlugin([] {});
  EXPECT_NE(gLocaleInfoClass.dataOffset, 0u);
  EXPECT_NE(gCurrencyFormatterClass.dataOffset, 0u);
}

}  // namespace
