// The answer each registered method must give in a fuzzed session, from the
// session's mirror of the script (session_model.h), and the check of an
// actual answer against it. Each rule is found by the method's key,
// "Class.Name/arguments"; a registered method has a rule here or stands on
// kLeftOut with the reason the model leaves its answer out
// (tests/unit/session_model_test.cpp holds the two against the host's
// records, so a method added without either fails there).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "fuzz/session_model.h"
#include "money/amount_characters.h"
#include "money/minor_units.h"

namespace model {

// What an expectation sees of a call.
struct CallContext {
  System& sys;
  InstanceModel* instance;           // null for class and global methods
  const std::vector<host::Value>& args;
};

// An expected string that is either `text` or empty: a value an instance
// may or may not hold already while the call that reads it fails.
struct TextOrEmpty {
  Str text;
  CacheState* state;  // becomes kSure once the answer shows the value is held
};

using Expectation = std::variant<Unknown, ExpectedText, TextOrEmpty, Money, int32_t, bool, double, host::Color>;

// What the model does with a call of one method: the answer it must give,
// and what the call leaves the instance holding (for UseLocale and
// UseCurrency, by the answer they gave). Both run after the call; either
// may be empty.
struct Rule {
  std::function<Expectation(CallContext&)> expect;
  std::function<void(CallContext&, const host::Value& answer)> after;
};

// The key of a method: "Class.Name/arguments", or "Name/arguments" for a
// global method.
inline std::string RuleKey(std::string_view className, std::string_view name, size_t arguments) {
  std::string key = className.empty() ? std::string() : std::string(className) + ".";
  return key + std::string(name) + "/" + std::to_string(arguments);
}

// The room each text is read with, in characters (UTF-16 units on the wide
// calls, bytes on the ANSI ones), the terminator not counted: a longer text
// gives none. The README's table "Room for each text" written out;
// tools/test-native.sh compares the two.
struct RoomRow {
  std::string_view answer;  // "Class.Method"
  int32_t room;
};
constexpr RoomRow kRoom[] = {
    {"LocaleInfo.DayName", 79},
    {"LocaleInfo.DayNameAbbrev", 79},
    {"LocaleInfo.MonthName", 79},
    {"LocaleInfo.MonthNameAbbrev", 79},
    {"LocaleInfo.ShortDateFormat", 79},
    {"LocaleInfo.LongDateFormat", 79},
    {"LocaleInfo.TimeFormat", 79},
    {"LocaleInfo.LocaleName", 84},
    {"LocaleInfo.AMDesignator", 19},
    {"LocaleInfo.PMDesignator", 19},
    {"LocaleInfo.DateSeparator", 9},
    {"LocaleInfo.DecimalPoint", 9},
    {"LocaleInfo.ThousandsSeparator", 9},
    {"LocaleInfo.LanguageCode", 8},
    {"LocaleInfo.CountryCode", 8},
    {"LocaleInfo.ListSeparator", 3},
    {"LocaleInfo.ComputerName", 15},
    {"LocaleInfo.UserName(True)", 256},
    {"LocaleInfo.UserName(False)", 1999},
    {"CurrencyFormatter.CurrencySymbol", 9},
    {"CurrencyFormatter.CurrencyCode", 9},
    {"CurrencyFormatter.DecimalPoint", 9},
    {"CurrencyFormatter.ThousandsSeparator", 9},
};

inline int32_t Room(std::string_view answer) {
  for (const RoomRow& row : kRoom) {
    if (row.answer == answer) return row.room;
  }
  std::abort();  // every name asked for is a row above
}

inline int32_t IntegerArgument(const CallContext& c, size_t i) { return std::get<int32_t>(c.args[i]); }

inline ExpectedText FromQuery(std::optional<Str> s) { return ExpectedText{std::move(s)}; }

// A value an instance reads once and keeps (the currency symbol, the
// monetary separators): right whenever its call succeeds now or it is held.
inline Expectation CachedText(CallContext& c, CacheState& state, SysLctype item, int32_t room) {
  const Where& w = c.instance->locale;
  const std::optional<Str> now = c.sys.Text(w, item, room);
  if (now) {
    state = CacheState::kSure;
    return FromQuery(now);
  }
  // Held from an earlier read or not: the value did not change since.
  const std::optional<Str> value = c.sys.Text(w, item, room, false);
  if (state == CacheState::kSure || !value) return FromQuery(value);
  return TextOrEmpty{*value, &state};
}

// The instance's own pattern text, as a caller sees it: unknown once it may
// have been built while a query it needs failed, and where a chosen
// currency's digits are not known to the model.
inline std::optional<std::string> CachedPattern(CallContext& c, CacheState& state, bool negative, bool surely) {
  const bool failing = c.sys.ReadsFail(c.instance->locale);
  if (state == CacheState::kTainted) return std::nullopt;
  if (failing && state != CacheState::kSure) {
    state = CacheState::kTainted;
    return std::nullopt;
  }
  if (!failing && surely) state = CacheState::kSure;
  const std::optional<int32_t> digits = c.instance->ChosenDigits();
  if (!digits) return std::nullopt;
  return OwnPattern(c.sys, c.instance->locale, *digits, negative, false);
}

// The symbol a chosen currency shows: the caller's, or its code where the
// caller gave none.
inline Str ChosenSymbol(const ChosenCurrency& currency) {
  return currency.symbol ? *currency.symbol : Str{currency.code, host::kASCII};
}

// The symbol and separators a Format call uses, or nullopt where one may
// or may not be held.
inline std::optional<MoneyTexts> FormatTexts(CallContext& c) {
  MoneyTexts texts;
  const Where& w = c.instance->locale;
  struct Part {
    CacheState& state;
    SysLctype item;
    int32_t room;
    Text& out;
  };
  Part parts[] = {{c.instance->symbol, kItemCurrency, Room("CurrencyFormatter.CurrencySymbol"), texts.symbol},
                  {c.instance->point, kItemMonDecimal, Room("CurrencyFormatter.DecimalPoint"), texts.point},
                  {c.instance->separator, kItemMonThousand, Room("CurrencyFormatter.ThousandsSeparator"),
                   texts.separator}};
  for (Part& p : parts) {
    if (p.item == kItemCurrency && c.instance->currency) {
      p.out = ChosenSymbol(*c.instance->currency).Decoded();
      continue;
    }
    const std::optional<Str> now = c.sys.Text(w, p.item, p.room);
    const std::optional<Str> value = c.sys.Text(w, p.item, p.room, false);
    if (!now && value && p.state != CacheState::kSure) return std::nullopt;
    if (value) p.out = value->Decoded();
  }
  return texts;
}

inline Expectation FormatOwn(CallContext& c) {
  const double value = std::get<double>(c.args[0]);
  const bool negative = value < 0.0;
  // The pattern the amount needs, and the other one it may read.
  const std::optional<std::string> used = CachedPattern(c, negative ? c.instance->negative : c.instance->positive,
                                                        negative, true);
  const std::optional<std::string> other =
      CachedPattern(c, negative ? c.instance->positive : c.instance->negative, !negative, false);
  if (!used || (negative && !other)) return Unknown{};
  // The parsed patterns hold the symbol and separators as they were read
  // at the first Format(value): a read that failed then stays.
  const std::optional<MoneyTexts> texts = FormatTexts(c);
  if (!texts) c.instance->parsedTainted = true;
  if (c.instance->parsedTainted) return Unknown{};
  const std::string positive = negative ? *other : *used, negativeText = negative ? *used : other.value_or("");
  return FormatMoney(value, Chars(positive), Chars(negativeText), *texts);
}

inline std::vector<Char> PatternArgument(const CallContext& c, size_t i) {
  const HostString s = std::get<HostString>(c.args[i]);
  return Characters(host::bytes_of(s), host::encoding_of(s));
}

inline Expectation FormatCallers(CallContext& c) {
  const std::optional<MoneyTexts> texts = FormatTexts(c);
  if (!texts) return Unknown{};
  return FormatMoney(std::get<double>(c.args[0]), PatternArgument(c, 1), PatternArgument(c, 2), *texts);
}

// ---- the currency an instance chooses ----------------------------------------------

// The minor units of the codes the session chooses (locale_choice_fuzz.h's
// kCodes), as ISO 4217 lists them: yen none, euros and dollars cents, the
// Bahraini dinar three digits and the Chilean unidad de fomento four; gold
// (XAU) is listed with no minor unit ("N.A."), so -1 asks for the locale's
// digits.
struct MinorUnits {
  std::string_view code;
  int32_t digits;
};
constexpr MinorUnits kMinorUnits[] = {
    {"EUR", 2}, {"USD", 2}, {"JPY", 0}, {"BHD", 3}, {"CLF", 4}, {"XAU", -1},
};

// The digits -1 asks for with `code`; nullopt for a code the list above does
// not hold.
inline std::optional<int32_t> MinorUnitsOf(const std::string& code) {
  for (const MinorUnits& row : kMinorUnits) {
    if (code == row.code) return row.digits;
  }
  return std::nullopt;
}

// Whether a character of a symbol would read as part of an amount: a
// decimal digit of any script (the plug-in's table of them, which tests/icu/
// holds against ICU's), a sign, a parenthesis or a control character.
inline bool ReadsAsAmount(const Char& ch) {
  char32_t c = ch.units[0];
  if (ch.units.size() == 2) c = 0x10000 + ((c - 0xD800) << 10) + (ch.units[1] - 0xDC00);
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  for (char32_t mark : {U'-', U'+', U'\u2212', U'\uFF0B', U'\uFF0D', U'\uFE62', U'\uFE63', U'(', U')', U'\uFF08',
                        U'\uFF09'}) {
    if (c == mark) return true;
  }
  for (int32_t k = 0; k < kDecimalDigitCount; ++k) {
    if (AmountCharacterAt(k) == c) return true;
  }
  return false;
}

// A monetary separator as UseCurrency reads it, through the instance's
// cache: its characters (none where it cannot be read), or nullopt where it
// may or may not be held while its call fails. A read that succeeds now is
// held from here on.
inline std::optional<std::vector<Char>> SeparatorRead(CallContext& c, CacheState& state, SysLctype item,
                                                      int32_t room) {
  if (c.instance->unresolvedLocale) return std::nullopt;
  const std::optional<Str> now = c.sys.Text(c.instance->locale, item, room);
  if (now) {
    state = CacheState::kSure;
    return Characters(now->bytes, now->encoding);
  }
  const std::optional<Str> value = c.sys.Text(c.instance->locale, item, room, false);
  if (!value) return std::vector<Char>{};
  if (state == CacheState::kSure) return Characters(value->bytes, value->encoding);
  return std::nullopt;
}

inline bool StartsWith(const std::vector<Char>& text, const std::vector<Char>& word) {
  if (word.empty() || word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (text[i].units != word[i].units) return false;
  }
  return true;
}

// The currency UseCurrency's arguments choose where their digits (-1..9)
// and code (three ASCII letters, in capitals from here on) pass: what the
// instance then formats by, its digits the caller's or, for -1, the code's
// ISO 4217 minor units.
inline std::optional<ChosenCurrency> ChosenCurrencyOf(const CallContext& c) {
  const int32_t digits = IntegerArgument(c, 2);
  if (digits < -1 || digits > 9) return std::nullopt;
  const HostString codeText = std::get<HostString>(c.args[0]);
  std::string code;
  if (codeText != nullptr) {
    for (const Char& ch : Characters(host::bytes_of(codeText), host::encoding_of(codeText))) {
      const char16_t u = ch.units.size() == 1 ? ch.units[0] : 0;
      if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) return std::nullopt;
      code.push_back(static_cast<char>(u >= 'a' ? u - 'a' + 'A' : u));
    }
  }
  if (code.size() != 3) return std::nullopt;
  const HostString symbolText = std::get<HostString>(c.args[1]);
  std::optional<Str> symbol;
  if (symbolText != nullptr && !host::bytes_of(symbolText).empty())
    symbol = Str{std::string(host::bytes_of(symbolText)), host::encoding_of(symbolText)};
  return ChosenCurrency{code, symbol, digits >= 0 ? std::optional<int32_t>(digits) : MinorUnitsOf(code)};
}

// UseCurrency's answer by the README's rule: True for digits and a code that
// pass (above) and a symbol that is empty or reads apart from an amount (no
// character that reads as part of one, no start with the instance's decimal
// point or thousands separator). Unknown where only the separators decide
// and the model cannot see them (a named locale's, or one held or not while
// its call fails).
inline Expectation UseCurrencyAnswer(CallContext& c) {
  if (!ChosenCurrencyOf(c)) return false;
  const HostString symbolText = std::get<HostString>(c.args[1]);
  if (symbolText == nullptr || host::bytes_of(symbolText).empty()) return true;
  const std::vector<Char> symbol = Characters(host::bytes_of(symbolText), host::encoding_of(symbolText));
  // The separators are read first, the thousands separator only where the
  // decimal point does not start the symbol.
  std::optional<bool> startsWithSeparator;
  const std::optional<std::vector<Char>> point =
      SeparatorRead(c, c.instance->point, kItemMonDecimal, Room("CurrencyFormatter.DecimalPoint"));
  if (point && StartsWith(symbol, *point)) {
    startsWithSeparator = true;
  } else if (point) {
    const std::optional<std::vector<Char>> separator =
        SeparatorRead(c, c.instance->separator, kItemMonThousand, Room("CurrencyFormatter.ThousandsSeparator"));
    if (separator) startsWithSeparator = StartsWith(symbol, *separator);
  }
  for (const Char& ch : symbol) {
    if (ReadsAsAmount(ch)) return false;
  }
  if (!startsWithSeparator) return Unknown{};
  return !*startsWithSeparator;
}

inline bool Accepted(const host::Value& answer) {
  const bool* accepted = std::get_if<bool>(&answer);
  return accepted != nullptr && *accepted;
}

// A currency the instance takes releases all it kept; the locale stays.
inline void AfterUseCurrency(CallContext& c, const host::Value& answer) {
  if (!Accepted(answer)) return;
  InstanceModel chosen;
  chosen.locale = c.instance->locale;
  chosen.localeName = c.instance->localeName;
  chosen.unresolvedLocale = c.instance->unresolvedLocale;
  chosen.currency = ChosenCurrencyOf(c);
  *c.instance = chosen;
}

// The tag UseLocale is given, as the name of a locale the session scripted
// (in lower case, "_" read as "-"); nullopt for any other text, whose
// reading the model leaves to the tag reader's own tests. The empty key is
// the user's own locale (null or the empty text).
inline std::optional<std::string> ScriptedLocaleKey(const CallContext& c) {
  const HostString tag = std::get<HostString>(c.args[0]);
  if (tag == nullptr || host::length_of(tag) == 0) return std::string();
  std::string key;
  for (const Char& ch : Characters(host::bytes_of(tag), host::encoding_of(tag))) {
    const char16_t u = ch.units.size() == 1 && !ch.broken ? ch.units[0] : 0;
    if (u == 0 || u >= 0x80) return std::nullopt;
    const char a = static_cast<char>(u);
    key.push_back(a == '_' ? '-' : a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a);
  }
  if (c.sys.named.count(key) == 0) return std::nullopt;
  return key;
}

// UseLocale's answer for the user's own locale (True) and for a scripted
// name: True where start-up found the name-based calls and the system knows
// the name; unknown for any other tag.
inline Expectation UseLocaleAnswer(CallContext& c) {
  const std::optional<std::string> key = ScriptedLocaleKey(c);
  if (!key) return Unknown{};
  if (key->empty()) return true;
  return c.sys.localeInfoEx && c.sys.validLocaleName && !c.sys.Failing(fake::Call::IsValidLocaleName) &&
         c.sys.KnowsName(*key);
}

// A locale the instance takes releases all it kept, a chosen currency too.
inline void AfterUseLocale(CallContext& c, const host::Value& answer) {
  if (Accepted(answer)) {
    const std::optional<std::string> key = ScriptedLocaleKey(c);
    *c.instance = InstanceModel{};
    if (!key) {
      c.instance->unresolvedLocale = true;
    } else if (!key->empty()) {
      c.instance->locale = Where{*key};
      // The name as the system spells it, asked of the locale itself.
      const Item* name = c.sys.NamedItem(c.instance->locale, kItemLocaleName, true);
      if (name != nullptr && name->utf8) c.instance->localeName = *name->utf8;
    }
  } else if (std::find(c.sys.failing.begin(), c.sys.failing.end(), true) != c.sys.failing.end()) {
    // Before the call the session read every money answer of the instance
    // (fuzzing::BeforeChoice), out of the model's sight and while a call
    // failed; a refusal keeps what those reads left.
    for (CacheState* state : {&c.instance->symbol, &c.instance->point, &c.instance->separator,
                              &c.instance->positive, &c.instance->negative})
      *state = CacheState::kTainted;
    c.instance->parsedTainted = true;
  }
}

// Answers of an instance the model does not follow: every answer of one
// that chose a locale by a tag the model does not resolve. UseLocale and
// UseCurrency themselves are always followed.
inline bool Followed(const CallContext& c, std::string_view key) {
  if (c.instance == nullptr) return true;
  if (key == "CurrencyFormatter.UseLocale/1" || key == "CurrencyFormatter.UseCurrency/3") return true;
  return !c.instance->unresolvedLocale;
}

// Key -> the rule.
inline const std::map<std::string, Rule>& Rules() {
  static const std::map<std::string, Rule> rules = [] {
    std::map<std::string, Rule> r;
    auto expect = [&r](const std::string& key, std::function<Expectation(CallContext&)> rule) {
      r[key].expect = std::move(rule);
    };
    // A locale text by the retrieval rule, with the room of its answer.
    auto text = [&expect](const std::string& className, const std::string& name, SysLctype item) {
      const int32_t room = Room(className + "." + name);
      expect(RuleKey(className, name, 0),
             [item, room](CallContext& c) -> Expectation { return FromQuery(c.sys.Text(item, room)); });
    };
    expect("GetLabelString/1", [](CallContext&) -> Expectation { return Empty(); });
    expect("GetLabelColor/1", [](CallContext&) -> Expectation { return host::Color{0}; });
    expect("GetSystemEncoding/0", [](CallContext&) -> Expectation { return int32_t{0}; });

    // ---- LocaleInfo ----
    expect("LocaleInfo.ComputerName/0", [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      const int32_t room = Room("LocaleInfo.ComputerName");
      if (s.wideComputer) {
        const std::u16string units = Utf16FromUtf8(s.computerName);
        if (s.Failing(fake::Call::GetComputerNameW) || static_cast<int64_t>(units.size()) > room) return Empty();
        return Utf16Text(units);
      }
      if (s.Failing(fake::Call::GetComputerNameA) || static_cast<int64_t>(s.computerName.size()) > room)
        return Empty();
      return ExpectedText{Str{s.computerName, host::kUntagged}};
    });
    expect("LocaleInfo.UserName/1", [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      const bool shortName = std::get<bool>(c.args[0]);
      if (!shortName && s.displaySupported && !s.Failing(fake::Call::LoadLibraryA) && s.Loads("Secur32") &&
          !s.Failing(fake::Call::GetProcAddress) && s.Resolves("GetUserNameExW") &&
          !s.Failing(fake::Call::GetUserNameExW) && s.displayName) {
        const std::u16string units = Utf16FromUtf8(*s.displayName);
        if (units.empty()) return Unknown{};  // whether an empty display name counts is left open
        if (static_cast<int64_t>(units.size()) <= Room("LocaleInfo.UserName(False)")) return Utf16Text(units);
      }
      // The logon name, also where the display name is missing or too long.
      const int32_t room = Room("LocaleInfo.UserName(True)");
      if (s.wideUser) {
        const std::u16string units = Utf16FromUtf8(s.userName);
        if (s.Failing(fake::Call::GetUserNameW) || static_cast<int64_t>(units.size()) > room) return Empty();
        return Utf16Text(units);
      }
      if (s.Failing(fake::Call::GetUserNameA) || static_cast<int64_t>(s.userName.size()) > room) return Empty();
      return ExpectedText{Str{s.userName, host::kUntagged}};
    });
    expect("LocaleInfo.LocationGMTDelta/0", [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      // Seconds to add to UTC for local time: the biases are minutes of UTC
      // minus local time, the daylight one added while it is in force. What
      // a zone the system cannot read gives is left open.
      if (s.Failing(fake::Call::GetTimeZoneInformation) || s.zoneResult == kTimeZoneIdInvalid) return Unknown{};
      int64_t delta = -int64_t{s.zone.Bias} * 60;
      if (s.zoneResult == kTimeZoneIdDaylight) delta -= int64_t{s.zone.DaylightBias} * 60;
      if (delta < INT32_MIN || delta > INT32_MAX) return Unknown{};
      return static_cast<int32_t>(delta);
    });
    expect("LocaleInfo.LocationDlsFlag/0", [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      return !s.Failing(fake::Call::GetTimeZoneInformation) && s.zoneResult == kTimeZoneIdDaylight &&
             s.zone.DaylightBias != 0;
    });
    expect("LocaleInfo.LocationLatitude/0", [](CallContext&) -> Expectation { return 0.0; });
    expect("LocaleInfo.LocationLongitude/0", [](CallContext&) -> Expectation { return 0.0; });
    expect("LocaleInfo.IsMetric/0", [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      SysLcid lcid = s.Failing(fake::Call::GetUserDefaultLCID) ? 0 : s.userLcid;
      if (lcid == 0) lcid = s.Failing(fake::Call::GetSystemDefaultLCID) ? 0 : s.systemLcid;
      const std::optional<Str> measure = s.AnsiText(lcid, kItemMeasure, 1);
      return measure && measure->bytes == "0";
    });
    auto day = [&expect](const std::string& name, SysLctype monday) {
      const int32_t room = Room("LocaleInfo." + name);
      expect(RuleKey("LocaleInfo", name, 1), [monday, room](CallContext& c) -> Expectation {
        const std::optional<SysLctype> item = DayItem(IntegerArgument(c, 0), monday);
        return item ? FromQuery(c.sys.Text(*item, room)) : Empty();
      });
    };
    day("DayName", kItemDayName1);
    day("DayNameAbbrev", kItemAbbrevDayName1);
    auto month = [&expect](const std::string& name, SysLctype january, SysLctype thirteenth) {
      const int32_t room = Room("LocaleInfo." + name);
      expect(RuleKey("LocaleInfo", name, 1), [january, thirteenth, room](CallContext& c) -> Expectation {
        const std::optional<SysLctype> item = MonthItem(IntegerArgument(c, 0), january, thirteenth);
        return item ? FromQuery(c.sys.Text(*item, room)) : Empty();
      });
    };
    month("MonthName", kItemMonthName1, kItemMonthName13);
    month("MonthNameAbbrev", kItemAbbrevMonthName1, kItemAbbrevMonthName13);
    const std::pair<const char*, SysLctype> kTexts[] = {
        {"DateSeparator", kItemDateSeparator}, {"DecimalPoint", kItemDecimal},     {"ThousandsSeparator", kItemThousand},
        {"AMDesignator", kItemAm},             {"PMDesignator", kItemPm},          {"LanguageCode", kItemLanguageCode},
        {"CountryCode", kItemCountryCode},     {"ShortDateFormat", kItemShortDate}, {"LongDateFormat", kItemLongDate},
        {"TimeFormat", kItemTimeFormat},       {"ListSeparator", kItemListSeparator},
    };
    for (const auto& [name, item] : kTexts) text("LocaleInfo", name, item);
    expect("LocaleInfo.TimeZoneName/0", [](CallContext& c) -> Expectation {
      if (c.sys.Failing(fake::Call::GetTimeZoneInformation) || c.sys.zoneResult == kTimeZoneIdInvalid) return Unknown{};
      std::u16string units;
      for (char16_t u : c.sys.zone.StandardName) {
        if (u == 0) break;
        units.push_back(u);
      }
      return Utf16Text(units);
    });
    expect("LocaleInfo.LocaleName/0", [](CallContext& c) -> Expectation {
      if (std::optional<Str> name = c.sys.Text(kItemLocaleName, Room("LocaleInfo.LocaleName"))) return FromQuery(name);
      // The language and country codes joined by "-"; the language alone
      // without a country; empty without a language.
      const std::optional<Str> language = c.sys.Text(kItemLanguageCode, Room("LocaleInfo.LanguageCode"));
      const std::optional<Str> country = c.sys.Text(kItemCountryCode, Room("LocaleInfo.CountryCode"));
      if (!language || language->Decoded().units.empty()) return Empty();
      if (!country || country->Decoded().units.empty()) return FromQuery(language);
      return Utf16Text(language->Decoded().units + u"-" + country->Decoded().units);
    });
    expect("LocaleInfo.FirstDayOfWeek/0", [](CallContext& c) -> Expectation {
      const std::optional<int32_t> day = c.sys.Number(kItemFirstDayOfWeek);
      return day ? DayNumberOfSystemDay(*day) : int32_t{0};
    });

    // ---- CurrencyFormatter ----
    expect("CurrencyFormatter.PositiveCurrencyFormat/0", [](CallContext& c) -> Expectation {
      const std::optional<std::string> p = CachedPattern(c, c.instance->positive, false, true);
      return p ? Expectation{AsciiText(*p)} : Unknown{};
    });
    expect("CurrencyFormatter.NegativeCurrencyFormat/0", [](CallContext& c) -> Expectation {
      const std::optional<std::string> p = CachedPattern(c, c.instance->negative, true, true);
      return p ? Expectation{AsciiText(*p)} : Unknown{};
    });
    expect("CurrencyFormatter.CurrencyCode/0", [](CallContext& c) -> Expectation {
      if (c.instance->currency) return AsciiText(c.instance->currency->code);
      return FromQuery(c.sys.Text(c.instance->locale, kItemIntlSymbol, Room("CurrencyFormatter.CurrencyCode")));
    });
    expect("CurrencyFormatter.CurrencySymbol/0", [](CallContext& c) -> Expectation {
      if (c.instance->currency) return ExpectedText{ChosenSymbol(*c.instance->currency)};
      return CachedText(c, c.instance->symbol, kItemCurrency, Room("CurrencyFormatter.CurrencySymbol"));
    });
    expect("CurrencyFormatter.DecimalPoint/0", [](CallContext& c) {
      return CachedText(c, c.instance->point, kItemMonDecimal, Room("CurrencyFormatter.DecimalPoint"));
    });
    expect("CurrencyFormatter.ThousandsSeparator/0", [](CallContext& c) {
      return CachedText(c, c.instance->separator, kItemMonThousand, Room("CurrencyFormatter.ThousandsSeparator"));
    });
    expect("CurrencyFormatter.PositiveCurrencySymbolLeads/0", [](CallContext& c) -> Expectation {
      const char form = c.sys.FirstCharacter(kItemPositiveForm, c.instance->locale);
      return form == '0' || form == '2';
    });
    expect("CurrencyFormatter.NegativeCurrencySymbolLeads/0", [](CallContext& c) -> Expectation {
      return c.sys.FirstCharacter(kItemNegSymPrecedes, c.instance->locale) == '1';
    });
    expect("CurrencyFormatter.NegativeSign/0", [](CallContext&) -> Expectation { return AsciiText("-"); });
    expect("CurrencyFormatter.PositiveSign/0", [](CallContext&) -> Expectation { return Empty(); });
    expect("CurrencyFormatter.Format/1", FormatOwn);
    expect("CurrencyFormatter.Format/3", FormatCallers);
    expect("CurrencyFormatter.CurrencyDigits/0", [](CallContext& c) -> Expectation {
      // A chosen currency's digits, or where it has none the locale's.
      const std::optional<int32_t> chosen = c.instance->ChosenDigits();
      if (!chosen) return Unknown{};
      if (*chosen >= 0) return *chosen;
      const std::optional<int32_t> digits = c.sys.Number(c.instance->locale, kItemCurrDigits);
      return digits && *digits >= 0 && *digits <= 99 ? *digits : int32_t{-1};
    });
    // Parse reads by the instance's own patterns, building both as Format
    // does; its answer is on kLeftOut.
    r["CurrencyFormatter.Parse/1"].after = [](CallContext& c, const host::Value&) {
      CachedPattern(c, c.instance->positive, false, true);
      CachedPattern(c, c.instance->negative, true, true);
      if (!FormatTexts(c)) c.instance->parsedTainted = true;
    };
    expect("CurrencyFormatter.UseCurrency/3", UseCurrencyAnswer);
    r["CurrencyFormatter.UseCurrency/3"].after = AfterUseCurrency;
    expect("CurrencyFormatter.UseLocale/1", UseLocaleAnswer);
    r["CurrencyFormatter.UseLocale/1"].after = AfterUseLocale;
    // A chosen locale's name as the system spells it; an instance that chose
    // no locale names the user's own, as LocaleInfo does.
    expect("CurrencyFormatter.LocaleName/0", [userLocaleName = r["LocaleInfo.LocaleName/0"].expect](
                                                 CallContext& c) -> Expectation {
      if (c.instance->locale.Own()) return userLocaleName(c);
      if (!c.instance->localeName) return Unknown{};
      return Utf16Text(Utf16FromUtf8(*c.instance->localeName));
    });
    return r;
  }();
  return rules;
}

// Registered methods whose answers the model does not judge, and why. A
// method here may still have a rule for what its call leaves the instance
// holding, but none for its answer.
struct LeftOut {
  std::string_view key;
  std::string_view why;
};
constexpr LeftOut kLeftOut[] = {
    {"CurrencyFormatter.Parse/1",
     "judged by value in parse_invariant.h, on texts Format writes and texts made from them: the amount its "
     "digits show, or NaN where the README's reading refuses the text"},
    {"CurrencyFormatter.Parse/3", "judged by value in parse_invariant.h, as Parse/1"},
    {"LocaleFormatter.UseLocale/1",
     "the tag reader and the named locales are CurrencyFormatter.UseLocale's, which its rule judges; the facts a "
     "LocaleFormatter then answers are left out below"},
    {"LocaleFormatter.LocaleName/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.LanguageCode/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.CountryCode/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.DayName/1",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.DayNameAbbrev/1",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.MonthName/1",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.MonthNameAbbrev/1",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.AMDesignator/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.PMDesignator/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.DateSeparator/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.DecimalPoint/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.ThousandsSeparator/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.ListSeparator/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.IsMetric/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.ShortDateFormat/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.LongDateFormat/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.TimeFormat/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.FirstDayOfWeek/0",
     "a fact of the instance's locale, which the model does not follow; LocaleInfo's rule judges the same reader"},
    {"LocaleFormatter.FormatNumber/2",
     "the money grammar over the number settings, judged by CurrencyFormatter's rules and the unit tables; the model does not mirror the number settings"},
    {"LocaleFormatter.ParseNumber/1",
     "the money grammar over the number settings, judged by CurrencyFormatter's rules and the unit tables; the model does not mirror the number settings"},
    {"LocaleFormatter.FormatDate/4",
     "the system's own writing (the fake layer's text of the call), held by the unit tables"},
    {"LocaleFormatter.FormatTime/3",
     "the system's own writing (the fake layer's text of the call), held by the unit tables"},
};

// A host string answer as the user sees it.
inline std::u16string Shown(HostString s) { return Decode(host::bytes_of(s), host::encoding_of(s)).units; }

// Compares `answer` with `expected`; an empty text when it differs.
inline std::string Difference(const Expectation& expected, const host::Value& answer) {
  auto showUnits = [](const std::u16string& u) { return "\"" + Utf8(u) + "\""; };
  if (std::holds_alternative<Unknown>(expected)) return {};
  if (const auto* e = std::get_if<ExpectedText>(&expected)) {
    const HostString s = std::get<HostString>(answer);
    const std::u16string want = e->text ? e->text->Decoded().units : std::u16string();
    if (Shown(s) != want) return "expected " + showUnits(want) + ", got " + showUnits(Shown(s));
    return {};
  }
  if (const auto* e = std::get_if<TextOrEmpty>(&expected)) {
    const HostString s = std::get<HostString>(answer);
    const std::u16string want = e->text.Decoded().units, got = Shown(s);
    if (got.empty()) return {};
    if (got != want) return "expected " + showUnits(want) + " or empty, got " + showUnits(got);
    *e->state = CacheState::kSure;
    return {};
  }
  if (const auto* e = std::get_if<Money>(&expected)) {
    if (e->ambiguous) return {};
    const std::u16string got = Shown(std::get<HostString>(answer));
    if (got != e->units) return "expected " + showUnits(e->units) + ", got " + showUnits(got);
    return {};
  }
  if (const auto* e = std::get_if<int32_t>(&expected)) {
    const int32_t got = std::get<int32_t>(answer);
    return got == *e ? std::string() : "expected " + std::to_string(*e) + ", got " + std::to_string(got);
  }
  if (const auto* e = std::get_if<bool>(&expected)) {
    const bool got = std::get<bool>(answer);
    return got == *e ? std::string() : std::string("expected ") + (*e ? "True" : "False");
  }
  if (const auto* e = std::get_if<double>(&expected)) {
    const double got = std::get<double>(answer);
    return got == *e ? std::string() : "expected " + std::to_string(*e) + ", got " + std::to_string(got);
  }
  if (const auto* e = std::get_if<host::Color>(&expected)) {
    const host::Color got = std::get<host::Color>(answer);
    return got == *e ? std::string() : "expected colour " + std::to_string(e->value) + ", got " + std::to_string(got.value);
  }
  return {};
}

// The difference of `answer` from what the rule of `key` expects (empty
// where there is none or the model leaves it open); then what the call
// leaves the instance holding.
inline std::string Judge(const std::string& key, CallContext& c, const host::Value& answer) {
  const auto rule = Rules().find(key);
  if (rule == Rules().end() || !Followed(c, key)) return {};
  std::string difference;
  if (rule->second.expect) difference = Difference(rule->second.expect(c), answer);
  if (rule->second.after) rule->second.after(c, answer);
  return difference;
}

}  // namespace model
