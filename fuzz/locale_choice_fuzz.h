// The session target's part for the locale and currency an instance chooses:
// named locales scripted in the fake layer with money items from the input,
// arguments for UseLocale and UseCurrency from small lists (the scripted
// tags in odd spellings, tags the system does not know, codes, symbols and
// digits) besides the arbitrary text every string parameter gets, and the
// invariant that a locale change leaves nothing stale: right after UseLocale
// answers True, the instance answers as a fresh instance given the same tag.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/session_model.h"
#include "tests/unit/registered_methods.h"

namespace fuzzing {

// The tags a session may script (the fake layer knows no other name), and
// spellings and names it never scripts. The user's own locale (en-US, unless
// the session names the user's otherwise) is scripted too, with de-DE's items
// as its own data: chosen by its tag it then answers otherwise than by the
// user's settings, which UseLocale("") must bring back.
constexpr std::string_view kScriptedTags[] = {"de-DE", "ja-JP", "hi-IN", "sr-Latn-RS"};
constexpr std::string_view kUsersOwnTag = "en-US";
constexpr std::string_view kOtherTags[] = {"",       "en-US", "EN_us", "de_de", "JA-jp", "xx-YY", "de_DE.UTF-8",
                                           "-",      "de--DE", "sr_latn_rs", "en"};
constexpr std::string_view kCodes[] = {"EUR", "usd", "Jpy", "BHD", "clf", "XAU", "EU", "EURO", "E1R", ""};
constexpr std::string_view kSymbols[] = {"",   "€",  "$",  "US$", "Fr.", "-",  "$$", "#,##0.00", "kr.",
                                         ".kr", ",kr", "٣", "(€)", "−",   "\t€", ","};
constexpr int32_t kDigits[] = {-1, 0, 2, 3, 9, 10, -2};

// The money items of a named locale, by number: symbol, code, separators,
// grouping, digits, forms and where the negative symbol stands.
constexpr SysLctype kNamedItems[] = {0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1B, 0x1C, 0x56};

// Scripts every tag of kScriptedTags, its items from the input (none once
// the input is used up: each read then fails), and kUsersOwnTag with the
// first tag's items, from no input of its own, in the fake layer and in the
// model's mirror `sys`. Each text's bytes count toward `utf8` (the longest
// text of each item) and `longestText`.
inline void ScriptNamedLocales(FuzzedDataProvider& in, model::System& sys, std::map<SysLctype, int64_t>& utf8,
                               int64_t& longestText) {
  fake::add_named_locale(kUsersOwnTag);
  sys.AddNamed(kUsersOwnTag);
  for (std::string_view tag : kScriptedTags) {
    const bool alsoOwn = tag == kScriptedTags[0];
    fake::add_named_locale(tag);
    sys.AddNamed(tag);
    if (in.ConsumeIntegral<uint8_t>() < 16) {
      fake::set_locale_name_valid(tag, false);
      sys.SetNameValid(tag, false);
    }
    for (SysLctype item : kNamedItems) {
      switch (in.ConsumeIntegralInRange(0, 2)) {
        case 0: break;  // not scripted: the read fails
        case 1: {
          const std::string text = in.ConsumeRandomLengthString(40);
          fake::set_named_text(tag, item, text);
          sys.SetNamedText(tag, item, text);
          if (alsoOwn) {
            fake::set_named_text(kUsersOwnTag, item, text);
            sys.SetNamedText(kUsersOwnTag, item, text);
          }
          utf8[item] = std::max<int64_t>(utf8[item], static_cast<int64_t>(text.size()));
          longestText = std::max<int64_t>(longestText, static_cast<int64_t>(text.size()));
          break;
        }
        case 2: {
          // A number answers the text queries too, in decimal.
          const uint32_t value = in.ConsumeIntegralInRange<uint32_t>(0, 40);
          fake::set_named_number(tag, item, value);
          sys.SetNamedNumber(tag, item, value);
          if (alsoOwn) {
            fake::set_named_number(kUsersOwnTag, item, value);
            sys.SetNamedNumber(kUsersOwnTag, item, value);
          }
          const int64_t digits = static_cast<int64_t>(std::to_string(value).size());
          utf8[item] = std::max<int64_t>(utf8[item], digits);
          break;
        }
      }
    }
  }
}

// The parameters left to make once ConsumeChoiceArguments made them all.
inline const std::vector<host::Type> kNoParameters;

inline bool IsChoiceMethod(const RegisteredMethod& t, std::string_view name) {
  return t.className == "CurrencyFormatter" && t.declaration.name == name;
}

// Arguments for UseLocale and UseCurrency from the lists, now and then; false
// (nothing consumed past the choice) where the caller makes them as for any
// method. Strings made here go to `made`, for the caller to release.
inline bool ConsumeChoiceArguments(FuzzedDataProvider& in, const RegisteredMethod& t, std::vector<host::Value>& args,
                                   std::vector<HostString>& made) {
  const bool locale = IsChoiceMethod(t, "UseLocale") && t.declaration.parameters.size() == 1;
  const bool currency = IsChoiceMethod(t, "UseCurrency") && t.declaration.parameters.size() == 3;
  if ((!locale && !currency) || in.ConsumeIntegral<uint8_t>() < 64) return false;
  auto text = [&](std::string_view utf8) {
    made.push_back(in.ConsumeBool() ? host::make_utf8(utf8) : host::make_string(utf8, host::kUntagged));
    args.emplace_back(made.back());
  };
  if (locale) {
    text(in.ConsumeIntegral<uint8_t>() < 64 ? kOtherTags[in.ConsumeIntegralInRange<size_t>(0, std::size(kOtherTags) - 1)]
                                            : kScriptedTags[in.ConsumeIntegralInRange<size_t>(0, std::size(kScriptedTags) - 1)]);
    return true;
  }
  text(kCodes[in.ConsumeIntegralInRange<size_t>(0, std::size(kCodes) - 1)]);
  text(kSymbols[in.ConsumeIntegralInRange<size_t>(0, std::size(kSymbols) - 1)]);
  args.emplace_back(kDigits[in.ConsumeIntegralInRange<size_t>(0, std::size(kDigits) - 1)]);
  return true;
}

namespace detail {

// What an instance answers about money, as text.
inline std::string MoneyAnswers(host::Instance* instance) {
  const host::Class* cls = host::find_class("CurrencyFormatter");
  std::string answers;
  for (const char* name : {"CurrencySymbol", "CurrencyCode", "DecimalPoint", "ThousandsSeparator",
                           "PositiveCurrencyFormat", "NegativeCurrencyFormat", "LocaleName", "Format"}) {
    const bool format = std::string_view(name) == "Format";
    bool isInstance = false;
    const host::Method* method = host::find_method(*cls, name, format ? 1 : 0, &isInstance);
    if (method == nullptr) continue;
    std::vector<host::Value> args;
    if (format) args.emplace_back(-1234.5);
    std::optional<host::Value> result = host::call(*method, args, instance);
    if (!result) Fail("arguments refused by", std::string("CurrencyFormatter.") + name);
    if (HostString* s = std::get_if<HostString>(&*result)) {
      answers += host::to_utf8(*s);
      host::unlock(*s);
    }
    answers += '\n';
  }
  return answers;
}

}  // namespace detail

// Before a call: a chosen symbol stands for "$" and answers CurrencySymbol,
// so its bytes count toward the symbol's bound and the longest text; and an
// instance about to change its locale first reads everything, so that the
// check after the call meets a full cache.
inline void BeforeChoice(const RegisteredMethod& t, const std::vector<host::Value>& args, host::Instance* instance,
                         std::map<SysLctype, int64_t>& utf8, int64_t& longestText) {
  if (IsChoiceMethod(t, "UseLocale") && instance != nullptr) detail::MoneyAnswers(instance);
  if (!IsChoiceMethod(t, "UseCurrency") || args.size() != 3) return;
  const HostString* symbol = std::get_if<HostString>(&args[1]);
  if (symbol == nullptr || *symbol == nullptr) return;
  const int64_t bytes = static_cast<int64_t>(host::to_utf8(*symbol).size());
  utf8[0x14] = std::max<int64_t>(utf8[0x14], bytes);
  longestText = std::max<int64_t>(longestText, bytes);
}

// After UseLocale answered True on `instance`, with no system call failing:
// a fresh instance given the same argument answers the same.
inline void CheckNothingStale(const RegisteredMethod& t, const std::vector<host::Value>& args,
                              const host::Value& result, host::Instance* instance, bool anyCallFailing) {
  if (anyCallFailing || !IsChoiceMethod(t, "UseLocale") || args.size() != 1) return;
  const bool* used = std::get_if<bool>(&result);
  if (used == nullptr || !*used) return;
  const host::Class* cls = host::find_class("CurrencyFormatter");
  bool isInstance = false;
  const host::Method* use = host::find_method(*cls, "UseLocale", 1, &isInstance);
  host::Instance* fresh = host::create_instance(*cls);
  std::optional<host::Value> again = host::call(*use, args, fresh);
  const bool* freshUsed = again ? std::get_if<bool>(&*again) : nullptr;
  if (freshUsed == nullptr || !*freshUsed) Fail("UseLocale answered True once and then not on a fresh instance");
  const std::string expected = detail::MoneyAnswers(fresh);
  host::destroy_instance(fresh);
  const std::string got = detail::MoneyAnswers(instance);
  if (got != expected) Fail("stale answers after UseLocale:", got + "--- a fresh instance:\n" + expected);
}

}  // namespace fuzzing
