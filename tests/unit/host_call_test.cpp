// The harness's textual calls: parsing, literal conversion by the declared
// type, result printing, and evaluation against the registered plug-in.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/call.h"
#include "tests/unit/plugin_fixture.h"

namespace {

using host::Literal;
using Kind = host::Literal::Kind;

// A row with a null error is checked through className, method and arguments, so its two names
// must be real strings: "" stands for a call with no class in front. A row with an error is
// checked for refusal and error text alone, which is why its names can be null.
struct ParseCase {
  const char* text;
  const char* error;  // part of the error, null when it parses
  const char* className;
  const char* method;
  // Written as kind, boolean, text. A Boolean literal carries its value in boolean and leaves text
  // empty; the other kinds leave boolean false and carry their content in text.
  std::vector<Literal> arguments;
};

// Parsing settles the kind of a literal but not its value: -0.0, 1e15 and +2 come back spelled as
// written, and literal_value later applies the declared type. Strings, by contrast, come back with
// their escapes resolved. IsMetric and IsMetric() give the same call, blanks around the parts are
// skipped, and true, false and nan are recognised in mixed case.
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
        {Kind::Color, false, "&hFF00FF"}}},
      {"C.F(nan, NaN, NAN)", nullptr, "C", "F",
       {{Kind::Number, false, "nan"}, {Kind::Number, false, "NaN"}, {Kind::Number, false, "NAN"}}},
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
      {"F(&hFFx)", "unexpected 'x'", nullptr, nullptr, {}},
      {"F(nanx)", "unexpected 'nanx'", nullptr, nullptr, {}},
      {"F(-nan)", "malformed number", nullptr, nullptr, {}},
      {"F(\"a\", \x01)", "unexpected '\\x01'", nullptr, nullptr, {}},
      {"A.B.C", "after the call", nullptr, nullptr, {}},
      {"F 1", "after the call", nullptr, nullptr, {}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto call = host::parse_call(c.text, &error);
    if (c.error != nullptr) {
      EXPECT_FALSE(call.has_value());
      // The match is on a fragment, so the wording around it can change without touching the
      // table. The whole error is printed when the fragment is not found.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    // ASSERT rather than EXPECT, because the lines below dereference call. It returns from the
    // whole test, so rows after a failing one are not run.
    ASSERT_TRUE(call.has_value()) << error;
    EXPECT_EQ(call->className, c.className);
    EXPECT_EQ(call->method, c.method);
    // The loop indexes the parsed arguments by the table's count, so a shorter parsed list would
    // be read past its end if the sizes were not settled first.
    ASSERT_EQ(call->arguments.size(), c.arguments.size());
    for (size_t i = 0; i < c.arguments.size(); ++i) {
      EXPECT_EQ(call->arguments[i].kind, c.arguments[i].kind) << i;
      EXPECT_EQ(call->arguments[i].boolean, c.arguments[i].boolean) << i;
      // Compared for Booleans too, where it shows that the spelling is dropped: tRuE gives true
      // with an empty text.
      EXPECT_EQ(call->arguments[i].text, c.arguments[i].text) << i;
    }
  }
}

// The lines that make a named instance, in the host language's two forms,
// keywords and names in any case; what is not such a line is read as a call
// or refused.
TEST(HostCallParser, ParsesInstanceLines) {
  // A line that does not open as an instance line falls back to the rules for calls, and its error
  // comes from there: "9x = New C" fails for want of a method name, and "x.y = New C" is the call
  // x.y with a stray '=' behind it. Once '=' or Dim with a name has been read, the errors speak of
  // New, As and the class name instead.
  const struct {
    const char* text;
    const char* error;  // part of the error, null when it parses
    const char* instanceName;
    const char* className;
  } cases[] = {
      {"germany = New CurrencyFormatter", nullptr, "germany", "CurrencyFormatter"},
      {"Dim germany As New CurrencyFormatter", nullptr, "germany", "CurrencyFormatter"},
      {"  dim _x9 AS NEW C ( ) ", nullptr, "_x9", "C"},
      {"x=new C()", nullptr, "x", "C"},
      {"DIM Dimmed As New C", nullptr, "Dimmed", "C"},
      {"x = New C(1)", "New takes no arguments", nullptr, nullptr},
      {"x = New C(", "missing ')'", nullptr, nullptr},
      {"x = New C.Format", "unexpected '.' after the class name", nullptr, nullptr},
      {"x = New C D", "unexpected 'D' after the class name", nullptr, nullptr},
      {"x = New", "expected a class name after New", nullptr, nullptr},
      {"x = Newer C", "expected New after '='", nullptr, nullptr},
      {"x = y", "expected New after '='", nullptr, nullptr},
      {"x = 3", "expected New after '='", nullptr, nullptr},
      {"Dim x = New C", "expected As after Dim x", nullptr, nullptr},
      {"Dim x As C", "expected New after As", nullptr, nullptr},
      {"9x = New C", "method name", nullptr, nullptr},
      {"x.y = New C", "unexpected '=' after the call", nullptr, nullptr},
      {"= New C", "method name", nullptr, nullptr},
      {"new = New C", "new is a keyword", nullptr, nullptr},
      {"Dim As As New C", "As is a keyword", nullptr, nullptr},
      {"dim = New C", "dim is a keyword", nullptr, nullptr},
      {"TRUE = New C", "TRUE is a keyword", nullptr, nullptr},
      {"x\xC3\xA9 = New C", "unexpected", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto call = host::parse_call(c.text, &error);
    if (c.error != nullptr) {
      // The streamed part is evaluated only when the expectation fails, that is when call holds a
      // value, so the dereference does not touch an empty optional.
      EXPECT_FALSE(call.has_value()) << call->instanceName;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(call.has_value()) << error;
    // Exact comparison: keywords are matched in any case, but the name keeps the case it was
    // written in, as Dimmed shows.
    EXPECT_EQ(call->instanceName, c.instanceName);
    EXPECT_EQ(call->className, c.className);
    // An instance line fills instanceName and className and leaves the call's own parts empty.
    // "New C" and "New C()" therefore give the same result.
    EXPECT_EQ(call->method, "");
    EXPECT_TRUE(call->arguments.empty());
  }
  // A call is no instance line, also where its first word is Dim.
  for (const char* text : {"Dim", "Dim(1)", "Dim.X", "LocaleInfo.IsMetric", "F(1)"}) {
    SCOPED_TRACE(text);
    // No error string is passed here, as the reason is not wanted; the texts all parse.
    auto call = host::parse_call(text, nullptr);
    ASSERT_TRUE(call.has_value());
    // The empty instanceName is what tells a call from an instance line, so Dim(1) is a call of a
    // method named Dim.
    EXPECT_EQ(call->instanceName, "");
  }
}

// The expected value is a host::Value and not a bare number, so the comparison covers the type as
// well: int32_t{3} and 3.0 are different values here.
struct LiteralCase {
  Literal literal;
  host::Type type;
  std::optional<host::Value> expected;  // nullopt: refused
};

// Each literal kind passes only where its own type is declared: a number as
// a Double or a whole Integer, &h as a Color, True / False as a Boolean, a
// string as a String. A colour or a Boolean is never read as a number.
TEST(HostCallParser, ConvertsLiteralsByTheDeclaredType) {
  using host::Type;
  // The literals are built directly, without parse_call, so a row tests the conversion alone. The
  // text of a colour keeps its &h, as the parser leaves it.
  const auto number = [](const char* text) { return Literal{Kind::Number, false, text}; };
  const auto color = [](const char* text) { return Literal{Kind::Color, false, text}; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The Integer rows sit on the edge of the range: -2147483648 is INT32_MIN and passes, 2147483648
  // is one above INT32_MAX and is refused. Whole is judged by value and not by spelling, so 1e3
  // gives 1000 and 1.5 is refused. A Color is limited by value and not by digit count:
  // &h0000000001 has ten digits and gives 1, while &h100000000 has nine but is 2^32 and no longer
  // fits 32 bits.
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
      {number("nan"), Type::Double, nan},
      {number("NaN"), Type::Double, nan},
      {number("nAN"), Type::Integer, std::nullopt},
      {number("nan"), Type::Color, std::nullopt},
      {number("16"), Type::Color, std::nullopt},
      {number("1"), Type::Boolean, std::nullopt},
      {number("1"), Type::String, std::nullopt},
      {color("&hFF0000"), Type::Color, host::Value{host::Color{0xFF0000u}}},
      {color("&hffffffff"), Type::Color, host::Value{host::Color{0xFFFFFFFFu}}},
      {color("&h0000000001"), Type::Color, host::Value{host::Color{1u}}},
      {color("&h100000000"), Type::Color, std::nullopt},
      {color("&hFF"), Type::Double, std::nullopt},
      {color("&hFF"), Type::Integer, std::nullopt},
      {color("&h1"), Type::Boolean, std::nullopt},
      {color("&h1"), Type::String, std::nullopt},
      {Literal{Kind::Boolean, true, ""}, Type::Boolean, true},
      {Literal{Kind::Boolean, true, ""}, Type::Integer, std::nullopt},
      {Literal{Kind::Boolean, true, ""}, Type::Double, std::nullopt},
      {Literal{Kind::Boolean, false, ""}, Type::Color, std::nullopt},
      {Literal{Kind::Boolean, false, ""}, Type::String, std::nullopt},
      {Literal{Kind::String, false, "x"}, Type::Double, std::nullopt},
      {Literal{Kind::String, false, "1"}, Type::Integer, std::nullopt},
      {Literal{Kind::String, false, "True"}, Type::Boolean, std::nullopt},
      {Literal{Kind::String, false, "&h1"}, Type::Color, std::nullopt},
  };
  for (const LiteralCase& c : cases) {
    // Boolean literals have an empty text, so the number of the type is what tells their rows
    // apart in a failure message.
    SCOPED_TRACE(c.literal.text + " as type " + std::to_string(static_cast<int>(c.type)));
    std::string error;
    auto v = host::literal_value(c.literal, c.type, &error);
    // Compares both ways, so a value where a refusal is expected fails as well. After it, v and
    // c.expected are either both set or both empty, which the dereferences below depend on.
    ASSERT_EQ(v.has_value(), c.expected.has_value()) << error;
    if (!v) {
      EXPECT_NE(error.find("expected"), std::string::npos);
      continue;
    }
    // Doubles need two checks that == cannot make. NaN is unequal even to itself, so it is tested
    // with isnan, and -0.0 equals 0.0, so the sign bit is compared separately; without that, the
    // "-0.0" row would pass on a lost sign.
    if (auto* d = std::get_if<double>(&*v)) {
      const double expected = std::get<double>(*c.expected);
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(*d)) << *d;
        // Leaves before the EXPECT_EQ below, which would fail for two NaNs.
        continue;
      }
      EXPECT_EQ(std::signbit(*d), std::signbit(expected));
    }
    EXPECT_EQ(*v, *c.expected);
  }
  // A String result is a HostString on which the test holds a reference and which it must unlock.
  // The loop above does not do that, so its table has no String that converts.
  auto s = host::literal_value(Literal{Kind::String, false, "\xC3\xA9"}, host::Type::String, nullptr);
  ASSERT_TRUE(s.has_value());
  HostString text = std::get<HostString>(*s);
  EXPECT_EQ(host::to_utf8(text), "\xC3\xA9");
  host::unlock(text);
}

// A Color prints as &h and eight upper-case digits, padded with zeros, so 0x00FF80 becomes
// &h0000FF80. Negative zero keeps its sign, and an empty Value, the result of a method that
// returns nothing, prints as an empty string.
TEST(HostCallParser, PrintsResults) {
  // The bytes AC 20, low byte first, are U+20AC. The first row expects the same character as the
  // UTF-8 bytes E2 82 AC.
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
  // Unlocked after the loop, because the first row's value refers to this same string.
  host::unlock(text);
}

// ---- evaluation against the plug-in over the fake system ----

class HostSession : public PluginTest {
 protected:
  // Parses and evaluates one line of text. A refused evaluation is not a failure in itself: it
  // comes back as "<reason>", so a test that expected a result shows the reason in its message.
  // When error is given it receives the bare reason. A text that does not parse fails the test and
  // returns an empty string, with *error left as it was.
  std::string Eval(host::Session& session, const char* text, std::string* error = nullptr) {
    std::string why;
    auto call = host::parse_call(text, &why);
    if (!call) {
      // ADD_FAILURE records the failure and goes on; the fatal FAIL and ASSERT macros cannot be
      // used in a function that returns a value.
      ADD_FAILURE() << text << ": " << why;
      return {};
    }
    auto result = session.evaluate(*call, &why);
    // Cleared on success, so a string reused for several calls does not keep the reason of an
    // earlier one.
    if (error != nullptr) *error = result ? std::string() : why;
    return result ? *result : "<" + why + ">";
  }
};

TEST_F(HostSession, EvaluatesGlobalsClassAndInstanceMethods) {
  host::Session session;
  EXPECT_EQ(Eval(session, "GetLabelColor(1)"), "&h00000000");
  EXPECT_EQ(Eval(session, "GetSystemEncoding"), "0");
  EXPECT_EQ(Eval(session, "GetLabelString(7)"), "");
  // The answer depends on the system, so either is accepted here, and the next line then asks only
  // that the other spelling of the same call agrees.
  const std::string metric = Eval(session, "localeinfo.IsMetric");
  EXPECT_TRUE(metric == "True" || metric == "False") << metric;
  EXPECT_EQ(Eval(session, "LocaleInfo.IsMetric()"), metric);
  EXPECT_FALSE(Eval(session, "CurrencyFormatter.Format(1234.5, \"#,##0.00\", \"-#,##0.00\")").empty());
  EXPECT_FALSE(Eval(session, "CurrencyFormatter.Format(2)").empty());
  // The count is 1 after two Format calls, and it also shows that the LocaleInfo calls created no
  // instance.
  EXPECT_EQ(host::live_instance_count(), 1u) << "calls on one class share one instance";
}

// Each name is an instance of its own, beside the class's own one that
// calls on the class share; a name made again is a fresh instance, and the
// old one is gone. The fixture checks that no string is left alive.
TEST_F(HostSession, NamedInstancesAnswerForThemselves) {
  {
    // The inner scope ends the session before the last count is taken.
    host::Session session;
    EXPECT_EQ(Eval(session, "euros = New CurrencyFormatter"), "");
    EXPECT_EQ(Eval(session, "Dim plain As New CurrencyFormatter"), "");
    // Only the two named instances exist so far. The class's own one is created by the first call
    // on the class, further down, and brings the count to 3.
    EXPECT_EQ(host::live_instance_count(), 2u);
    EXPECT_EQ(Eval(session, "euros.UseCurrency(\"EUR\", \"E\", 2)"), "True");
    EXPECT_EQ(Eval(session, "EUROS.CurrencySymbol"), "E") << "names in any case";
    EXPECT_EQ(Eval(session, "plain.CurrencySymbol"), "$");
    EXPECT_EQ(Eval(session, "CurrencyFormatter.CurrencySymbol"), "$");
    // Changes the class's own instance after the others were made. The three Format calls that
    // follow would show it if this state were shared.
    EXPECT_EQ(Eval(session, "CurrencyFormatter.UseCurrency(\"JPY\", \"Y\", 0)"), "True");
    // The same amount through three instances: symbol E with two decimals as set above, the
    // untouched default $, and Y with no decimals, where 1234.5 is rounded to 1,235.
    EXPECT_EQ(Eval(session, "euros.Format(1234.5)"), "E1,234.50");
    EXPECT_EQ(Eval(session, "plain.Format(1234.5)"), "$1,234.50");
    EXPECT_EQ(Eval(session, "CurrencyFormatter.Format(1234.5)"), "Y1,235");
    EXPECT_EQ(host::live_instance_count(), 3u);
    // Names match in any case, so Euros replaces euros instead of adding a fourth instance.
    EXPECT_EQ(Eval(session, "Euros = New CurrencyFormatter"), "");
    EXPECT_EQ(host::live_instance_count(), 3u) << "the old instance is destroyed";
    EXPECT_EQ(Eval(session, "euros.CurrencySymbol"), "$") << "a fresh instance";
  }
  EXPECT_EQ(host::live_instance_count(), 0u) << "every instance is destroyed with the session";
}

TEST_F(HostSession, ReportsUnknownMethodsAndWrongArguments) {
  host::Session session;
  // Gives the rows that start with "f." an instance to find, so they fail on the method or the
  // argument and not on the name. No g is made, so "g.Format(1)" fails on the name.
  Eval(session, "f = New CurrencyFormatter");
  // Arguments are counted from 1 and the one that does not fit is named: in Format(1, 2, "x") the
  // 1 passes as a Double and the 2 is refused as argument 2. A class name is reserved in any case,
  // hence the refusal of LOCALEINFO as an instance name.
  const std::pair<const char*, const char*> cases[] = {
      {"LocaleInfo.NoSuch", "unknown method"},
      {"NoSuchClass.IsMetric", "unknown class or instance NoSuchClass"},
      {"g.Format(1)", "unknown class or instance g"},
      {"f.NoSuch", "unknown method"},
      {"f.Format(\"1\")", "argument 1: expected Double"},
      {"f.Format", "wrong number of arguments"},
      {"x = New NoSuchClass", "unknown class NoSuchClass"},
      {"x = New LocaleInfo", "class LocaleInfo has no instance methods: call its methods on the class, as "
                             "LocaleInfo.ComputerName"},
      {"LOCALEINFO = New CurrencyFormatter", "LOCALEINFO is a class name and cannot name an instance"},
      {"currencyformatter = New CurrencyFormatter", "currencyformatter is a class name"},
      {"LocaleInfo.MonthName", "wrong number of arguments"},
      {"LocaleInfo.MonthName(1, 2)", "wrong number of arguments"},
      {"LocaleInfo.MonthName(\"3\")", "argument 1: expected Integer"},
      {"LocaleInfo.UserName(1)", "argument 1: expected Boolean"},
      {"CurrencyFormatter.Format(1, 2, \"x\")", "argument 2: expected String"},
      {"CurrencyFormatter.Format(&hFF)", "argument 1: expected Double, got the Color &hFF"},
      {"CurrencyFormatter.Format(true)", "argument 1: expected Double, got the Boolean True"},
      {"LocaleInfo.MonthName(&h3)", "argument 1: expected Integer, got the Color &h3"},
      {"LocaleInfo.MonthName(nan)", "argument 1: expected Integer, got nan"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    Eval(session, text, &error);
    // A call that unexpectedly succeeds leaves error empty, and the reason is then not found in
    // it, so such a row fails too.
    EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
  }
}

// ---- the same reading in every process locale ----

// The process locale switched for one test and restored afterwards. Under
// the Turkic locales the C library's tolower leaves "I" alone (UTF-8) or
// folds it to a dotless i (ISO-8859-9), the single-byte locales count bytes
// above 0x7F as letters, and with a decimal comma strtod stops at ".".
class ProcessLocaleSession : public HostSession, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    // With a null locale setlocale only reports the current one. The string belongs to the C
    // library and a later setlocale may overwrite it, so it is copied before the switch.
    saved_ = std::setlocale(LC_ALL, nullptr);
    HostSession::SetUp();
    // setlocale returns null and changes nothing when the locale is unknown. Without the ASSERT
    // the tests would then pass in the old locale and prove nothing; a fatal failure in SetUp
    // keeps the test body from running, while TearDown still runs.
    ASSERT_NE(std::setlocale(LC_ALL, GetParam()), nullptr)
        << GetParam() << " is not installed (tools/deps.sh installs locales-all)";
  }
  void TearDown() override {
    // The locale belongs to the whole process, so without this it would carry over into the tests
    // that run afterwards. It is restored before the base class tears down, the reverse of the
    // order in SetUp.
    std::setlocale(LC_ALL, saved_.c_str());
    HostSession::TearDown();
  }

 private:
  std::string saved_;
};

// The C runtime on Windows names its locales by language, country and code
// page.
const char* const kProcessLocales[] = {
#ifdef _WIN32
    "C", "Turkish_Turkey.1254", "German_Germany.1252",
#else
    "C", "tr_TR.UTF-8", "az_AZ.UTF-8", "tr_TR.ISO-8859-9", "de_DE.UTF-8",
#endif
};

TEST_P(ProcessLocaleSession, CallsReadTheSame) {
  // One of result and error is null in each row. An empty result is not a null one: "" means that
  // the call succeeded and printed nothing, as Format(NaN) does.
  struct Case {
    const char* text;
    const char* result;  // null when it fails
    const char* error;   // part of the error, when it fails
  };
  // MonthName and ISMETRIC are found only if "I" and "i" are matched without the C library's
  // folding. 1234.5 would be read as 1234 by a strtod that expects a comma. 1e-400 underflows to
  // 0, which is a whole Integer, so MonthName answers with an empty string, while 3.0e400 is
  // infinity and is refused. "1,5" is two arguments, hence the wrong count. A stray byte is shown
  // as \xDD, but a complete UTF-8 character is shown as itself.
  const Case cases[] = {
      // Declarations with "Integer" and names with "i" or "I" in any case.
      {"LocaleInfo.MonthName(1)", "January", nullptr},
      {"localeinfo.monthname(1)", "January", nullptr},
      {"LOCALEINFO.ISMETRIC", "False", nullptr},
      {"LocaleInfo.UserName(TRUE)", "tester", nullptr},
      {"GetLabelColor(&hff)", nullptr, "expected Integer, got the Color &hff"},
      {"CurrencyFormatter.Format(NaN)", "", nullptr},
      {"CurrencyFormatter.Format(1234.5, \"#,##0.00\", \"-#,##0.00\")", "1,234.50", nullptr},
      {"CurrencyFormatter.Format(-0.5e1, \"#,##0.00\", \"-#,##0.00\")", "-5.00", nullptr},
      // Out of range: infinity formats as nothing, and is no Integer.
      {"CurrencyFormatter.Format(1.5e400, \"0\", \"-0\")", "", nullptr},
      {"CurrencyFormatter.Format(-1.5e400, \"0\", \"-0\")", "", nullptr},
      {"LocaleInfo.MonthName(3.0e400)", nullptr, "expected Integer"},
      {"LocaleInfo.MonthName(1e-400)", "", nullptr},
      // A decimal comma is not a number; a letter of the locale is no letter.
      {"CurrencyFormatter.Format(1,5)", nullptr, "wrong number of arguments"},
      {"LocaleInfo.IsMetric\xDD", nullptr, "unexpected '\\xDD' after the call"},
      {"\xFDsMetric", nullptr, "method name"},
      {"LocaleInfo.IsMetric\xC2\xA0", nullptr, "unexpected '\xC2\xA0' after the call"},
  };
  host::Session session;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto call = host::parse_call(c.text, &error);
    std::optional<std::string> result;
    // Both stages write their reason into the same error, so a row can expect one from the parser,
    // such as "after the call", or one from the evaluation, such as the wrong number of arguments.
    if (call) result = session.evaluate(*call, &error);
    if (c.result != nullptr) {
      EXPECT_EQ(result.value_or("<" + error + ">"), c.result);
    } else {
      // The dereference is evaluated only when the expectation fails, which means that a result is
      // there.
      EXPECT_FALSE(result.has_value()) << *result;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

TEST_P(ProcessLocaleSession, ColorsReadAsInTheCLocale) {
  const std::pair<const char*, uint32_t> cases[] = {{"&hff", 0xFFu}, {"&HfF00Aa", 0xFF00AAu}, {"&h0", 0u}};
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    // The text goes through the parser as an argument of F, so both the recognition of &h in
    // either case and the conversion of the digits run under the switched locale. F need not
    // exist, since nothing is evaluated.
    const auto call = host::parse_call(std::string("F(") + text + ")", &error);
    ASSERT_TRUE(call.has_value()) << error;
    ASSERT_EQ(call->arguments.size(), 1u);
    const auto v = host::literal_value(call->arguments[0], host::Type::Color, &error);
    ASSERT_TRUE(v.has_value()) << error;
    EXPECT_EQ(std::get<host::Color>(*v).value, expected);
  }
}

TEST_P(ProcessLocaleSession, NumbersReadAsInTheCLocale) {
  using host::Type;
  // Range is judged on the whole number and not on the exponent: 0.000001e309 is 1e303 and fits,
  // while 123456789e301 is about 1.2e309 and becomes infinity. At the small end 3e-324 is more
  // than half of the least subnormal, about 4.94e-324, and rounds up to it; 1000000e-330 is
  // 1e-324, less than half, and becomes 0. A zero stays zero whatever its exponent.
  const std::pair<const char*, double> cases[] = {
      {"1234.5", 1234.5},
      {".5", 0.5},
      {"-2.5e-3", -2.5e-3},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1.5e400", -std::numeric_limits<double>::infinity()},
      {"0.000001e309", 1e303},
      {"123456789e301", std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"-1e-400", -0.0},
      {"0.0000001e-320", 0.0},
      {"1000000e-330", 0.0},
      // Subnormal values, read to the nearest as C reads them.
      {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
      {"3e-324", std::numeric_limits<double>::denorm_min()},
      {"2.2250738585072009e-308", 2.2250738585072009e-308},
      {"1.7976931348623157e308", std::numeric_limits<double>::max()},
      {"0e99999999999999999999", 0.0},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    std::string error;
    auto v = host::literal_value(Literal{Kind::Number, false, text}, Type::Double, &error);
    ASSERT_TRUE(v.has_value()) << error;
    const double d = std::get<double>(*v);
    EXPECT_EQ(d, expected);
    // Needed beside the comparison above, because -1e-400 must come back as -0.0 and that equals
    // 0.0.
    EXPECT_EQ(std::signbit(d), std::signbit(expected));
  }
}

TEST_P(ProcessLocaleSession, DeclarationsReadTheSame) {
  // INTEGER and STRING contain the "I" that the Turkic locales fold differently, so the types are
  // found only if case is folded independently of the locale.
  const auto d = host::parse_declaration("MonthName(monthNumber AS INTEGER, flag as Boolean) AS STRING");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->name, "MonthName");
  EXPECT_EQ(d->parameters, (std::vector<host::Type>{host::Type::Integer, host::Type::Boolean}));
  EXPECT_EQ(d->result, host::Type::String);
  EXPECT_FALSE(host::parse_declaration("Na\xFDme(x as Integer)").has_value()) << "a letter of the locale only";
  // 0xA0 is the no-break space in the single-byte locales listed above. It must not count as the
  // blank between "as" and the type.
  EXPECT_FALSE(host::parse_declaration("Name(x as\xA0Integer)").has_value());
}

// The generator turns a locale's name into a test name, for which GoogleTest accepts only ASCII
// letters, digits and underscores: tr_TR.UTF-8 becomes tr_TR_UTF_8. The results must stay
// distinct, so two locales that differ only in punctuation cannot both be listed.
INSTANTIATE_TEST_SUITE_P(Locales, ProcessLocaleSession, ::testing::ValuesIn(kProcessLocales),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) c = '_';
                           return name;
                         });

class HostSessionOnOldHost : public HostSession {
  // Just below 2006.0, the first version that the expected messages name as getting classes.
  void ConfigureBeforeStart() override { host::set_version(2005.9); }
};

// Hosts before 2006.0 get no class: a class call says so rather than that
// the method is unknown; the globals answer as on any host.
TEST_F(HostSessionOnOldHost, ClassesAreNotGivenToOldHosts) {
  host::Session session;
  std::string error;
  Eval(session, "LocaleInfo.IsMetric", &error);
  EXPECT_EQ(error, "class LocaleInfo is not given to host version 2005.9, only to 2006.0 and later");
  // The message repeats the class name as it was typed, and the New line further down meets the
  // same refusal as a call does.
  Eval(session, "currencyformatter.Format(1)", &error);
  EXPECT_EQ(error, "class currencyformatter is not given to host version 2005.9, only to 2006.0 and later");
  Eval(session, "f = New CurrencyFormatter", &error);
  EXPECT_EQ(error, "class CurrencyFormatter is not given to host version 2005.9, only to 2006.0 and later");
  EXPECT_EQ(Eval(session, "GetSystemEncoding"), "0");
}

class HostSessionWithoutVersion : public HostSession {
  // With nullopt the host reports no version at all, so the message has no number to quote and
  // differs from the one for an old host.
  void ConfigureBeforeStart() override { host::set_version(std::nullopt); }
};

TEST_F(HostSessionWithoutVersion, ClassesAreNotGivenToAHostWithoutVersion) {
  host::Session session;
  std::string error;
  Eval(session, "LocaleInfo.IsMetric", &error);
  EXPECT_EQ(error, "class LocaleInfo is not given to a host that reports no version");
}

// Calls files: one call per line, UTF-8; a byte-order mark, the CR of CR LF
// and lines of white space only do not count; the line numbers are the
// file's own.
TEST(HostCallLines, SplitsACallsFile) {
  struct Case {
    const char* name;
    std::string content;
    std::vector<std::pair<size_t, std::string>> calls;
  };
  const Case cases[] = {
      {"LF", "A\nB(1)\n", {{1, "A"}, {2, "B(1)"}}},
      {"CR LF", "A\r\nB(\"x\")\r\n", {{1, "A"}, {2, "B(\"x\")"}}},
      {"no line end at the end", "A\nB", {{1, "A"}, {2, "B"}}},
      {"blank lines", "\n\r\n  \t\nA\n\n", {{4, "A"}}},
      {"byte-order mark", "\xEF\xBB\xBF" "A\nB", {{1, "A"}, {2, "B"}}},
      {"a CR inside a line stays", "A(\"\r\")\r\n", {{1, "A(\"\r\")"}}},
      {"spaces around a call stay", "  A  \n", {{1, "  A  "}}},
      {"UTF-8 text", "F(\"\xE2\x82\xAC\")\n", {{1, "F(\"\xE2\x82\xAC\")"}}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const auto lines = host::split_call_lines(c.content, &error);
    ASSERT_TRUE(lines.has_value()) << error;
    std::vector<std::pair<size_t, std::string>> got;
    // Copied into pairs so that one EXPECT_EQ compares numbers, texts and count together, and
    // prints both lists when they differ.
    for (const host::CallLine& line : *lines) got.emplace_back(line.line, line.text);
    EXPECT_EQ(got, c.calls);
  }
  // The letter A in UTF-16 behind its byte-order mark, low byte first and then high byte first.
  // The length 4 is passed because the text contains a zero byte, at which a plain C string would
  // end.
  for (const char* utf16 : {"\xFF\xFE" "A\0", "\xFE\xFF\0" "A"}) {
    std::string error;
    EXPECT_FALSE(host::split_call_lines(std::string(utf16, 4), &error).has_value());
    EXPECT_NE(error.find("UTF-16"), std::string::npos) << error;
  }
}

// A tab and complete UTF-8 characters stay as they are, while other control characters and
// incomplete sequences are written byte by byte as \x and two upper-case digits: a newline becomes
// \x0A, and E2 82 without its third byte becomes \xE2\x82. The row with the zero byte gives its
// length, 6, for the same reason as above.
TEST(HostCallLines, PrintableTextStaysOnOneLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"F(\"a\tb\")", "F(\"a\tb\")"},
      {"F(\"\xE2\x82\xAC\")", "F(\"\xE2\x82\xAC\")"},
      {"F(\"a\nb\")", "F(\"a\\x0Ab\")"},
      {"F(\"\r\")", "F(\"\\x0D\")"},
      {std::string("F(\"\0\")", 6), "F(\"\\x00\")"},
      {"\x7F\xE2\x82", "\\x7F\\xE2\\x82"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(host::printable(text), expected);
}

}  // namespace
