// A CurrencyFormatter instance on the scripted U.S. user, with helpers to
// call its methods by name and to read parsed patterns.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "binding/host_binding.h"
#include "currency/formatter_data.h"
#include "currency/pattern_parser.h"
#include "currency/registration.h"
#include "tests/unit/plugin_fixture.h"

// Locale items asked for as numbers.
constexpr SysLctype kPositiveFormNumber = kItemPositiveForm | kLocaleReturnNumber;
constexpr SysLctype kNegativeFormNumber = kItemNegativeForm | kLocaleReturnNumber;

// A parsed pattern with its texts read out as UTF-8 (nullopt for null).
struct ParsedPattern {
  bool valid;
  std::optional<std::string> prefix;
  std::optional<std::string> suffix;
  int32_t decimals;
  std::optional<std::string> fractionFormat;
  Grouping grouping;
  int32_t optionalDecimals;
};

class CurrencyTest : public PluginTest {
 protected:
  // The instance the helpers call; made on first use.
  host::Instance* formatter_ = nullptr;

  host::Instance* Formatter() {
    if (formatter_ == nullptr) formatter_ = Instance("CurrencyFormatter");
    return formatter_;
  }

  // The record the instance holds, as the class's functions get it.
  CurrencyFormatterData* Record() {
    return static_cast<CurrencyFormatterData*>(
        GetInstanceData(host::instance_address(Formatter()), &gCurrencyFormatterClass));
  }

  std::string Text(const char* method) { return CallText("CurrencyFormatter", method, {}, Formatter()); }

  bool Flag(const char* method) {
    host::Value v = Call("CurrencyFormatter", method, {}, Formatter());
    const bool* flag = std::get_if<bool>(&v);
    EXPECT_NE(flag, nullptr) << method << " did not return a Boolean";
    return flag != nullptr && *flag;
  }

  // The result string itself, with the reference that passed to the caller.
  HostString Raw(const char* method) {
    host::Value v = Call("CurrencyFormatter", method, {}, Formatter());
    HostString* s = std::get_if<HostString>(&v);
    return s == nullptr ? nullptr : *s;
  }

  std::string Format(double value) { return CallText("CurrencyFormatter", "Format", {value}, Formatter()); }

  std::string FormatWith(double value, std::string_view positive, std::string_view negative) {
    HostString p = host::make_string(positive, host::kASCII);
    HostString n = host::make_string(negative, host::kASCII);
    std::string text = CallText("CurrencyFormatter", "Format", {value, p, n}, Formatter());
    host::unlock(p);
    host::unlock(n);
    return text;
  }

  ParsedPattern Parse(std::string_view pattern) {
    HostString text = host::make_utf8(pattern);
    CurrencyPattern p;
    ParseCurrencyPattern(Record(), &p, text);
    host::unlock(text);
    ParsedPattern out{p.valid,    Read(p.prefix), Read(p.suffix), p.decimals, Read(p.fractionFormat),
                      p.grouping, p.optionalDecimals};
    ReleaseCurrencyPattern(&p);
    EXPECT_FALSE(p.valid);
    return out;
  }

 private:
  static std::optional<std::string> Read(HostString s) {
    if (s == nullptr) return std::nullopt;
    return host::to_utf8(s);
  }
};
