// The answer each registered method must give in a fuzzed session, from the
// session's mirror of the script (session_model.h), and the check of an
// actual answer against it. Methods are found by class, name and number of
// arguments; a method without an entry here is not checked (a method
// registered later joins by adding its entry to Expectations()).
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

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
  Kept* state;  // becomes kSure once the answer shows the value is held
};

using Expectation = std::variant<Unknown, ExpectedText, TextOrEmpty, Money, int32_t, bool, double, host::Color>;
using Rule = std::function<Expectation(CallContext&)>;

inline int32_t IntegerArgument(const CallContext& c, size_t i) { return std::get<int32_t>(c.args[i]); }

inline ExpectedText FromQuery(std::optional<Str> s) { return ExpectedText{std::move(s)}; }

// A value an instance reads once and keeps (the currency symbol, the
// monetary separators): right whenever its call succeeds now or it is held.
inline Expectation KeptText(CallContext& c, Kept& state, SysLctype item, int32_t capacity) {
  const std::optional<Str> now = c.sys.Text(item, capacity);
  if (now) {
    state = Kept::kSure;
    return FromQuery(now);
  }
  // Held from an earlier read or not: the value did not change since.
  const std::optional<Str> value = c.sys.Text(item, capacity, false);
  if (state == Kept::kSure || !value) return FromQuery(value);
  return TextOrEmpty{*value, &state};
}

// The instance's own pattern text, as a caller sees it: unknown once it may
// have been built while a query it needs failed.
inline std::optional<std::string> KeptPattern(CallContext& c, Kept& state, bool negative, bool surely) {
  const bool failing = c.sys.Failing(fake::Call::GetLocaleInfoA);
  if (state == Kept::kTainted) return std::nullopt;
  if (failing && state != Kept::kSure) {
    state = Kept::kTainted;
    return std::nullopt;
  }
  if (!failing && surely) state = Kept::kSure;
  return OwnPattern(c.sys, negative, false);
}

// The symbol and separators a Format call uses, or nullopt where one may
// or may not be held.
inline std::optional<MoneyTexts> FormatTexts(CallContext& c) {
  MoneyTexts texts;
  struct Part {
    Kept& state;
    SysLctype item;
    Text& out;
  };
  Part parts[] = {{c.instance->symbol, kItemCurrency, texts.symbol},
                  {c.instance->point, kItemMonDecimal, texts.point},
                  {c.instance->separator, kItemMonThousand, texts.separator}};
  for (Part& p : parts) {
    const std::optional<Str> now = c.sys.Text(p.item, 10);
    const std::optional<Str> value = c.sys.Text(p.item, 10, false);
    if (!now && value && p.state != Kept::kSure) return std::nullopt;
    if (value) p.out = value->Decoded();
  }
  return texts;
}

inline Expectation FormatOwn(CallContext& c) {
  const double value = std::get<double>(c.args[0]);
  const bool negative = value < 0.0;
  // The pattern the amount needs, and the other one it may read.
  const std::optional<std::string> used = KeptPattern(c, negative ? c.instance->negative : c.instance->positive,
                                                      negative, true);
  const std::optional<std::string> other =
      KeptPattern(c, negative ? c.instance->positive : c.instance->negative, !negative, false);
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

// The ISO 4217 minor units of `code`, -1 for a code not listed: the rows of
// the plug-in's table (tests/icu/ holds them against ICU's), read one by one.
inline int32_t MinorUnitsOf(const std::string& code) {
  int32_t count = 0;
  const MinorUnitsRow* rows = IsoMinorUnitsTable(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (code == rows[i].code) return rows[i].digits;
  }
  return -1;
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
inline std::optional<std::vector<Char>> SeparatorRead(CallContext& c, Kept& state, SysLctype item) {
  const std::optional<Str> now = c.sys.Text(item, 10);
  if (now) {
    state = Kept::kSure;
    return Characters(now->bytes, now->encoding);
  }
  const std::optional<Str> value = c.sys.Text(item, 10, false);
  if (!value) return std::vector<Char>{};
  if (state == Kept::kSure) return Characters(value->bytes, value->encoding);
  return std::nullopt;
}

inline bool StartsWith(const std::vector<Char>& text, const std::vector<Char>& word) {
  if (word.empty() || word.size() > text.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (text[i].units != word[i].units) return false;
  }
  return true;
}

// UseCurrency's answer by the README's rule: True for digits -1..9, a code
// of three ASCII letters and a symbol that is empty or reads apart from an
// amount (no character that reads as part of one, no start with the
// instance's decimal point or thousands separator). `chosen` gets what the
// instance then formats by, wherever the digits and the code pass. Unknown
// where only the separators decide and the model cannot see them (a named
// locale's, or one held or not while its call fails).
inline Expectation UseCurrencyAnswer(CallContext& c, std::optional<ChosenCurrency>* chosen) {
  const int32_t digits = IntegerArgument(c, 2);
  if (digits < -1 || digits > 9) return false;
  const HostString codeText = std::get<HostString>(c.args[0]);
  std::string code;
  if (codeText != nullptr) {
    for (const Char& ch : Characters(host::bytes_of(codeText), host::encoding_of(codeText))) {
      const char16_t u = ch.units.size() == 1 ? ch.units[0] : 0;
      if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) return false;
      code.push_back(static_cast<char>(u >= 'a' ? u - 'a' + 'A' : u));
    }
  }
  if (code.size() != 3) return false;
  *chosen = ChosenCurrency{code, digits >= 0 ? digits : MinorUnitsOf(code)};
  const HostString symbolText = std::get<HostString>(c.args[1]);
  if (symbolText == nullptr || host::bytes_of(symbolText).empty()) return true;
  const std::vector<Char> symbol = Characters(host::bytes_of(symbolText), host::encoding_of(symbolText));
  // The separators are read first, the thousands separator only where the
  // decimal point does not start the symbol.
  std::optional<bool> startsWithSeparator;
  if (!c.instance->namedLocale) {
    const std::optional<std::vector<Char>> point = SeparatorRead(c, c.instance->point, kItemMonDecimal);
    if (point && StartsWith(symbol, *point)) {
      startsWithSeparator = true;
    } else if (point) {
      const std::optional<std::vector<Char>> separator =
          SeparatorRead(c, c.instance->separator, kItemMonThousand);
      if (separator) startsWithSeparator = StartsWith(symbol, *separator);
    }
  }
  for (const Char& ch : symbol) {
    if (ReadsAsAmount(ch)) return false;
  }
  if (!startsWithSeparator) return Unknown{};
  return !*startsWithSeparator;
}

// What an instance that chose a currency shows with its symbol or digits,
// which the model does not follow: its patterns, symbol, Format and Parse.
inline bool ShowsTheChosenCurrency(const std::string& name) {
  for (const char* method : {"PositiveCurrencyFormat", "NegativeCurrencyFormat", "CurrencySymbol", "Format", "Parse"}) {
    if (name == method) return true;
  }
  return false;
}

// "Class.Name/arguments" -> the rule.
inline const std::map<std::string, Rule>& Expectations() {
  static const std::map<std::string, Rule> rules = [] {
    std::map<std::string, Rule> r;
    auto text = [&r](const std::string& key, SysLctype item, int32_t capacity) {
      r[key] = [item, capacity](CallContext& c) -> Expectation { return FromQuery(c.sys.Text(item, capacity)); };
    };
    r["GetLabelString/1"] = [](CallContext&) -> Expectation { return Empty(); };
    r["GetLabelColor/1"] = [](CallContext&) -> Expectation { return host::Color{0}; };
    r["GetSystemEncoding/0"] = [](CallContext&) -> Expectation { return int32_t{0}; };

    // ---- LocaleInfo ----
    r["LocaleInfo.ComputerName/0"] = [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      if (s.wideComputer) {
        const std::u16string units = Utf16FromUtf8(s.computerName);
        if (s.Failing(fake::Call::GetComputerNameW) || units.size() > 15) return Empty();
        return Utf16Text(units);
      }
      if (s.Failing(fake::Call::GetComputerNameA) || s.computerName.size() > 15) return Empty();
      return ExpectedText{Str{s.computerName, host::kUntagged}};
    };
    r["LocaleInfo.UserName/1"] = [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      const bool shortName = std::get<bool>(c.args[0]);
      if (!shortName && s.displaySupported && !s.Failing(fake::Call::LoadLibraryA) && s.Loads("Secur32") &&
          !s.Failing(fake::Call::GetProcAddress) && s.Resolves("GetUserNameExW") &&
          !s.Failing(fake::Call::GetUserNameExW) && s.displayName) {
        const std::u16string units = Utf16FromUtf8(*s.displayName);
        if (units.empty()) return Unknown{};  // whether an empty display name counts is left open
        if (units.size() <= 1999) return Utf16Text(units);
      }
      if (s.wideUser) {
        const std::u16string units = Utf16FromUtf8(s.userName);
        if (s.Failing(fake::Call::GetUserNameW) || units.size() > 256) return Empty();
        return Utf16Text(units);
      }
      if (s.Failing(fake::Call::GetUserNameA) || s.userName.size() > 256) return Empty();
      return ExpectedText{Str{s.userName, host::kUntagged}};
    };
    r["LocaleInfo.LocationGMTDelta/0"] = [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      // Seconds to add to UTC for local time: the biases are minutes of UTC
      // minus local time, the daylight one added while it is in force. What
      // a zone the system cannot read gives is left open.
      if (s.Failing(fake::Call::GetTimeZoneInformation) || s.zoneResult == kTimeZoneIdInvalid) return Unknown{};
      int64_t delta = -int64_t{s.zone.Bias} * 60;
      if (s.zoneResult == kTimeZoneIdDaylight) delta -= int64_t{s.zone.DaylightBias} * 60;
      if (delta < INT32_MIN || delta > INT32_MAX) return Unknown{};
      return static_cast<int32_t>(delta);
    };
    r["LocaleInfo.LocationDlsFlag/0"] = [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      return !s.Failing(fake::Call::GetTimeZoneInformation) && s.zoneResult == kTimeZoneIdDaylight &&
             s.zone.DaylightBias != 0;
    };
    r["LocaleInfo.LocationLatitude/0"] = [](CallContext&) -> Expectation { return 0.0; };
    r["LocaleInfo.LocationLongitude/0"] = [](CallContext&) -> Expectation { return 0.0; };
    r["LocaleInfo.IsMetric/0"] = [](CallContext& c) -> Expectation {
      const System& s = c.sys;
      SysLcid lcid = s.Failing(fake::Call::GetUserDefaultLCID) ? 0 : s.userLcid;
      if (lcid == 0) lcid = s.Failing(fake::Call::GetSystemDefaultLCID) ? 0 : s.systemLcid;
      const std::optional<Str> measure = s.AnsiText(lcid, kItemMeasure, 2);
      return measure && measure->bytes == "0";
    };
    auto day = [&r](const std::string& key, SysLctype monday) {
      r[key] = [monday](CallContext& c) -> Expectation {
        const std::optional<SysLctype> item = DayItem(IntegerArgument(c, 0), monday);
        return item ? FromQuery(c.sys.Text(*item, 80)) : Empty();
      };
    };
    day("LocaleInfo.DayName/1", kItemDayName1);
    day("LocaleInfo.DayNameAbbrev/1", kItemAbbrevDayName1);
    auto month = [&r](const std::string& key, SysLctype january, SysLctype thirteenth) {
      r[key] = [january, thirteenth](CallContext& c) -> Expectation {
        const std::optional<SysLctype> item = MonthItem(IntegerArgument(c, 0), january, thirteenth);
        return item ? FromQuery(c.sys.Text(*item, 80)) : Empty();
      };
    };
    month("LocaleInfo.MonthName/1", kItemMonthName1, kItemMonthName13);
    month("LocaleInfo.MonthNameAbbrev/1", kItemAbbrevMonthName1, kItemAbbrevMonthName13);
    text("LocaleInfo.DateSeparator/0", kItemDateSeparator, 10);
    text("LocaleInfo.DecimalPoint/0", kItemDecimal, 10);
    text("LocaleInfo.ThousandsSeparator/0", kItemThousand, 10);
    text("LocaleInfo.AMDesignator/0", kItemAm, 20);
    text("LocaleInfo.PMDesignator/0", kItemPm, 20);
    r["LocaleInfo.TimeZoneName/0"] = [](CallContext& c) -> Expectation {
      if (c.sys.Failing(fake::Call::GetTimeZoneInformation) || c.sys.zoneResult == kTimeZoneIdInvalid) return Unknown{};
      std::u16string units;
      for (char16_t u : c.sys.zone.StandardName) {
        if (u == 0) break;
        units.push_back(u);
      }
      return Utf16Text(units);
    };
    r["LocaleInfo.LocaleName/0"] = [](CallContext& c) -> Expectation {
      if (std::optional<Str> name = c.sys.Text(kItemLocaleName, 85)) return FromQuery(name);
      // The language and country codes joined by "-"; the language alone
      // without a country; empty without a language.
      const std::optional<Str> language = c.sys.Text(kItemLanguageCode, 9);
      const std::optional<Str> country = c.sys.Text(kItemCountryCode, 9);
      if (!language || language->Decoded().units.empty()) return Empty();
      if (!country || country->Decoded().units.empty()) return FromQuery(language);
      return Utf16Text(language->Decoded().units + u"-" + country->Decoded().units);
    };
    text("LocaleInfo.LanguageCode/0", kItemLanguageCode, 9);
    text("LocaleInfo.CountryCode/0", kItemCountryCode, 9);
    text("LocaleInfo.ShortDateFormat/0", kItemShortDate, 80);
    text("LocaleInfo.LongDateFormat/0", kItemLongDate, 80);
    text("LocaleInfo.TimeFormat/0", kItemTimeFormat, 80);
    r["LocaleInfo.FirstDayOfWeek/0"] = [](CallContext& c) -> Expectation {
      // The system counts from Monday (0); DayName from Sunday (1).
      const std::optional<int32_t> day = c.sys.Number(kItemFirstDayOfWeek);
      if (!day || *day < 0 || *day > 6) return int32_t{0};
      return (*day + 1) % 7 + 1;
    };
    text("LocaleInfo.ListSeparator/0", kItemListSeparator, 4);

    // ---- CurrencyFormatter ----
    r["CurrencyFormatter.PositiveCurrencyFormat/0"] = [](CallContext& c) -> Expectation {
      const std::optional<std::string> p = KeptPattern(c, c.instance->positive, false, true);
      return p ? Expectation{AsciiText(*p)} : Unknown{};
    };
    r["CurrencyFormatter.NegativeCurrencyFormat/0"] = [](CallContext& c) -> Expectation {
      const std::optional<std::string> p = KeptPattern(c, c.instance->negative, true, true);
      return p ? Expectation{AsciiText(*p)} : Unknown{};
    };
    r["CurrencyFormatter.CurrencyCode/0"] = [](CallContext& c) -> Expectation {
      if (c.instance->currency) return AsciiText(c.instance->currency->code);
      return FromQuery(c.sys.Text(kItemIntlSymbol, 10));
    };
    r["CurrencyFormatter.CurrencySymbol/0"] = [](CallContext& c) {
      return KeptText(c, c.instance->symbol, kItemCurrency, 10);
    };
    r["CurrencyFormatter.DecimalPoint/0"] = [](CallContext& c) {
      return KeptText(c, c.instance->point, kItemMonDecimal, 10);
    };
    r["CurrencyFormatter.ThousandsSeparator/0"] = [](CallContext& c) {
      return KeptText(c, c.instance->separator, kItemMonThousand, 10);
    };
    r["CurrencyFormatter.PositiveCurrencySymbolLeads/0"] = [](CallContext& c) -> Expectation {
      const char form = c.sys.FirstCharacter(kItemPositiveForm);
      return form == '0' || form == '2';
    };
    r["CurrencyFormatter.NegativeCurrencySymbolLeads/0"] = [](CallContext& c) -> Expectation {
      return c.sys.FirstCharacter(kItemNegSymPrecedes) == '1';
    };
    r["CurrencyFormatter.NegativeSign/0"] = [](CallContext&) -> Expectation { return AsciiText("-"); };
    r["CurrencyFormatter.PositiveSign/0"] = [](CallContext&) -> Expectation { return Empty(); };
    r["CurrencyFormatter.Format/1"] = FormatOwn;
    r["CurrencyFormatter.Format/3"] = FormatCallers;
    r["CurrencyFormatter.CurrencyDigits/0"] = [](CallContext& c) -> Expectation {
      // A chosen currency's digits, or where it has none the locale's.
      if (c.instance->currency && c.instance->currency->digits >= 0) return c.instance->currency->digits;
      const std::optional<int32_t> digits = c.sys.Number(kItemCurrDigits);
      return digits && *digits >= 0 && *digits <= 99 ? *digits : int32_t{-1};
    };
    // Parse reads by the instance's own patterns, building both as Format
    // does (what it answers is checked by the Parse invariant, not here).
    r["CurrencyFormatter.Parse/1"] = [](CallContext& c) -> Expectation {
      KeptPattern(c, c.instance->positive, false, true);
      KeptPattern(c, c.instance->negative, true, true);
      if (!FormatTexts(c)) c.instance->parsedTainted = true;
      return Unknown{};
    };
    // An instance that chose no locale names the user's own, as LocaleInfo does.
    r["CurrencyFormatter.LocaleName/0"] = r["LocaleInfo.LocaleName/0"];
    return r;
  }();
  return rules;
}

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
    *e->state = Kept::kSure;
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

}  // namespace model
