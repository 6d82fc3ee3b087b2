// Host entries the plug-in binds by name: what it does when the host lacks
// one, and that an empty slot is looked up again later.
#include <string>

#include "binding/host_binding.h"
#include "localeinfo/localeinfo.h"
#include "tests/unit/plugin_fixture.h"
#include "tests/unit/plugin_restart.h"

namespace {

using HostBindingTest = PluginTest;

// Releases a string result and gives its text.
std::string Take(HostString s) {
  std::string text = host::to_utf8(s);
  host::unlock(s);
  return text;
}

TEST_F(HostBindingTest, GlobalMethodsFoundByTheirDeclarations) {
  HostString abcdef = host::make_utf8("abcdef");
  HostString zero = host::make_utf8("0");
  EXPECT_EQ(HostLen(abcdef), 6);
  EXPECT_EQ(Take(HostMid(abcdef, 2, 3)), "bcd");
  EXPECT_EQ(Take(HostRight(abcdef, 2)), "ef");
  EXPECT_EQ(Take(HostFormat(1234.0, zero)), "1234");
  host::unlock(abcdef);
  host::unlock(zero);
}

TEST_F(HostBindingTest, StringServices) {
  HostString a = HostBuildTaggedString("ab", 2, kEncodingASCII);
  HostString b = HostBuildString("ab", 2);
  HostString c = HostBuildString("cd", 2);
  EXPECT_EQ(host::encoding_of(a), host::kASCII);
  EXPECT_EQ(host::encoding_of(b), host::kUntagged);
  EXPECT_TRUE(HostStringsEqual(a, b));
  EXPECT_FALSE(HostStringsEqual(a, c));
  EXPECT_EQ(Take(HostAddString(a, c)), "abcd");
  EXPECT_EQ(Take(HostAddString(nullptr, c)), "cd");
  HostLockString(c);
  EXPECT_EQ(host::refcount_of(c), 2);
  HostUnlockString(c);
  HostUnlockString(nullptr);
  for (HostString s : {a, b, c}) HostUnlockString(s);
}

// Each named join releases exactly the operands its name says it takes; a
// taken operand joined to null is the result itself, not a copy.
TEST_F(HostBindingTest, NamedJoinsTakeTheOperandsTheyName) {
  enum Takes { kBoth, kFirst, kSecond };
  const struct {
    const char* label;
    Takes takes;
    const char* a;  // null: a null operand
    const char* b;
    const char* joined;  // null: the null string
    int sameAs;          // 1 or 2: the result is that operand itself; 0: a new string
  } cases[] = {
      {"both", kBoth, "ab", "cd", "abcd", 0},         {"both, null second", kBoth, "ab", nullptr, "ab", 1},
      {"both, null first", kBoth, nullptr, "cd", "cd", 2}, {"both, nulls", kBoth, nullptr, nullptr, nullptr, 0},
      {"first", kFirst, "ab", "cd", "abcd", 0},       {"first, null second", kFirst, "ab", nullptr, "ab", 1},
      {"first, null first", kFirst, nullptr, "cd", "cd", 0},
      {"second", kSecond, "ab", "cd", "abcd", 0},     {"second, null first", kSecond, nullptr, "cd", "cd", 2},
      {"second, null second", kSecond, "ab", nullptr, "ab", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HostString a = c.a ? host::make_utf8(c.a) : nullptr;
    HostString b = c.b ? host::make_utf8(c.b) : nullptr;
    HostString joined = c.takes == kBoth    ? HostJoinTakingBoth(a, b)
                        : c.takes == kFirst ? HostJoinTakingFirst(a, b)
                                            : HostJoinTakingSecond(a, b);
    EXPECT_EQ(joined == nullptr, c.joined == nullptr);
    EXPECT_EQ(host::to_utf8(joined), c.joined != nullptr ? c.joined : "");
    EXPECT_EQ(a != nullptr && joined == a, c.sameAs == 1);
    EXPECT_EQ(b != nullptr && joined == b, c.sameAs == 2);
    // What the join did not take is still the caller's, with its one
    // reference; what it took is gone unless it is the result.
    const bool keepsA = a != nullptr && c.takes == kSecond;
    const bool keepsB = b != nullptr && c.takes == kFirst;
    EXPECT_EQ(host::refcount_of(a), keepsA || c.sameAs == 1 ? 1 : 0);
    EXPECT_EQ(host::refcount_of(b), keepsB || c.sameAs == 2 ? 1 : 0);
    for (HostString kept : {keepsA ? a : nullptr, keepsB ? b : nullptr, joined}) {
      if (kept != nullptr) host::unlock(kept);
    }
  }
}

TEST_F(HostBindingTest, MissingStringEntriesGiveNullZeroOrUnequal) {
  RestartPlugin([] {
    for (const char* entry : {"REALLoadGlobalMethod", "RuntimeStringCompare", "RuntimeAddString"}) {
      host::withhold(entry);
    }
  });
  HostString s = host::make_utf8("abc");
  EXPECT_EQ(HostLen(s), 0);
  EXPECT_EQ(HostMid(s, 1, 1), nullptr);
  EXPECT_EQ(HostRight(s, 1), nullptr);
  EXPECT_EQ(HostFormat(1.0, s), nullptr);
  EXPECT_FALSE(HostStringsEqual(s, s));
  EXPECT_EQ(HostAddString(s, s), nullptr);
  host::unlock(s);
}

TEST_F(HostBindingTest, MissingGlobalMethodLeavesTheOthers) {
  RestartPlugin([] { host::withhold_global_method("Len(str as String) as Integer"); });
  HostString s = host::make_utf8("abc");
  EXPECT_EQ(HostLen(s), 0);
  EXPECT_EQ(Take(HostRight(s, 1)), "c");
  host::unlock(s);
}

TEST_F(HostBindingTest, WithoutBuildStringNothingIsBuiltOrTagged) {
  RestartPlugin([] { host::withhold("REALBuildString"); });
  EXPECT_EQ(HostBuildTaggedString("x", 1, kEncodingASCII), nullptr);
  EXPECT_EQ(locale_info::DecimalPoint(), nullptr);
  EXPECT_EQ(host::accounting().created, 0);
}

TEST_F(HostBindingTest, WithoutEncodingEntryStringsStayUntagged) {
  RestartPlugin([] { host::withhold("REALSetStringEncoding"); });
  HostString s = locale_info::DecimalPoint();
  // Still the UTF-16 units of the wide call, only without their tag.
  EXPECT_EQ(host::bytes_of(s), std::string_view(".\0", 2));
  EXPECT_EQ(host::encoding_of(s), host::kUntagged);
  host::unlock(s);
}

TEST_F(HostBindingTest, EmptySlotIsLookedUpAgainOnNextUse) {
  RestartPlugin([] {
    host::withhold("REALSetStringEncoding");
    host::withhold("REALLoadGlobalMethod");
  });
  HostString before = locale_info::DecimalPoint();
  EXPECT_EQ(host::encoding_of(before), host::kUntagged);
  EXPECT_EQ(HostLen(before), 0);

  host::reset();  // the host now offers every entry
  HostString after = locale_info::DecimalPoint();
  EXPECT_EQ(host::encoding_of(after), host::kUTF16);
  EXPECT_EQ(HostLen(after), 1);
  host::unlock(before);
  host::unlock(after);
}

struct RegistrationEntryCase {
  const char* withheld;
  bool globals;  // the global methods registered, as with every entry
  size_t classes;
  int32_t interfaceVersion;
};

TEST_F(HostBindingTest, MissingRegistrationEntriesAreSkipped) {
  const RegistrationEntryCase cases[] = {
      {"PluginRegisterMethod", false, 3, 9},
      {"PluginRegisterClass", true, 0, 9},
      {"RegisterPluginVersion", true, 3, -1},
  };
  const size_t globals = host::global_methods().size();
  ASSERT_GT(globals, 0u);
  for (const RegistrationEntryCase& c : cases) {
    SCOPED_TRACE(c.withheld);
    RestartPlugin([&] { host::withhold(c.withheld); });
    EXPECT_EQ(host::global_methods().size(), c.globals ? globals : 0u);
    EXPECT_EQ(host::classes().size(), c.classes);
    EXPECT_EQ(host::registered_version(), c.interfaceVersion);
  }
}

TEST_F(HostBindingTest, NoResolverNoCalls) {
  PluginResetForTests();
  EXPECT_EQ(HostResolve("REALBuildString"), nullptr);
  EXPECT_EQ(HostGetRBVersion(), 0.0);
  EXPECT_EQ(HostBuildString("x", 1), nullptr);
}

}  // namespace
