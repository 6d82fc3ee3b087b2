// The harness's textual calls: parsing, literal conversion by the declared
// type, result printing, and evaluation against the registered plug-in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/call.h"
#include "unit/plugin_fixture.h"

namespace {

using host::Literal;
using Kind = host::Literal::Kind;

struct ParseCase {
  const char* text;
  const char* error;  // part of the error, null when it parses
  const char* className;
  const char* method;
  std::vector<Literal> arguments;
};

TEST(HostCallParser, ParsesCallsAndRejectsMalformedOnes) {
  const ParseCase cases[] = {
      {"LocaleInfo.MonthName(3)", nullptr, "LocaleInfo", "MonthName", {{Kind::Number, false, "3"}}},
      {"LocaleInfo.IsMetric", nullptr, "LocaleInfo", "IsMetric", {}},
      {"LocaleInfo.IsMetric()", nullptr, "LocaleInfo", "IsMetric", {}},
      {"  GetLabelColor ( 1 ) ", nullptr, "", "GetLabelColor", {{Kind::Number, false, "1"}}},
      {"GetSystemEncoding", nullptr, "", "GetSystemEncoding", {}},
      {"LocaleInfo.UserName(tRuE)", nullptr, "LocaleInfo", "UserName", {{Kind::Boolean, true, ""}}},
      {"C.F(-1234.5, \"$#,##0.00\", \"($#,##0.00)\")", nullptr, "C", "F",
       {{Kind::Number, false, "-1234.5"}, {Kind::String, false, "$#,##0.00"}, {Kind::String, false, "($#,##0.00)"}}},
      {R"(C.F("a \"q\" \\ b", FALSE))", nullptr, "C", "F",
       {{Kind::String, false, R"(a "q" \ b)"}, {Kind::Boolean, false, ""}}},
      {"C.F(\"\", -0.0, 1e15, +2, .5, &hFF00FF)", nullptr, "C", "F",
       {{Kind::String, false, ""},
        {Kind::Number, false, "-0.0"},
        {Kind::Number, false, "1e15"},
        {Kind::Number, false, "+2"},
        {Kind::Number, false, ".5"},
        {Kind::Number, false, "&hFF00FF"}}},
      {"C.F(\"\xC3\xA9\")", nullptr, "C", "F", {{Kind::String, false, "\xC3\xA9"}}},
      {"LocaleInfo.MonthName(3", "missing ')'", nullptr, nullptr, {}},
      {"LocaleInfo.MonthName(3))", "after the call", nullptr, nullptr, {}},
      {"LocaleInfo.", "method name", nullptr, nullptr, {}},
      {"", "method name", nullptr, nullptr, {}},
      {"3()", "method name", nullptr, nullptr, {}},
      {"F(1,)", "unexpected ')'", nullptr, nullptr, {}},
      {"F(,1)", "unexpected ','", nullptr, nullptr, {}},
      {"F(\"open)", "unterminated", nullptr, nullptr, {}},
      {"F(\"a\\n\")", "unknown escape", nullptr, nullptr, {}},
      {"F(maybe)", "unexpected 'maybe'", nullptr, nullptr, {}},
      {"F(1.2.3)", "malformed number", nullptr, nullptr, {}},
      {"F(12abc)", "malformed number", nullptr, nullptr, {}},
      {"F(&h)", "hex digits", nullptr, nullptr, {}},
      {"A.B.C", "after the call", nullptr, nullptr, {}},
      {"F 1", "after the call", nullptr, nullptr, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto call = host::parse_call(c.text, &error);
    if (c.error != nullptr) {
      EXPECT_FALSE(call.has_value());
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(call.has_value()) << error;
    EXPECT_EQ(call->className, c.className);
    EXPECT_EQ(call->method, c.method);
    ASSERT_EQ(call->arguments.size(), c.arguments.size());
    for (size_t i = 0; i < c.arguments.size(); ++i) {
      EXPECT_EQ(call->arguments[i].kind, c.arguments[i].kind) << i;
      EXPECT_EQ(call->arguments[i].boolean, c.arguments[i].boolean) << i;
      EXPECT_EQ(call->arguments[i].text, c.arguments[i].text) << i;
    }
  }
}

struct LiteralCase {
  Literal literal;
  host::Type type;
  std::optional<host::Value> expected;  // nullopt: refused
};

TEST(HostCallParser, ConvertsLiteralsByTheDeclaredType) {
  using host::Type;
  const auto number = [](const char* text) { return Literal{Kind::Number, false, text}; };
  const LiteralCase cases[] = {
      {number("3"), Type::Integer, int32_t{3}},
      {number("-2147483648"), Type::Integer, int32_t{INT32_MIN}},
      {number("1e3"), Type::Integer, int32_t{1000}},
      {number("2147483648"), Type::Integer, std::nullopt},
      {number("1.5"), Type::Integer, std::nullopt},
      {number("3"), Type::Double, 3.0},
      {number("-0.0"), Type::Double, -0.0},
      {number("1e15"), Type::Double, 1e15},
      {number("1e400"), Type::Double, std::numeric_limits<double>::infinity()},
      {number("&hFF0000"), Type::Color, host::Value{host::Color{0xFF0000u}}},
      {number("&hFFFFFFFF"), Type::Integer, int32_t{-1}},
      {number("16"), Type::Color, host::Value{host::Color{16u}}},
      {number("-1"), Type::Color, std::nullopt},
      {number("1"), Type::Boolean, std::nullopt},
      {number("1"), Type::String, std::nullopt},
      {Literal{Kind::Boolean, true, ""}, Type::Boolean, true},
      {Literal{Kind::Boolean, true, ""}, Type::Integer, std::nullopt},
      {Literal{Kind::String, false, "x"}, Type::Double, std::nullopt},
  };
  for (const LiteralCase& c : cases) {
    SCOPED_TRACE(c.literal.text);
    std::string error;
    auto v = host::literal_value(c.literal, c.type, &error);
    ASSERT_EQ(v.has_value(), c.expected.has_value()) << error;
    if (!v) {
      EXPECT_NE(error.find("expected"), std::string::npos);
      continue;
    }
    EXPECT_EQ(*v, *c.expected);
    if (auto* d = std::get_if<double>(&*v)) {
      EXPECT_EQ(std::signbit(*d), std::signbit(std::get<double>(*c.expected)));
    }
  }
  auto s = host::literal_value(Literal{Kind::String, false, "\xC3\xA9"}, host::Type::String, nullptr);
  ASSERT_TRUE(s.has_value());
  HostString text = std::get<HostString>(*s);
  EXPECT_EQ(host::to_utf8(text), "\xC3\xA9");
  host::unlock(text);
}

TEST(HostCallParser, PrintsResults) {
  HostString text = host::make_string(std::string("\xAC\x20", 2), host::kUTF16);  // the euro sign
  const std::pair<host::Value, const char*> cases[] = {
      {text, "\xE2\x82\xAC"},
      {true, "True"},
      {false, "False"},
      {int32_t{-42}, "-42"},
      {0.1, "0.1"},
      {1e15, "1e+15"},
      {-0.0, "-0"},
      {host::Color{0}, "&h00000000"},
      {host::Color{0x00FF80u}, "&h0000FF80"},
      {host::Value{}, ""},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(host::format_result(value), expected);
  host::unlock(text);
}

// ---- evaluation against the plug-in over the fake system ----

class HostSession : public PluginTest {
 protected:
  std::string Eval(host::Session& session, const char* text, std::string* error = nullptr) {
    std::string why;
    auto call = host::parse_call(text, &why);
    if (!call) {
      ADD_FAILURE() << text << ": " << why;
      return {};
    }
    auto result = session.evaluate(*call, &why);
    if (error != nullptr) *error = result ? std::string() : why;
    return result ? *result : "<" + why + ">";
  }
};

TEST_F(HostSession, EvaluatesGlobalsClassAndInstanceMethods) {
  host::Session session;
  EXPECT_EQ(Eval(session, "GetLabelColor(1)"), "&h00000000");
  EXPECT_EQ(Eval(session, "GetSystemEncoding"), "0");
  EXPECT_EQ(Eval(session, "GetLabelString(7)"), "");
  const std::string metric = Eval(session, "localeinfo.IsMetric");
  EXPECT_TRUE(metric == "True" || metric == "False") << metric;
  EXPECT_EQ(Eval(session, "LocaleInfo.IsMetric()"), metric);
  EXPECT_FALSE(Eval(session, "CurrencyFormatter.Format(1234.5, \"#,##0.00\", \"-#,##0.00\")").empty());
  EXPECT_FALSE(Eval(session, "CurrencyFormatter.Format(2)").empty());
  EXPECT_EQ(host::live_instance_count(), 1u) << "calls on one class share one instance";
}

TEST_F(HostSession, ReportsUnknownMethodsAndWrongArguments) {
  host::Session session;
  const std::pair<const char*, const char*> cases[] = {
      {"LocaleInfo.NoSuch", "unknown method"},
      {"NoSuchClass.IsMetric", "unknown method"},
      {"LocaleInfo.MonthName", "wrong number of arguments"},
      {"LocaleInfo.MonthName(1, 2)", "wrong number of arguments"},
      {"LocaleInfo.MonthName(\"3\")", "argument 1: expected Integer"},
      {"LocaleInfo.UserName(1)", "argument 1: expected Boolean"},
      {"CurrencyFormatter.Format(1, 2, \"x\")", "argument 2: expected String"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    Eval(session, text, &error);
    EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
  }
}

class HostSessionOnOldHost : public HostSession {
  void ConfigureBeforeStart() override { host::set_version(2005.9); }
};

TEST_F(HostSessionOnOldHost, ClassesAreUnknownMethods) {
  host::Session session;
  std::string error;
  Eval(session, "LocaleInfo.IsMetric", &error);
  EXPECT_EQ(error, "unknown method");
  EXPECT_EQ(Eval(session, "GetSystemEncoding"), "0");
}

}  // namespace
