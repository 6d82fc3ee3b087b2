// Parsing and evaluating the harness's textual calls.
#include "host/call.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "host/internal.h"

namespace host {
namespace {

using ascii::lower;

// Digits are left out here, so 1234.5 goes to the number branch of parse_literal. The '\0' that
// Cursor::peek gives at the end is no start either.
bool is_identifier_start(char c) { return AsciiIsLetter(c) || c == '_'; }
bool is_identifier_char(char c) { return AsciiIsLetterOrDigit(c) || c == '_'; }

// The byte comes in unsigned, so 0xFF prints as \xFF and is not sign-extended to eight digits. The
// buffer holds the four characters and the terminating NUL.
std::string escaped(unsigned char byte) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02X", static_cast<unsigned>(byte));
  return text;
}

// Size of the character at text[at] as a message shows it: its whole UTF-8
// sequence, or one byte, escaped (set in *escape), for a byte that starts
// none and for a control character, so a message never holds a cut or broken
// sequence and stays on one line.
size_t message_character(std::string_view text, size_t at, bool* escape) {
  char32_t ignored;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
  // The decoder is told how many bytes are left, counted from at. In UTF-8 a one-byte character is
  // below 0x80, so size 1 with a higher byte marks a byte that starts no sequence.
  const size_t size = Utf8Sequence(p, text.size() - at, &ignored);
  *escape = (size == 1 && *p >= 0x80) || (*p < 0x20 && *p != '\t') || *p == 0x7F;
  return size;
}

// The character at text[at] for an error message.
std::string character_at(std::string_view text, size_t at) {
  // message_character reads the byte at this position, so the end of the text has to be caught
  // first.
  if (at >= text.size()) return {};
  bool escape = false;
  const size_t size = message_character(text, at, &escape);
  return escape ? escaped(static_cast<unsigned char>(text[at])) : std::string(text.substr(at, size));
}

// At the end of the text this would read unexpected '', so callers that can be there test done()
// first and give another message.
std::string unexpected(std::string_view text, size_t at) { return "unexpected '" + character_at(text, at) + "'"; }

// A read position in text it does not own; the text must outlive it. The position moves forward,
// and each method leaves it on the first character it did not take.
struct Cursor {
  std::string_view text;
  size_t at = 0;

  bool done() const { return at >= text.size(); }
  // The '\0' at the end matches no delimiter, so callers compare without a bounds check. A NUL
  // inside the text looks the same, which is why done() decides whether the text has ended.
  char peek() const { return done() ? '\0' : text[at]; }
  void skip_spaces() {
    while (!done() && AsciiIsSpace(text[at])) ++at;
  }
  // Returns an empty string, without moving, where no name starts. On MonthName(3) it returns
  // MonthName and stops at index 9, the parenthesis.
  std::string identifier() {
    const size_t start = at;
    if (!done() && is_identifier_start(text[at]))
      while (!done() && is_identifier_char(text[at])) ++at;
    return std::string(text.substr(start, at - start));
  }
};

// The first character picks the kind: a quote, a letter or underscore, an ampersand, and anything
// else as a number. Numbers and colours are checked for form but kept as text, because the
// parameter's type is not known before evaluate has found the method. On failure *out may be half
// filled; parse_call drops it.
bool parse_literal(Cursor& in, Literal* out, std::string* error) {
  const char c = in.peek();
  if (c == '"') {
    ++in.at;
    out->kind = Literal::Kind::String;
    while (true) {
      if (in.done()) return *error = "unterminated string", false;
      char ch = in.text[in.at++];
      if (ch == '"') return true;
      if (ch == '\\') {
        if (in.done()) return *error = "unterminated string", false;
        // Looked at without advancing, so that the message can show the whole UTF-8 sequence when
        // the character after the backslash is not ASCII.
        ch = in.text[in.at];
        if (ch != '"' && ch != '\\') return *error = "unknown escape \\" + character_at(in.text, in.at), false;
        ++in.at;
      }
      // Copying byte by byte keeps UTF-8 intact: no byte of a multi-byte sequence equals a quote
      // or a backslash.
      out->text.push_back(ch);
    }
  }
  if (is_identifier_start(c)) {
    // The whole word is taken before it is compared, so nano is refused as a word instead of being
    // read as nan with two letters left over.
    const std::string word = in.identifier();
    const std::string w = lower(word);
    if (w == "nan") {
      out->kind = Literal::Kind::Number;
      out->text = word;
      return true;
    }
    if (w != "true" && w != "false") return *error = "unexpected '" + word + "'", false;
    out->kind = Literal::Kind::Boolean;
    out->boolean = w == "true";
    return true;
  }
  const size_t start = in.at;
  if (c == '&') {
    // The h must follow at once, without a space. The prefix stays in the stored text, and
    // color_of steps over those two characters. The number of digits is not limited here; a value
    // too large for 32 bits fails in color_of.
    ++in.at;
    if (AsciiLower(in.peek()) != 'h') return *error = "expected &h", false;
    ++in.at;
    const size_t digits = in.at;
    while (!in.done() && AsciiIsHexDigit(in.peek())) ++in.at;
    if (in.at == digits) return *error = "expected hex digits after &h", false;
    out->kind = Literal::Kind::Color;
    out->text = std::string(in.text.substr(start, in.at - start));
    return true;
  } else {
    // Takes letters and signs greedily, beyond what a number can hold, so that 12abc is reported
    // whole as a malformed number and not as 12 followed by a stray a.
    while (!in.done() && (AsciiIsLetterOrDigit(in.peek()) || in.peek() == '.' || in.peek() == '+' || in.peek() == '-'))
      ++in.at;
    const std::string_view token = in.text.substr(start, in.at - start);
    // Nothing number-like stands here. For f(1,) this gives unexpected ')', which is how a
    // trailing comma is refused.
    if (token.empty()) return *error = in.done() ? "expected an argument" : unexpected(in.text, start), false;
    std::string_view digits = token;
    // from_chars takes a minus but no plus, so one sign of either kind is removed first. In +-5
    // the remaining -5 then fails the test of the first character.
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    double ignored;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ignored);
    // from_chars also reads inf and nan, so the first character must be a digit or a point; that
    // refuses -nan and -inf. The end must be reached, which refuses 1e and 1.2.3. A value out of
    // range, such as 1e999, is well formed and is settled in number_of. The test for empty comes
    // first because front() needs a character.
    if (digits.empty() || !(AsciiIsDigit(digits.front()) || digits.front() == '.') ||
        end != digits.data() + digits.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
      return *error = "malformed number " + std::string(token), false;
  }
  out->kind = Literal::Kind::Number;
  out->text = std::string(in.text.substr(start, in.at - start));
  return true;
}

// For a decimal literal without sign that lies outside the range of double:
// whether it overflows (its magnitude is at least 1) rather than underflows.
// The place of its first nonzero digit, moved by the exponent, says which.
bool overflows(std::string_view t) {
  // Without an exponent e is npos, and the mantissa is then the whole text.
  const size_t e = t.find_first_of("eE");
  const std::string_view mantissa = t.substr(0, e);
  int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = t.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    constexpr int64_t kFar = int64_t{1} << 40;  // beyond any mantissa's length
    // The exponent may have any number of digits, so it is held at kFar once it gets there. Below
    // that, ten times the value plus a digit still fits easily in 64 bits.
    for (char c : digits) exponent = exponent >= kFar ? kFar : exponent * 10 + (c - '0');
    if (negative) exponent = -exponent;
  }
  const size_t point = mantissa.find('.');
  const std::string_view integer = mantissa.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
  // The power of ten of the first nonzero digit: 3 for 1234, -2 for .05. So 0.001e400 gives -3 +
  // 400 = 397 and overflows, while 1000e-400 gives 3 - 400 = -397 and underflows.
  int64_t place = 0;
  if (const size_t first = integer.find_first_not_of('0'); first != std::string_view::npos) {
    place = static_cast<int64_t>(integer.size() - 1 - first);
  } else if (const size_t first = fraction.find_first_not_of('0'); first != std::string_view::npos) {
    place = -static_cast<int64_t>(first) - 1;
  } else {
    // A mantissa of zeros stays zero whatever its exponent, as in 0e999.
    return false;  // zero
  }
  return place + exponent >= 0;
}

// The colour a &h literal denotes: its hex digits, at most FFFFFFFF.
bool color_of(const Literal& literal, uint32_t* value) {
  const std::string_view t = literal.text;
  // Needs at least one character after the prefix, or the pointer below could pass the end of the
  // text.
  if (t.size() <= 2) return false;
  // The limit is on the value and not on the digits: &h0000000FF has nine and is 255, while
  // &h1FFFFFFFF does not fit in 32 bits and fails.
  auto [end, ec] = std::from_chars(t.data() + 2, t.data() + t.size(), *value, 16);
  return ec == std::errc() && end == t.data() + t.size();
}

// The double a number literal denotes; nan in any case is a quiet NaN.
bool number_of(const Literal& literal, double* value) {
  std::string_view t = literal.text;
  if (ascii::same_ignoring_case(t, "nan")) {
    *value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // The sign is set aside and put back at the end, because overflows expects none and because
  // -0.0, or -1e-999 after underflow, must come out as negative zero.
  const bool negative = !t.empty() && t.front() == '-';
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Checked again although parse_literal did so, because literal_value is public and may get a
  // Literal built by other means.
  if (end != t.data() + t.size() || (ec != std::errc() && ec != std::errc::result_out_of_range)) return false;
  // from_chars reads subnormal values itself and reports a range error only
  // where C gives infinity or zero; it leaves v unset then.
  if (ec == std::errc::result_out_of_range) v = overflows(t) ? std::numeric_limits<double>::infinity() : 0.0;
  *value = negative ? -v : v;
  return true;
}

const char* type_name(Type type) {
  switch (type) {
    case Type::Integer: return "Integer";
    case Type::Boolean: return "Boolean";
    case Type::Double: return "Double";
    case Type::Color: return "Color";
    case Type::String: return "String";
    case Type::None: break;
  }
  return "nothing";
}

// A string's content is left out of the message, while numbers and colours appear as they were
// written.
std::string describe(const Literal& literal) {
  switch (literal.kind) {
    case Literal::Kind::Boolean: return literal.boolean ? "the Boolean True" : "the Boolean False";
    case Literal::Kind::Number: return literal.text;
    case Literal::Kind::String: return "a String";
    case Literal::Kind::Color: return "the Color " + literal.text;
  }
  return {};
}

// A host version as people write it, with at least one fraction digit.
std::string version_text(double version) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, version);
  if (ec != std::errc()) return "?";
  std::string text(buffer, end);
  // The shortest form of a whole number has no point, so 2006 becomes 2006.0. An e marks an
  // exponent and an n marks nan or inf; those are left as they are.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

// Why a name before the '.' or after New is no registered class. Hosts before
// 2006.0 do not understand class records, so a plug-in registers none there.
std::string no_class(const std::string& name, const char* unknown) {
  // The version is asked first, because without class records a correct name and a misspelt one
  // look alike. The text in unknown must end in a space, as the name is appended directly.
  const std::optional<double> version = reported_version();
  if (!version) return "class " + name + " is not given to a host that reports no version";
  if (*version < kFirstVersionWithClasses)
    return "class " + name + " is not given to host version " + version_text(*version) + ", only to " +
           version_text(kFirstVersionWithClasses) + " and later";
  return unknown + name;
}

// The keywords of the lines that make an instance, and the Booleans: words
// that name no instance.
bool is_reserved(std::string_view word) {
  for (std::string_view reserved : {"Dim", "As", "New", "True", "False"})
    if (ascii::same_ignoring_case(word, reserved)) return true;
  return false;
}

// The rest of a line that makes an instance, from the word expected to be
// New: "New Class" or "New Class()". `after` says what came before, for the
// message when New is missing.
std::optional<CallExpression> parse_new(Cursor& in, std::string name, const char* after, std::string* error) {
  // Both forms pass through this test. Dim = New X gets here with the name Dim, since no
  // identifier follows the word in that line.
  if (is_reserved(name)) return *error = name + " is a keyword and cannot name an instance", std::nullopt;
  in.skip_spaces();
  // identifier() returns an empty string where no word stands, so a missing New and a wrong word
  // give the same message.
  if (!ascii::same_ignoring_case(in.identifier(), "New"))
    return *error = std::string("expected New after ") + after, std::nullopt;
  in.skip_spaces();
  CallExpression call;
  call.instanceName = std::move(name);
  call.className = in.identifier();
  if (call.className.empty()) return *error = "expected a class name after New", std::nullopt;
  in.skip_spaces();
  // The parentheses may be left out, but when they are opened they must close with nothing between
  // them.
  if (in.peek() == '(') {
    ++in.at;
    in.skip_spaces();
    if (in.peek() != ')') return *error = in.done() ? "missing ')'" : "New takes no arguments", std::nullopt;
    ++in.at;
  }
  in.skip_spaces();
  if (!in.done()) return *error = unexpected(in.text, in.at) + " after the class name", std::nullopt;
  return call;
}

}  // namespace

// Checks the form alone; whether the class and method exist is found out in evaluate. The result
// owns copies of its text, so the line need not be kept.
std::optional<CallExpression> parse_call(std::string_view text, std::string* error) {
  std::string ignored;
  // A caller may pass null for the reason; pointing it at a local string lets the code below write
  // to it without a test.
  if (error == nullptr) error = &ignored;
  Cursor in{text};
  CallExpression call;
  in.skip_spaces();
  std::string first = in.identifier();
  if (first.empty()) return *error = "expected a method name", std::nullopt;
  in.skip_spaces();
  // Dim name As New Class
  if (ascii::same_ignoring_case(first, "Dim") && is_identifier_start(in.peek())) {
    // Dim counts as a keyword only where a name follows it, so Dim(1) and Dim.X still parse as
    // ordinary calls.
    std::string name = in.identifier();
    in.skip_spaces();
    if (!ascii::same_ignoring_case(in.identifier(), "As")) return *error = "expected As after Dim " + name, std::nullopt;
    return parse_new(in, std::move(name), "As", error);
  }
  // name = New Class
  if (in.peek() == '=') {
    ++in.at;
    return parse_new(in, std::move(first), "'='", error);
  }
  if (in.peek() == '.') {
    ++in.at;
    in.skip_spaces();
    // The word before the point may name a class or an instance. Both go into className, and
    // evaluate tells them apart.
    call.className = std::move(first);
    call.method = in.identifier();
    if (call.method.empty()) return *error = "expected a method name after '.'", std::nullopt;
    in.skip_spaces();
  } else {
    call.method = std::move(first);
  }
  if (in.peek() == '(') {
    ++in.at;
    in.skip_spaces();
    // Empty parentheses are handled before the loop, because the loop demands a literal first. The
    // result equals that of a call without parentheses.
    if (in.peek() == ')') {
      ++in.at;
    } else {
      while (true) {
        in.skip_spaces();
        Literal literal;
        if (!parse_literal(in, &literal, error)) return std::nullopt;
        call.arguments.push_back(std::move(literal));
        in.skip_spaces();
        // After a comma the loop starts again at a literal, so a comma directly before the closing
        // parenthesis is an error.
        if (in.peek() == ',') {
          ++in.at;
          continue;
        }
        if (in.peek() == ')') {
          ++in.at;
          break;
        }
        // f(1 ends too early and lacks its parenthesis; f(1 2) has text left and reports the 2.
        return *error = in.done() ? "missing ')'" : unexpected(in.text, in.at), std::nullopt;
      }
    }
  }
  in.skip_spaces();
  // One line holds one call: anything but white space after it is refused.
  if (!in.done()) return *error = unexpected(in.text, in.at) + " after the call", std::nullopt;
  return call;
}

// Booleans, strings and colours each fit one type and are settled in the first switch. Numbers
// leave it, as they may become a Double or an Integer.
std::optional<Value> literal_value(const Literal& literal, Type type, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  auto mismatch = [&]() -> std::optional<Value> {
    *error = std::string("expected ") + type_name(type) + ", got " + describe(literal);
    return std::nullopt;
  };
  switch (literal.kind) {
    case Literal::Kind::Boolean:
      if (type != Type::Boolean) return mismatch();
      return Value{literal.boolean};
    case Literal::Kind::String:
      if (type != Type::String) return mismatch();
      // The type is tested before the string is made, so a mismatch leaves no host string behind
      // to release.
      return Value{make_utf8(literal.text)};
    case Literal::Kind::Color: {
      uint32_t color = 0;
      // A colour beyond 32 bits fails in the same way as a wrong type.
      if (type != Type::Color || !color_of(literal, &color)) return mismatch();
      return Value{Color{color}};
    }
    case Literal::Kind::Number:
      break;
  }
  double v = 0;
  if (!number_of(literal, &v)) return mismatch();
  switch (type) {
    case Type::Double:
      return Value{v};
    case Type::Integer:
      // 3.0 and 1e3 pass as whole numbers, 1234.5 does not. NaN fails the first comparison, as it
      // equals nothing, and infinity fails the range. The range must be tested before the cast,
      // which is undefined for a double outside int32_t.
      if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) return mismatch();
      return Value{static_cast<int32_t>(v)};
    default:
      return mismatch();
  }
}

// A backslash in the text is not doubled, so the result is for reading and cannot be turned back
// reliably.
std::string printable(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    bool escape = false;
    const size_t size = message_character(text, at, &escape);
    out += escape ? escaped(static_cast<unsigned char>(text[at])) : std::string(text.substr(at, size));
    // Steps over the whole sequence, so that its continuation bytes are not taken for stray ones.
    at += size;
  }
  return out;
}

std::optional<std::vector<CallLine>> split_call_lines(std::string_view content, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  // The mark is looked for before the text is split, since UTF-16 would otherwise be cut at single
  // bytes. On shorter content substr gives what there is, and the comparison fails.
  if (content.substr(0, 2) == "\xFF\xFE" || content.substr(0, 2) == "\xFE\xFF")
    return *error = "the file is UTF-16; calls files are UTF-8", std::nullopt;
  if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
  std::vector<CallLine> calls;
  size_t number = 0;
  while (!content.empty()) {
    const size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    // The last line may lack a newline and then takes all that is left. A newline at the very end
    // adds no empty line.
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    // Blank lines are counted although they are skipped: in a file with calls on its first and
    // third lines the numbers are 1 and 3.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool blank = true;
    for (char c : line) blank = blank && AsciiIsSpace(c);
    if (!blank) calls.push_back(CallLine{number, std::string(line)});
  }
  return calls;
}

// The value's own alternative decides the form, so no declaration is needed.
std::string format_result(const Value& value) {
  if (auto* s = std::get_if<HostString>(&value)) return to_utf8(*s);
  if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
  if (auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) {
    char buffer[64];
    // Independent of the locale, so the decimal mark is a point in every process; 0.1 prints as
    // 0.1 and reads back as the same double.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
  }
  if (auto* c = std::get_if<Color>(&value)) {
    char buffer[16];
    // Padded to eight digits, so 255 prints as &h000000FF, a form that parse_literal reads back as
    // a colour.
    std::snprintf(buffer, sizeof buffer, "&h%08X", static_cast<unsigned>(c->value));
    return buffer;
  }
  return {};
}

// The two maps share no instance, so none is destroyed twice. An entry may be null for a class
// without a definition; destroy_instance ignores that.
Session::~Session() {
  for (auto& [name, instance] : instances_) destroy_instance(instance);
  for (auto& [name, named] : named_) destroy_instance(named.instance);
}

// Called from evaluate, which has already replaced a null error. All checks come before the name
// is touched, so a failed line leaves an earlier instance of that name in place.
std::optional<std::string> Session::make_instance(const CallExpression& call, std::string* error) {
  const Class* cls = find_class(call.className);
  if (cls == nullptr) return *error = no_class(call.className, "unknown class "), std::nullopt;
  // evaluate looks among the named instances before the classes, so an instance with a class's
  // name would hide the class.
  if (find_class(call.instanceName) != nullptr)
    return *error = call.instanceName + " is a class name and cannot name an instance", std::nullopt;
  if (cls->instanceMethods.empty()) {
    *error = "class " + cls->name + " has no instance methods";
    if (!cls->classMethods.empty())
      if (const auto first = parse_declaration(cls->classMethods.front().declaration))
        *error += ": call its methods on the class, as " + cls->name + "." + first->name;
    return std::nullopt;
  }
  Instance* made = create_instance(*cls);
  if (made == nullptr) return *error = "class " + cls->name + " has no definition to make an instance of", std::nullopt;
  // For a new name this makes an entry with a null instance, and destroying that null below does
  // nothing.
  Named& slot = named_[lower(call.instanceName)];
  Instance* old = slot.instance;
  slot = Named{cls->name, made};
  destroy_instance(old);
  // An empty string means success with nothing to print, as distinct from nullopt.
  return std::string();
}

std::optional<std::string> Session::evaluate(const CallExpression& call, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (!call.instanceName.empty()) return make_instance(call, error);
  const size_t count = call.arguments.size();
  const Method* method = nullptr;
  const Class* cls = nullptr;
  Instance* named = nullptr;  // the instance a name before the '.' stands for
  bool isInstance = false;
  // Whether some method of that name exists with another argument count.
  bool otherCount = false;
  // Runs only after the lookup with the given count has failed, so a method found here by name
  // must take another number of arguments.
  auto named_anywhere = [&](const std::vector<Method>& methods) {
    for (const Method& m : methods)
      if (auto d = parse_declaration(m.declaration); d && ascii::same_ignoring_case(d->name, call.method))
        otherCount = true;
  };
  if (call.className.empty()) {
    method = find_global(call.method, count);
    if (method == nullptr) named_anywhere(global_methods());
  } else {
    // The instance keeps its class by registered name, and the class is looked up anew for each
    // call.
    if (auto it = named_.find(lower(call.className)); it != named_.end()) {
      named = it->second.instance;
      cls = find_class(it->second.className);
    } else {
      cls = find_class(call.className);
    }
    if (cls != nullptr) {
      method = find_method(*cls, call.method, count, &isInstance);
      if (method == nullptr) {
        named_anywhere(cls->instanceMethods);
        named_anywhere(cls->classMethods);
      }
    }
  }
  if (!call.className.empty() && cls == nullptr) {
    *error = no_class(call.className, "unknown class or instance ");
    return std::nullopt;
  }
  if (method == nullptr) {
    *error = otherCount ? "wrong number of arguments" : "unknown method";
    return std::nullopt;
  }
  const auto declaration = parse_declaration(method->declaration);
  if (!declaration) return *error = "unreadable declaration " + method->declaration, std::nullopt;
  // What belongs to the class is called on the class: a session that calls
  // it through an instance is no model of code for the host.
  if (named != nullptr && !isInstance)
    return *error = declaration->name + " is a class-level method of " + cls->name + ": call it on the class, as " +
                    cls->name + "." + declaration->name,
           std::nullopt;

  // Holds the host strings made for this call. From here on a return must come after release(), or
  // those strings stay locked.
  std::vector<Value> arguments;
  auto release = [&arguments] {
    for (const Value& v : arguments)
      if (auto* s = std::get_if<HostString>(&v)) unlock(*s);
  };
  // The lookup matched on the argument count, so the declaration has exactly count parameters and
  // the index stays in range.
  for (size_t i = 0; i < count; ++i) {
    std::string why;
    auto v = literal_value(call.arguments[i], declaration->parameters[i], &why);
    if (!v) {
      release();
      *error = "argument " + std::to_string(i + 1) + ": " + why + " (" + method->declaration + ")";
      return std::nullopt;
    }
    // Added only after it converted, so release() finds just the strings that were really made.
    arguments.push_back(*v);
  }

  Instance* instance = named;
  if (isInstance && instance == nullptr) {
    const std::string key = lower(cls->name);
    auto it = instances_.find(key);
    // Made at the first instance call on the class and kept for later ones. Without a definition
    // the entry is null, and host::call then refuses the instance method.
    if (it == instances_.end()) it = instances_.emplace(key, create_instance(*cls)).first;
    instance = it->second;
  }
  // Qualified because the parameter named call hides the function.
  auto result = host::call(*method, arguments, instance);
  release();
  if (!result) return *error = "the call was refused (" + method->declaration + ")", std::nullopt;
  std::string text = format_result(*result);
  // Released after format_result has copied its content into text, not before.
  if (auto* s = std::get_if<HostString>(&*result)) unlock(*s);
  return text;
}

}  // namespace host
