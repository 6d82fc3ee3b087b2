// The harness's CALL parser and the dispatcher behind it, on any text, under
// a process locale the input chooses.
//
// Input: one byte choosing the process locale (C, tr_TR.UTF-8, de_DE.UTF-8
// or the single-byte tr_TR.ISO-8859-9: the Turkic case folds, a decimal
// comma, bytes above 0x7F as letters), then the call text.
//
// Invariants: no crash or sanitizer report; a text that does not parse says
// why; a call that parses prints back (quotes and escapes as the syntax has
// them; a line that makes an instance as "name = New Class") to text that
// parses to the same call; evaluating it against the
// registered plug-in either answers or says why; the parse, its error and the
// evaluation are the same as under the C locale; once the session is gone
// every host string is released and none misused.
#include <clocale>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "host/call.h"

namespace {

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\"";
}

std::string Print(const host::CallExpression& call) {
  if (!call.instanceName.empty()) return call.instanceName + " = New " + call.className;
  std::string out = call.className.empty() ? call.method : call.className + "." + call.method;
  out += "(";
  for (size_t i = 0; i < call.arguments.size(); ++i) {
    const host::Literal& a = call.arguments[i];
    if (i > 0) out += ", ";
    switch (a.kind) {
      case host::Literal::Kind::Boolean: out += a.boolean ? "True" : "False"; break;
      case host::Literal::Kind::Number:
      case host::Literal::Kind::Color: out += a.text; break;
      case host::Literal::Kind::String: out += Quote(a.text); break;
    }
  }
  return out + ")";
}

bool Same(const host::CallExpression& a, const host::CallExpression& b) {
  if (a.instanceName != b.instanceName || a.className != b.className || a.method != b.method ||
      a.arguments.size() != b.arguments.size())
    return false;
  for (size_t i = 0; i < a.arguments.size(); ++i) {
    const host::Literal& x = a.arguments[i];
    const host::Literal& y = b.arguments[i];
    if (x.kind != y.kind || x.text != y.text || (x.kind == host::Literal::Kind::Boolean && x.boolean != y.boolean)) {
      return false;
    }
  }
  return true;
}

const char* const kLocales[] = {"C", "tr_TR.UTF-8", "de_DE.UTF-8", "tr_TR.ISO-8859-9"};
constexpr size_t kLocaleCount = sizeof kLocales / sizeof kLocales[0];

void UseLocale(const char* name) {
  if (std::setlocale(LC_ALL, name) == nullptr) fuzzing::Fail("locale not installed (tools/deps.sh):", name);
}

// What one call gives: the parse, and the evaluation's answer or reason.
struct Outcome {
  std::optional<host::CallExpression> call;
  std::string parseError;
  std::optional<std::string> result;
  std::string evaluationError;
};

Outcome Run(std::string_view text) {
  Outcome o;
  o.call = host::parse_call(text, &o.parseError);
  if (o.call) {
    host::Session session;
    o.result = session.evaluate(*o.call, &o.evaluationError);
  }
  return o;
}

bool SameOutcome(const Outcome& a, const Outcome& b) {
  if (a.call.has_value() != b.call.has_value() || a.parseError != b.parseError) return false;
  if (a.call && !Same(*a.call, *b.call)) return false;
  return a.result == b.result && a.evaluationError == b.evaluationError;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    for (const char* name : kLocales) UseLocale(name);
    fake::reset();
    fuzzing::StartPlugin();
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const char* locale = kLocales[data[0] % kLocaleCount];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  UseLocale(locale);
  const Outcome outcome = Run(text);
  if (!outcome.call) {
    if (outcome.parseError.empty()) fuzzing::Fail("a call was refused without a reason");
  } else {
    const std::string printed = Print(*outcome.call);
    std::string again;
    std::optional<host::CallExpression> reparsed = host::parse_call(printed, &again);
    if (!reparsed) fuzzing::Fail("the printed call does not parse:", printed + " (" + again + ")");
    if (!Same(*outcome.call, *reparsed)) fuzzing::Fail("the printed call parses to another call:", printed);
    if (!outcome.result && outcome.evaluationError.empty())
      fuzzing::Fail("an evaluation failed without a reason:", printed);
  }
  if (locale != kLocales[0]) {
    UseLocale("C");
    if (!SameOutcome(outcome, Run(text))) fuzzing::Fail("the call reads otherwise than under C in", locale);
  }
  fuzzing::CheckAccounting();
  fake::clear_counts();
  return 0;
}
