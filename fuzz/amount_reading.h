// The README's reading of amounts ("Reading amounts"), written out for the
// session target's Parse invariant (parse_invariant.h): where the number
// stands in a text Format wrote, what a number's text reads as (digits, one
// decimal point, the groups Format makes or none), and texts made from
// Format's (a group moved, a sign moved or doubled, the separators swapped)
// with the amount each must read as, or NaN. It knows nothing of how the
// plug-in reads; tests/unit/session_model_test.cpp holds it to the README's
// examples.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/money_model.h"

namespace parse_invariant {

// Where the number stands in a text Format wrote: from its first ASCII digit
// to its last, and the decimal point right after it where the pattern ends
// the number with one ("0." writes "3."). Format's texts hold no other
// digit: the settings judged (Unambiguous) keep digits out of the symbol
// and the literal text.
struct NumberSpan {
  size_t begin = 0, end = 0;  // [begin, end)
};

inline std::optional<NumberSpan> FindNumber(const std::u16string& text, const std::u16string& point) {
  const size_t first = text.find_first_of(u"0123456789");
  if (first == std::u16string::npos) return std::nullopt;
  NumberSpan span{first, text.find_last_of(u"0123456789") + 1};
  const std::u16string_view inside(text.data() + span.begin, span.end - span.begin);
  if (inside.find(point) == std::u16string_view::npos && text.compare(span.end, point.size(), point) == 0)
    span.end += point.size();
  return span;
}

// The grouping a pattern gives the integer digits: rightmost group, then
// every further one (0: none), as the README's pattern language reads it.
struct Grouping {
  int32_t rightmost = 0, further = 0;
  bool operator==(const Grouping&) const = default;
};

inline Grouping GroupingOf(const std::vector<model::Char>& pattern) {
  const model::Pattern p = model::ReadPattern(pattern, true);
  if (p.commas == 0) return {};
  return {p.placesAfterLastComma, p.commas >= 2 ? p.placesBetweenLastCommas : p.placesAfterLastComma};
}

// What a number's text reads as by "Reading amounts": the ASCII digits, at
// most one decimal point, thousands separators only between digits of the
// integer part making the groups Format makes by the grouping (or none at
// all), no leftmost group starting with 0. The magnitude, or nullopt where
// the text is no amount.
inline std::optional<double> ReadNumber(const std::u16string& number, const std::u16string& point,
                                        const std::u16string& separator, const Grouping& grouping) {
  const size_t at = number.find(point);
  if (at != std::u16string::npos && number.find(point, at + point.size()) != std::u16string::npos) return std::nullopt;
  const std::u16string integer = number.substr(0, at);
  const std::u16string fraction = at == std::u16string::npos ? u"" : number.substr(at + point.size());
  if (fraction.find_first_not_of(u"0123456789") != std::u16string::npos) return std::nullopt;
  std::vector<std::u16string> groups;
  if (separator.empty()) {
    groups.push_back(integer);
  } else {
    for (size_t from = 0;;) {
      const size_t next = integer.find(separator, from);
      groups.push_back(integer.substr(from, next == std::u16string::npos ? std::u16string::npos : next - from));
      if (next == std::u16string::npos) break;
      from = next + separator.size();
    }
  }
  std::string digits;
  for (const std::u16string& g : groups) {
    if (g.empty() || g.find_first_not_of(u"0123456789") != std::u16string::npos) return std::nullopt;
    digits.append(g.begin(), g.end());
  }
  if (groups.size() > 1) {
    if (groups.front()[0] == u'0') return std::nullopt;
    model::Pattern p;
    p.commas = grouping.rightmost == 0 ? 0 : 2;
    p.placesAfterLastComma = grouping.rightmost;
    p.placesBetweenLastCommas = grouping.further;
    const std::vector<std::string> made = model::Groups(digits, p);  // the rightmost first
    if (made.size() != groups.size()) return std::nullopt;
    for (size_t i = 0; i < made.size(); ++i) {
      if (model::Ascii(made[i]) != groups[groups.size() - 1 - i]) return std::nullopt;
    }
  }
  std::string decimal = digits + "." + std::string(fraction.begin(), fraction.end());
  if (decimal == ".") return std::nullopt;
  double magnitude = 0.0;
  const auto read = std::from_chars(decimal.data(), decimal.data() + decimal.size(), magnitude);
  if (read.ec != std::errc()) return std::nullopt;
  return magnitude;
}

// Whether a separator is of a kind a person types for another ("A separator
// of another kind"): a space of any kind, ".", "," or an apostrophe. A text
// that does not read by the pattern's groups is read once more with such a
// separator making the groups the locale makes.
inline bool OtherKindSeparator(const std::u16string& separator) {
  static constexpr std::u16string_view kKinds[] = {u" ",  u"\u00A0", u"\u202F", u"\u2009", u".",
                                                   u",",  u"'",      u"\u2019", u"\u02BC"};
  return std::find(std::begin(kKinds), std::end(kKinds), std::u16string_view(separator)) != std::end(kKinds);
}

// A text and what Parse must answer for it: the amount, or NaN.
struct Reading {
  std::u16string text;
  double amount;
  const char* made;  // how the text was made from Format's
};

inline double Signed(bool negative, double magnitude) { return negative && magnitude != 0.0 ? -magnitude : magnitude; }

// Texts made from `written`, Format's text of an amount by the pattern
// `negative` says, with the amounts the README's reading gives them: a
// thousands separator moved by a digit, dropped, or all of them dropped; a
// digit more in the leftmost group; the decimal point and the thousands
// separator swapped; and where the patterns hold no literal text but
// spaces and parentheses, a sign added before the text or after the number,
// doubled, moved, or written as U+2212.
// `localeGrouping` is the grouping of the instance's own format, which the
// second reading groups by.
inline std::vector<Reading> Readings(const std::u16string& written, bool negative, const std::u16string& point,
                                     const std::u16string& separator, const std::optional<Grouping>& grouping,
                                     const Grouping& localeGrouping, bool plainLiterals) {
  std::vector<Reading> out;
  const std::optional<NumberSpan> span = FindNumber(written, point);
  if (!span) return out;
  const std::u16string before = written.substr(0, span->begin), after = written.substr(span->end);
  const std::u16string number = written.substr(span->begin, span->end - span->begin);
  const std::optional<double> shown = ReadNumber(number, point, separator, grouping.value_or(Grouping{}));
  if (!shown) return out;
  out.push_back({written, Signed(negative, *shown), "Format's own text"});
  auto add = [&](const std::u16string& changed, const char* made) {
    if (!grouping) return;
    std::optional<double> read = ReadNumber(changed, point, separator, *grouping);
    if (!read && OtherKindSeparator(separator) && separator != point)
      read = ReadNumber(changed, point, separator, localeGrouping);
    out.push_back({before + changed + after, read ? Signed(negative, *read) : std::nan(""), made});
  };
  if (!separator.empty()) {
    std::vector<size_t> places;
    for (size_t at = number.find(separator); at != std::u16string::npos; at = number.find(separator, at + 1))
      places.push_back(at);
    // The leftmost and the rightmost separator: each Parse reads the text
    // a character at a time through the host, so a few texts an amount.
    if (places.size() > 2) places.erase(places.begin() + 1, places.end() - 1);
    for (size_t at : places) {
      std::u16string dropped = number;
      add(dropped.erase(at, separator.size()), "a thousands separator dropped");
      const size_t end = at + separator.size();
      // One digit to the left or to the right, still between digits.
      if (at >= 2 && number[at - 1] >= u'0' && number[at - 1] <= u'9' && number[at - 2] >= u'0' && number[at - 2] <= u'9') {
        std::u16string moved = number;
        moved.erase(at, separator.size());
        add(moved.insert(at - 1, separator), "a thousands separator moved left");
      }
      if (end + 1 < number.size() && number[end] >= u'0' && number[end] <= u'9' && number[end + 1] >= u'0' &&
          number[end + 1] <= u'9') {
        std::u16string moved = number;
        moved.insert(end + 1, separator);
        add(moved.erase(at, separator.size()), "a thousands separator moved right");
      }
    }
    if (!places.empty()) {
      std::u16string none;
      for (size_t i = 0; i < number.size();) {
        if (number.compare(i, separator.size(), separator) == 0) {
          i += separator.size();
        } else {
          none.push_back(number[i++]);
        }
      }
      add(none, "every thousands separator dropped");
      add(u"7" + number, "a digit more in the leftmost group");
    }
    // The point and the separator swapped.
    std::u16string swapped;
    for (size_t i = 0; i < number.size();) {
      if (number.compare(i, point.size(), point) == 0) {
        swapped += separator;
        i += point.size();
      } else if (number.compare(i, separator.size(), separator) == 0) {
        swapped += point;
        i += separator.size();
      } else {
        swapped.push_back(number[i++]);
      }
    }
    add(swapped, "the decimal point and the thousands separator swapped");
  }
  if (!plainLiterals) return out;
  // A dash right after a point with no fraction digits is a price's, not a sign.
  const bool priceDash = number.size() >= point.size() && number.compare(number.size() - point.size(), point.size(), point) == 0;
  const size_t dashes = std::count(written.begin(), written.end(), u'-');
  const bool parentheses = written.find(u'(') != std::u16string::npos;
  const double amount = Signed(negative, *shown), flipped = Signed(true, *shown);
  if (!negative) {
    out.push_back({u"-" + written, flipped, "a sign before a positive amount"});
    out.push_back({u"\u2212" + written, flipped, "U+2212 before a positive amount"});
    out.push_back({u"+" + written, *shown, "a plus before a positive amount"});
    if (!priceDash) out.push_back({before + number + u"-" + after, flipped, "a sign after a positive amount's number"});
    return out;
  }
  out.push_back({u"-" + written, std::nan(""), "a second sign before a negative amount"});
  if (dashes != 1 || parentheses) return out;
  std::u16string unsigned_ = written;
  const size_t dash = unsigned_.find(u'-');
  unsigned_.erase(dash, 1);
  out.push_back({u"-" + unsigned_, amount, "a negative amount's sign moved to the front"});
  if (!priceDash && dash >= span->end) {
    out.push_back({before + number + u"--" + after.substr(0, dash - span->end) + after.substr(dash - span->end + 1),
                   std::nan(""), "a negative amount's sign doubled after the number"});
  }
  if (!priceDash) {
    const std::u16string rest = dash < span->begin ? before.substr(0, dash) + before.substr(dash + 1) : before;
    const std::u16string tail = dash >= span->end ? after.substr(0, dash - span->end) + after.substr(dash - span->end + 1) : after;
    out.push_back({rest + number + u"-" + tail, amount, "a negative amount's sign moved right after the number"});
  }
  if (dash < span->begin) {
    std::u16string minus = written;
    minus[dash] = u'\u2212';
    out.push_back({minus, amount, "a negative amount's sign written as U+2212"});
  }
  return out;
}

}  // namespace parse_invariant
