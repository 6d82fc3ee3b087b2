// The probe over the plug-in: loads the built library into the stand-in host
// the way the harness does, prints what it registered, then calls every
// registered method over fixed tables of arguments and prints each answer
// with its exact bytes, its encoding tag and what the host's string
// accounting saw. tools/behaviour-snapshot.sh runs it under every installed
// locale and compares the outputs of two builds.
//
//   snapshot_probe --plugin PATH [--host-version V|none] [--withhold ENTRY]...
//                  [--clock-dependent Class.Method]... [--setter-strings FILE]
//   snapshot_probe --entry-names
//
// The methods are found by walking the host's registration records, and the
// arguments by each parameter's declared type, so a method added to the
// tables is probed without an edit here. A parameter's name may pick a
// table that suits it better (a locale tag for "localeName"); every
// parameter also runs through its type's whole table.
//
// Each line is one call: the call, "=", the answer, and then
//   leak N     strings still alive once the answer, the arguments and, for
//              an instance method, the instance are gone (0 unless a leak)
//   misuse N   misuse the host saw during the call, each report on a line
//              of its own below
//   traffic    host string traffic, which a change may alter without any
//              caller seeing a different answer: strings made, entry calls,
//              and strings an instance holds after the call
// tools/behaviour-snapshot.sh --compare --without-traffic ignores the last.
//
// --setter-strings runs only the sequences that give each string of FILE
// (one a line) to every instance method that takes a locale name, then read
// the instance back. --clock-dependent leaves out the answer of a method
// that follows the date under the time zone in force.
#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host_text.h"

namespace {

using snapshot::line;

// ---- arguments ----------------------------------------------------------------

struct Arg {
  host::Type type = host::Type::None;
  int32_t integer = 0;
  bool boolean = false;
  double real = 0.0;
  uint32_t color = 0;
  std::string bytes{};  // a string's bytes, in its encoding
  uint32_t encoding = host::kUTF8;
  bool null = false;  // the null string, which the host reads as empty
  std::string label{};  // how the argument prints
};

Arg Integer(int32_t v) { return {.type = host::Type::Integer, .integer = v, .label = std::to_string(v)}; }

Arg Real(double v) { return {.type = host::Type::Double, .real = v, .label = snapshot::number(v)}; }

Arg Boolean(bool v) { return {.type = host::Type::Boolean, .boolean = v, .label = v ? "True" : "False"}; }

Arg Colour(uint32_t v) { return {.type = host::Type::Color, .color = v, .label = "&h" + snapshot::hex(v, 8)}; }

Arg Text(std::string_view bytes, uint32_t encoding = host::kUTF8) {
  return {.type = host::Type::String,
          .bytes = std::string(bytes),
          .encoding = encoding,
          .label = snapshot::tagged(bytes, encoding)};
}

// A string tagged UTF-16, from its units.
Arg Wide(std::u16string_view units) {
  std::string bytes;
  for (char16_t u : units) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return Text(bytes, host::kUTF16);
}

Arg NullText() { return {.type = host::Type::String, .null = true, .label = "null"}; }

// The tables. The first entries of each are its partners: the values a
// parameter takes while another parameter of the same method runs through
// its table, and the values the sequences below use.
constexpr size_t kPartners = 3;

std::vector<Arg> AllIntegers() {
  std::vector<Arg> t = {Integer(1), Integer(0), Integer(-1)};
  for (int32_t v = 2; v <= 15; ++v) t.push_back(Integer(v));
  for (int32_t v : {INT32_MIN, INT32_MIN + 1, -65536, -2, 22, 23, 31, 100, 255, 256, 65535, 65536, INT32_MAX})
    t.push_back(Integer(v));
  return t;
}

// Fraction digits of a currency.
std::vector<Arg> DigitCounts() {
  return {Integer(-1), Integer(2), Integer(0), Integer(3), Integer(1), Integer(4), Integer(9), Integer(22),
          Integer(23), Integer(99), Integer(-2), Integer(INT32_MAX), Integer(INT32_MIN)};
}

std::vector<Arg> AllDoubles() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Arg> t;
  for (double v : {1234.5, -1234.5, 0.125, 0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 1.5, 2.5, -2.5, -0.125, 0.135,
                   0.005, 0.015, 0.025, 0.045, 1.005, -1.005, 999.995, -999.995, 123456.785, 1234.567, 0.001,
                   0.0049999, 12345678.9, -12345678.9, 1e15, -1e15, 4.5e13, 9e13, 76875968292263.9,
                   9007199254740993.0, 1e21, 1e22, -1e22, 1e300, DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, -5e-324,
                   1e-300, 1e-7, inf, -inf, nan, -nan})
    t.push_back(Real(v));
  return t;
}

std::vector<Arg> AllBooleans() { return {Boolean(true), Boolean(false)}; }

std::vector<Arg> AllColours() { return {Colour(0), Colour(0xFFFFFFFFu), Colour(0x00FF8040u)}; }

// Money patterns: a positive and a negative form.
std::vector<Arg> Patterns() {
  return {Text("$#,##0.00"), Text("($#,##0.00)"), Text("-#,##0.00 \xE2\x82\xAC"), Text("#,##0.00"),
          Text("#,##0"), Text("0"), Text("0.00"), Text("0.000"), Text("#,##,##0.00"), Text("#,###,##0.00"),
          Text("0.00 CR"), Text("0.00 DR"), Text("-$#,##0.00"), Text("$-#,##0.00"), Text("$ #,##0.00-"),
          Text("\xC2\xA4#,##0.00"), Text("#,##0.00 \xC2\xA4"), Text("\xE2\x82\xAC #.##0,00"), Text("0.##"),
          Text("##0.0#"), Text("000,000.00"), Text("#,##0.00;(#,##0.00)"), Text("'$'0.00"), Text("\"$\"0.00"),
          Text("\\$0.00"), Text("%0.00"), Text("0.00%"), Text("0.0E+00"), Text("$$0.00"), Text("0.00$"),
          Text("#"), Text("."), Text(","), Text("$"), Text("-"), Text("()"), Text("0.0.0"), Text("0,0,0"),
          Text("#,##0.00\xEF\xBF\xA5"), Text("\xE2\x82\xB9#,##,##0.00"), Text(std::string(300, '0')),
          Text("0." + std::string(40, '0')), Text("$#,##0.00", host::kUntagged), Text("$#,##0.00", host::kASCII),
          Wide(u"$#,##0.00"), Wide(u"#,##0.00 \u20AC"), Text("$#,##0.00\xFF")};
}

// Locale names as BCP 47 tags, and things that are not. en-ZZ and en-ZY are
// the boundary locales (tools/snapshot/boundary-locales.sh), known only
// where LOCPATH names them.
std::vector<Arg> Tags() {
  return {Text("de-DE"), Text("ja-JP"), Text("hi-IN"), Text("xx-YY"), Text(""), Text("fr-FR"), Text("en-US"),
          Text("EN-us"), Text("de-de"), Text("de-CH"), Text("en-IN"), Text("ar-SA"), Text("tr-TR"),
          Text("fa-IR"), Text("ps-AF"), Text("sr-Latn-RS"), Text("sr-RS"), Text("zh-Hans-CN"), Text("zh-CN"),
          Text("uz-Cyrl-UZ"), Text("ca-ES-valencia"), Text("en-ZZ"), Text("en-ZY"), Text("de"), Text("en"), Text("C"), Text("POSIX"),
          Text("de_DE"), Text("de_DE.UTF-8"), Text("de-DE.UTF-8"), Text("de-DE@euro"), Text("-"), Text("x"),
          Text("de-"), Text("-DE"), Text(" de-DE"), Text("de-DE "), Text("d\xC3\xA9-DE"), Text(std::string_view("de\0DE", 5)),
          Text(std::string(84, 'a')), Text(std::string(85, 'a')), Text(std::string(200, 'a')),
          Text("de-DE", host::kUntagged), Text("de-DE", host::kASCII), Wide(u"de-DE"), Wide(u"ja-JP"),
          Wide(u"d\u00E9-DE"), NullText()};
}

// Currency codes.
std::vector<Arg> Codes() {
  return {Text("EUR"), Text("USD"), Text(""), Text("JPY"), Text("usd"), Text("US"), Text("USDX"), Text("123"),
          Text("\xE2\x82\xAC"), Text("E R"), Wide(u"EUR"), NullText()};
}

// Currency symbols.
std::vector<Arg> Symbols() {
  return {Text("\xE2\x82\xAC"), Text("$"), Text(""), Text("\xC2\xA5"), Text("\xEF\xBF\xA5"), Text("\xE2\x82\xB9"),
          Text("CHF"), Text("kr."), Text("US$"), Text("123456789"), Text("1234567890"), Text("\xF0\x9F\x92\xB0"),
          Text("\""), Text("#"), Text("0"), Text("."), Text("-"), Text("\xFF"), Wide(u"\u20AC"),
          Text("$", host::kUntagged), NullText()};
}

// Amounts as a user might type them, and texts that are not amounts.
std::vector<Arg> Amounts() {
  return {Text("$1,234.50"), Text("-1234.5"), Text("1.234,50 \xE2\x82\xAC"), Text("1234.5"), Text("(1,234.50)"),
          Text("($1,234.50)"), Text("-$1,234.50"), Text("1 234,50 \xE2\x82\xAC"), Text("1\xE2\x80\xAF" "234,50 \xE2\x82\xAC"),
          Text("1\xC2\xA0" "234,50 \xE2\x82\xAC"), Text("12 34,50 \xE2\x82\xAC"), Text("-\xEF\xBF\xA5" "1,235"),
          Text("\xEF\xBF\xA5-1,235"), Text("\xE2\x82\xB9" "1,23,45,678.90"), Text("1,23,4567.90"), Text("1234.5 USD"),
          Text("USD 1234.5"), Text("$1.005"), Text("-$0.00"), Text("5.00 DR"), Text("5.00 CR"), Text("1e5"),
          Text("nan"), Text("inf"), Text("-"), Text("$"), Text("."), Text(","), Text(" 12 "), Text("+1"),
          Text("--1"), Text("1,2,3"), Text("0x10"), Text("\xD9\xA1\xD9\xA2\xD9\xA3"),
          Text("\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93"), Text("99999999999999999999999"),
          Text("0.0000000000000000000000001"), Text(std::string(400, '9')), Text("1234.5", host::kUntagged),
          Text("1234.5", host::kASCII), Wide(u"1.234,50 \u20AC"), Wide(u"$1,234.50"), Text("1\xFF" "2"), NullText()};
}

// Every string: each table above, then strings that fit none of them.
std::vector<Arg> AllStrings() {
  std::vector<Arg> t;
  for (auto table : {Patterns, Tags, Codes, Symbols, Amounts})
    for (Arg& a : table()) t.push_back(std::move(a));
  for (Arg& a : std::vector<Arg>{Text("a"), Text("\t"), Text("\n"), Text(std::string_view("a\0b", 3)), Text("\xC3"),
                                 Text("\xED\xA0\x80"), Text("\xE2\x82\xAC", 0x0500), Text("\x80", 0x0500),
                                 Wide(u"\xD800"), Text("A", host::kUTF16)})
    t.push_back(std::move(a));
  return t;
}

// What a parameter's name says it takes, if it says: "locale", "code",
// "symbol", "pattern", "amount" or "digits"; empty otherwise.
std::string HintOf(host::Type type, std::string name) {
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
  if (type == host::Type::String) {
    if (has("locale")) return "locale";
    if (has("code")) return "code";
    if (has("symbol")) return "symbol";
    if (has("format") || has("pattern")) return "pattern";
    if (has("text")) return "amount";
  }
  if (type == host::Type::Integer && has("digit")) return "digits";
  return {};
}

// The table a parameter's name suits, if any.
std::vector<Arg> HintedTable(host::Type type, const std::string& name) {
  const std::string hint = HintOf(type, name);
  if (hint == "locale") return Tags();
  if (hint == "code") return Codes();
  if (hint == "symbol") return Symbols();
  if (hint == "pattern") return Patterns();
  if (hint == "amount") return Amounts();
  if (hint == "digits") return DigitCounts();
  return {};
}

std::vector<Arg> TypeTable(host::Type type) {
  switch (type) {
    case host::Type::Integer:
      return AllIntegers();
    case host::Type::Double:
      return AllDoubles();
    case host::Type::Boolean:
      return AllBooleans();
    case host::Type::Color:
      return AllColours();
    case host::Type::String:
      return AllStrings();
    case host::Type::None:
      break;
  }
  return {};
}

// The names of the parameters, from the declaration's text: "name as Type"
// between the parentheses, separated by commas.
std::vector<std::string> ParameterNames(std::string_view declaration) {
  std::vector<std::string> names;
  const size_t open = declaration.find('('), close = declaration.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return names;
  std::string_view list = declaration.substr(open + 1, close - open - 1);
  while (!list.empty()) {
    const size_t comma = list.find(',');
    std::string_view part = list.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    const size_t end = part.find(' ');
    if (!part.empty()) names.emplace_back(part.substr(0, end));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

// ---- the registered methods -----------------------------------------------------

struct Probed {
  std::string className;  // empty for a global method
  const host::Class* cls = nullptr;
  const host::Method* method = nullptr;
  bool isInstance = false;
  host::Declaration declaration;
  std::vector<std::vector<Arg>> partners;  // per parameter
  std::vector<std::vector<Arg>> tables;    // per parameter: its hinted table, then its type's
  std::string key;                         // Class.Name, for --clock-dependent
};

void AppendNew(std::vector<Arg>& to, std::vector<Arg> from) {
  for (Arg& a : from) {
    const bool seen = std::any_of(to.begin(), to.end(), [&a](const Arg& b) { return b.label == a.label; });
    if (!seen) to.push_back(std::move(a));
  }
}

Probed Describe(const std::string& className, const host::Class* cls, const host::Method& m, bool isInstance,
                const host::Declaration& d) {
  Probed p{className, cls, &m, isInstance, d, {}, {}, {}};
  p.key = (className.empty() ? std::string() : className + ".") + d.name;
  const std::vector<std::string> names = ParameterNames(m.declaration);
  for (size_t i = 0; i < d.parameters.size(); ++i) {
    std::vector<Arg> table = HintedTable(d.parameters[i], i < names.size() ? names[i] : std::string());
    const std::vector<Arg> own = TypeTable(d.parameters[i]);
    std::vector<Arg> partners = table.empty() ? own : table;
    partners.resize(std::min(partners.size(), kPartners));
    AppendNew(table, own);
    p.partners.push_back(std::move(partners));
    p.tables.push_back(std::move(table));
  }
  return p;
}

std::vector<Probed> RegisteredMethods() {
  std::vector<Probed> methods;
  auto add = [&methods](const std::string& className, const host::Class* cls, const host::Method& m, bool instance) {
    if (std::optional<host::Declaration> d = host::parse_declaration(m.declaration))
      methods.push_back(Describe(className, cls, m, instance, *d));
  };
  for (const host::Method& m : host::global_methods()) add("", nullptr, m, false);
  for (const host::Class& cls : host::classes()) {
    for (const host::Method& m : cls.classMethods) add(cls.name, &cls, m, false);
    for (const host::Method& m : cls.instanceMethods) add(cls.name, &cls, m, true);
  }
  return methods;
}

using Tuple = std::vector<const Arg*>;

std::string TupleLabel(const Tuple& t) {
  std::string s;
  for (const Arg* a : t) s += (s.empty() ? "" : ", ") + a->label;
  return s;
}

// The argument lists a method is called with: every combination of the
// partners, then each parameter through its whole table with the others at
// their first partner; each list once.
std::vector<Tuple> Tuples(const Probed& p) {
  std::vector<Tuple> tuples;
  std::set<std::string> seen;
  auto add = [&](const Tuple& t) {
    if (seen.insert(TupleLabel(t)).second) tuples.push_back(t);
  };
  const size_t n = p.partners.size();
  Tuple t(n);
  std::vector<size_t> at(n, 0);
  while (true) {
    for (size_t i = 0; i < n; ++i) t[i] = &p.partners[i][at[i]];
    add(t);
    size_t i = n;
    while (i > 0 && ++at[i - 1] == p.partners[i - 1].size()) at[--i] = 0;
    if (i == 0) break;
  }
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) t[j] = &p.partners[j][0];
    for (const Arg& a : p.tables[i]) {
      t[i] = &a;
      add(t);
    }
  }
  return tuples;
}

// ---- calling and printing --------------------------------------------------------

std::set<std::string> gClockDependent;

host::Value ValueOf(const Arg& a) {
  switch (a.type) {
    case host::Type::Integer:
      return a.integer;
    case host::Type::Boolean:
      return a.boolean;
    case host::Type::Double:
      return a.real;
    case host::Type::Color:
      return host::Color{a.color};
    case host::Type::String:
      return a.null ? static_cast<HostString>(nullptr) : host::make_string(a.bytes, a.encoding);
    case host::Type::None:
      break;
  }
  return {};
}

std::string Answer(host::Type type, const host::Value& v) {
  if (type == host::Type::String) {
    const HostString* s = std::get_if<HostString>(&v);
    return s == nullptr ? "?" : snapshot::host_string(*s);
  }
  if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (const auto* d = std::get_if<double>(&v)) return snapshot::number(*d);
  if (const auto* c = std::get_if<host::Color>(&v)) return "&h" + snapshot::hex(c->value, 8);
  return "nothing";
}

// What one call left behind, beside its answer.
struct Seen {
  std::string answer;
  int64_t created = 0, operations = 0, misuse = 0;
  std::vector<std::string> reports;
};

// Calls once with fresh argument strings; releases the answer and the
// arguments.
Seen CallOnce(const Probed& p, const Tuple& args, host::Instance* instance) {
  std::vector<host::Value> values;
  for (const Arg* a : args) values.push_back(ValueOf(*a));
  const host::Accounting before = host::accounting();
  const size_t reportsBefore = host::misuse_reports().size();
  std::optional<host::Value> result = host::call(*p.method, values, p.isInstance ? instance : nullptr);
  const host::Accounting after = host::accounting();
  Seen seen;
  seen.created = after.created - before.created;
  seen.operations = after.operations - before.operations;
  if (!result) {
    seen.answer = "refused by the host";
  } else if (gClockDependent.count(p.key) != 0) {
    seen.answer = "left out (follows the date under this time zone)";
  } else {
    seen.answer = Answer(p.declaration.result, *result);
  }
  if (result)
    if (const HostString* s = std::get_if<HostString>(&*result); s != nullptr && *s != nullptr) host::unlock(*s);
  for (host::Value& v : values)
    if (const HostString* s = std::get_if<HostString>(&v); s != nullptr && *s != nullptr) host::unlock(*s);
  seen.misuse = host::accounting().misuse - before.misuse;
  const std::vector<std::string> reports = host::misuse_reports();
  for (size_t i = reportsBefore; i < reports.size(); ++i) seen.reports.push_back(reports[i]);
  return seen;
}

std::string CallText(const Probed& p, const Tuple& args) {
  return p.key + "(" + TupleLabel(args) + ")";
}

void PrintReports(const std::vector<std::string>& reports) {
  for (const std::string& r : reports) line("  ! " + r);
}

int64_t Live() { return host::accounting().live; }

// A method on its own: a class-level or global method once; an instance
// method twice on a fresh instance (the second answer from what the first
// call left in the instance), then the instance destroyed.
void ProbeAlone(const Probed& p, const Tuple& args) {
  const int64_t base = Live();
  host::Instance* instance = p.isInstance ? host::create_instance(*p.cls) : nullptr;
  const Seen first = CallOnce(p, args, instance);
  std::string text = CallText(p, args) + " = " + first.answer;
  int64_t misuse = first.misuse, held = 0;
  std::string traffic = "new " + std::to_string(first.created) + " ops " + std::to_string(first.operations);
  std::vector<std::string> reports = first.reports;
  if (p.isInstance) {
    const Seen again = CallOnce(p, args, instance);
    text += " ; again " + (again.answer == first.answer ? std::string("the same") : again.answer);
    misuse += again.misuse;
    reports.insert(reports.end(), again.reports.begin(), again.reports.end());
    traffic += " then new " + std::to_string(again.created) + " ops " + std::to_string(again.operations);
    held = Live() - base;
    const int64_t misuseBefore = host::accounting().misuse;
    const size_t reportsBefore = host::misuse_reports().size();
    host::destroy_instance(instance);
    misuse += host::accounting().misuse - misuseBefore;
    const std::vector<std::string> all = host::misuse_reports();
    for (size_t i = reportsBefore; i < all.size(); ++i) reports.push_back(all[i]);
    traffic += " held " + std::to_string(held);
  }
  line(text + " ; leak " + std::to_string(Live() - base) + " ; misuse " + std::to_string(misuse) + " ; traffic " +
       traffic);
  PrintReports(reports);
}

// One call in a sequence, on instance `name`.
void SequenceCall(const char* name, const Probed& p, const Tuple& args, host::Instance* instance) {
  const Seen seen = CallOnce(p, args, instance);
  line(std::string("  ") + name + "." + CallText(p, args) + " = " + seen.answer + " ; misuse " +
       std::to_string(seen.misuse) + " ; traffic new " + std::to_string(seen.created) + " ops " +
       std::to_string(seen.operations));
  PrintReports(seen.reports);
}

// The calls that read an instance back after a sequence: every instance
// method of the class with its first argument list.
std::vector<std::pair<const Probed*, Tuple>> Readers(const std::vector<Probed>& methods, const host::Class* cls) {
  std::vector<std::pair<const Probed*, Tuple>> readers;
  for (const Probed& p : methods)
    if (p.isInstance && p.cls == cls) readers.emplace_back(&p, Tuples(p).front());
  return readers;
}

// Steps on instance a (a fresh instance b beside it, made first), then
// every reader on a and on b, then both destroyed.
void Sequence(const std::vector<Probed>& methods, const host::Class* cls,
              const std::vector<std::pair<const Probed*, Tuple>>& steps) {
  std::string title;
  for (const auto& [p, args] : steps) title += (title.empty() ? "" : " then ") + p->declaration.name + "(" + TupleLabel(args) + ")";
  line("sequence " + cls->name + ": " + title);
  const int64_t base = Live();
  host::Instance* b = host::create_instance(*cls);
  host::Instance* a = host::create_instance(*cls);
  for (const auto& [p, args] : steps) SequenceCall("a", *p, args, a);
  const auto readers = Readers(methods, cls);
  for (const auto& [p, args] : readers) SequenceCall("a", *p, args, a);
  for (const auto& [p, args] : readers) SequenceCall("b", *p, args, b);
  const int64_t held = Live() - base;
  host::destroy_instance(a);
  host::destroy_instance(b);
  line("  end ; leak " + std::to_string(Live() - base) + " ; traffic held " + std::to_string(held));
}

// The sequences that matter for an instance's state: each instance method
// that takes arguments, with each of its first few argument lists; then each
// pair of them, the first with its first list and the second with its second
// (so that a method given twice gets two different lists); the readers after.
constexpr size_t kSetterLists = 6;

void Sequences(const std::vector<Probed>& methods) {
  for (const host::Class& cls : host::classes()) {
    std::vector<std::pair<const Probed*, std::vector<Tuple>>> setters;
    for (const Probed& p : methods) {
      if (!p.isInstance || p.cls != &cls || p.declaration.parameters.empty()) continue;
      std::vector<Tuple> lists = Tuples(p);
      lists.resize(std::min(lists.size(), kSetterLists));
      setters.emplace_back(&p, std::move(lists));
    }
    for (const auto& [p, lists] : setters)
      for (const Tuple& args : lists) Sequence(methods, &cls, {{p, args}});
    for (const auto& [first, firstLists] : setters)
      for (const auto& [second, secondLists] : setters)
        Sequence(methods, &cls, {{first, firstLists.front()}, {second, secondLists.at(secondLists.size() > 1 ? 1 : 0)}});
    snapshot::flush();
  }
}

// Each string of `strings` given to every instance method whose only
// parameter is a locale name, then the instance read back.
void SetterStrings(const std::vector<Probed>& methods, const std::vector<std::string>& strings) {
  std::vector<Arg> args;
  for (const std::string& s : strings) args.push_back(Text(s));
  for (const Probed& p : methods) {
    if (!p.isInstance || p.declaration.parameters.size() != 1 || p.declaration.parameters[0] != host::Type::String)
      continue;
    const std::vector<std::string> names = ParameterNames(p.method->declaration);
    if (names.empty() || HintOf(host::Type::String, names[0]) != "locale") continue;
    for (const Arg& a : args) Sequence(methods, p.cls, {{&p, Tuple{&a}}});
    snapshot::flush();
  }
}

// ---- what the plug-in registered -------------------------------------------------

void PrintRegistration() {
  const std::optional<double> version = host::reported_version();
  line("host version " + (version ? snapshot::number(*version) : std::string("withheld")) +
       " ; plug-in registered interface version " + std::to_string(host::registered_version()));
  for (const host::Method& m : host::global_methods())
    line("global " + snapshot::quoted_bytes(m.declaration) + (m.function == nullptr ? " no function" : ""));
  for (const host::Class& cls : host::classes()) {
    const ClassDefinition* d = cls.definition;
    std::string words;
    auto word = [&words](const char* name, RecordWord w) { words += std::string(" ") + name + " " + std::to_string(w); };
    word("version", d->version);
    word("word2", d->word2);
    word("dataSize", d->dataSize);
    word("dataOffset", d->dataOffset);
    words += std::string(" constructor ") + (d->constructor != 0 ? "yes" : "no");
    words += std::string(" destructor ") + (d->destructor != 0 ? "yes" : "no");
    word("word7", d->word7);
    word("word8", d->word8);
    int nonzero = 0;
    for (RecordWord w : d->words11to22) nonzero += w != 0;
    word("words11to22-nonzero", static_cast<RecordWord>(nonzero));
    word("instanceMethodCount", d->instanceMethodCount);
    word("classMethodCount", d->classMethodCount);
    line("class " + snapshot::quoted_bytes(cls.name) + words);
    for (const host::Method& m : cls.classMethods)
      line("  class method " + snapshot::quoted_bytes(m.declaration) + (m.function == nullptr ? " no function" : ""));
    for (const host::Method& m : cls.instanceMethods)
      line("  instance method " + snapshot::quoted_bytes(m.declaration) + (m.function == nullptr ? " no function" : ""));
  }
}

// How often the plug-in asked the host for each entry and global method.
void PrintLookups(const char* when) {
  std::string text;
  for (std::string_view name : host::entry_names()) text += " " + std::string(name) + "=" + std::to_string(host::lookup_count(name));
  for (std::string_view name : host::global_method_declarations())
    text += " \"" + std::string(name) + "\"=" + std::to_string(host::lookup_count(name));
  line(std::string("traffic lookups ") + when + ":" + text);
}

void PrintAccounting(const char* when) {
  const host::Accounting a = host::accounting();
  line(std::string("accounting ") + when + ": live " + std::to_string(a.live) + " misuse " + std::to_string(a.misuse));
  line(std::string("traffic accounting ") + when + ": created " + std::to_string(a.created) + " operations " +
       std::to_string(a.operations));
}

int Usage() {
  std::fputs("usage: snapshot_probe --plugin PATH [--host-version V|none] [--withhold ENTRY]...\n"
             "                      [--clock-dependent Class.Method]... [--setter-strings FILE]\n"
             "       snapshot_probe --entry-names\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugin, setterFile;
  std::vector<std::string> withheld;
  std::optional<std::optional<double>> hostVersion;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--entry-names") {
      for (std::string_view name : host::entry_names()) line(std::string(name));
      for (std::string_view name : host::global_method_declarations()) line(std::string(name));
      return 0;
    } else if (a == "--plugin" && hasValue) {
      plugin = argv[++i];
    } else if (a == "--host-version" && hasValue) {
      const std::string_view v = argv[++i];
      double version = 0;
      if (v == "none") {
        hostVersion.reset();
      } else if (const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), version);
                 ec == std::errc() && end == v.data() + v.size()) {
        hostVersion = version;
      } else {
        std::fprintf(stderr, "probe: --host-version: not a number: %s\n", argv[i]);
        return 2;
      }
    } else if (a == "--withhold" && hasValue) {
      withheld.emplace_back(argv[++i]);
    } else if (a == "--clock-dependent" && hasValue) {
      gClockDependent.insert(argv[++i]);
    } else if (a == "--setter-strings" && hasValue) {
      setterFile = argv[++i];
    } else {
      return Usage();
    }
  }
  if (plugin.empty()) return Usage();

  const std::string warning = host::use_environment_locale();
  line("locale warning: " + (warning.empty() ? std::string("none") : warning));
  if (hostVersion) host::set_version(*hostVersion);
  for (const std::string& name : withheld) {
    bool entry = false;
    for (std::string_view e : host::entry_names()) entry = entry || e == name;
    if (entry) host::withhold(name);
    else host::withhold_global_method(name);
    line("withheld " + snapshot::quoted_bytes(name));
  }
  std::string error;
  if (!host::load_plugin(plugin, &error)) {
    line("load failed");  // the reason names the path, which differs between builds
    std::fprintf(stderr, "snapshot_probe: %s\n", error.c_str());
    return 1;
  }
  PrintRegistration();
  PrintAccounting("after start");
  PrintReports(host::misuse_reports());
  PrintLookups("after start");
  snapshot::flush();

  const std::vector<Probed> methods = RegisteredMethods();
  if (!setterFile.empty()) {
    std::ifstream in(setterFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "snapshot_probe: cannot read %s\n", setterFile.c_str());
      return 2;
    }
    std::vector<std::string> strings;
    for (std::string s; std::getline(in, s);) strings.push_back(s);
    SetterStrings(methods, strings);
  } else {
    for (const Probed& p : methods) {
      for (const Tuple& args : Tuples(p)) ProbeAlone(p, args);
      snapshot::flush();
    }
    Sequences(methods);
  }
  PrintAccounting("at the end");
  PrintLookups("at the end");
  line("instances alive at the end: " + std::to_string(host::live_instance_count()));
  return 0;
}
