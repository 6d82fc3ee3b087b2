// CurrencyFormatter accessors: locale text, fixed signs, per-instance caching
// and the string references each return hands out.
#include <gtest/gtest.h>

#include "tests/unit/currency_fixture.h"

namespace {

// Checks what the string and Boolean accessors of CurrencyFormatter return, how often they query
// the locale and who holds the returned strings. Each test scripts locale items through the fake,
// then calls methods by name, mostly on the one instance the fixture makes at first use. The order
// of those steps matters: a text the instance has already fetched hides later changes to its item.
// Query counts, reference counts and the number of live strings then show what was cached, asked
// again or released.
struct LocaleCase {
  const char* name;
  const char* symbol;
  const char* code;
  const char* decimal;
  const char* thousands;
};

const LocaleCase kLocales[] = {
    {"us", "$", "USD", ".", ","},
    {"germany", "€", "EUR", ",", "."},
    {"switzerland", "CHF", "CHF", ".", "’"},
    {"india", "₹", "INR", ".", ","},
};

class CurrencyLocaleTest : public CurrencyTest, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(CurrencyLocaleTest, AccessorsAnswerTheLocaleAndFixedSigns) {
  const LocaleCase& c = GetParam();
  // All items are set before the first accessor call, since that call fetches and keeps the symbol
  // and the separators.
  fake::set_text(kItemCurrency, c.symbol);
  fake::set_text(kItemIntlSymbol, c.code);
  fake::set_text(kItemMonDecimal, c.decimal);
  fake::set_text(kItemMonThousand, c.thousands);
  fake::set_text(kItemNegativeSign, "~");  // the locale's own negative sign is not used

  EXPECT_EQ(Text("CurrencySymbol"), c.symbol);
  EXPECT_EQ(Text("CurrencyCode"), c.code);
  EXPECT_EQ(Text("DecimalPoint"), c.decimal);
  EXPECT_EQ(Text("ThousandsSeparator"), c.thousands);
  EXPECT_EQ(Text("NegativeSign"), "-");
  EXPECT_EQ(Text("PositiveSign"), "");
}

// The row's name becomes the test's suffix, so it must be unique among the rows and hold only
// characters that googletest accepts.
INSTANTIATE_TEST_SUITE_P(Locales, CurrencyLocaleTest, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.name); });

struct CachedCase {
  const char* method;
  SysLctype item;  // 0: not a locale item
  uint32_t encoding;
};

// The rows share one instance and the counts are not cleared between them, so a row's item must
// not be queried by the rows before it either.
TEST_F(CurrencyTest, CachedAccessorsAskOnceAndLockOncePerReturn) {
  const CachedCase cases[] = {
      {"CurrencySymbol", kItemCurrency, host::kUTF16},
      {"DecimalPoint", kItemMonDecimal, host::kUTF16},
      {"ThousandsSeparator", kItemMonThousand, host::kUTF16},
      {"NegativeSign", 0, host::kASCII},
      {"PositiveCurrencyFormat", kPositiveFormNumber, host::kASCII},
      {"NegativeCurrencyFormat", kNegativeFormNumber, host::kASCII},
  };
  for (const CachedCase& c : cases) {
    SCOPED_TRACE(c.method);
    // Raw passes the returned reference on to the test, so both results stay locked until the
    // unlocks below and show up in the count of 3.
    HostString first = Raw(c.method);
    HostString second = Raw(c.method);
    // Stops here on null, before the host reads a count from it.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    // The instance's own reference and one for each return.
    EXPECT_EQ(host::refcount_of(first), 3);
    EXPECT_EQ(host::encoding_of(first), c.encoding);
    if (c.item != 0) {
      EXPECT_EQ(fake::locale_queries(c.item), 1);
    }
    host::unlock(first);
    host::unlock(second);
    // The instance's own reference is left, which is why the string may still be read after both
    // unlocks.
    EXPECT_EQ(host::refcount_of(first), 1);
  }
}

TEST_F(CurrencyTest, FailedQueryIsAskedAgainOnTheNextCall) {
  // Ten characters and the terminator do not fit the capacity of 10.
  fake::set_text(kItemCurrency, "ABCDEFGHIJ");
  // A failed query gives the empty string and caches nothing, so two calls make two queries.
  EXPECT_EQ(Text("CurrencySymbol"), "");
  EXPECT_EQ(Text("CurrencySymbol"), "");
  EXPECT_EQ(fake::locale_queries(kItemCurrency), 2);

  // Nine characters and the terminator fill the capacity exactly. The third query succeeds and is
  // kept, so the fourth call asks nothing and the total stays at 3.
  fake::set_text(kItemCurrency, "ABCDEFGHI");
  EXPECT_EQ(Text("CurrencySymbol"), "ABCDEFGHI");
  EXPECT_EQ(Text("CurrencySymbol"), "ABCDEFGHI");
  EXPECT_EQ(fake::locale_queries(kItemCurrency), 3);
}

TEST_F(CurrencyTest, CachedValuesOutliveSettingChangesButCodeDoesNot) {
  EXPECT_EQ(Text("CurrencySymbol"), "$");
  EXPECT_EQ(Text("CurrencyCode"), "USD");
  fake::set_text(kItemCurrency, "€");
  fake::set_text(kItemIntlSymbol, "EUR");
  // The first call cached "$", while the code is fetched on each call: two calls, two queries, the
  // second finding "EUR".
  EXPECT_EQ(Text("CurrencySymbol"), "$");
  EXPECT_EQ(Text("CurrencyCode"), "EUR");
  EXPECT_EQ(fake::locale_queries(kItemIntlSymbol), 2);

  // A new instance sees the new settings.
  host::Instance* fresh = Instance("CurrencyFormatter");
  // The new instance is passed explicitly because Text would go to the fixture's instance, which
  // still holds "$".
  EXPECT_EQ(CallText("CurrencyFormatter", "CurrencySymbol", {}, fresh), "€");
}

TEST_F(CurrencyTest, CurrencyCodeIsReturnedWithItsOneReference) {
  HostString code = Raw("CurrencyCode");
  // The instance keeps no reference of its own here, unlike the cached texts above, so the
  // caller's unlock is the last one.
  EXPECT_EQ(host::refcount_of(code), 1);
  host::unlock(code);
}

struct LeadsCase {
  const char* method;
  SysLctype item;
  const char* setting;  // null: the query fails
  bool leads;
};

TEST_F(CurrencyTest, SymbolLeadsFollowTheAnsiSettings) {
  const LeadsCase cases[] = {
      {"PositiveCurrencySymbolLeads", kItemPositiveForm, "0", true},
      {"PositiveCurrencySymbolLeads", kItemPositiveForm, "1", false},
      {"PositiveCurrencySymbolLeads", kItemPositiveForm, "2", true},
      {"PositiveCurrencySymbolLeads", kItemPositiveForm, "3", false},
      {"PositiveCurrencySymbolLeads", kItemPositiveForm, nullptr, false},
      {"NegativeCurrencySymbolLeads", kItemNegSymPrecedes, "1", true},
      {"NegativeCurrencySymbolLeads", kItemNegSymPrecedes, "0", false},
      {"NegativeCurrencySymbolLeads", kItemNegSymPrecedes, nullptr, false},
  };
  // The rows run on one instance, so "0" followed by "1" must turn true into false: an answer kept
  // from an earlier row would fail.
  for (const LeadsCase& c : cases) {
    // A null setting cannot be appended to a std::string, so the trace says "failed" instead.
    SCOPED_TRACE(std::string(c.method) + " " + (c.setting ? c.setting : "failed"));
    if (c.setting != nullptr) {
      fake::set_text(c.item, c.setting);
    } else {
      // The rows before have set this item, so it has to be removed for the query to fail.
      fake::remove_item(c.item);
    }
    // Cleared after the setup, so that the zero below covers this row's call alone.
    fake::clear_counts();
    EXPECT_EQ(Flag(c.method), c.leads);
    EXPECT_EQ(fake::count(fake::Call::GetLocaleInfoW), 0);
  }
}

// Reads INEGSYMPRECEDES, not the negative form: the two may disagree.
TEST_F(CurrencyTest, NegativeSymbolLeadsIgnoresTheNegativeForm) {
  fake::set_number(kItemNegativeForm, 5);  // -N$
  fake::set_text(kItemNegSymPrecedes, "1");
  EXPECT_TRUE(Flag("NegativeCurrencySymbolLeads"));
  // Form 5 puts the symbol last in the pattern although the flag above says it leads.
  EXPECT_EQ(Text("NegativeCurrencyFormat"), "-#,##0.00$");
}

const char* const kStringMethods[] = {"PositiveCurrencyFormat", "NegativeCurrencyFormat", "CurrencyCode",
                                      "CurrencySymbol",         "NegativeSign",           "PositiveSign",
                                      "DecimalPoint",           "ThousandsSeparator"};

// Works on instances it creates and destroys itself, so that the live count can return to zero
// within the test.
TEST_F(CurrencyTest, StringsBalanceOverAnInstancesLife) {
  const host::Class* cls = host::find_class("CurrencyFormatter");
  ASSERT_NE(cls, nullptr);

  host::Instance* untouched = host::create_instance(*cls);
  host::destroy_instance(untouched);
  EXPECT_EQ(host::accounting().live, 0);

  host::Instance* used = host::create_instance(*cls);
  for (const char* method : kStringMethods) CallText("CurrencyFormatter", method, {}, used);
  CallText("CurrencyFormatter", "Format", {1234.5}, used);
  CallText("CurrencyFormatter", "Format", {-1234.5}, used);
  // Both signs by the caller's patterns, the texts made afresh each time.
  auto formatByPatterns = [this, used] {
    HostString p = host::make_utf8("#,##0.0# $");
    HostString n = host::make_utf8("-#,##0.00 $");
    // One amount of each sign, so that both patterns of the pair are used.
    CallText("CurrencyFormatter", "Format", {-7.5, p, n}, used);
    CallText("CurrencyFormatter", "Format", {7.5, p, n}, used);
    // The test drops its own references, so only what the instance keeps can remain in the live
    // count.
    host::unlock(p);
    host::unlock(n);
  };
  // The last caller patterns are kept, by the texts of the first pair given.
  formatByPatterns();
  // Taken once every kind of call has run, so the caches are filled. Taken earlier, their first
  // filling would look like a leak in the rounds below.
  const int64_t cached = host::accounting().live;
  for (int round = 0; round < 3; ++round) {
    for (const char* method : kStringMethods) CallText("CurrencyFormatter", method, {}, used);
    CallText("CurrencyFormatter", "Format", {1234.5}, used);
    CallText("CurrencyFormatter", "Format", {-0.25}, used);
    formatByPatterns();
    EXPECT_EQ(host::accounting().live, cached) << "round " << round;
  }
  host::destroy_instance(used);
  EXPECT_EQ(host::accounting().live, 0);
}

}  // namespace
