// The harness's CALL parser and the dispatcher behind it, on any text.
//
// Invariants: no crash or sanitizer report; a text that does not parse says
// why; a call that parses prints back (quotes and escapes as the syntax has
// them) to text that parses to the same call; evaluating it against the
// registered plug-in either answers or says why, and once the session is gone
// every host string is released and none misused.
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
  std::string out = call.className.empty() ? call.method : call.className + "." + call.method;
  out += "(";
  for (size_t i = 0; i < call.arguments.size(); ++i) {
    const host::Literal& a = call.arguments[i];
    if (i > 0) out += ", ";
    switch (a.kind) {
      case host::Literal::Kind::Boolean: out += a.boolean ? "True" : "False"; break;
      case host::Literal::Kind::Number: out += a.text; break;
      case host::Literal::Kind::String: out += Quote(a.text); break;
    }
  }
  return out + ")";
}

bool Same(const host::CallExpression& a, const host::CallExpression& b) {
  if (a.className != b.className || a.method != b.method || a.arguments.size() != b.arguments.size()) return false;
  for (size_t i = 0; i < a.arguments.size(); ++i) {
    const host::Literal& x = a.arguments[i];
    const host::Literal& y = b.arguments[i];
    if (x.kind != y.kind || x.text != y.text || (x.kind == host::Literal::Kind::Boolean && x.boolean != y.boolean)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (fake::reset(), fuzzing::StartPlugin(), true);
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string error;
  std::optional<host::CallExpression> call = host::parse_call(text, &error);
  if (!call) {
    if (error.empty()) fuzzing::Fail("a call was refused without a reason");
    return 0;
  }
  const std::string printed = Print(*call);
  std::string again;
  std::optional<host::CallExpression> reparsed = host::parse_call(printed, &again);
  if (!reparsed) fuzzing::Fail("the printed call does not parse:", printed + " (" + again + ")");
  if (!Same(*call, *reparsed)) fuzzing::Fail("the printed call parses to another call:", printed);

  {
    host::Session session;
    error.clear();
    std::optional<std::string> result = session.evaluate(*call, &error);
    if (!result && error.empty()) fuzzing::Fail("an evaluation failed without a reason:", printed);
  }
  fuzzing::CheckAccounting();
  fake::clear_counts();
  return 0;
}
