// The registration records as the host received them: the global methods,
// one record each in table order, and the words of both class definitions.
// What the declarations say, in which order, is the README's table of the
// methods, which the native test script compares with the harness's --list;
// that every record is one the host can use, the stand-in host checks at
// every start (a bad record is misuse, which every test's tear-down fails on).
#include <set>
#include <string>
#include <vector>

#include "currency/formatter_data.h"
#include "currency/locale_formatter.h"
#include "currency/registration.h"
#include "localeinfo/registration.h"
#include "tests/unit/plugin_fixture.h"
#include "tests/unit/plugin_restart.h"

namespace {

using RegistrationTest = PluginTest;

TEST_F(RegistrationTest, GlobalsRegisteredOnceEachInTableOrder) {
  const std::vector<host::Method>& globals = host::global_methods();
  ASSERT_FALSE(globals.empty());
  std::set<std::string> declarations;
  for (const host::Method& m : globals) declarations.insert(m.declaration);
  ASSERT_EQ(declarations.size(), globals.size()) << "a global method registered twice";
  for (size_t i = 0; i < globals.size(); ++i) {
    SCOPED_TRACE(globals[i].declaration);
    EXPECT_EQ(globals[i].function, reinterpret_cast<void*>(gGlobalMethods[i].function));
    EXPECT_EQ(globals[i].declaration, reinterpret_cast<const char*>(gGlobalMethods[i].declaration));
  }
}

struct ClassCase {
  const char* name;
  const ClassDefinition* definition;
  RecordWord dataSize;
  bool hooks;
  const MethodEntry* instanceMethods;  // null: none
  const MethodEntry* classMethods;     // null: none
};

TEST_F(RegistrationTest, ClassDefinitionWords) {
  const ClassCase cases[] = {
      {"LocaleInfo", &gLocaleInfoClass, 4, false, nullptr, gLocaleInfoMethods},
      {"CurrencyFormatter", &gCurrencyFormatterClass, sizeof(CurrencyFormatterData), true, gCurrencyFormatterMethods,
       nullptr},
      {"LocaleFormatter", &gLocaleFormatterClass, sizeof(LocaleFormatterData), true, gLocaleFormatterMethods,
       nullptr},
  };
  ASSERT_EQ(host::classes().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ClassCase& c = cases[i];
    SCOPED_TRACE(c.name);
    const host::Class& registered = host::classes()[i];
    ASSERT_EQ(registered.definition, c.definition);
    const ClassDefinition& d = *c.definition;
    EXPECT_EQ(d.version, 9u);
    EXPECT_STREQ(reinterpret_cast<const char*>(d.name), c.name);
    EXPECT_EQ(registered.name, c.name);
    EXPECT_EQ(d.dataSize, c.dataSize);
    EXPECT_EQ(d.constructor != 0, c.hooks);
    EXPECT_EQ(d.destructor != 0, c.hooks);
    EXPECT_EQ(d.instanceMethods, reinterpret_cast<RecordWord>(c.instanceMethods));
    EXPECT_EQ(d.classMethods, reinterpret_cast<RecordWord>(c.classMethods));
    // Each count is its table's length, computed from the table: none where
    // there is no table, and the host read every record it names.
    EXPECT_EQ(d.instanceMethodCount == 0, c.instanceMethods == nullptr);
    EXPECT_EQ(d.classMethodCount == 0, c.classMethods == nullptr);
    EXPECT_EQ(registered.instanceMethods.size(), d.instanceMethodCount);
    EXPECT_EQ(registered.classMethods.size(), d.classMethodCount);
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
