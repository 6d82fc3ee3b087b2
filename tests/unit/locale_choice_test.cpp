// UseLocale, UseCurrency and LocaleName over the fake layer's named locales:
// a chosen locale's conventions in every accessor and both Format methods,
// another currency in a locale's conventions, nothing cached from before a
// change, and every refused change leaving the instance as it was. The
// fixture checks at tear-down that every host string was balanced.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "money/amount_characters.h"
#include "tests/unit/currency_fixture.h"
#include "tests/unit/money_settings.h"

namespace {

// Three locales the system knows by name.
const MoneySettings kGermany = {"€", "EUR", ",", ".", "3;0", 2, 3, 8, 0};
const MoneySettings kJapan = {"￥", "JPY", ".", ",", "3;0", 0, 0, 1, 1};
const MoneySettings kIndia = {"₹", "INR", ".", ",", "3;2;0", 2, 2, 12, 1};
// Two whose own symbol or separator the symbol rule has to mind: the Danish
// symbol holds the Danish thousands separator, the French separator is a
// narrow no-break space.
const MoneySettings kDenmark = {"kr.", "DKK", ",", ".", "3;0", 2, 2, 12, 1};
const MoneySettings kFrance = {"€", "EUR", ",", "\u202F", "3;0", 2, 3, 8, 0};

// Everything an instance answers, as text, to compare before and after.
struct Answers {
  std::string positive, negative, code, symbol, decimal, thousand, digits, leads, localeName;
  std::string formatted, formattedNegative, formattedZero, withPatterns;
  // Parse of the texts Format wrote and of a German and a U.S. amount, as
  // text ("nan" where it is no amount in the locale).
  std::string parsed, parsedNegative, parsedGerman, parsedUs;
  bool operator==(const Answers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answers& a) {
  return out << a.localeName << " " << a.code << " " << a.symbol << " " << a.formatted << " " << a.formattedNegative
             << " " << a.withPatterns;
}

class LocaleChoiceTest : public CurrencyTest {
 protected:
  void ConfigureBeforeStart() override {
    AddNamedMoneyLocale("de-DE", kGermany);
    AddNamedMoneyLocale("ja-JP", kJapan);
    AddNamedMoneyLocale("hi-IN", kIndia);
    AddNamedMoneyLocale("da-DK", kDenmark);
    AddNamedMoneyLocale("fr-FR", kFrance);
    // Locales the tag reader resolves tags to.
    for (const char* name : {"pt-BR", "zh-CN", "zh-TW", "zh-Hans-HK", "sr-Latn-RS", "sr-Cyrl-RS",
                             "uz-Latn-UZ", "he-IL", "id-ID", "nb-NO", "fil-PH", "ro-RO", "sr-Latn-ME"})
      AddNamedMoneyLocale(name, kGermany);
  }

  bool UseLocale(std::string_view tag) {
    HostString text = host::make_utf8(tag);
    host::Value v = Call("CurrencyFormatter", "UseLocale", {text}, Formatter());
    host::unlock(text);
    return std::get<bool>(v);
  }

  bool UseCurrency(std::string_view code, std::string_view symbol, int32_t digits) {
    HostString s = host::make_utf8(symbol);
    const bool used = UseCurrencySymbol(code, s, digits);
    host::unlock(s);
    return used;
  }

  // The symbol as the caller made it (any tag); it stays the caller's.
  bool UseCurrencySymbol(std::string_view code, HostString symbol, int32_t digits) {
    HostString c = host::make_utf8(code);
    host::Value v = Call("CurrencyFormatter", "UseCurrency", {c, symbol, digits}, Formatter());
    host::unlock(c);
    return std::get<bool>(v);
  }

  double ParseText(std::string_view text) {
    HostString t = host::make_utf8(text);
    host::Value v = Call("CurrencyFormatter", "Parse", {t}, Formatter());
    host::unlock(t);
    return std::get<double>(v);
  }

  static std::string Shown(double value) { return value != value ? "nan" : std::to_string(value); }

  Answers Read() {
    Answers a;
    a.positive = Text("PositiveCurrencyFormat");
    a.negative = Text("NegativeCurrencyFormat");
    a.code = Text("CurrencyCode");
    a.symbol = Text("CurrencySymbol");
    a.decimal = Text("DecimalPoint");
    a.thousand = Text("ThousandsSeparator");
    host::Value digits = Call("CurrencyFormatter", "CurrencyDigits", {}, Formatter());
    a.digits = std::to_string(std::get<int32_t>(digits));
    a.leads = std::string(Flag("PositiveCurrencySymbolLeads") ? "1" : "0") +
              (Flag("NegativeCurrencySymbolLeads") ? "1" : "0");
    a.localeName = Text("LocaleName");
    a.formatted = Format(1234.5);
    a.formattedNegative = Format(-1234.5);
    a.formattedZero = Format(0);
    a.withPatterns = FormatWith(-1234567.891, "$#,##0.00", "($ #,##0.0)");
    a.parsed = Shown(ParseText(a.formatted));
    a.parsedNegative = Shown(ParseText(a.formattedNegative));
    a.parsedGerman = Shown(ParseText("1.234,50 €"));
    a.parsedUs = Shown(ParseText("$1,234.50"));
    return a;
  }
};

// What an instance answers in each locale: read once on a fresh instance of
// that locale, then on one instance walked through all of them, so that any
// value kept from the locale before shows as a difference.
TEST_F(LocaleChoiceTest, EveryAnswerFollowsTheChosenLocaleWithNothingStale) {
  const Answers us = Read();
  EXPECT_EQ(us.formatted, "$1,234.50");
  EXPECT_EQ(us.localeName, "en-US");

  struct Expected {
    const char* tag;
    const char* localeName;
    const char* formatted;
    const char* formattedNegative;
    const char* code;
    const char* withPatterns;
    double parsed;  // Parse(formatted); Parse(formattedNegative) is its negative
    const char* parsedGerman;
    const char* parsedUs;
  };
  const Expected kExpected[] = {
      {"de-DE", "de-DE", "1.234,50 €", "-1.234,50 €", "EUR", "(€ 1.234.567,9)", 1234.5, "1234.500000", "nan"},
      {"JA_jp", "ja-JP", "￥1,235", "-￥1,235", "JPY", "(￥ 1,234,567.9)", 1235, "nan", "nan"},
      {"hi-in", "hi-IN", "₹ 1,234.50", "₹ -1,234.50", "INR", "(₹ 1,234,567.9)", 1234.5, "nan", "nan"},
      {"", "en-US", "$1,234.50", "($1,234.50)", "USD", "($ 1,234,567.9)", 1234.5, "nan", "1234.500000"},
  };
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.tag);
    ASSERT_TRUE(UseLocale(e.tag));
    const Answers walked = Read();
    EXPECT_EQ(walked.localeName, e.localeName);
    EXPECT_EQ(walked.formatted, e.formatted);
    EXPECT_EQ(walked.formattedNegative, e.formattedNegative);
    EXPECT_EQ(walked.code, e.code);
    EXPECT_EQ(walked.withPatterns, e.withPatterns);
    EXPECT_EQ(walked.parsed, Shown(e.parsed));
    EXPECT_EQ(walked.parsedNegative, Shown(-e.parsed));
    EXPECT_EQ(walked.parsedGerman, e.parsedGerman);
    EXPECT_EQ(walked.parsedUs, e.parsedUs);

    host::Instance* fresh = Instance("CurrencyFormatter");
    std::swap(fresh, formatter_);
    ASSERT_TRUE(UseLocale(e.tag));
    EXPECT_EQ(Read(), walked);
    std::swap(fresh, formatter_);
  }
  EXPECT_EQ(Read(), us);
}

// A refused tag changes nothing: not the locale, not a chosen currency, not a
// cached value.
TEST_F(LocaleChoiceTest, RefusedTagsLeaveTheInstanceAsItWas) {
  ASSERT_TRUE(UseLocale("de-DE"));
  ASSERT_TRUE(UseCurrency("USD", "$", -1));
  const Answers before = Read();
  const std::string kHundredLetters(100, 'a');
  const std::string_view kRefused[] = {
      "xx-YY", "de_DE.UTF-8", "-", "de-", "-DE", "de--DE", "d", "de-DE-toolongsubtag", "1e-DE",
      kHundredLetters, std::string_view("de\0DE", 5), std::string_view("de-DE\0", 6), "de DE", "dé-DE",
  };
  for (std::string_view tag : kRefused) {
    SCOPED_TRACE(std::string(tag));
    EXPECT_FALSE(UseLocale(tag));
    EXPECT_EQ(Read(), before);
  }
}

// A tag is resolved before the system is asked, and LocaleName answers the
// tag it resolved to: each subtag in its case, a language alone as the
// locale Windows resolves it to, a script that goes without saying dropped
// and one that tells locales apart kept, a retired code as its successor,
// "-u-cu-" as the currency it names and every other extension refused.
TEST_F(LocaleChoiceTest, TagsAreResolvedAlikeBeforeTheSystemIsAsked) {
  struct Case {
    const char* tag;
    bool answer;
    const char* localeName;  // after a True answer
    const char* code;        // CurrencyCode after a True answer
  };
  const Case kCases[] = {
      {"DE_de", true, "de-DE", "EUR"},
      {"de", true, "de-DE", "EUR"},
      {"pt", true, "pt-BR", "EUR"},
      {"ZH", true, "zh-CN", "EUR"},
      {"en-Latn-US", true, "en-US", "USD"},
      {"zh-Hant-TW", true, "zh-TW", "EUR"},
      {"zh-Hans-CN", true, "zh-CN", "EUR"},
      {"zh-hans-hk", true, "zh-Hans-HK", "EUR"},
      {"sr-latn-rs", true, "sr-Latn-RS", "EUR"},
      {"sr-Cyrl-RS", true, "sr-Cyrl-RS", "EUR"},
      {"sr-RS", true, "sr-Latn-RS", "EUR"},
      {"sr", true, "sr-Latn-RS", "EUR"},
      {"sr-Latn-YU", true, "sr-Latn-RS", "EUR"},
      {"uz-UZ", true, "uz-Latn-UZ", "EUR"},
      {"iw-IL", true, "he-IL", "EUR"},
      {"in_id", true, "id-ID", "EUR"},
      {"no", true, "nb-NO", "EUR"},
      {"tl-PH", true, "fil-PH", "EUR"},
      {"mo-RO", true, "ro-RO", "EUR"},
      {"de-DE-u-cu-usd", true, "de-DE", "USD"},
      {"de-u-cu-JPY", true, "de-DE", "JPY"},
      {"de-DE-u-cu-usd-ca-gregory", false, "", ""},
      {"de-DE-u-ca-gregory", false, "", ""},
      {"de-DE-u-cu-us", false, "", ""},
      {"de-DE-x-private", false, "", ""},
      {"x-private", false, "", ""},
      {"de-DE-a-ext", false, "", ""},
      {"sr-Cyrl-ME", false, "", ""},  // no such locale: the script is kept
      {"en-Cyrl-US", false, "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tag);
    ASSERT_TRUE(UseLocale(""));
    EXPECT_EQ(UseLocale(c.tag), c.answer);
    if (!c.answer) {
      EXPECT_EQ(Text("LocaleName"), "en-US");
      continue;
    }
    EXPECT_EQ(Text("LocaleName"), c.localeName);
    EXPECT_EQ(Text("CurrencyCode"), c.code);
  }
}

// The currency a tag names is chosen as UseCurrency(code, "", -1) chooses
// it: the code stands for the symbol, at the code's own digits.
TEST_F(LocaleChoiceTest, ATagsCurrencyIsChosenAsUseCurrencyChoosesIt) {
  ASSERT_TRUE(UseLocale("de-DE"));
  ASSERT_TRUE(UseCurrency("JPY", "", -1));
  const Answers chosen = Read();
  ASSERT_TRUE(UseLocale(""));
  ASSERT_TRUE(UseLocale("de-DE-u-cu-jpy"));
  EXPECT_EQ(Read(), chosen);
  ASSERT_TRUE(UseLocale("de-DE"));
  EXPECT_EQ(Text("CurrencyCode"), "EUR");
}

// The system's refusal is final, even where it has data for the name.
TEST_F(LocaleChoiceTest, TheSystemsRefusalAnswersFalse) {
  fake::set_locale_name_valid("de-DE", false);
  const Answers before = Read();
  EXPECT_FALSE(UseLocale("de-DE"));
  EXPECT_EQ(Read(), before);
}

// A system without the name-based calls (before Windows Vista) knows no
// locale by name, but can still go back to the user's own.
class WithoutNameCalls : public LocaleChoiceTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void ConfigureBeforeStart() override {
    LocaleChoiceTest::ConfigureBeforeStart();
    fake::set_proc_resolves(GetParam(), false);
  }
};

TEST_P(WithoutNameCalls, NoLocaleIsKnownByName) {
  const Answers user = Read();
  EXPECT_FALSE(UseLocale("ja-JP"));
  EXPECT_EQ(Read(), user);
  EXPECT_TRUE(UseLocale(""));
  EXPECT_EQ(Read(), user);
}

INSTANTIATE_TEST_SUITE_P(EachCall, WithoutNameCalls, ::testing::Values("GetLocaleInfoEx", "IsValidLocaleName"));

// The user's own locale chosen by its tag is that locale's own data, not the
// settings the user changed (a customer in the user's country has the
// country's conventions, not the user's); the empty tag brings the user's
// settings back, on the same instance and on a fresh one alike.
TEST_F(LocaleChoiceTest, TheUsersOwnLocaleByItsTagIsThatLocalesOwnData) {
  const MoneySettings kUnitedStates = {"$", "USD", ".", ",", "3;0", 2, 0, 0, 1};
  const MoneySettings kUsersChanges = {"US$", "USD", ",", "'", "3;2;0", 3, 3, 8, 0};
  AddNamedMoneyLocale("en-US", kUnitedStates);
  const Answers own = Read();  // nothing changed yet: the user's settings are en-US's own
  EXPECT_EQ(own.formatted, "$1,234.50");
  formatter_ = Instance("CurrencyFormatter");
  UseMoneySettings(kUsersChanges);
  const Answers users = Read();
  EXPECT_EQ(users.formatted, "1'234,500 US$");
  EXPECT_EQ(users.formattedNegative, "-1'234,500 US$");

  for (const char* tag : {"en-US", "", "EN_us", "de-DE", "en-us", ""}) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(UseLocale(tag));
    const Answers walked = Read();
    if (std::string_view(tag) == "de-DE") continue;
    EXPECT_EQ(walked, tag[0] == '\0' ? users : own);
  }
  formatter_ = Instance("CurrencyFormatter");
  EXPECT_EQ(Read(), users);
}

struct CurrencyCase {
  const char* locale;
  const char* code;
  const char* symbol;
  int32_t digits;
  const char* formatted;          // Format(1234.5)
  const char* formattedNegative;  // Format(-1234.5)
  const char* shownCode;
  const char* shownSymbol;
  int32_t shownDigits;
};

const CurrencyCase kCurrencyCases[] = {
    {"", "EUR", "€", -1, "€1,234.50", "(€1,234.50)", "EUR", "€", 2},
    {"en-US", "eur", "€", 3, "€1,234.500", "(€1,234.500)", "EUR", "€", 3},
    {"de-DE", "USD", "$", -1, "1.234,50 $", "-1.234,50 $", "USD", "$", 2},
    {"ja-JP", "USD", "$", 2, "$1,234.50", "-$1,234.50", "USD", "$", 2},
    {"hi-IN", "EUR", "€", 0, "€ 1,235", "€ -1,235", "EUR", "€", 0},
    // -1: the currency's own minor units, whatever the locale's digits.
    {"ja-JP", "Usd", "US$", -1, "US$1,234.50", "-US$1,234.50", "USD", "US$", 2},
    {"ja-JP", "EUR", "€", -1, "€1,234.50", "-€1,234.50", "EUR", "€", 2},
    {"en-US", "JPY", "¥", -1, "¥1,235", "(¥1,235)", "JPY", "¥", 0},
    {"de-DE", "jpy", "¥", -1, "1.235 ¥", "-1.235 ¥", "JPY", "¥", 0},
    {"en-US", "BHD", "BD", -1, "BD1,234.500", "(BD1,234.500)", "BHD", "BD", 3},
    {"de-DE", "IQD", "", -1, "1.234,500 IQD", "-1.234,500 IQD", "IQD", "IQD", 3},
    {"de-DE", "CLF", "UF", -1, "1.234,5000 UF", "-1.234,5000 UF", "CLF", "UF", 4},
    {"hi-IN", "UYW", "", -1, "UYW 1,234.5000", "UYW -1,234.5000", "UYW", "UYW", 4},
    {"", "AED", "", -1, "AED1,234.50", "(AED1,234.50)", "AED", "AED", 2},  // the table's first code
    {"ja-JP", "ZWG", "ZiG", -1, "ZiG1,234.50", "-ZiG1,234.50", "ZWG", "ZiG", 2},  // and its last
    // Digits given win over the table's.
    {"en-US", "JPY", "¥", 2, "¥1,234.50", "(¥1,234.50)", "JPY", "¥", 2},
    // A code the standard gives no minor unit, a withdrawn one and one never
    // issued keep the locale's digits.
    {"ja-JP", "XAU", "", -1, "XAU1,235", "-XAU1,235", "XAU", "XAU", 0},
    {"en-US", "XAU", "", -1, "XAU1,234.50", "(XAU1,234.50)", "XAU", "XAU", 2},
    {"ja-JP", "HRK", "kn", -1, "kn1,235", "-kn1,235", "HRK", "kn", 0},
    {"ja-JP", "AAA", "", -1, "AAA1,235", "-AAA1,235", "AAA", "AAA", 0},
    {"ja-JP", "ZZZ", "", -1, "ZZZ1,235", "-ZZZ1,235", "ZZZ", "ZZZ", 0},
    // No symbol: the code stands where the locale puts its symbol.
    {"de-DE", "usd", "", -1, "1.234,50 USD", "-1.234,50 USD", "USD", "USD", 2},
    {"", "CHF", "", 9, "CHF1,234.500000000", "(CHF1,234.500000000)", "CHF", "CHF", 9},
};

TEST_F(LocaleChoiceTest, AnotherCurrencyInTheLocalesConventions) {
  for (const CurrencyCase& c : kCurrencyCases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.code + " " + c.symbol);
    ASSERT_TRUE(UseLocale(c.locale));
    const std::string positivePattern = Text("PositiveCurrencyFormat");
    const std::string ownCode = Text("CurrencyCode");
    const int32_t ownDigits = std::get<int32_t>(Call("CurrencyFormatter", "CurrencyDigits", {}, Formatter()));
    const std::string separators = Text("DecimalPoint") + Text("ThousandsSeparator");
    ASSERT_TRUE(UseCurrency(c.code, c.symbol, c.digits));
    EXPECT_EQ(Format(1234.5), c.formatted);
    EXPECT_EQ(Format(-1234.5), c.formattedNegative);
    EXPECT_EQ(Text("CurrencyCode"), c.shownCode);
    EXPECT_EQ(Text("CurrencySymbol"), c.shownSymbol);
    EXPECT_EQ(std::get<int32_t>(Call("CurrencyFormatter", "CurrencyDigits", {}, Formatter())), c.shownDigits);
    EXPECT_EQ(Text("DecimalPoint") + Text("ThousandsSeparator"), separators);
    // Parse reads the chosen currency back, as Format wrote it.
    const double shown = c.shownDigits == 0 ? 1235 : 1234.5;
    EXPECT_EQ(ParseText(c.formatted), shown);
    EXPECT_EQ(ParseText(c.formattedNegative), -shown);
    // The locale's forms and grouping stay: with the locale's own digits,
    // its very pattern.
    if (c.shownDigits == ownDigits) {
      EXPECT_EQ(Text("PositiveCurrencyFormat"), positivePattern);
    }
    // A new locale drops the currency.
    ASSERT_TRUE(UseLocale(c.locale));
    EXPECT_EQ(Text("PositiveCurrencyFormat"), positivePattern);
    EXPECT_EQ(Text("CurrencyCode"), ownCode);
  }
}

TEST_F(LocaleChoiceTest, RefusedCurrenciesLeaveTheInstanceAsItWas) {
  ASSERT_TRUE(UseLocale("de-DE"));
  ASSERT_TRUE(UseCurrency("CHF", "Fr.", 2));
  const Answers before = Read();
  EXPECT_EQ(before.formatted, "1.234,50 Fr.");
  struct Refused {
    std::string_view code;
    int32_t digits;
  };
  const Refused kRefused[] = {
      {"EU", -1},  {"EURO", -1}, {"", -1},    {"E1R", -1}, {"€UR", -1},
      {"EU-", -1}, {std::string_view("EU\0", 3), -1}, {"EUR", 10}, {"EUR", -2},  {"EUR", 99},
  };
  for (const Refused& r : kRefused) {
    SCOPED_TRACE(std::string(r.code) + " " + std::to_string(r.digits));
    EXPECT_FALSE(UseCurrency(r.code, "€", r.digits));
    EXPECT_EQ(Read(), before);
  }
}

// A symbol Parse or a reader would take for part of the amount is refused,
// and nothing changes: one holding a digit of any script, a sign, a
// parenthesis or a control character, or starting with the locale's
// decimal point or thousands separator. Those separators elsewhere in a
// symbol, as in the Danish locale's own "kr.", are the symbol's. Every
// symbol taken reads back: Parse gives the amount Format wrote, by the
// locale's format and with the symbol touching the number on either side.
TEST_F(LocaleChoiceTest, ASymbolThatWouldReadAsPartOfTheAmountIsRefused) {
  struct Case {
    const char* locale;
    std::string_view symbol;
    bool taken;
  };
  const Case kCases[] = {
      {"da-DK", "kr.", true},  // the locale's own, holding its thousands separator
      {"en-US", "kr.", true},  // and the decimal point here
      {"de-DE", "Fr.", true},
      {"en-US", "B/.", true},
      {"en-US", "د.إ.", true},
      {"da-DK", "k.r", true},
      {"en-US", "kr,", true},
      {"en-US", "US$", true},
      {"en-US", "CHF ", true},
      {"fr-FR", " €", true},   // a space, not the separator's own
      {"en-US", "²", true},    // a superscript, a fraction, a Roman numeral: numbers, no decimal digits
      {"en-US", "½", true},
      {"en-US", "Ⅻ", true},
      {"en-US", "٫", true},    // the Arabic decimal separator, not the locale's
      {"en-US", "–", true},    // an en dash
      {"en-US", "-", false},
      {"en-US", "+", false},
      {"en-US", "−", false},   // U+2212
      {"en-US", "＋", false},
      {"en-US", "－", false},
      {"en-US", "﹢", false},
      {"en-US", "﹣", false},
      {"en-US", "US$-", false},
      {"en-US", "(", false},
      {"en-US", ")", false},
      {"en-US", "(€)", false},
      {"en-US", "（€）", false},
      {"en-US", "5", false},
      {"en-US", "€5", false},
      {"en-US", "#,##0.00", false},
      {"ja-JP", "٥", false},   // Arabic-Indic, extended Arabic-Indic, Devanagari, fullwidth five
      {"ja-JP", "۵", false},
      {"hi-IN", "५", false},
      {"ja-JP", "５", false},
      {"en-US", "𝟓", false},   // U+1D7D3, beyond the BMP
      {"en-US", "€\t", false},
      {"en-US", "\n€", false},
      {"en-US", "\x7F", false},
      {"en-US", "\u0085", false},  // a C1 control
      {"en-US", std::string_view("€\0", 4), false},
      {"en-US", ".kr", false},  // the decimal point at the start
      {"en-US", ",kr", false},  // the thousands separator
      {"en-US", ".", false},
      {"de-DE", ",kr", false},
      {"de-DE", ".kr", false},
      {"da-DK", ".kr", false},
      {"fr-FR", "\u202F€", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.locale) + " [" + std::string(c.symbol) + "]");
    ASSERT_TRUE(UseLocale(c.locale));
    ASSERT_TRUE(UseCurrency("CHF", "", 2));
    const Answers before = Read();
    EXPECT_EQ(UseCurrency("EUR", c.symbol, -1), c.taken);
    if (!c.taken) {
      EXPECT_EQ(Read(), before);
      continue;
    }
    EXPECT_EQ(Text("CurrencySymbol"), c.symbol);
    // Fractions below a half: a pattern without "." shows the same whole
    // amount whether it rounds or cuts the fraction off.
    for (double amount : {1234.25, -1234.25, 0.25}) {
      EXPECT_EQ(ParseText(Format(amount)), amount);
      for (const char* pattern : {"$#,##0.00", "#,##0.00$", "$#,##0", "#,##0$"}) {
        HostString p = host::make_utf8(pattern), n = host::make_utf8(std::string("-") + pattern);
        const std::string written = FormatWith(amount, pattern, std::string("-") + pattern);
        HostString t = host::make_utf8(written);
        const double back = std::get<double>(Call("CurrencyFormatter", "Parse", {t, p, n}, Formatter()));
        const bool whole = std::string_view(pattern).find('.') == std::string_view::npos;
        EXPECT_EQ(back, whole ? std::round(amount) : amount) << written << " by " << pattern;
        for (HostString h : {p, n, t}) host::unlock(h);
      }
    }
  }
}

// Every character of the refused kinds, alone and inside a symbol, in the
// host's UTF-16 as in UTF-8; the characters just before and after each run
// of digits are taken where they are no such character themselves.
TEST_F(LocaleChoiceTest, EveryDigitSignParenthesisAndControlIsRefused) {
  std::vector<char32_t> refused;
  for (int32_t k = 0; k < kAmountCharacterCount; ++k) refused.push_back(AmountCharacterAt(k));
  auto isRefused = [&](char32_t c) { return std::find(refused.begin(), refused.end(), c) != refused.end(); };
  auto utf16 = [](std::u32string_view text) {
    std::string bytes;
    for (char32_t c : text) {
      auto unit = [&](char32_t u) { bytes += static_cast<char>(u & 0xFF), bytes += static_cast<char>(u >> 8); };
      if (c < 0x10000) {
        unit(c);
      } else {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
      }
    }
    return host::make_string(bytes, host::kUTF16);
  };
  auto taken = [&](std::u32string_view symbol) {
    HostString s = utf16(symbol);
    const bool used = UseCurrencySymbol("EUR", s, 2);
    host::unlock(s);
    return used;
  };
  size_t neighbours = 0;
  for (char32_t c : refused) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    EXPECT_FALSE(taken(std::u32string(1, c)));
    EXPECT_FALSE(taken(std::u32string(U"k") + c + U"r"));
  }
  for (int32_t run = 0; run < kDecimalDigitRunCount; ++run) {
    for (char32_t c : {AmountCharacterAt(10 * run) - 1, AmountCharacterAt(10 * run + 9) + 1}) {
      if (isRefused(c)) continue;
      SCOPED_TRACE(static_cast<uint32_t>(c));
      EXPECT_TRUE(taken(std::u32string(1, c)));
      ++neighbours;
    }
  }
  EXPECT_GT(neighbours, 100u);
  // The same refusal in UTF-8 and untagged text.
  EXPECT_FALSE(UseCurrency("EUR", "€٣", 2));
  HostString untagged = host::make_string("US-", host::kUntagged);
  EXPECT_FALSE(UseCurrencySymbol("EUR", untagged, 2));
  host::unlock(untagged);
}

// The symbol is the caller's string: the instance holds its own reference
// past the caller's, drops it when replaced, and frees it with the instance.
TEST_F(LocaleChoiceTest, TheChosenSymbolOutlivesTheCallersReference) {
  HostString code = host::make_utf8("EUR");
  HostString symbol = host::make_utf8("€");
  host::Value chosen = Call("CurrencyFormatter", "UseCurrency", {code, symbol, int32_t{-1}}, Formatter());
  ASSERT_TRUE(std::get<bool>(chosen));
  host::unlock(code);
  host::unlock(symbol);
  EXPECT_EQ(Format(2.5), "€2.50");
  ASSERT_TRUE(UseCurrency("EUR", "EUR ", -1));
  EXPECT_EQ(Format(2.5), "EUR 2.50");
  ASSERT_TRUE(UseLocale("ja-JP"));
  ASSERT_TRUE(UseCurrency("EUR", "€", 2));
  EXPECT_EQ(Format(2.5), "€2.50");
}

// Faults of the name-based call while a named locale is read: no crash,
// empty values, and the instance reads afresh once the call works again.
// The three-argument Format keeps the last patterns it read, by their texts:
// the same texts again format alike, other texts are read anew, and
// patterns read while the symbol could not be are read again once it can.
TEST_F(LocaleChoiceTest, CallerPatternsAreKeptByTheirTextsAndNeverWithAFailedRead) {
  ASSERT_TRUE(UseLocale("de-DE"));
  fake::fail(fake::Call::GetLocaleInfoEx);
  FormatWith(1234.5, "$#,##0.00", "-$#,##0.00");
  fake::fail(fake::Call::GetLocaleInfoEx, false);
  EXPECT_EQ(FormatWith(1234.5, "$#,##0.00", "-$#,##0.00"), "€1.234,50");
  EXPECT_EQ(FormatWith(-1234.5, "$#,##0.00", "-$#,##0.00"), "-€1.234,50");
  EXPECT_EQ(FormatWith(1234.5, "#,##0.00 $", "-$#,##0.00"), "1.234,50 €");
  EXPECT_EQ(FormatWith(-1234.5, "#,##0.00 $", "(#,##0.0 $)"), "(1.234,5 €)");
  EXPECT_EQ(FormatWith(-1234.5, "#,##0.00 $", ""), "-1.234,50 €");
  ASSERT_TRUE(UseCurrency("USD", "US$", -1));
  EXPECT_EQ(FormatWith(-1234.5, "#,##0.00 $", ""), "-1.234,50 US$");
}

TEST_F(LocaleChoiceTest, AFailingNamedReadIsNotCached) {
  ASSERT_TRUE(UseLocale("de-DE"));
  fake::fail(fake::Call::GetLocaleInfoEx);
  EXPECT_EQ(Text("CurrencySymbol"), "");
  EXPECT_EQ(Text("CurrencyCode"), "");
  fake::fail(fake::Call::GetLocaleInfoEx, false);
  EXPECT_EQ(Text("CurrencySymbol"), "€");
  EXPECT_EQ(Text("LocaleName"), "de-DE");
}

// Each system call failing while UseLocale runs: it answers True, and the
// instance then answers as a fresh one given the tag, or False, and the
// instance answers as before.
class LocaleChoiceUnderFault : public LocaleChoiceTest, public ::testing::WithParamInterface<int> {};

TEST_P(LocaleChoiceUnderFault, AChangeIsWholeOrNone) {
  const auto failing = static_cast<fake::Call>(GetParam());
  ASSERT_TRUE(UseLocale("ja-JP"));
  ASSERT_TRUE(UseCurrency("EUR", "€", 2));
  const Answers before = Read();
  fake::fail(failing);
  const bool used = UseLocale("de-DE");
  fake::fail(failing, false);
  if (!used) {
    EXPECT_EQ(Read(), before);
    return;
  }
  const Answers after = Read();
  formatter_ = Instance("CurrencyFormatter");
  ASSERT_TRUE(UseLocale("de-DE"));
  EXPECT_EQ(after, Read());
}

INSTANTIATE_TEST_SUITE_P(EachCall, LocaleChoiceUnderFault, ::testing::Range(0, static_cast<int>(fake::Call::Count)));

}  // namespace
