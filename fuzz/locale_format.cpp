// The user's own monetary format from arbitrary settings: every monetary item
// of the fake layer kept, removed, or set to any text or number, the wide
// locale call present or not; then the pattern methods, the accessors and the
// one-argument Format of one instance.
//
// CurrencyDigits is -1..99 and, -1 counting as none, the number of fraction
// zeros of the positive pattern.
//
// Invariants: no crash or sanitizer report; each synthesized pattern is ASCII
// over the pattern characters and bounded whatever the settings say (at most
// four characters of the form, 20 of grouping, "0", "." and the 99 fraction
// digits the plug-in accepts at most); each formatted
// amount is no longer than its pattern (a "$" giving the symbol, any other
// character at most one character or fraction digit) plus the amount's
// integer digits each with a separator, the decimal point and a carried digit;
// every host string is released and none misused once the instance is gone.
#include <algorithm>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_support.h"

namespace {

// The items the currency methods read, by their locale numbers.
constexpr SysLctype kMonetaryItems[] = {
    kItemCurrency,    kItemIntlSymbol,   kItemMonDecimal,   kItemMonThousand,    kItemMonGrouping,
    kItemCurrDigits,  kItemPositiveForm, kItemNegativeForm, kItemNegSymPrecedes,
};

void ScriptSettings(FuzzedDataProvider& in) {
  fake::reset();
  if (in.ConsumeBool()) fake::set_proc_resolves("GetLocaleInfoW", false);
  for (SysLctype item : kMonetaryItems) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: break;  // the U.S. default
      case 1: fake::remove_item(item); break;
      case 2: fake::set_text(item, in.ConsumeRandomLengthString(24)); break;
      case 3: fake::set_ansi_text(item, in.ConsumeRandomLengthString(24)); break;
      case 4:
        // Mostly small numbers, where the tables are; sometimes any.
        fake::set_number(item, in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 40)
                                                : in.ConsumeIntegral<uint32_t>());
        break;
    }
  }
}

const host::Method* Method(const host::Class& cls, const char* name, size_t arguments) {
  bool isInstance = false;
  const host::Method* m = host::find_method(cls, name, arguments, &isInstance);
  if (m == nullptr || !isInstance) fuzzing::Fail("not registered:", name);
  return m;
}

// Calls a string method and returns its length in characters, releasing it.
int64_t StringLength(const host::Method& m, host::Instance* instance, std::span<const host::Value> args = {},
                     std::string* bytes = nullptr) {
  std::optional<host::Value> result = host::call(m, args, instance);
  if (!result) fuzzing::Fail("arguments refused by", m.declaration);
  HostString s = std::get<HostString>(*result);
  int64_t length = host::length_of(s);
  if (bytes != nullptr) *bytes = host::to_utf8(s);
  host::unlock(s);
  return length;
}

void CheckPattern(const std::string& pattern) {
  constexpr size_t kLongest = 4 + 20 + 2 + 99;
  if (pattern.size() > kLongest) fuzzing::Fail("synthesized pattern too long:", pattern);
  for (char c : pattern) {
    if (std::string_view("#0,.$-() ").find(c) == std::string_view::npos) {
      fuzzing::Fail("synthesized pattern has a character outside the pattern language:", pattern);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  ScriptSettings(in);
  fuzzing::StartPlugin();
  const host::Class* cls = host::find_class("CurrencyFormatter");
  if (cls == nullptr) fuzzing::Fail("CurrencyFormatter is not registered");
  host::Instance* instance = host::create_instance(*cls);

  // The accessors first or the Format first: the caches fill either way.
  const bool accessorsFirst = in.ConsumeBool();
  double amounts[3];
  for (double& a : amounts) a = fuzzing::ConsumeAmount(in);

  std::string positive, negative;
  int64_t symbol = 0, separator = 0, point = 0;
  int32_t currencyDigits = -2;
  auto accessors = [&] {
    StringLength(*Method(*cls, "PositiveCurrencyFormat", 0), instance, {}, &positive);
    StringLength(*Method(*cls, "NegativeCurrencyFormat", 0), instance, {}, &negative);
    symbol = StringLength(*Method(*cls, "CurrencySymbol", 0), instance);
    separator = StringLength(*Method(*cls, "ThousandsSeparator", 0), instance);
    point = StringLength(*Method(*cls, "DecimalPoint", 0), instance);
    StringLength(*Method(*cls, "CurrencyCode", 0), instance);
    StringLength(*Method(*cls, "NegativeSign", 0), instance);
    StringLength(*Method(*cls, "PositiveSign", 0), instance);
    host::call(*Method(*cls, "PositiveCurrencySymbolLeads", 0), {}, instance);
    host::call(*Method(*cls, "NegativeCurrencySymbolLeads", 0), {}, instance);
    std::optional<host::Value> d = host::call(*Method(*cls, "CurrencyDigits", 0), {}, instance);
    currencyDigits = d && std::holds_alternative<int32_t>(*d) ? std::get<int32_t>(*d) : -2;
  };
  struct Formatted {
    double amount;
    int64_t length;
    std::string bytes;
  };
  std::vector<Formatted> formatted;
  auto format = [&] {
    const host::Method* format1 = Method(*cls, "Format", 1);
    for (double a : amounts) {
      const host::Value args[] = {a};
      std::string bytes;
      const int64_t length = StringLength(*format1, instance, args, &bytes);
      formatted.push_back({a, length, bytes});
    }
  };
  if (accessorsFirst) {
    accessors();
    format();
  } else {
    format();
    accessors();
  }

  CheckPattern(positive);
  CheckPattern(negative);
  // The digits the accessor reports are the fraction digits of the pattern.
  int64_t patternDigits = 0;
  for (size_t i = positive.find('.'); i != std::string::npos && i + 1 < positive.size() && positive[i + 1] == '0'; ++i)
    ++patternDigits;
  if (currencyDigits < -1 || currencyDigits > 99 || patternDigits != (currencyDigits < 0 ? 0 : currencyDigits)) {
    fuzzing::Fail("CurrencyDigits disagrees with the positive pattern:",
                  std::to_string(currencyDigits) + " for \"" + positive + "\"");
  }
  // An empty negative pattern formats as "-" and the positive one.
  const std::string negativeUsed = negative.empty() ? "-" + positive : negative;
  for (const auto& [amount, length, bytes] : formatted) {
    const std::string& pattern = amount < 0.0 ? negativeUsed : positive;
    const int64_t dollars = std::count(pattern.begin(), pattern.end(), '$');
    const int64_t literal = static_cast<int64_t>(pattern.size()) - dollars + dollars * symbol;
    const int64_t digits = fuzzing::IntegerDigits(amount);
    const int64_t bound = literal + static_cast<int64_t>(pattern.size()) + point + digits * (1 + separator) + 1;
    if (length > bound) {
      char amountText[32];
      std::snprintf(amountText, sizeof amountText, "%.17g", amount);
      fuzzing::Fail("formatted amount longer than its pattern and digits allow:",
                    std::to_string(length) + " > " + std::to_string(bound) + " for " + amountText + " with \"" +
                        pattern + "\" giving \"" + bytes + "\"");
    }
  }

  host::destroy_instance(instance);
  fuzzing::CheckAccounting();
  return 0;
}
