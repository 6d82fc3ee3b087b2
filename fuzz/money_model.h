// A small model of CurrencyFormatter's money texts, written from the README's
// rules (Pattern language, and Behaviour: Rounding), for the session fuzz
// target to compare Format's answers with. It knows nothing of how the
// plug-in parses or renders; it reads a pattern's characters and prints a
// number as the rules say, over plain std::u16string.
//
// The rules, as the model reads them:
//  - The six characters 0 # , . $ - are special wherever they stand; every
//    other character is literal text. (Where the host cannot compare
//    strings, the plug-in cannot tell them apart: every character is
//    literal.)
//  - The text before the first of 0 # , . goes before the number; all
//    other literal text goes after it, in order (a pattern with none of
//    them: all of it). $ is the currency symbol, - the negative sign,
//    where they stand.
//  - Before the first ".", 0 and # are digit places; after a ".", 0 is a
//    required and # an optional fraction digit; another "." starts the
//    fraction afresh (the digits before it are dropped: "$#,##0.00 incl.
//    20% VAT" prints "$1,234.5 incl 2% VAT").
//  - Grouping: the digit places after the last "," are the size of the
//    rightmost group; with two or more ",", the places between the last two
//    are the size of every further group (none there: one group only);
//    with one ",", every group has the rightmost's size. No digit place
//    after the last "," (a "," after the "." counts too): no grouping.
//  - The integer part is printed whole, at least one digit.
//  - The user's own pattern (Format(value)) and a caller's alike: the
//    amount rounds first as the system shows money: at the pattern's
//    fraction digits d (required and optional; 0 without "." or without a
//    digit after it), half away from zero, on its shortest round-trip
//    decimal text; as it is where the rounded value is 2^53 / 10^d or more
//    or d is more than 22. Then it is printed at d digits by the double's
//    binary value, and trailing zeros of the optional digits are dropped
//    (with the separator, when no digit is left); with "." and no fraction
//    digit the separator follows the whole units.
//  - NaN and the infinities give the empty text.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "fuzz/model_text.h"

namespace model {

enum class Piece { kLiteral, kSymbol, kSign };

struct PatternPiece {
  Piece kind;
  Text text;  // the literal text; for the symbol and the sign, what stands there
};

struct Pattern {
  std::vector<PatternPiece> before;  // the text before the first of 0 # , .
  std::vector<PatternPiece> after;   // every other piece of text, in order
  bool point = false;
  int32_t required = 0;  // "0" after the last "."
  int32_t optional = 0;  // "#" after the last "."
  int32_t commas = 0;
  int32_t placesAfterLastComma = 0;
  int32_t placesBetweenLastCommas = 0;
  // The fraction digits the pattern shows.
  int32_t Shown() const { return point ? required + optional : 0; }
  bool HasSymbol() const {
    for (const auto* list : {&before, &after})
      for (const PatternPiece& p : *list)
        if (p.kind == Piece::kSymbol) return true;
    return false;
  }
};

// Reads a pattern's characters by the rules above.
inline Pattern ReadPattern(const std::vector<Char>& chars, bool marksKnown) {
  Pattern p;
  bool placeholderSeen = false;
  std::vector<Char> run;
  auto list = [&]() -> std::vector<PatternPiece>& { return placeholderSeen ? p.after : p.before; };
  auto endRun = [&] {
    if (!run.empty()) list().push_back({Piece::kLiteral, Join(run)});
    run.clear();
  };
  for (const Char& c : chars) {
    const char16_t mark = marksKnown && c.units.size() == 1 && !c.broken ? c.units[0] : u'\0';
    switch (mark) {
      case u'$':
      case u'-':
        endRun();
        list().push_back({mark == u'$' ? Piece::kSymbol : Piece::kSign, {}});
        break;
      case u'0':
      case u'#':
      case u',':
      case u'.':
        endRun();
        placeholderSeen = true;
        if (mark == u'.') {
          p.point = true;
          p.required = p.optional = 0;
        } else if (mark == u',') {
          ++p.commas;
          p.placesBetweenLastCommas = p.placesAfterLastComma;
          p.placesAfterLastComma = 0;
        } else if (!p.point) {
          ++p.placesAfterLastComma;
        } else if (mark == u'0') {
          ++p.required;
        } else {
          ++p.optional;
        }
        break;
      default: run.push_back(c); break;
    }
  }
  endRun();
  // A pattern without a digit place, "." or ",": all its text follows the
  // number (which shows as "0" and its fraction, if any).
  if (!placeholderSeen) std::swap(p.before, p.after);
  return p;
}

// ---- numbers ---------------------------------------------------------------------------

// Half away from zero at `digits` fraction digits on the shortest round-trip
// text of `magnitude` (>= 0); as it is where the rules say so.
inline double RoundAsMoney(double magnitude, int32_t digits) {
  if (!(magnitude > 0.0) || !std::isfinite(magnitude) || digits < 0 || digits > 22) return magnitude;
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  const std::string_view s(text, static_cast<size_t>(written.ptr - text));
  const size_t e = s.find('e');
  std::string mantissa;
  for (char c : s.substr(0, e))
    if (c != '.') mantissa.push_back(c);
  int32_t exponent = 0;
  std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
  // The digits of magnitude * 10^digits before its point, and the one after.
  const int64_t whole = int64_t{exponent} + 1 + digits;
  std::string units;
  for (int64_t i = 0; i < whole; ++i) units.push_back(i < static_cast<int64_t>(mantissa.size()) ? mantissa[i] : '0');
  const char next = whole >= 0 && whole < static_cast<int64_t>(mantissa.size()) ? mantissa[whole] : '0';
  if (next >= '5') {
    // One more unit, carried.
    size_t i = units.size();
    while (i > 0 && units[i - 1] == '9') units[--i] = '0';
    if (i == 0) units.insert(units.begin(), '1');
    else ++units[i - 1];
  }
  units.erase(0, units.find_first_not_of('0'));
  if (units.empty()) return 0.0;
  if (units.size() > 16) return magnitude;
  uint64_t count = 0;
  std::from_chars(units.data(), units.data() + units.size(), count);
  if (count >= (uint64_t{1} << 53)) return magnitude;
  // The nearest double to the rounded decimal.
  std::string decimal = units;
  if (static_cast<int32_t>(decimal.size()) <= digits) decimal.insert(0, static_cast<size_t>(digits) + 1 - decimal.size(), '0');
  decimal.insert(decimal.size() - static_cast<size_t>(digits), ".");
  double rounded = 0.0;
  std::from_chars(decimal.data(), decimal.data() + decimal.size(), rounded);
  return rounded;
}

// `value` in fixed notation with `digits` fraction digits, rounded by its
// binary value, ties to even (as the host's Format prints it).
inline std::string Fixed(double value, int32_t digits) {
  std::string text(400 + static_cast<size_t>(digits), '\0');
  const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, digits);
  text.resize(static_cast<size_t>(written.ptr - text.data()));
  return text;
}

// The number's digits as a pattern shows them.
struct Digits {
  std::string integer;   // at least one digit
  std::string fraction;  // the fraction digits shown
  bool point = false;    // whether the decimal separator shows
};

// `magnitude` >= 0, finite.
inline Digits NumberDigits(double magnitude, const Pattern& p) {
  Digits d;
  const int32_t shown = p.Shown();
  const double value = RoundAsMoney(magnitude, shown);
  if (shown == 0) {
    d.integer = Fixed(value, 0);
    d.point = p.point;
  } else {
    const std::string text = Fixed(value, shown);
    const size_t dot = text.find('.');
    d.integer = text.substr(0, dot);
    d.fraction = text.substr(dot + 1);
    while (static_cast<int32_t>(d.fraction.size()) > p.required && d.fraction.back() == '0') d.fraction.pop_back();
    d.point = !d.fraction.empty();
  }
  return d;
}

// The integer digits cut into groups, the rightmost first.
inline std::vector<std::string> Groups(const std::string& integer, const Pattern& p) {
  const int32_t rightmost = p.commas == 0 ? 0 : p.placesAfterLastComma;
  const int32_t further = p.commas >= 2 ? p.placesBetweenLastCommas : rightmost;
  std::vector<std::string> groups;
  size_t end = integer.size();
  int32_t size = rightmost;
  while (size > 0 && end > static_cast<size_t>(size)) {
    groups.push_back(integer.substr(end - static_cast<size_t>(size), static_cast<size_t>(size)));
    end -= static_cast<size_t>(size);
    size = further;
  }
  groups.push_back(integer.substr(0, end));
  return groups;
}

// ---- the whole text ------------------------------------------------------------------

// What a money text is made of, in order; `ambiguous` where two neighbours
// meet at broken characters (a byte-wise join may show them otherwise).
struct Money {
  std::u16string units;
  bool ambiguous = false;
};

class MoneyBuilder {
 public:
  void Add(const Text& t) {
    if (t.units.empty()) return;
    if (last_.has_value() && *last_ && t.brokenFront) money_.ambiguous = true;
    money_.units += t.units;
    last_ = t.brokenBack;
  }
  void Add(std::u16string_view ascii) { Add(Text{std::u16string(ascii), false, false}); }
  Money Done() const { return money_; }

 private:
  Money money_;
  std::optional<bool> last_;
};

inline std::u16string Ascii(std::string_view digits) { return std::u16string(digits.begin(), digits.end()); }

// The texts a money text is made of besides the pattern: the currency
// symbol and the monetary separators, as the instance holds them.
struct MoneyTexts {
  Text symbol, point, separator;
};

// The money text of `value` by the positive and negative pattern's
// characters, the user's own (Format(value)) or a caller's.
inline Money FormatMoney(double value, const std::vector<Char>& positive, const std::vector<Char>& negative,
                         const MoneyTexts& texts) {
  if (!std::isfinite(value)) return {};
  const bool negativeAmount = value < 0.0;
  std::vector<Char> chars = negativeAmount ? negative : positive;
  if (negativeAmount && negative.empty()) {
    chars = positive;
    chars.insert(chars.begin(), Char{u"-", false});
  }
  const Pattern p = ReadPattern(chars, true);
  const Digits d = NumberDigits(std::fabs(value), p);
  MoneyBuilder out;
  auto piece = [&](const PatternPiece& x) {
    switch (x.kind) {
      case Piece::kLiteral: out.Add(x.text); break;
      case Piece::kSymbol: out.Add(texts.symbol); break;
      case Piece::kSign: out.Add(u"-"); break;
    }
  };
  for (const PatternPiece& x : p.before) piece(x);
  const std::vector<std::string> groups = Groups(d.integer, p);
  for (size_t i = groups.size(); i-- > 0;) {
    out.Add(Ascii(groups[i]));
    if (i > 0) out.Add(texts.separator);
  }
  if (d.point) {
    out.Add(texts.point);
    out.Add(Ascii(d.fraction));
  }
  for (const PatternPiece& x : p.after) piece(x);
  return out.Done();
}

}  // namespace model
