// Every registered method under every single fault: each call of the system
// layer failing in turn, each host entry withheld in turn. Nothing may crash,
// a method whose answer depends on the failed service gives its empty value
// (null string, 0, False) or its documented fallback, every other method
// answers exactly as without the fault, and the host's string accounting
// balances (the fixture checks live strings and misuse at tear-down).
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/unit/plugin_fixture.h"
#include "tests/unit/plugin_restart.h"
#include "tests/unit/registered_methods.h"

namespace {

using fake::Call;

const char* CallName(Call c) {
  static const char* const kNames[] = {
      "GetVersionExA",     "LoadLibraryA",       "GetProcAddress",       "FreeLibrary",
      "GetLocaleInfoA",    "GetLocaleInfoW",     "GetUserDefaultLCID",   "GetSystemDefaultLCID",
      "GetTimeZoneInformation", "GetComputerNameA", "GetComputerNameW", "GetUserNameA",
      "GetUserNameW",      "GetUserNameExW",   "GetLocaleInfoEx",  "IsValidLocaleName",
      "GetDateFormatA",    "GetDateFormatW",   "GetDateFormatEx",  "GetTimeFormatA",
      "GetTimeFormatW",    "GetTimeFormatEx",
  };
  static_assert(sizeof kNames / sizeof kNames[0] == static_cast<size_t>(Call::Count));
  return kNames[static_cast<int>(c)];
}

std::vector<Call> AllCalls() {
  std::vector<Call> calls;
  for (int c = 0; c < static_cast<int>(Call::Count); ++c) calls.push_back(static_cast<Call>(c));
  return calls;
}

// Two argument sets, chosen by parameter type, so that both signs of an
// amount, both Boolean values and a real day and month are met.
struct ArgumentSet {
  const char* name;
  int32_t integer;
  bool boolean;
  double amount;
};
constexpr ArgumentSet kArgumentSets[] = {
    {"first", 1, false, -1234.5},
    {"second", 7, true, 1234.5},
};
// String parameters, by position among the string parameters.
constexpr const char* kPatterns[] = {"$#,##0.00", "($#,##0.00)"};

using Target = RegisteredMethod;

std::vector<Target> RegisteredTargets() {
  std::vector<std::string> unparsed;
  std::vector<Target> targets = RegisteredMethods(&unparsed);
  for (const std::string& declaration : unparsed) ADD_FAILURE() << "unparsed declaration: " << declaration;
  return targets;
}

// What a method answered, as comparable text; strings by their decoded text.
struct Answer {
  host::Type type = host::Type::None;
  std::string text;
  bool empty = true;  // the null string, 0, 0.0 or False
  bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& a) {
  return out << (a.empty ? "empty" : "\"" + a.text + "\"");
}

// Calls a method with the argument set on a fresh instance (so that no cache
// hides the fault) and releases whatever came back.
Answer Invoke(const Target& t, const ArgumentSet& set) {
  std::vector<host::Value> args;
  std::vector<HostString> made;
  size_t strings = 0;
  for (host::Type p : t.declaration.parameters) {
    switch (p) {
      case host::Type::Integer: args.emplace_back(set.integer); break;
      case host::Type::Boolean: args.emplace_back(set.boolean); break;
      case host::Type::Double: args.emplace_back(set.amount); break;
      case host::Type::Color: args.emplace_back(host::Color{0x00FF00}); break;
      case host::Type::String:
        made.push_back(host::make_string(kPatterns[strings++ % 2], host::kASCII));
        args.emplace_back(made.back());
        break;
      case host::Type::None: break;
    }
  }
  host::Instance* instance = nullptr;
  if (t.isInstance) {
    const host::Class* cls = host::find_class(t.className);
    if (cls != nullptr) instance = host::create_instance(*cls);
  }
  Answer answer;
  answer.type = t.declaration.result;
  std::optional<host::Value> result = host::call(*t.method, args, instance);
  EXPECT_TRUE(result.has_value()) << "arguments refused by " << t.method->declaration;
  if (result) {
    std::ostringstream text;
    std::visit(
        [&](auto v) {
          using V = decltype(v);
          if constexpr (std::is_same_v<V, HostString>) {
            text << host::to_utf8(v);
            answer.empty = host::length_of(v) == 0;
            host::unlock(v);
          } else if constexpr (std::is_same_v<V, host::Color>) {
            text << v.value;
            answer.empty = v.value == 0;
          } else if constexpr (std::is_same_v<V, std::monostate>) {
            answer.empty = true;
          } else {
            text << v;
            answer.empty = v == V{};
          }
        },
        *result);
    answer.text = text.str();
  }
  if (instance != nullptr) host::destroy_instance(instance);
  for (HostString s : made) host::unlock(s);
  return answer;
}

using Answers = std::map<std::string, Answer>;  // by target key and argument set

std::string AnswerKey(const Target& t, const ArgumentSet& set) { return t.Key() + " / " + set.name; }

Answers InvokeAll() {
  Answers answers;
  for (const Target& t : RegisteredTargets()) {
    for (const ArgumentSet& set : kArgumentSets) answers[AnswerKey(t, set)] = Invoke(t, set);
  }
  return answers;
}

// ---- what a fault may do to an answer -----------------------------------------

enum class Outcome {
  Same,     // exactly the answer without the fault
  Empty,    // the empty value of the result type
  Answers,  // a fallback answer: not empty, maybe different
};

// The methods whose answer a failing system call changes, with the faults
// that change it. A method or fault not named here leaves the answer as it was.
struct CallRule {
  const char* className;  // "" for globals
  const char* method;     // by name
  int arguments;          // the overload, by argument count; -1 for every one
  const char* argumentSet;  // null: both sets
  std::initializer_list<Call> empty;
  std::initializer_list<Call> fallback;
};
const CallRule kCallRules[] = {
    {"LocaleInfo", "ComputerName", -1, nullptr, {Call::GetComputerNameW}, {}},
    // The display name falls back to the logon name.
    {"LocaleInfo", "UserName", -1, "first", {}, {Call::LoadLibraryA, Call::GetProcAddress, Call::GetUserNameExW}},
    {"LocaleInfo", "UserName", -1, "second", {Call::GetUserNameW}, {}},
    {"LocaleInfo", "LocationGMTDelta", -1, nullptr, {Call::GetTimeZoneInformation}, {}},
    {"LocaleInfo", "LocationDlsFlag", -1, nullptr, {Call::GetTimeZoneInformation}, {}},
    {"LocaleInfo", "TimeZoneName", -1, nullptr, {Call::GetTimeZoneInformation}, {}},
    {"LocaleInfo", "IsMetric", -1, nullptr, {Call::GetLocaleInfoA}, {}},
    {"LocaleInfo", "DayName", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "DayNameAbbrev", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "MonthName", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "MonthNameAbbrev", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "DateSeparator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "DecimalPoint", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "ThousandsSeparator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "AMDesignator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "PMDesignator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "LocaleName", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "LanguageCode", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "CountryCode", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "ShortDateFormat", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "LongDateFormat", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "TimeFormat", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleInfo", "FirstDayOfWeek", -1, nullptr, {Call::GetLocaleInfoA}, {}},
    {"LocaleInfo", "ListSeparator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    // Without the form, digit and grouping settings the positive pattern is
    // the bare digit place and the negative one empty.
    {"CurrencyFormatter", "PositiveCurrencyFormat", -1, nullptr, {}, {Call::GetLocaleInfoA}},
    {"CurrencyFormatter", "NegativeCurrencyFormat", -1, nullptr, {Call::GetLocaleInfoA}, {}},
    {"CurrencyFormatter", "CurrencyCode", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"CurrencyFormatter", "CurrencySymbol", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"CurrencyFormatter", "DecimalPoint", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"CurrencyFormatter", "ThousandsSeparator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"CurrencyFormatter", "PositiveCurrencySymbolLeads", -1, nullptr, {Call::GetLocaleInfoA}, {}},
    {"CurrencyFormatter", "NegativeCurrencySymbolLeads", -1, nullptr, {Call::GetLocaleInfoA}, {}},
    // -1 says the digits could not be read.
    {"CurrencyFormatter", "CurrencyDigits", -1, nullptr, {}, {Call::GetLocaleInfoA}},
    // The digits still come: without symbol and separators, or by a bare pattern.
    {"CurrencyFormatter", "Format", 1, nullptr, {}, {Call::GetLocaleInfoA, Call::GetLocaleInfoW}},
    {"CurrencyFormatter", "Format", 3, nullptr, {}, {Call::GetLocaleInfoW}},
    // A fresh instance reads the user's own locale: its name as LocaleInfo's.
    {"CurrencyFormatter", "LocaleName", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    // A fresh LocaleFormatter reads the user's own locale, by the same reader.
    {"LocaleFormatter", "IsMetric", -1, nullptr, {Call::GetLocaleInfoA}, {}},
    {"LocaleFormatter", "DayName", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "DayNameAbbrev", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "MonthName", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "MonthNameAbbrev", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "DateSeparator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "DecimalPoint", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "ThousandsSeparator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "AMDesignator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "PMDesignator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "LocaleName", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "LanguageCode", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "CountryCode", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "ShortDateFormat", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "LongDateFormat", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "TimeFormat", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    {"LocaleFormatter", "FirstDayOfWeek", -1, nullptr, {Call::GetLocaleInfoA}, {}},
    {"LocaleFormatter", "ListSeparator", -1, nullptr, {Call::GetLocaleInfoW}, {}},
    // The digits still come, without the separators or the grouping.
    {"LocaleFormatter", "FormatNumber", -1, nullptr, {}, {Call::GetLocaleInfoA, Call::GetLocaleInfoW}},
    // The system writes dates and times; the wide calls serve the user here.
    {"LocaleFormatter", "FormatDate", -1, nullptr, {Call::GetDateFormatW}, {}},
    {"LocaleFormatter", "FormatTime", -1, nullptr, {Call::GetTimeFormatW}, {}},
};

bool Contains(std::initializer_list<Call> calls, Call c) {
  return std::find(calls.begin(), calls.end(), c) != calls.end();
}

Outcome ExpectedUnderCall(const Target& t, const ArgumentSet& set, Call failing) {
  for (const CallRule& rule : kCallRules) {
    if (t.className != rule.className || t.declaration.name != rule.method) continue;
    if (rule.arguments >= 0 && static_cast<size_t>(rule.arguments) != t.declaration.parameters.size()) continue;
    if (rule.argumentSet != nullptr && std::string_view(rule.argumentSet) != set.name) continue;
    if (Contains(rule.empty, failing)) return Outcome::Empty;
    if (Contains(rule.fallback, failing)) return Outcome::Answers;
  }
  return Outcome::Same;
}

void ExpectOutcome(Outcome outcome, const Answer& got, const Answer& baseline) {
  switch (outcome) {
    case Outcome::Same: EXPECT_EQ(got, baseline); break;
    case Outcome::Empty: EXPECT_TRUE(got.empty) << got; break;
    case Outcome::Answers: EXPECT_FALSE(got.empty) << "no fallback answer"; break;
  }
}

std::set<std::string> RegisteredKeys() {
  std::set<std::string> keys;
  for (const Target& t : RegisteredTargets()) keys.insert(t.Key());
  return keys;
}

// ---- each system call failing while the methods run ---------------------------

class SystemCallFault : public PluginTest, public ::testing::WithParamInterface<Call> {};

TEST_P(SystemCallFault, EveryMethodGivesItsEmptyValueOrFallback) {
  const Answers baseline = InvokeAll();
  ASSERT_FALSE(baseline.empty());
  fake::fail(GetParam());
  for (const Target& t : RegisteredTargets()) {
    for (const ArgumentSet& set : kArgumentSets) {
      SCOPED_TRACE(AnswerKey(t, set));
      ExpectOutcome(ExpectedUnderCall(t, set, GetParam()), Invoke(t, set), baseline.at(AnswerKey(t, set)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachCall, SystemCallFault, ::testing::ValuesIn(AllCalls()),
                         [](const auto& info) { return std::string(CallName(info.param)); });

// ---- each system call failing from start-up on ---------------------------------
// The probe then finds no wide entry points (or no NT platform): every query
// takes its ANSI path and answers the same text; only the display name, which
// needs the probe, falls back to the logon name.

class StartUpFault : public PluginTest, public ::testing::WithParamInterface<Call> {};

TEST_P(StartUpFault, RegistrationCompleteAndAnswersUnchanged) {
  const Answers baseline = InvokeAll();
  const std::set<std::string> registered = RegisteredKeys();
  const fake::Call failing = GetParam();
  RestartPlugin([&] { fake::fail(failing); });
  EXPECT_EQ(RegisteredKeys(), registered);
  const bool probeLost = failing == fake::Call::GetVersionExA || failing == fake::Call::LoadLibraryA ||
                         failing == fake::Call::GetProcAddress;
  for (const Target& t : RegisteredTargets()) {
    for (const ArgumentSet& set : kArgumentSets) {
      SCOPED_TRACE(AnswerKey(t, set));
      Outcome outcome = probeLost ? Outcome::Same : ExpectedUnderCall(t, set, failing);
      if (probeLost && t.declaration.name == "UserName" && !set.boolean) outcome = Outcome::Answers;
      ExpectOutcome(outcome, Invoke(t, set), baseline.at(AnswerKey(t, set)));
    }
  }
  // A library whose FreeLibrary failed stays loaded, as on Windows.
  if (failing != fake::Call::FreeLibrary) {
    EXPECT_EQ(fake::open_libraries(), 0) << "a library was left loaded";
  }
}

INSTANTIATE_TEST_SUITE_P(EachProbeCall, StartUpFault,
                         ::testing::Values(Call::GetVersionExA, Call::LoadLibraryA, Call::GetProcAddress,
                                           Call::FreeLibrary),
                         [](const auto& info) { return std::string(CallName(info.param)); });

// ---- each host entry withheld --------------------------------------------------

enum class Registers { All, GlobalsOnly, ClassesOnly };
enum class StringRule {
  Same,        // every answer as without the fault
  EmptyOrSame, // string answers empty or as before; other answers as before
  Any,         // string answers anything (the formatter composes many services)
};
struct EntryRule {
  const char* entry;  // an entry name, or the declaration of a host global method
  bool globalMethod;
  Registers registers;
  StringRule strings;
  StringRule formatted;  // the methods that compose a number: the two Format methods and FormatNumber
};

const EntryRule kEntryRules[] = {
    {"RegisterPluginVersion", false, Registers::All, StringRule::Same, StringRule::Same},
    {"REALGetRBVersion", false, Registers::GlobalsOnly, StringRule::Same, StringRule::Same},
    {"PluginRegisterMethod", false, Registers::ClassesOnly, StringRule::Same, StringRule::Same},
    {"PluginRegisterClass", false, Registers::GlobalsOnly, StringRule::Same, StringRule::Same},
    {"REALBuildString", false, Registers::All, StringRule::EmptyOrSame, StringRule::Any},
    {"REALLockString", false, Registers::All, StringRule::EmptyOrSame, StringRule::Any},
    {"REALUnlockString", false, Registers::All, StringRule::EmptyOrSame, StringRule::Any},
    // Untagged UTF-16 reads differently.
    {"REALSetStringEncoding", false, Registers::All, StringRule::Any, StringRule::Any},
    {"REALLoadGlobalMethod", false, Registers::All, StringRule::Same, StringRule::Any},
    {"RuntimeStringCompare", false, Registers::All, StringRule::Same, StringRule::Any},
    {"RuntimeAddString", false, Registers::All, StringRule::Same, StringRule::Any},
    {"Len(str as String) as Integer", true, Registers::All, StringRule::Same, StringRule::Any},
    {"Mid(source as String, start as Integer, length as Integer) as String", true, Registers::All,
     StringRule::Same, StringRule::Any},
    {"Right(s as String, Count as Integer) as String", true, Registers::All, StringRule::Same, StringRule::Any},
    {"Format(value as Double, format as String) as String", true, Registers::All, StringRule::Same,
     StringRule::Any},
};

void PrintTo(const EntryRule& rule, std::ostream* out) { *out << rule.entry; }

class HostEntryWithheld : public PluginTest, public ::testing::WithParamInterface<EntryRule> {};

TEST_P(HostEntryWithheld, NoCrashEmptyOrUnchangedAnswersBalancedStrings) {
  const EntryRule& rule = GetParam();
  const Answers baseline = InvokeAll();
  std::set<std::string> globals, classMembers;
  for (const Target& t : RegisteredTargets()) (t.className.empty() ? globals : classMembers).insert(t.Key());

  RestartPlugin([&] {
    if (rule.globalMethod) host::withhold_global_method(rule.entry);
    else host::withhold(rule.entry);
  });

  std::set<std::string> expected;
  if (rule.registers != Registers::ClassesOnly) expected.insert(globals.begin(), globals.end());
  if (rule.registers != Registers::GlobalsOnly) expected.insert(classMembers.begin(), classMembers.end());
  EXPECT_EQ(RegisteredKeys(), expected);

  for (const Target& t : RegisteredTargets()) {
    const bool formatted = (t.declaration.name == "Format" && t.className == "CurrencyFormatter") ||
                           (t.declaration.name == "FormatNumber" && t.className == "LocaleFormatter");
    const StringRule strings = formatted ? rule.formatted : rule.strings;
    for (const ArgumentSet& set : kArgumentSets) {
      SCOPED_TRACE(AnswerKey(t, set));
      const Answer got = Invoke(t, set);
      const Answer& before = baseline.at(AnswerKey(t, set));
      if (t.declaration.result != host::Type::String || strings == StringRule::Same) {
        EXPECT_EQ(got, before);
      } else if (strings == StringRule::EmptyOrSame) {
        EXPECT_TRUE(got.empty || got == before) << got << " instead of " << before;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachEntry, HostEntryWithheld, ::testing::ValuesIn(kEntryRules),
                         [](const auto& info) {
                           std::string name(info.param.entry);
                           name = name.substr(0, name.find('('));
                           return (info.param.globalMethod ? "Global" : "") + name;
                         });

// The resolver serves no entry the table above leaves out.
TEST_F(PluginTest, FaultTableNamesEveryHostEntry) {
  for (std::string_view name : host::entry_names()) {
    const bool named = std::any_of(std::begin(kEntryRules), std::end(kEntryRules),
                                   [&](const EntryRule& r) { return !r.globalMethod && name == r.entry; });
    EXPECT_TRUE(named) << name;
  }
}

}  // namespace
