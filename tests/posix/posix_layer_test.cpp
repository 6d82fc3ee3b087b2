// The Linux system layer against the C library: locale items in the Windows
// numbering and formats, the Windows buffer rules, time zones, names and the
// start-up probe.
#include <gtest/gtest.h>
#include <iconv.h>
#include <langinfo.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "system/posix_identity.h"
#include "system/system.h"

namespace {

// Sets the whole C locale for one test and puts "C" back afterwards.
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : ok_(std::setlocale(LC_ALL, name) != nullptr) {}
  ~ScopedLocale() { std::setlocale(LC_ALL, "C"); }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

#define SET_LOCALE(name)                                                                \
  ScopedLocale scopedLocale(name);                                                      \
  ASSERT_TRUE(scopedLocale.ok()) << name << " is not installed (Debian: locales-all)"

// Text of `codeset` in UTF-16 through iconv with its end flushed, independent
// of the layer's own conversion.
std::u16string FromCodeset(const char* codeset, const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-16LE", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return u"<iconv>";
  std::string in = bytes;
  std::string out(in.size() * 4 + 16, '\0');
  char* inp = in.data();
  char* outp = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv(cd, nullptr, nullptr, &outp, &outLeft);
  iconv_close(cd);
  std::u16string result((out.size() - outLeft) / 2, u'\0');
  std::memcpy(result.data(), out.data(), result.size() * 2);
  return result;
}

std::u16string Utf16(const std::string& utf8) { return FromCodeset("UTF-8", utf8); }

template <typename Fn>
Fn Resolve(const char* library, const char* proc) {
  SysModule module = SysLoadLibraryA(library);
  if (module == nullptr) return nullptr;
  Fn fn = reinterpret_cast<Fn>(SysGetProcAddress(module, proc));
  SysFreeLibrary(module);
  return fn;
}

SysGetLocaleInfoWFn LocaleInfoW() { return Resolve<SysGetLocaleInfoWFn>("Kernel32.dll", "GetLocaleInfoW"); }

// The ANSI answer without its terminator, or nullopt when the call fails.
std::optional<std::string> Ansi(SysLctype item, int32_t capacity = 256) {
  std::string buffer(static_cast<size_t>(capacity), '\x7F');
  const int32_t r = SysGetLocaleInfoA(kLocaleUserDefault, item, buffer.data(), capacity);
  if (r == 0) return std::nullopt;
  EXPECT_EQ(buffer[static_cast<size_t>(r - 1)], '\0') << "terminator";
  return buffer.substr(0, static_cast<size_t>(r - 1));
}

std::optional<std::u16string> Wide(SysLctype item, int32_t capacity = 256) {
  std::u16string buffer(static_cast<size_t>(capacity), u'\x7F');
  const int32_t r = LocaleInfoW()(kLocaleUserDefault, item, buffer.data(), capacity);
  if (r == 0) return std::nullopt;
  EXPECT_EQ(buffer[static_cast<size_t>(r - 1)], u'\0') << "terminator";
  return buffer.substr(0, static_cast<size_t>(r - 1));
}

std::optional<uint32_t> NumberA(SysLctype item) {
  uint32_t number = 0xDEADBEEF;
  const int32_t r = SysGetLocaleInfoA(kLocaleUserDefault, item | kLocaleReturnNumber,
                                      reinterpret_cast<char*>(&number), sizeof number);
  if (r == 0) return std::nullopt;
  EXPECT_EQ(r, 4);
  return number;
}

std::optional<uint32_t> NumberW(SysLctype item) {
  uint32_t number = 0xDEADBEEF;
  const int32_t r =
      LocaleInfoW()(kLocaleUserDefault, item | kLocaleReturnNumber, reinterpret_cast<char16_t*>(&number), 2);
  if (r == 0) return std::nullopt;
  EXPECT_EQ(r, 2);
  return number;
}

// ---- locale items ----------------------------------------------------------------

struct ItemCase {
  const char* locale;
  SysLctype item;
  const char* utf8;
};

const ItemCase kItems[] = {
    // Monday-first day numbering, names, designators, separators.
    {"en_US.UTF-8", kItemDayName1, "Monday"},
    {"en_US.UTF-8", kItemDayName1 + 5, "Saturday"},
    {"en_US.UTF-8", kItemSunday, "Sunday"},
    {"en_US.UTF-8", kItemAbbrevDayName1, "Mon"},
    {"en_US.UTF-8", kItemAbbrevSunday, "Sun"},
    {"en_US.UTF-8", kItemMonthName1, "January"},
    {"en_US.UTF-8", kItemMonthName1 + 11, "December"},
    {"en_US.UTF-8", kItemAbbrevMonthName1, "Jan"},
    {"en_US.UTF-8", kItemAbbrevMonthName1 + 11, "Dec"},
    {"en_US.UTF-8", kItemMonthName13, ""},
    {"en_US.UTF-8", kItemAbbrevMonthName13, ""},
    {"en_US.UTF-8", kItemAm, "AM"},
    {"en_US.UTF-8", kItemPm, "PM"},
    {"en_US.UTF-8", kItemDecimal, "."},
    {"en_US.UTF-8", kItemThousand, ","},
    {"en_US.UTF-8", kItemDateSeparator, "/"},
    {"en_US.UTF-8", kItemMeasure, "1"},
    {"en_US.UTF-8", kItemCurrency, "$"},
    {"en_US.UTF-8", kItemIntlSymbol, "USD"},
    {"en_US.UTF-8", kItemMonDecimal, "."},
    {"en_US.UTF-8", kItemMonThousand, ","},
    {"en_US.UTF-8", kItemMonGrouping, "3;0"},
    {"en_US.UTF-8", kItemNegSymPrecedes, "1"},
    {"en_US.UTF-8", kItemPositiveSign, ""},
    {"en_US.UTF-8", kItemNegativeSign, "-"},
    {"de_DE.UTF-8", kItemDayName1, "Montag"},
    {"de_DE.UTF-8", kItemSunday, "Sonntag"},
    {"de_DE.UTF-8", kItemMonthName1 + 2, "März"},
    {"de_DE.UTF-8", kItemAbbrevMonthName1 + 2, "Mär"},
    {"de_DE.UTF-8", kItemAm, ""},
    {"de_DE.UTF-8", kItemPm, ""},
    {"de_DE.UTF-8", kItemDecimal, ","},
    {"de_DE.UTF-8", kItemThousand, "."},
    {"de_DE.UTF-8", kItemDateSeparator, "."},
    {"de_DE.UTF-8", kItemMeasure, "0"},
    {"de_DE.UTF-8", kItemCurrency, "€"},
    {"de_DE.UTF-8", kItemIntlSymbol, "EUR"},
    {"de_DE.UTF-8", kItemMonDecimal, ","},
    {"de_DE.UTF-8", kItemMonThousand, "."},
    {"de_DE.UTF-8", kItemNegSymPrecedes, "0"},
    {"fr_CH.UTF-8", kItemDayName1, "lundi"},
    {"fr_CH.UTF-8", kItemThousand, "\u2019"},
    {"fr_CH.UTF-8", kItemDateSeparator, "."},  // "%d. %m. %y"
    {"fr_CH.UTF-8", kItemCurrency, "CHF"},
    {"fr_CH.UTF-8", kItemMonThousand, "\u2019"},
    {"hi_IN.UTF-8", kItemCurrency, "₹"},
    {"hi_IN.UTF-8", kItemIntlSymbol, "INR"},
    {"hi_IN.UTF-8", kItemMonGrouping, "3;2;0"},
    {"hi_IN.UTF-8", kItemDateSeparator, "/"},  // "%-d/%-m/%y"
    {"ja_JP.UTF-8", kItemCurrency, "￥"},
    {"ja_JP.UTF-8", kItemMonGrouping, "3;0"},  // a single size repeats
    {"ja_JP.UTF-8", kItemAbbrevMonthName1 + 3, "4月"},   // the C library pads it to " 4月"
    {"ja_JP.UTF-8", kItemDateSeparator, "/"},     // "%Y年%m月%d日" has no punctuation
    {"ja_JP.UTF-8", kItemAm, "午前"},
    {"ru_RU.UTF-8", kItemMonthName1, "Январь"},  // nominative, not the genitive "января"
    {"ru_RU.UTF-8", kItemDateSeparator, "."},
    {"sv_SE.UTF-8", kItemDateSeparator, "-"},
    {"C", kItemThousand, ""},
    {"C", kItemCurrency, ""},
    {"C", kItemMonGrouping, "0;0"},
    {"C", kItemMeasure, "0"},
    {"C", kItemNegativeSign, "-"},
    {"C", kItemMonDecimal, "."},  // no monetary point: the numeric one, as strfmon uses
    // The locale's name as BCP 47, its language and its territory.
    {"de_DE.UTF-8", kItemLocaleName, "de-DE"},
    {"de_DE.UTF-8", kItemLanguageCode, "de"},
    {"de_DE.UTF-8", kItemCountryCode, "DE"},
    {"sr_RS@latin", kItemLocaleName, "sr-Latn-RS"},
    {"sr_RS@latin", kItemLanguageCode, "sr"},
    {"sr_RS@latin", kItemCountryCode, "RS"},
    {"ca_ES@valencia", kItemLocaleName, "ca-ES-valencia"},
    {"uz_UZ@cyrillic", kItemLocaleName, "uz-Cyrl-UZ"},
    {"ks_IN@devanagari", kItemLocaleName, "ks-Deva-IN"},
    {"nan_TW@latin", kItemLocaleName, "nan-Latn-TW"},
    {"de_DE@euro", kItemLocaleName, "de-DE"},      // says nothing a tag holds
    {"gez_ER@abegede", kItemLocaleName, "gez-ER"},  // a collation, not a variant
    {"ja_JP.eucjp", kItemLocaleName, "ja-JP"},
    {"eo", kItemLocaleName, "eo"},
    {"eo", kItemCountryCode, ""},
    {"C", kItemLocaleName, ""},
    {"C", kItemLanguageCode, ""},
    {"C", kItemCountryCode, ""},
    {"POSIX", kItemLocaleName, ""},
    {"C.UTF-8", kItemLocaleName, ""},
    // No list separator in the C library: ";" beside a decimal comma.
    {"de_DE.UTF-8", kItemListSeparator, ";"},
    {"ru_RU.UTF-8", kItemListSeparator, ";"},
    {"en_US.UTF-8", kItemListSeparator, ","},
    {"de_CH.UTF-8", kItemListSeparator, ","},
    {"C", kItemListSeparator, ","},
    // The number settings: LC_NUMERIC's grouping, and the C library's own
    // way of writing numbers ("-" first, the 0 before the point, 2 digits).
    {"en_US.UTF-8", kItemGrouping, "3;0"},
    {"en_IN.UTF-8", kItemGrouping, "3;2;0"},
    {"C", kItemGrouping, "0;0"},
    {"de_DE.UTF-8", kItemDigits, "2"},
    {"de_DE.UTF-8", kItemLeadingZero, "1"},
    {"de_DE.UTF-8", kItemNegativeNumber, "1"},
};

TEST(PosixLocaleItems, AnswerBothCallsInWindowsFormat) {
  ASSERT_NE(LocaleInfoW(), nullptr);
  for (const ItemCase& c : kItems) {
    SCOPED_TRACE(std::string(c.locale) + " item 0x" + std::to_string(c.item));
    SET_LOCALE(c.locale);
    EXPECT_EQ(Ansi(c.item), std::optional<std::string>(c.utf8));
    EXPECT_EQ(Wide(c.item), std::optional<std::u16string>(Utf16(c.utf8)));
  }
}

struct FormCase {
  const char* locale;
  uint32_t digits, positiveForm, negativeForm;
};

// Negative forms: 1 -$N, 2 $-N, 8 -N $, 12 $ -N, 15 (N $), 16 $- N, 0 ($N).
const FormCase kForms[] = {
    {"en_US.UTF-8", 2, 0, 1},  {"de_DE.UTF-8", 2, 3, 8},  {"fr_CH.UTF-8", 2, 2, 16},
    {"de_CH.UTF-8", 2, 2, 16}, {"it_CH.UTF-8", 2, 2, 16}, {"de_BE.UTF-8", 2, 2, 16},
    {"hi_IN.UTF-8", 2, 0, 1},  {"ja_JP.UTF-8", 0, 0, 2},  {"nl_NL.UTF-8", 2, 2, 12},
    {"fr_CA.UTF-8", 2, 3, 15}, {"en_HK.UTF-8", 2, 0, 0},  {"C", 2, 0, 1},
};

TEST(PosixLocaleItems, MonetaryNumbersAsNumberAndText) {
  for (const FormCase& c : kForms) {
    SCOPED_TRACE(c.locale);
    SET_LOCALE(c.locale);
    const struct {
      SysLctype item;
      uint32_t expected;
    } numbers[] = {{kItemCurrDigits, c.digits}, {kItemPositiveForm, c.positiveForm}, {kItemNegativeForm, c.negativeForm}};
    for (const auto& n : numbers) {
      SCOPED_TRACE("item 0x" + std::to_string(n.item));
      EXPECT_EQ(NumberA(n.item), n.expected);
      EXPECT_EQ(NumberW(n.item), n.expected);
      EXPECT_EQ(Ansi(n.item), std::to_string(n.expected));
      EXPECT_EQ(Ansi(n.item | kLocaleNoUserOverride), std::to_string(n.expected));
    }
  }
}

// The name and codes follow LC_TIME, whatever the other categories say.
TEST(PosixLocaleItems, LocaleNameFollowsTheTimeCategory) {
  SET_LOCALE("C");
  ASSERT_NE(std::setlocale(LC_TIME, "sv_SE.UTF-8"), nullptr);
  EXPECT_EQ(Ansi(kItemLocaleName), "sv-SE");
  ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
  ASSERT_NE(std::setlocale(LC_MONETARY, "sv_SE.UTF-8"), nullptr);
  EXPECT_EQ(Ansi(kItemLocaleName), "");
}

// glibc's first weekday counts from week_1stday (19971130, a Sunday); the
// answer counts from Monday (0) to Sunday (6).
TEST(PosixLocaleItems, FirstDayOfWeekFromTheWeekData) {
  const struct {
    const char* locale;
    uint32_t day;
  } cases[] = {{"en_US.UTF-8", 6}, {"de_DE.UTF-8", 0}, {"ar_BH.UTF-8", 5},
               {"fa_IR.UTF-8", 5}, {"he_IL.UTF-8", 6}, {"C", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    SET_LOCALE(c.locale);
    EXPECT_EQ(NumberA(kItemFirstDayOfWeek), c.day);
    EXPECT_EQ(NumberW(kItemFirstDayOfWeek), c.day);
    EXPECT_EQ(Ansi(kItemFirstDayOfWeek), std::to_string(c.day));
  }
}

TEST(PosixLocaleItems, AnsiIsTheLocaleBytesWideIsUtf16) {
  SET_LOCALE("de_DE.UTF-8");
  char a[16];
  EXPECT_EQ(SysGetLocaleInfoA(kLocaleUserDefault, kItemMonthName1 + 2, a, sizeof a), 6);  // M C3 A4 r z NUL
  EXPECT_STREQ(a, "M\xC3\xA4rz");
  char16_t w[16];
  EXPECT_EQ(LocaleInfoW()(kLocaleUserDefault, kItemMonthName1 + 2, w, 16), 5);
  EXPECT_EQ(std::u16string(w), u"März");
}

TEST(PosixLocaleItems, AnswerForAnyLcid) {
  SET_LOCALE("de_DE.UTF-8");
  char a[4];
  for (SysLcid lcid : {0x400u, 0x409u, 0x407u, SysGetUserDefaultLCID()}) {
    ASSERT_EQ(SysGetLocaleInfoA(lcid, kItemMeasure, a, 2), 2) << lcid;
    EXPECT_STREQ(a, "0");
  }
}

// ---- the codeset of each category ------------------------------------------------

// One category set, the others left in the C locale (LANG unset and, say,
// only LC_TIME set), or categories of different codesets side by side.
struct Setting {
  int category;
  const char* locale;
};

struct CategoryCase {
  Setting settings[3];  // the rest stays "C"; unused entries have a null locale
  SysLctype item;
  const char* utf8;  // the wide answer
  const char* ansi;  // the ANSI answer: the bytes in the category's own codeset
};

const CategoryCase kCategoryCases[] = {
    {{{LC_TIME, "de_DE.UTF-8"}}, 0x3A, "März", "M\xC3\xA4rz"},
    {{{LC_TIME, "de_DE.UTF-8"}}, 0x30, "Sonntag", "Sonntag"},
    {{{LC_MONETARY, "de_DE.UTF-8"}}, 0x14, "€", "\xE2\x82\xAC"},
    {{{LC_NUMERIC, "fr_CH.UTF-8"}}, 0x0F, "\u2019", "\xE2\x80\x99"},
    {{{LC_TIME, "ug_CN.UTF-8"}}, 0x1D, "\u060C", "\xD8\x8C"},  // "%a، %d-%m-%Y"
    {{{LC_TIME, "ja_JP.UTF-8"}}, 0x28, "午前", "\xE5\x8D\x88\xE5\x89\x8D"},
    // No monetary point in the C locale: the numeric one, in LC_NUMERIC's codeset.
    {{{LC_NUMERIC, "ps_AF.UTF-8"}}, 0x16, "\u066B", "\xD9\xAB"},
    // Single-byte categories beside a UTF-8 LC_CTYPE.
    {{{LC_CTYPE, "de_DE.UTF-8"}, {LC_TIME, "de_DE"}}, 0x3A, "März", "M\xE4rz"},  // ISO-8859-1
    {{{LC_CTYPE, "de_DE.UTF-8"}, {LC_MONETARY, "de_DE@euro"}}, 0x14, "€", "\xA4"},  // ISO-8859-15
    {{{LC_CTYPE, "de_DE.UTF-8"}, {LC_NUMERIC, "ru_RU.koi8r"}}, 0x0F, "\u00A0", "\x9A"},
    {{{LC_CTYPE, "de_DE.UTF-8"}, {LC_MONETARY, "ru_RU.cp1251"}, {LC_TIME, "ja_JP.eucjp"}}, 0x14,
     "руб", "\xF0\xF3\xE1"},
    {{{LC_CTYPE, "de_DE.UTF-8"}, {LC_MONETARY, "ru_RU.cp1251"}, {LC_TIME, "ja_JP.eucjp"}}, 0x3A,
     "3月", "3\xB7\xEE"},
    // A UTF-8 category beside a single-byte LC_CTYPE.
    {{{LC_CTYPE, "de_DE"}, {LC_TIME, "zh_CN.UTF-8"}}, 0x3A, "三月", "\xE4\xB8\x89\xE6\x9C\x88"},
};

// Sets the listed categories, every other one "C"; puts "C" back afterwards.
class ScopedCategories {
 public:
  explicit ScopedCategories(const Setting (&settings)[3]) {
    ok_ = std::setlocale(LC_ALL, "C") != nullptr;
    for (const Setting& s : settings)
      if (s.locale != nullptr && std::setlocale(s.category, s.locale) == nullptr) {
        ok_ = false;
        missing_ = s.locale;
      }
  }
  ~ScopedCategories() { std::setlocale(LC_ALL, "C"); }
  bool ok() const { return ok_; }
  const char* missing() const { return missing_; }

 private:
  bool ok_ = false;
  const char* missing_ = "";
};

TEST(PosixLocaleCategories, EachTextInTheCodesetOfItsCategory) {
  for (const CategoryCase& c : kCategoryCases) {
    char trace[160];
    int used = std::snprintf(trace, sizeof trace, "item 0x%X", static_cast<unsigned>(c.item));
    for (const Setting& s : c.settings)
      if (s.locale != nullptr) used += std::snprintf(trace + used, sizeof trace - used, " %s", s.locale);
    SCOPED_TRACE(trace);
    ScopedCategories scoped(c.settings);
    ASSERT_TRUE(scoped.ok()) << scoped.missing() << " is not installed (Debian: locales-all)";
    EXPECT_EQ(Wide(c.item), std::optional<std::u16string>(Utf16(c.utf8)));
    EXPECT_EQ(Ansi(c.item), std::optional<std::string>(c.ansi));
  }
}

// The decoder of CP1255 holds each letter back until it knows no combining
// mark follows: a conversion that is never ended loses the last letter.
// Every name of yi_US (CP1255), the wide answer against the C library's
// bytes converted by iconv.
TEST(PosixLocaleCategories, Cp1255NamesKeepTheirLastLetter) {
  SET_LOCALE("yi_US");
  ASSERT_STREQ(nl_langinfo(CODESET), "CP1255");
  EXPECT_EQ(Wide(0x30), std::optional<std::u16string>(u"\u05D6\u05D5\u05E0\u05D8\u05D9\u05E7"));  // Sunday
  for (SysLctype item = 0x2A; item <= 0x4F; ++item) {
    SCOPED_TRACE(testing::Message() << "item 0x" << std::hex << item);
    const std::optional<std::string> bytes = Ansi(item);
    const std::optional<std::u16string> wide = Wide(item);
    ASSERT_TRUE(bytes && wide);
    EXPECT_EQ(*wide, FromCodeset("CP1255", *bytes));
    EXPECT_EQ(wide->find(u'\0'), std::u16string::npos);
    EXPECT_EQ(wide->find(u'\uFFFD'), std::u16string::npos);
    EXPECT_FALSE(wide->empty());
  }
}

// ---- locales by name ----------------------------------------------------------

SysGetLocaleInfoExFn LocaleInfoEx() { return Resolve<SysGetLocaleInfoExFn>("Kernel32.dll", "GetLocaleInfoEx"); }
SysIsValidLocaleNameFn IsValidName() { return Resolve<SysIsValidLocaleNameFn>("Kernel32.dll", "IsValidLocaleName"); }

std::optional<std::u16string> NamedText(const char16_t* name, SysLctype item) {
  char16_t buffer[128];
  const int32_t r = LocaleInfoEx()(name, item, buffer, 128);
  if (r == 0) return std::nullopt;
  return std::u16string(buffer, static_cast<size_t>(r - 1));
}

std::optional<std::u16string> Answer(const char* utf8) {
  if (utf8 == nullptr) return std::nullopt;
  return Utf16(utf8);
}

// A locale asked for by name, under the user's categories (the rest "C"):
// without LOCALE_NOUSEROVERRIDE the user's own tag (LC_TIME's) and the null
// name answer with the user's settings, each category as set; with it, every
// name answers with the installed locale's own data in every category, the
// null name with LC_TIME's locale.
struct NamedCase {
  const Setting (*settings)[3];
  const char16_t* name;  // null: the null name
  SysLctype item;
  const char* userSettings;  // the answer without the flag; null: the call fails
  const char* ownData;       // with it
};

const Setting kGermanWithSwissMoney[3] = {
    {LC_TIME, "de_DE.UTF-8"}, {LC_MONETARY, "de_CH.UTF-8"}, {LC_NUMERIC, "de_DE.UTF-8"}};
const Setting kAmericanWithBritishTime[3] = {
    {LC_CTYPE, "en_US.UTF-8"}, {LC_MONETARY, "en_US.UTF-8"}, {LC_TIME, "en_GB.UTF-8"}};
// LC_TIME in ISO-8859-1 beside UTF-8 money.
const Setting kLatin1GermanTime[3] = {{LC_CTYPE, "en_US.UTF-8"}, {LC_MONETARY, "en_US.UTF-8"}, {LC_TIME, "de_DE"}};
const Setting kCUser[3] = {};

const NamedCase kNamedCases[] = {
    {&kGermanWithSwissMoney, u"de-DE", kItemCurrency, "CHF", "€"},
    {&kGermanWithSwissMoney, u"dE-De", kItemMonThousand, "’", "."},
    {&kGermanWithSwissMoney, u"de-DE", kItemNegativeForm, "16", "8"},
    {&kGermanWithSwissMoney, u"de-DE", kItemIntlSymbol, "CHF", "EUR"},
    {&kGermanWithSwissMoney, u"de-DE", kItemMonthName1 + 2, "März", "März"},
    {&kGermanWithSwissMoney, u"de-DE", kItemLocaleName, "de-DE", "de-DE"},
    {&kGermanWithSwissMoney, nullptr, kItemCurrency, "CHF", "€"},
    {&kGermanWithSwissMoney, u"de-CH", kItemCurrency, "CHF", "CHF"},
    {&kAmericanWithBritishTime, u"en-GB", kItemCurrency, "$", "£"},
    {&kAmericanWithBritishTime, u"en-US", kItemCurrency, "$", "$"},
    {&kAmericanWithBritishTime, nullptr, kItemLocaleName, "en-GB", "en-GB"},
    {&kLatin1GermanTime, u"de-DE", kItemMonthName1 + 2, "März", "März"},
    {&kLatin1GermanTime, u"de-DE", kItemCurrency, "$", "€"},
    {&kLatin1GermanTime, nullptr, kItemMonDecimal, ".", ","},
    // The C user has no tag: no name is the user's own.
    {&kCUser, u"en-US", kItemCurrency, "$", "$"},
    {&kCUser, nullptr, kItemCurrency, "", ""},
    {&kCUser, u"", kItemMonDecimal, ".", "."},
    {&kCUser, u"xx-YY", kItemCurrency, nullptr, nullptr},
};

std::string Traced(const Setting (&settings)[3], const char16_t* name) {
  std::string trace = name != nullptr ? "\"" : "the null name";
  for (const char16_t* u = name; u != nullptr && *u != u'\0'; ++u) trace += static_cast<char>(*u < 0x80 ? *u : '?');
  if (name != nullptr) trace += "\"";
  for (const Setting& s : settings)
    if (s.locale != nullptr) trace += std::string(" ") + s.locale;
  return trace;
}

TEST(PosixNamedLocales, TheUsersSettingsOnlyWithoutTheFlag) {
  ASSERT_NE(LocaleInfoEx(), nullptr);
  for (const NamedCase& c : kNamedCases) {
    SCOPED_TRACE(testing::Message() << "item 0x" << std::hex << c.item << " of " << Traced(*c.settings, c.name));
    ScopedCategories scoped(*c.settings);
    ASSERT_TRUE(scoped.ok()) << scoped.missing() << " is not installed (Debian: locales-all)";
    EXPECT_EQ(NamedText(c.name, c.item), Answer(c.userSettings));
    EXPECT_EQ(NamedText(c.name, c.item | kLocaleNoUserOverride), Answer(c.ownData));
  }
}

// Numbers, with and without the flag, from the same places as the texts.
TEST(PosixNamedLocales, NumbersFollowTheFlagToo) {
  ScopedCategories scoped(kGermanWithSwissMoney);
  ASSERT_TRUE(scoped.ok()) << scoped.missing();
  const auto number = [](const char16_t* name, SysLctype item) -> std::optional<uint32_t> {
    uint32_t value = 0xDEADBEEF;
    if (LocaleInfoEx()(name, item | kLocaleReturnNumber, reinterpret_cast<char16_t*>(&value), 2) != 2)
      return std::nullopt;
    return value;
  };
  EXPECT_EQ(number(u"de-DE", kItemNegativeForm), 16u);
  EXPECT_EQ(number(u"de-DE", kItemNegativeForm | kLocaleNoUserOverride), 8u);
  EXPECT_EQ(number(nullptr, kItemPositiveForm | kLocaleNoUserOverride), 3u);
  EXPECT_EQ(number(u"de-CH", kItemPositiveForm | kLocaleNoUserOverride), 2u);
}

// A name is valid where its own data can be read: an installed locale's
// tag in any case, the user's own, the invariant locale's empty name; not a
// C library name, nor a tag no installed locale has.
TEST(PosixNamedLocales, ValidNames) {
  const struct {
    const Setting (*settings)[3];
    const char16_t* name;
    bool valid;
  } cases[] = {
      {&kGermanWithSwissMoney, u"de-DE", true}, {&kGermanWithSwissMoney, u"DE-de", true},
      {&kGermanWithSwissMoney, u"de-CH", true}, {&kGermanWithSwissMoney, u"", true},
      {&kLatin1GermanTime, u"de-DE", true},     {&kCUser, u"en-US", true},
      {&kCUser, u"", true},                     {&kCUser, u"C", false},
      {&kCUser, u"xx-YY", false},               {&kCUser, u"de_DE.UTF-8", false},
      {&kGermanWithSwissMoney, u"de-DE\u00e9", false},
  };
  ASSERT_NE(IsValidName(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(Traced(*c.settings, c.name));
    ScopedCategories scoped(*c.settings);
    ASSERT_TRUE(scoped.ok()) << scoped.missing();
    EXPECT_EQ(IsValidName()(c.name) != 0, c.valid);
  }
  EXPECT_EQ(IsValidName()(nullptr), 0);
}

// ---- buffer rules ----------------------------------------------------------------

struct CapacityCase {
  const char* locale;
  SysLctype item;
  int32_t capacity;
  bool wide;
  int32_t result;
};

const CapacityCase kCapacities[] = {
    {"en_US.UTF-8", kItemDayName1, 7, false, 7},  // "Monday" and terminator fit exactly
    {"en_US.UTF-8", kItemDayName1, 6, false, 0},  // one short: fail, never a cut name
    {"en_US.UTF-8", kItemDayName1, 0, false, 7},  // capacity 0 asks for the size
    {"en_US.UTF-8", kItemDayName1, 6, true, 0},
    {"en_US.UTF-8", kItemDayName1, 0, true, 7},
    {"de_DE.UTF-8", kItemMonthName1 + 2, 5, true, 5},  // "März": 4 units, 5 bytes
    {"de_DE.UTF-8", kItemMonthName1 + 2, 5, false, 0},
    {"de_DE.UTF-8", kItemMonthName1 + 2, 0, false, 6},
    {"de_DE.UTF-8", kItemAm, 1, false, 1},  // the empty designator is the terminator alone
    {"en_US.UTF-8", kItemCurrDigits | kLocaleReturnNumber, 3, false, 0},
    {"en_US.UTF-8", kItemCurrDigits | kLocaleReturnNumber, 0, false, 4},
    {"en_US.UTF-8", kItemCurrDigits | kLocaleReturnNumber, 1, true, 0},
    {"en_US.UTF-8", kItemCurrDigits | kLocaleReturnNumber, 0, true, 2},
    {"en_US.UTF-8", kItemDayName1 | kLocaleReturnNumber, 4, false, 0},  // a name is no number
    {"en_US.UTF-8", kItemDayName1 | kLocaleReturnNumber, 2, true, 0},
    {"en_US.UTF-8", 0x9999, 80, false, 0},  // no such item
    {"en_US.UTF-8", 0x9999, 80, true, 0},
    {"en_US.UTF-8", kItemDayName1, -1, false, 0},
};

TEST(PosixLocaleBuffers, FailWhenValueAndTerminatorDoNotFit) {
  for (const CapacityCase& c : kCapacities) {
    SCOPED_TRACE(std::string(c.locale) + " item " + std::to_string(c.item) + " capacity " +
                 std::to_string(c.capacity) + (c.wide ? " wide" : " ansi"));
    SET_LOCALE(c.locale);
    char16_t buffer[16] = {};
    const int32_t r =
        c.wide ? LocaleInfoW()(kLocaleUserDefault, c.item, buffer, c.capacity)
               : SysGetLocaleInfoA(kLocaleUserDefault, c.item, reinterpret_cast<char*>(buffer), c.capacity);
    EXPECT_EQ(r, c.result);
  }
}

// ---- locale numbers ----------------------------------------------------------------

TEST(PosixLcid, FollowsTheLocaleName) {
  const struct {
    const char* locale;
    SysLcid lcid;
  } cases[] = {{"en_US.UTF-8", 0x409}, {"de_DE.UTF-8", 0x407}, {"fr_CH.UTF-8", 0x100C},
               {"ja_JP.UTF-8", 0x411}, {"hi_IN.UTF-8", 0x439}, {"C", 0x409}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    SET_LOCALE(c.locale);
    EXPECT_EQ(SysGetUserDefaultLCID(), c.lcid);
    EXPECT_EQ(SysGetSystemDefaultLCID(), c.lcid);
  }
  SET_LOCALE("af_ZA.UTF-8");  // in no table
  EXPECT_NE(SysGetUserDefaultLCID(), 0u);
}

// ---- time zone ------------------------------------------------------------------------

class PosixTimeZone : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  static bool DaylightNow() {
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    return local.tm_isdst > 0;
  }

 private:
  std::optional<std::string> saved_;
};

std::u16string NameField(const char16_t (&field)[32]) {
  size_t n = 0;
  while (n < 32 && field[n] != u'\0') ++n;
  return std::u16string(field, n);
}

TEST_F(PosixTimeZone, BiasesNamesAndResult) {
  const struct {
    const char* tz;
    int32_t bias, daylightBias;
    bool hasDaylight;
    const char16_t* standardName;  // null: not checked
  } cases[] = {
      {"Asia/Kolkata", -330, 0, false, u"IST"},
      {"UTC", 0, 0, false, u"UTC"},
      {"Europe/Berlin", -60, -60, true, u"CET"},
      {"America/New_York", 300, -60, true, u"EST"},
      {"Australia/Lord_Howe", -630, -30, true, nullptr},
      {"Antarctica/Troll", 0, -120, true, nullptr},
      // A rule string needs no zone files: standard UTC-3, daylight one hour on.
      {"ABC+3DEF,M3.2.0,M11.1.0", 180, -60, true, u"ABC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tz);
    setenv("TZ", c.tz, 1);
    SysTimeZoneInformation info;
    std::memset(&info, 0x5A, sizeof info);
    const uint32_t result = SysGetTimeZoneInformation(&info);
    EXPECT_EQ(info.Bias, c.bias);
    EXPECT_EQ(info.DaylightBias, c.daylightBias);
    EXPECT_EQ(info.StandardBias, 0);
    EXPECT_EQ(result, !c.hasDaylight ? kTimeZoneIdUnknown
                                     : (DaylightNow() ? kTimeZoneIdDaylight : kTimeZoneIdStandard));
    if (c.standardName != nullptr) {
      EXPECT_EQ(NameField(info.StandardName), c.standardName);
    }
    EXPECT_FALSE(NameField(info.StandardName).empty());
    EXPECT_FALSE(NameField(info.DaylightName).empty());
  }
}

TEST_F(PosixTimeZone, DaylightNameFromTheRule) {
  setenv("TZ", "ABC+3DEF,M3.2.0,M11.1.0", 1);
  SysTimeZoneInformation info;
  SysGetTimeZoneInformation(&info);
  EXPECT_EQ(NameField(info.DaylightName), u"DEF");
}

// ---- identity ---------------------------------------------------------------------------

// The host name up to its first dot, at most 15 characters.
std::string ExpectedComputerName() {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string name(host);
  name = name.substr(0, name.find('.'));
  return name.substr(0, 15);
}

TEST(PosixIdentity, ComputerNameIsTheHostNamePrefix) {
  const std::string expected = ExpectedComputerName();
  ASSERT_FALSE(expected.empty());
  char a[16];
  uint32_t size = sizeof a;
  ASSERT_NE(SysGetComputerNameA(a, &size), 0);
  EXPECT_EQ(size, expected.size());  // without terminator
  EXPECT_EQ(std::string(a), expected);

  auto computerNameW = Resolve<SysGetComputerNameWFn>("kernel32.dll", "GetComputerNameW");
  ASSERT_NE(computerNameW, nullptr);
  char16_t w[16];
  size = 16;
  ASSERT_NE(computerNameW(w, &size), 0);
  EXPECT_EQ(std::u16string(w, size), Utf16(expected));

  // Too small: fails and tells the size needed, terminator included.
  size = static_cast<uint32_t>(expected.size());
  EXPECT_EQ(SysGetComputerNameA(a, &size), 0);
  EXPECT_EQ(size, expected.size() + 1);
  size = static_cast<uint32_t>(expected.size());
  EXPECT_EQ(computerNameW(w, &size), 0);
  EXPECT_EQ(size, expected.size() + 1);
}

TEST(PosixIdentity, UserNameIsTheEffectiveAccount) {
  const passwd* account = getpwuid(geteuid());
  ASSERT_NE(account, nullptr);
  const std::string expected = account->pw_name;
  char a[257];
  uint32_t size = sizeof a;
  ASSERT_NE(SysGetUserNameA(a, &size), 0);
  EXPECT_EQ(size, expected.size() + 1);  // this one counts the terminator
  EXPECT_EQ(std::string(a), expected);

  auto userNameW = Resolve<SysGetUserNameWFn>("Advapi32.dll", "GetUserNameW");
  ASSERT_NE(userNameW, nullptr);
  char16_t w[257];
  size = 257;
  ASSERT_NE(userNameW(w, &size), 0);
  ASSERT_EQ(size, expected.size() + 1);
  EXPECT_EQ(std::u16string(w, size - 1), Utf16(expected));

  size = static_cast<uint32_t>(expected.size());
  EXPECT_EQ(SysGetUserNameA(a, &size), 0);
  EXPECT_EQ(size, expected.size() + 1);
  size = static_cast<uint32_t>(expected.size());
  EXPECT_EQ(userNameW(w, &size), 0);
  EXPECT_EQ(size, expected.size() + 1);
}

TEST(PosixIdentity, DisplayNameIsTheFullNameOfTheAccount) {
  const passwd* account = getpwuid(geteuid());
  ASSERT_NE(account, nullptr);
  std::string gecos = account->pw_gecos != nullptr ? account->pw_gecos : "";
  const std::string fullName = gecos.substr(0, gecos.find(','));

  auto userNameEx = Resolve<SysGetUserNameExWFn>("Secur32.dll", "GetUserNameExW");
  ASSERT_NE(userNameEx, nullptr);
  char16_t w[2000];
  uint32_t size = 2000;
  const uint8_t ok = userNameEx(kNameDisplay, w, &size);
  if (fullName.empty()) {
    EXPECT_EQ(ok, 0) << "no full name, no display name";
  } else {
    ASSERT_NE(ok, 0);
    EXPECT_EQ(std::u16string(w, size), Utf16(fullName));  // size without terminator
    size = 1;
    EXPECT_EQ(userNameEx(kNameDisplay, w, &size), 0);
    EXPECT_EQ(size, Utf16(fullName).size() + 1);
  }
  size = 2000;
  EXPECT_EQ(userNameEx(2 /* NameSamCompatible */, w, &size), 0);
}

// An account record this machine need not have, read through the layer's
// account lookup: the name, and the GECOS field of the record.
const char* gScriptedGecos = nullptr;

int ScriptedAccount(uid_t uid, passwd* record, char* storage, size_t size, passwd** found) {
  if (size < 32) return ERANGE;
  std::strcpy(storage, "jdoe");
  *record = passwd{};
  record->pw_name = storage;
  record->pw_uid = uid;
  record->pw_gecos = const_cast<char*>(gScriptedGecos);
  *found = record;
  return 0;
}

// The display name is the GECOS field up to its first comma; where nothing
// stands before it, the account has no display name. The logon name is the
// record's own.
TEST(PosixIdentity, DisplayNameStopsAtTheFirstCommaOfTheRecord) {
  struct Case {
    const char* gecos;
    const char16_t* displayName;  // null: GetUserNameExW fails
  };
  const Case kCases[] = {
      {"Jane Doe,Room 101,555-0100,", u"Jane Doe"},
      {"Jane Doe", u"Jane Doe"},
      {"Jane Doe,", u"Jane Doe"},
      {",Room 101,555-0100", nullptr},
      {"", nullptr},
      {nullptr, nullptr},
  };
  auto userNameEx = Resolve<SysGetUserNameExWFn>("Secur32.dll", "GetUserNameExW");
  ASSERT_NE(userNameEx, nullptr);
  struct ScriptedLookup {
    ScriptedLookup() { PosixSetAccountLookupForTests(ScriptedAccount); }
    ~ScriptedLookup() { PosixSetAccountLookupForTests(nullptr); }
  } scripted;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.gecos != nullptr ? c.gecos : "(no GECOS field)");
    gScriptedGecos = c.gecos;
    char16_t w[64];
    uint32_t size = 64;
    const uint8_t ok = userNameEx(kNameDisplay, w, &size);
    if (c.displayName == nullptr) {
      EXPECT_EQ(ok, 0);
    } else {
      ASSERT_NE(ok, 0);
      EXPECT_EQ(std::u16string(w, size), c.displayName);
    }
    char a[16];
    size = sizeof a;
    ASSERT_NE(SysGetUserNameA(a, &size), 0);
    EXPECT_EQ(std::string(a), "jdoe");
  }
}

// ---- start-up probe -----------------------------------------------------------------------

TEST(PosixProbe, ReportsAModernNtSystem) {
  SysOsVersionInfoA info;
  std::memset(&info, 0, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_NE(SysGetVersionExA(&info), 0);
  EXPECT_EQ(info.dwPlatformId, kPlatformNT);
  EXPECT_GE(info.dwMajorVersion, 5u);
  info.dwOSVersionInfoSize = 156;  // the extended record is not offered
  EXPECT_EQ(SysGetVersionExA(&info), 0);
}

// GetDateFormat and GetTimeFormat: strftime's %x and %X of the locale, the
// long date empty, by the buffer rules; a date or time that does not exist,
// a picture of the caller's and a calendar fail.
TEST(PosixDates, WrittenAsTheCLibraryWritesThem) {
  SET_LOCALE("de_DE.UTF-8");
  SysModule kernel = SysLoadLibraryA("Kernel32.dll");
  const auto dateW = reinterpret_cast<SysGetDateFormatWFn>(SysGetProcAddress(kernel, "GetDateFormatW"));
  const auto dateEx = reinterpret_cast<SysGetDateFormatExFn>(SysGetProcAddress(kernel, "GetDateFormatEx"));
  const auto timeEx = reinterpret_cast<SysGetTimeFormatExFn>(SysGetProcAddress(kernel, "GetTimeFormatEx"));
  ASSERT_TRUE(dateW != nullptr && dateEx != nullptr && timeEx != nullptr);
  SysSystemTime day{2026, 12, 2, 22, 13, 5, 9, 0};
  char16_t buffer[64];
  EXPECT_EQ(dateW(0, kDateShortDate, &day, nullptr, nullptr, 0), 11) << "the size query";
  ASSERT_EQ(dateW(0, kDateShortDate, &day, nullptr, buffer, 64), 11);
  EXPECT_EQ(std::u16string(buffer, 10), u"22.12.2026");
  EXPECT_EQ(dateW(0, kDateShortDate, &day, nullptr, buffer, 10), 0) << "no room for the terminator";
  EXPECT_EQ(dateW(0, kDateLongDate, &day, nullptr, buffer, 64), 1);
  char bytes[64];
  ASSERT_EQ(SysGetDateFormatA(0, kDateShortDate, &day, nullptr, bytes, 64), 11);
  EXPECT_STREQ(bytes, "22.12.2026");
  ASSERT_EQ(SysGetTimeFormatA(0, 0, &day, nullptr, bytes, 64), 9);
  EXPECT_STREQ(bytes, "13:05:09");
  // By name: the locale of the name, whatever the process has.
  ASSERT_EQ(dateEx(u"en-US", kDateShortDate | kLocaleNoUserOverride, &day, nullptr, buffer, 64, nullptr), 11);
  EXPECT_EQ(std::u16string(buffer, 10), u"12/22/2026");
  ASSERT_EQ(timeEx(u"en-US", kLocaleNoUserOverride, &day, nullptr, buffer, 64), 12);
  EXPECT_EQ(std::u16string(buffer, 11), u"01:05:09 PM");
  EXPECT_EQ(dateEx(u"xx-YY", kDateShortDate, &day, nullptr, buffer, 64, nullptr), 0);
  EXPECT_EQ(dateEx(u"en-US", kDateShortDate, &day, u"dd", buffer, 64, nullptr), 0);
  EXPECT_EQ(dateEx(u"en-US", kDateShortDate, &day, nullptr, buffer, 64, u"1"), 0);
  for (const SysSystemTime& none : {SysSystemTime{2027, 2, 0, 29, 0, 0, 0, 0}, SysSystemTime{1600, 12, 0, 31, 0, 0, 0, 0},
                                    SysSystemTime{2026, 13, 0, 1, 0, 0, 0, 0}, SysSystemTime{2026, 1, 0, 0, 0, 0, 0, 0}})
    EXPECT_EQ(dateW(0, kDateShortDate, &none, nullptr, buffer, 64), 0) << none.wYear << "-" << none.wMonth;
  for (const SysSystemTime& none : {SysSystemTime{2026, 1, 4, 1, 24, 0, 0, 0}, SysSystemTime{2026, 1, 4, 1, 0, 60, 0, 0},
                                    SysSystemTime{2026, 1, 4, 1, 0, 0, 60, 0}})
    EXPECT_EQ(timeEx(nullptr, 0, &none, nullptr, buffer, 64), 0) << none.wHour << ":" << none.wMinute;
  SysFreeLibrary(kernel);
}

TEST(PosixProbe, LibrariesAndEntryPoints) {
  const struct {
    const char* library;
    const char* proc;
    bool resolves;
  } cases[] = {
      {"Kernel32.dll", "GetLocaleInfoW", true},   {"KERNEL32.DLL", "GetComputerNameW", true},
      {"advapi32.dll", "GetUserNameW", true},     {"Secur32.dll", "GetUserNameExW", true},
      {"Kernel32.dll", "GetUserNameW", false},    {"Advapi32.dll", "GetLocaleInfoW", false},
      {"Kernel32.dll", "getlocaleinfow", false},  {"Kernel32.dll", "NoSuchProc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.library) + " " + c.proc);
    SysModule module = SysLoadLibraryA(c.library);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(SysGetProcAddress(module, c.proc) != nullptr, c.resolves);
    EXPECT_NE(SysFreeLibrary(module), 0);
  }
  EXPECT_EQ(SysLoadLibraryA("User32.dll"), nullptr);
  EXPECT_EQ(SysGetProcAddress(nullptr, "GetLocaleInfoW"), nullptr);
}

// Library names fold only ASCII case, whatever the process locale: under a
// Turkish LC_CTYPE the C library folds "I" to a dotless "ı", and the emulated
// Advapi32 must still be found by its upper-case name.
TEST(PosixProbe, LibraryNamesFoldAsciiCaseUnderATurkishLocale) {
  for (const char* locale : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
    SCOPED_TRACE(locale);
    SET_LOCALE(locale);
    for (const char* name :
         {"ADVAPI32.DLL", "ADVAPI32", "advapi32.dll", "AdvApi32.Dll", "SECUR32.DLL", "KERNEL32.DLL"}) {
      SysModule module = SysLoadLibraryA(name);
      EXPECT_NE(module, nullptr) << name;
      if (module != nullptr) SysFreeLibrary(module);
    }
    for (const char* name : {"ADVAPİ32.DLL", "advapı32.dll", "ADVAPI32.DLLX", "ADVAPI32.", "ADVAPI3"}) {
      EXPECT_EQ(SysLoadLibraryA(name), nullptr) << name;
    }
  }
}

}  // namespace
