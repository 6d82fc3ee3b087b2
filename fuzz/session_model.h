// The session fuzz target's model of the right answers: a mirror of what the
// session scripted into the fake system layer (fake.h describes the
// script's rules: the U.S. user of reset(), how a value set for the user
// default locale answers, the buffer rules of each call), and from it the
// answer every registered method must give, by the rules the README states
// for each method. It is written from those rules and the fake layer's
// contract, not from the plug-in's code.
//
// The model answers "unknown" (no check) where the rules leave the answer
// open or where what an instance keeps depends on a moment the model cannot
// see. Where the plug-in's behaviour rests on a table, such as the forms of
// the user's own format and the room of each text, the model holds the
// README's table written out, not the plug-in's.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/model_text.h"
#include "fuzz/money_model.h"
#include "system/fake.h"
#include "system/locale_items.h"

namespace model {

// ---- the script ---------------------------------------------------------------------

// One locale item as scripted for the user default locale.
struct Item {
  std::optional<std::string> utf8;  // the wide call's text (and the ANSI one's without `ansi`)
  std::optional<std::string> ansi;
  std::optional<uint32_t> number;
};

// A host string's bytes and tag, as an expected answer.
struct Str {
  std::string bytes;
  uint32_t encoding = host::kUntagged;
  Text Decoded() const { return Decode(bytes, encoding); }
};

// A locale known by name (fake::add_named_locale): the items scripted for
// it, and whether IsValidLocaleName was told to answer otherwise.
struct NamedLocale {
  std::map<SysLctype, Item> items;
  std::optional<bool> valid;
};

// The locale an instance reads: the user's own (an empty key), or one
// chosen by name, by its name in lower case.
struct Where {
  std::string named;
  bool Own() const { return named.empty(); }
};
inline const Where kOwn{};

struct System {
  std::map<SysLctype, std::optional<Item>> items;  // nullopt: removed
  std::map<std::string, NamedLocale> named;        // by the name in lower case
  SysLcid userLcid = 0x409, systemLcid = 0x409;
  std::array<bool, static_cast<size_t>(fake::Call::Count)> failing{};
  uint32_t platform = kPlatformNT, major = 6;
  std::map<std::string, bool> libraryLoads{{"kernel32", true}, {"advapi32", true}, {"secur32", true}};
  std::map<std::string, bool> procResolves{
      {"GetLocaleInfoW", true}, {"GetComputerNameW", true},  {"GetUserNameW", true},
      {"GetUserNameExW", true}, {"GetLocaleInfoEx", true},   {"IsValidLocaleName", true}};
  SysTimeZoneInformation zone{};
  uint32_t zoneResult = kTimeZoneIdStandard;
  std::string computerName = "TESTBOX", userName = "tester";
  std::optional<std::string> displayName = "Test User";

  // What start-up found (Start()).
  bool wideLocale = false, wideComputer = false, wideUser = false, displaySupported = false;
  bool localeInfoEx = false, validLocaleName = false;

  System() {
    // fake::reset()'s U.S. user.
    static const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    for (uint32_t i = 0; i < 7; ++i) {
      SetText(kItemDayName1 + i, kDays[i]);
      SetText(kItemAbbrevDayName1 + i, std::string(kDays[i]).substr(0, 3));
    }
    for (uint32_t i = 0; i < 12; ++i) {
      SetText(kItemMonthName1 + i, kMonths[i]);
      SetText(kItemAbbrevMonthName1 + i, std::string(kMonths[i]).substr(0, 3));
    }
    const std::pair<SysLctype, const char*> kTexts[] = {
        {kItemMonthName13, ""}, {kItemAbbrevMonthName13, ""}, {kItemMeasure, "1"}, {kItemDecimal, "."},
        {kItemThousand, ","}, {kItemGrouping, "3;0"}, {kItemDigits, "2"}, {kItemLeadingZero, "1"},
        {kItemNegativeNumber, "1"}, {kItemListSeparator, ","}, {kItemCurrency, "$"}, {kItemIntlSymbol, "USD"},
        {kItemMonDecimal, "."}, {kItemMonThousand, ","}, {kItemMonGrouping, "3;0"}, {kItemCurrDigits, "2"},
        {kItemPositiveForm, "0"}, {kItemNegativeForm, "0"}, {kItemDateSeparator, "/"},
        {kItemShortDate, "M/d/yyyy"}, {kItemLongDate, "dddd, MMMM d, yyyy"}, {kItemTimeFormat, "h:mm:ss tt"},
        {kItemFirstDayOfWeek, "6"}, {kItemAm, "AM"}, {kItemPm, "PM"}, {kItemPositiveSign, ""},
        {kItemNegativeSign, "-"}, {kItemNegSymPrecedes, "1"}, {kItemLanguageCode, "en"},
        {kItemCountryCode, "US"}, {kItemLocaleName, "en-US"},
    };
    for (const auto& [item, text] : kTexts) SetText(item, text);
    zone.Bias = -60;
    const std::u16string standard = u"W. Europe Standard Time";
    for (size_t i = 0; i < standard.size(); ++i) zone.StandardName[i] = standard[i];
    zone.DaylightBias = -60;
  }

  // The script's own calls, as fake.h states them.
  void SetText(SysLctype item, std::string_view utf8) { items[item] = Item{std::string(utf8), {}, {}}; }
  void SetNumber(SysLctype item, uint32_t value) { items[item] = Item{std::to_string(value), {}, value}; }
  void SetAnsi(SysLctype item, std::string_view bytes) {
    auto it = items.find(item);
    if (it == items.end() || !it->second) items[item] = Item{};
    items[item]->ansi = std::string(bytes);
  }
  void Remove(SysLctype item) { items[item] = std::nullopt; }
  // fake::add_named_locale and the named items, as fake.h states them.
  static std::string NameKey(std::string_view name) {
    std::string key;
    for (char c : name) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    return key;
  }
  void AddNamed(std::string_view name) { named[NameKey(name)].items[kItemLocaleName] = Item{std::string(name), {}, {}}; }
  void SetNamedText(std::string_view name, SysLctype item, std::string_view utf8) {
    named[NameKey(name)].items[item] = Item{std::string(utf8), {}, {}};
  }
  void SetNamedNumber(std::string_view name, SysLctype item, uint32_t value) {
    named[NameKey(name)].items[item] = Item{std::to_string(value), {}, value};
  }
  void SetNameValid(std::string_view name, bool valid) { named[NameKey(name)].valid = valid; }
  bool Failing(fake::Call call) const { return failing[static_cast<size_t>(call)]; }
  static std::string LibraryKey(std::string_view name) {
    std::string key;
    for (char c : name) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    if (key.size() > 4 && key.substr(key.size() - 4) == ".dll") key.resize(key.size() - 4);
    return key;
  }
  bool Loads(std::string_view library) const {
    auto it = libraryLoads.find(LibraryKey(library));
    return it != libraryLoads.end() && it->second;
  }
  bool Resolves(const std::string& proc) const {
    auto it = procResolves.find(proc);
    return it != procResolves.end() && it->second;
  }

  // The start-up probe as the README's "What the libraries ask of the
  // system" describes it: on the NT family, each wide entry point from its
  // library; the display name from NT 5 on.
  void Start() {
    const bool nt = !Failing(fake::Call::GetVersionExA) && platform == kPlatformNT;
    const bool loads = !Failing(fake::Call::LoadLibraryA), finds = !Failing(fake::Call::GetProcAddress);
    wideLocale = nt && loads && finds && Loads("Kernel32") && Resolves("GetLocaleInfoW");
    wideComputer = nt && loads && finds && Loads("Kernel32") && Resolves("GetComputerNameW");
    wideUser = nt && loads && finds && Loads("Advapi32") && Resolves("GetUserNameW");
    displaySupported = nt && major >= 5;
    localeInfoEx = nt && loads && finds && Loads("Kernel32") && Resolves("GetLocaleInfoEx");
    validLocaleName = nt && loads && finds && Loads("Kernel32") && Resolves("IsValidLocaleName");
  }

  // ---- locales by name -------------------------------------------------------------

  // Whether the system knows a locale by `key` (lower case): IsValidLocaleName
  // as fake.h scripts it, every name the session adds being known unless the
  // script says otherwise.
  bool KnowsName(const std::string& key) const {
    auto it = named.find(key);
    if (it == named.end()) return false;
    return it->second.valid.value_or(true);
  }
  // A named locale's item, read as GetLocaleInfoEx answers it with
  // LOCALE_NOUSEROVERRIDE: the named locale's own items (the session adds
  // the user's own name too, so its own data are those items).
  const Item* NamedItem(const Where& w, SysLctype item, bool now) const {
    if (!localeInfoEx || (now && Failing(fake::Call::GetLocaleInfoEx))) return nullptr;
    auto it = named.find(w.named);
    if (it == named.end()) return nullptr;
    auto found = it->second.items.find(item);
    return found == it->second.items.end() ? nullptr : &found->second;
  }
  // The call an instance's number and ANSI reads go through.
  bool ReadsFail(const Where& w) const {
    return Failing(w.Own() ? fake::Call::GetLocaleInfoA : fake::Call::GetLocaleInfoEx);
  }

  // ---- the calls -------------------------------------------------------------------

  // The entry a query for `lcid` finds: values are scripted for the user
  // default locale only, which answers for itself, the user's and the
  // system's default LCID (fake.h).
  const Item* Lookup(SysLcid lcid, SysLctype item) const {
    const bool found = lcid == kLocaleUserDefault || lcid == kLocaleSystemDefault || lcid == userLcid ||
                       lcid == systemLcid;
    if (!found) return nullptr;
    auto it = items.find(item);
    return it == items.end() || !it->second ? nullptr : &*it->second;
  }
  // The retrieval rule: the text when it fits the `room` the README gives
  // its answer (in characters, the terminator not counted), else none; wide
  // (tagged UTF-16) where start-up found GetLocaleInfoW, ANSI bytes
  // (untagged) otherwise.
  // `now`: as the call answers now; false: as it answers while it works.
  std::optional<Str> Text(SysLctype item, int32_t room, bool now = true) const { return Text(kOwn, item, room, now); }
  // A named locale's texts are always wide.
  std::optional<Str> Text(const Where& w, SysLctype item, int32_t room, bool now = true) const {
    if (!w.Own()) {
      const Item* entry = NamedItem(w, item, now);
      if (entry == nullptr || !entry->utf8) return std::nullopt;
      const std::u16string units = Utf16FromUtf8(*entry->utf8);
      if (static_cast<int64_t>(units.size()) > room) return std::nullopt;
      return Str{Utf16Bytes(units), host::kUTF16};
    }
    const Item* entry = Lookup(kLocaleUserDefault, item);
    if (wideLocale) {
      if ((now && Failing(fake::Call::GetLocaleInfoW)) || entry == nullptr || !entry->utf8) return std::nullopt;
      const std::u16string units = Utf16FromUtf8(*entry->utf8);
      if (static_cast<int64_t>(units.size()) > room) return std::nullopt;
      return Str{Utf16Bytes(units), host::kUTF16};
    }
    return AnsiText(kLocaleUserDefault, item, room, now);
  }
  std::optional<Str> AnsiText(SysLcid lcid, SysLctype item, int32_t room, bool now = true) const {
    const Item* entry = Lookup(lcid, item);
    if ((now && Failing(fake::Call::GetLocaleInfoA)) || entry == nullptr) return std::nullopt;
    const std::optional<std::string>& bytes = entry->ansi ? entry->ansi : entry->utf8;
    if (!bytes || static_cast<int64_t>(bytes->size()) > room) return std::nullopt;
    return Str{*bytes, host::kUntagged};
  }
  // An item's ANSI bytes as the plug-in reads them from where it reads: a
  // named locale's read wide, each unit outside ASCII a "?".
  std::optional<Str> AnsiText(const Where& w, SysLctype item, int32_t room, bool now = true) const {
    if (w.Own()) return AnsiText(kLocaleUserDefault, item, room, now);
    const std::optional<Str> wide = Text(w, item, room, now);
    if (!wide) return std::nullopt;
    std::string bytes;
    for (char16_t u : wide->Decoded().units) bytes.push_back(u < 0x80 ? static_cast<char>(u) : '?');
    return Str{bytes, host::kUntagged};
  }
  // An item as a number (the ANSI call with LOCALE_RETURN_NUMBER; a named
  // locale's by GetLocaleInfoEx with it).
  std::optional<int32_t> Number(SysLctype item, bool now = true) const { return Number(kOwn, item, now); }
  std::optional<int32_t> Number(const Where& w, SysLctype item, bool now = true) const {
    const Item* entry = w.Own() ? Lookup(kLocaleUserDefault, item) : NamedItem(w, item, now);
    if ((now && Failing(fake::Call::GetLocaleInfoA) && w.Own()) || entry == nullptr) return std::nullopt;
    if (entry->number) return static_cast<int32_t>(*entry->number);
    if (!entry->utf8 || entry->utf8->empty() || entry->utf8->size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char c : *entry->utf8) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > UINT32_MAX) return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  // The first character of an item's ANSI text of at most 9 bytes.
  char FirstCharacter(SysLctype item, const Where& w = kOwn) const {
    const std::optional<Str> s = AnsiText(w, item, 9);
    return s && !s->bytes.empty() ? s->bytes[0] : '\0';
  }
};

// ---- what an answer must be ------------------------------------------------------------

// An expected string: its text, or none (the empty answer, null or not).
struct ExpectedText {
  std::optional<Str> text;
};
struct Unknown {};
using Expected = std::variant<Unknown, ExpectedText, Money, int32_t, bool, double, uint32_t>;

inline ExpectedText Empty() { return {}; }
inline ExpectedText Utf16Text(std::u16string_view units) { return {Str{Utf16Bytes(units), host::kUTF16}}; }
inline ExpectedText AsciiText(std::string_view text) { return {Str{std::string(text), host::kASCII}}; }

// ---- numbering --------------------------------------------------------------------

// The week as DayName and FirstDayOfWeek number it (the README's table:
// 1 = Sunday ... 7 = Saturday), and as the system does: its day items run
// from LOCALE_SDAYNAME1, Monday, to Sunday, and LOCALE_IFIRSTDAYOFWEEK
// counts 0 = Monday ... 6 = Sunday (system/locale_items.h).
constexpr std::string_view kWeekFromSunday[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                "Thursday", "Friday", "Saturday"};
constexpr std::string_view kWeekFromMonday[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"};

inline int32_t PlaceIn(const std::string_view (&week)[7], std::string_view day) {
  for (int32_t i = 0; i < 7; ++i) {
    if (week[i] == day) return i;
  }
  return -1;
}

// The day item DayName(day) reads, from the item of Monday on; none outside 1..7.
inline std::optional<SysLctype> DayItem(int32_t day, SysLctype monday) {
  if (day < 1 || day > 7) return std::nullopt;
  return monday + static_cast<SysLctype>(PlaceIn(kWeekFromMonday, kWeekFromSunday[day - 1]));
}
// FirstDayOfWeek's answer for the system's first day; 0 where the system
// names no day of its numbering.
inline int32_t DayNumberOfSystemDay(int32_t systemDay) {
  if (systemDay < 0 || systemDay > 6) return 0;
  return 1 + PlaceIn(kWeekFromSunday, kWeekFromMonday[systemDay]);
}
// The month item MonthName(month) reads: months 1 to 12 from January's item
// on, the thirteenth its own; none outside 1..13.
inline std::optional<SysLctype> MonthItem(int32_t month, SysLctype january, SysLctype thirteenth) {
  if (month < 1 || month > 13) return std::nullopt;
  return month == 13 ? thirteenth : january + static_cast<SysLctype>(month - 1);
}

// ---- the user's own format ---------------------------------------------------------

// The README's table of forms ("The user's own format"), row by row, as it
// writes them for U.S. numbers; tools/test-native.sh compares the two.
constexpr std::string_view kUsNumber = "#,##0.00";
constexpr std::string_view kPositiveForms[] = {"$#,##0.00", "#,##0.00$", "$ #,##0.00", "#,##0.00 $"};
constexpr std::string_view kNegativeForms[] = {
    "($#,##0.00)", "-$#,##0.00",  "$-#,##0.00",  "$#,##0.00-",   "(#,##0.00$)",  "-#,##0.00$",
    "#,##0.00-$",  "#,##0.00$-",  "-#,##0.00 $", "-$ #,##0.00",  "#,##0.00 $-",  "$ #,##0.00-",
    "$ -#,##0.00", "#,##0.00- $", "($ #,##0.00)", "(#,##0.00 $)", "$- #,##0.00",
};

// The number's part of the user's format, as the README states it: the
// grouping, "0", and "." with one "0" for each fraction digit where the
// currency has some. The grouping text is read by its shape, its length
// alone: "d" one group of d, not repeated; "d;0" groups of d; "d;e;0" a
// group of d, then groups of e; any other length, or 0 as the size of "d"
// or "d;0", no grouping. nullopt where the settings are ones the rules leave
// open (a size that is no digit, a first size of 0 in "d;e;0").
// The fraction digits a chosen currency sets (`chosenDigits`, 0 to 9), or
// where it sets none (-1) the locale's.
inline std::optional<std::string> NumericPattern(const System& sys, const Where& w, int32_t chosenDigits, bool now) {
  std::string out;
  const std::optional<Str> grouping = sys.AnsiText(w, kItemMonGrouping, 9, now);
  const std::string g = grouping ? grouping->bytes : std::string();
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto places = [](char size) { return std::string(static_cast<size_t>(size - '0'), '#'); };
  if (grouping && (g.size() == 1 || g.size() == 3)) {
    if (!digit(g[0])) return std::nullopt;
    if (g[0] != '0') out = (g.size() == 1 ? "#,," : "#,") + places(g[0]);
  } else if (grouping && g.size() == 5) {
    if (!digit(g[0]) || !digit(g[2]) || g[0] == '0') return std::nullopt;
    out = "#," + places(g[2]) + "," + places(g[0]);
  }
  if (!out.empty()) out.pop_back();  // the rightmost group's last place is the "0"
  out += "0";
  const std::optional<int32_t> digits = chosenDigits >= 0 ? chosenDigits : sys.Number(w, kItemCurrDigits, now);
  if (digits && *digits > 0 && *digits <= 99) out += "." + std::string(static_cast<size_t>(*digits), '0');
  return out;
}

// The user's own pattern: the form's row with the number's part in place of
// the U.S. one; a form the table has no row for gives the number alone as
// the positive pattern and an empty negative one.
// `now`: as the calls answer now; false: as they answer while they work.
inline std::optional<std::string> OwnPattern(const System& sys, const Where& w, int32_t chosenDigits, bool negative,
                                             bool now) {
  const std::optional<std::string> n = NumericPattern(sys, w, chosenDigits, now);
  if (!n) return std::nullopt;
  const std::optional<int32_t> form = sys.Number(w, negative ? kItemNegativeForm : kItemPositiveForm, now);
  const auto row = [&form](const auto& forms) -> std::optional<std::string_view> {
    if (!form || *form < 0 || static_cast<size_t>(*form) >= std::size(forms)) return std::nullopt;
    return forms[*form];
  };
  const std::optional<std::string_view> text = negative ? row(kNegativeForms) : row(kPositiveForms);
  if (!text) return negative ? std::string() : *n;
  std::string out(*text);
  return out.replace(out.find(kUsNumber), kUsNumber.size(), *n);
}

inline std::vector<Char> Chars(std::string_view ascii) { return Characters(ascii, host::kASCII); }

// ---- what an instance keeps ----------------------------------------------------------------

// What the model knows of a value an instance reads once and keeps: "clean"
// while it is either not read yet or read right, "sure" once it was read
// right for certain, "tainted" once it may have been read while a call it
// needs failed.
enum class CacheState { kClean, kSure, kTainted };

// A currency an instance chose (UseCurrency): its code in capitals, the
// symbol the caller gave (none: the code stands for it), and its digits: the
// caller's, or for -1 the code's minor units by the model's own list
// (kMinorUnits in session_expect.h), -1 for the locale's own; nullopt for a
// code the model's list does not hold, whose digits it does not know.
struct ChosenCurrency {
  std::string code;
  std::optional<Str> symbol;
  std::optional<int32_t> digits = -1;
};

struct InstanceModel {
  CacheState symbol = CacheState::kClean, point = CacheState::kClean, separator = CacheState::kClean;
  CacheState positive = CacheState::kClean, negative = CacheState::kClean;
  bool parsedTainted = false;  // the own patterns may be parsed with a text missing
  // The locale the instance reads (UseLocale): the user's own, or one the
  // session scripted by name, which the model mirrors.
  Where locale;
  // The name LocaleName answers for a chosen locale (nullopt: not known,
  // where the system could not spell it at the choice).
  std::optional<std::string> localeName;
  // A locale chosen by a tag the model does not resolve: its answers are
  // not checked until UseLocale chooses again.
  bool unresolvedLocale = false;
  // Another currency in the instance's locale (UseCurrency).
  std::optional<ChosenCurrency> currency;
  // The digits the instance's own patterns take from a chosen currency:
  // -1 for the locale's; nullopt where the model does not know them.
  std::optional<int32_t> ChosenDigits() const { return currency ? currency->digits : std::optional<int32_t>(-1); }
};

}  // namespace model
