// The host's numeric Format: renders a double by a pattern of placeholders.
//
//   0  a digit, shown even when it is a leading or trailing zero
//   #  a digit, shown only when significant
//   .  the decimal point (always shown when the pattern has one)
//   ,  between integer placeholders: group the integer digits by three
//   %  anywhere in the literal text: the value is shown as a percentage
//   \c and "text"  literal characters
//   ;  separates the sections for positive, negative and zero values
//
// Everything before the first placeholder is literal prefix, everything after
// the placeholders literal suffix. Rounding is exact (half-way cases go by the
// double's true decimal value), because the digits come from std::to_chars in
// fixed notation, which also prints every integer digit of huge values. A
// negative value gets a leading "-" unless a negative section is given or it
// rounds to zero. NaN renders as "NaN", the infinities as "INF" and "-INF",
// whatever the pattern. An empty pattern gives the shortest text that reads
// back as the same double.
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "host/internal.h"

namespace host::detail {
namespace {

struct Section {
  std::string prefix;
  std::string suffix;
  bool hasDigits = false;
  bool hasPoint = false;
  bool grouping = false;
  bool percent = false;
  size_t minInteger = 0;
  size_t minFraction = 0;
  size_t maxFraction = 0;
};

// Splits at ';' outside escapes and quotes.
std::vector<std::string_view> split_sections(std::string_view format) {
  std::vector<std::string_view> sections;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '\\') {
      ++i;
    } else if (!quoted && c == ';') {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

bool is_placeholder(char c) { return c == '0' || c == '#'; }

Section parse_section(std::string_view text) {
  Section s;
  std::string* literal = &s.prefix;
  bool quoted = false;
  bool inNumber = false;
  bool numberDone = false;
  bool afterPoint = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"')
        quoted = false;
      else
        literal->push_back(c);
      continue;
    }
    const bool startsNumber =
        !numberDone && !inNumber &&
        (is_placeholder(c) || (c == '.' && i + 1 < text.size() && is_placeholder(text[i + 1])));
    if (startsNumber) inNumber = true;
    if (inNumber) {
      if (is_placeholder(c)) {
        s.hasDigits = true;
        if (afterPoint) {
          ++s.maxFraction;
          if (c == '0') s.minFraction = s.maxFraction;
        } else if (c == '0') {
          ++s.minInteger;
        }
        continue;
      }
      if (c == '.' && !afterPoint) {
        afterPoint = s.hasPoint = true;
        continue;
      }
      if (c == ',' && !afterPoint && i + 1 < text.size() && is_placeholder(text[i + 1])) {
        s.grouping = true;
        continue;
      }
      inNumber = false;
      numberDone = true;
      literal = &s.suffix;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '\\') {
      if (i + 1 < text.size()) literal->push_back(text[++i]);
    } else {
      if (c == '%') s.percent = true;
      literal->push_back(c);
    }
  }
  return s;
}

std::string shortest(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// The digits of magnitude by the section, without sign or literals.
std::string render_number(double magnitude, const Section& s) {
  std::string digits(330 + s.maxFraction, '\0');
  auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), magnitude,
                                 std::chars_format::fixed, static_cast<int>(s.maxFraction));
  if (ec != std::errc()) return {};
  digits.resize(static_cast<size_t>(end - digits.data()));
  const size_t point = digits.find('.');
  std::string integer = digits.substr(0, point);
  std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
  while (fraction.size() > s.minFraction && fraction.back() == '0') fraction.pop_back();
  if (integer == "0" && s.minInteger == 0) integer.clear();
  if (integer.size() < s.minInteger) integer.insert(0, s.minInteger - integer.size(), '0');
  std::string out;
  if (s.grouping && integer.size() > 3) {
    const size_t lead = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
    out.append(integer, 0, lead);
    for (size_t i = lead; i < integer.size(); i += 3) out.append(",").append(integer, i, 3);
  } else {
    out = integer;
  }
  if (s.hasPoint) out.append(".").append(fraction);
  return out;
}

bool all_zero_digits(std::string_view text) {
  for (char c : text)
    if (c >= '1' && c <= '9') return false;
  return true;
}

}  // namespace

std::string format_number(double value, std::string_view format) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (format.empty()) return shortest(value);

  const std::vector<std::string_view> sections = split_sections(format);
  std::string_view chosen = sections[0];
  bool signedBySection = false;
  if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
    chosen = sections[1];
    signedBySection = true;
  } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
    chosen = sections[2];
  }
  const Section s = parse_section(chosen);
  double magnitude = std::fabs(value);
  if (s.percent) magnitude *= 100.0;
  if (std::isinf(magnitude)) return value < 0 ? "-INF" : "INF";
  if (!s.hasDigits && !s.hasPoint) return (value < 0 && !signedBySection ? "-" : "") + s.prefix;
  const std::string number = render_number(magnitude, s);
  const bool minus = value < 0 && !signedBySection && !all_zero_digits(number);
  return (minus ? "-" : "") + s.prefix + number + s.suffix;
}

}  // namespace host::detail
