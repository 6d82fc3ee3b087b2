// Calls written as text, the way the harness takes them on its command line:
//
//   LocaleInfo.MonthName(3)     GetLabelColor(1)     LocaleInfo.IsMetric
//   CurrencyFormatter.Format(-1234.5, "$#,##0.00", "($#,##0.00)")
//
// Empty parentheses may be left out. Literals: True / False in any case,
// strings in double quotes with \" and \\ as the only escapes, numbers as
// usual (1234.5, -0.0, 1e15) or as &h followed by hex digits (a colour).
// Numbers take their type from the declaration of the method called.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

struct Literal {
  enum class Kind { Boolean, Number, String };
  Kind kind = Kind::Number;
  bool boolean = false;
  std::string text;  // the number as written, or the string's UTF-8 content
};

struct CallExpression {
  std::string className;  // empty for a global method
  std::string method;
  std::vector<Literal> arguments;
};

// Parses one call; on failure says why.
std::optional<CallExpression> parse_call(std::string_view text, std::string* error);

// The value a literal passes as a parameter of the declared type. A string
// value is a new host string the caller releases.
std::optional<Value> literal_value(const Literal& literal, Type type, std::string* error);

// How a result prints: strings as UTF-8, True / False, integers in decimal,
// doubles in shortest round-trip form, colours as &h and eight hex digits.
// Nothing for no result. Does not release a string result.
std::string format_result(const Value& value);

// Evaluates calls against the registered plug-in; calls on one class share
// one instance, destroyed with the session.
class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  // The printed result, or nullopt with the reason (an unknown method, a
  // missing class, wrong arguments).
  std::optional<std::string> evaluate(const CallExpression& call, std::string* error);

 private:
  std::map<std::string, Instance*> instances_;
};

}  // namespace host
