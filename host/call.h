// Calls written as text, the way the harness takes them on its command line:
//
//   LocaleInfo.MonthName(3)     GetLabelColor(1)     LocaleInfo.IsMetric
//   CurrencyFormatter.Format(-1234.5, "$#,##0.00", "($#,##0.00)")
//
// and the lines that make a named instance of a class, as the host's
// language writes them, after which the name stands where a class would:
//
//   Dim germany As New CurrencyFormatter      germany = New CurrencyFormatter
//   germany.UseLocale("de-DE")                germany.Format(1234.5)
//
// Names and keywords (Dim, As, New) are read in any case of the ASCII
// letters; a name is a letter or "_" and then letters, digits and "_", and
// no keyword or Boolean. Empty parentheses may be left out. Each literal has one kind, and a kind
// passes only where its own type is declared:
//   True / False, in any case       a Boolean
//   "text", with \" and \\ only      a String
//   &h and hex digits, to FFFFFFFF   a Color
//   1234.5, -0.0, 1e15, .5, nan      a number: a Double, or an Integer where
//                                    it is whole and in range
// So a Color or a Boolean is never read as a number, nor a number as a Color.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

struct Literal {
  enum class Kind { Boolean, Number, String, Color };
  Kind kind = Kind::Number;
  bool boolean = false;
  std::string text;  // the number or colour as written, or the string's UTF-8 content
};

struct CallExpression {
  std::string className;  // the class or instance name before the '.'; empty for a global method
  std::string method;
  std::vector<Literal> arguments;
  // Set by a line that makes an instance: its name, with the class in
  // className, and no method or arguments.
  std::string instanceName;
};

// Parses one call or instance line; on failure says why.
std::optional<CallExpression> parse_call(std::string_view text, std::string* error);

// Text for a message on one line: a control character (tab aside) or a byte
// that starts no UTF-8 sequence shows as \xNN, everything else as it is.
std::string printable(std::string_view text);

// The calls of a calls file, one per line: UTF-8, a byte-order mark at the
// start ignored, the CR of a CR LF line end dropped, lines that are empty or
// hold only white space skipped. Each call with the number of its line.
// nullopt, with the reason, for a file in UTF-16.
struct CallLine {
  size_t line = 0;
  std::string text;
};
std::optional<std::vector<CallLine>> split_call_lines(std::string_view content, std::string* error);

// The value a literal passes as a parameter of the declared type. A string
// value is a new host string the caller releases.
std::optional<Value> literal_value(const Literal& literal, Type type, std::string* error);

// How a result prints: strings as UTF-8, True / False, integers in decimal,
// doubles in shortest round-trip form, colours as &h and eight hex digits.
// Nothing for no result. Does not release a string result.
std::string format_result(const Value& value);

// Evaluates calls against the registered plug-in. Instance methods called on
// the class share one instance of it, the class's own; a line that makes an
// instance gives its name one of its own, and a name made again gets a new
// instance, the old one destroyed after it is made (as a host variable given
// a new object releases the old). Every instance is destroyed with the
// session.
class Session {
 public:
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  // The printed result, empty for a line that makes an instance, or nullopt
  // with the reason (an unknown method, class or instance name, a class the
  // host version does not get, wrong arguments, a class-level method called
  // through an instance, a name that is a class's, New of a class without
  // instance methods).
  std::optional<std::string> evaluate(const CallExpression& call, std::string* error);

 private:
  struct Named {
    std::string className;  // as registered
    Instance* instance = nullptr;
  };
  std::optional<std::string> make_instance(const CallExpression& call, std::string* error);

  std::map<std::string, Instance*> instances_;  // each class's own, by its name in lower case
  std::map<std::string, Named> named_;          // by the name in lower case
};

}  // namespace host
