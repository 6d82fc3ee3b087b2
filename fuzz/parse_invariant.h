// The session target's invariant for CurrencyFormatter.Parse, judged by
// value: a text Format wrote (by the same instance, with the same patterns)
// reads as the signed amount its digits show (0 for a negative amount shown
// as zero), and texts made from it (a group moved, a sign moved or doubled,
// the separators swapped: amount_reading.h) read as the README's "Reading
// amounts" says, their amount or NaN. It is checked for the amount a Parse
// call read and for one more amount from the input.
//
// It holds where Format's texts can be read unambiguously, which the check
// asks first: the host serves every entry and global method, a caller's
// negative pattern shows a sign or a parenthesis and the positive one
// neither, the decimal point is not empty, and the decimal point, the thousands separator, the
// symbol and the literal text of the caller's patterns share no character
// with each other that is not theirs alone (no digits, signs, parentheses or
// the four spaces in the point or the symbol; none of the point's or the
// separator's characters in the symbol or the literal text).
//
// The same holds for Format's text with stand-ins in it (money/
// amount_stand_ins.h: the digits of another script, fullwidth signs and
// parentheses, a bidi mark, a tab and a line break around it), which reads
// as the text itself, where the locale's own characters and the caller's
// literal text hold no stand-in that would be read in another's place.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/amount_reading.h"
#include "fuzz/money_model.h"
#include "host/host.h"
#include "money/amount_stand_ins.h"
#include "tests/unit/registered_methods.h"

namespace parse_invariant {

// Code points of UTF-8 text (the host's decoding is valid UTF-8).
inline std::u32string CodePoints(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

// The characters Parse gives a meaning of their own.
inline bool Special(char32_t c) {
  return (c >= U'0' && c <= U'9') || c == U' ' || c == 0xA0 || c == 0x202F || c == 0x2009 || c == U'-' ||
         c == 0x2212 || c == U'+' || c == U'(' || c == U')';
}

inline bool SharesAny(const std::u32string& a, const std::u32string& b) {
  return a.find_first_of(b) != std::u32string::npos;
}

inline bool HostComplete() {
  for (std::string_view entry : host::entry_names()) {
    if (entry == "REALGetRBVersion") continue;
    if (host::resolver()(std::string(entry).c_str()) == nullptr) return false;
  }
  using LoadGlobal = void* (HOST_CALL*)(const char*, const char*);
  const auto load = reinterpret_cast<LoadGlobal>(host::resolver()("REALLoadGlobalMethod"));
  for (std::string_view declaration : host::global_method_declarations()) {
    if (load(nullptr, std::string(declaration).c_str()) == nullptr) return false;
  }
  return true;
}

inline std::optional<host::Value> CallFormatter(const char* name, std::vector<host::Value> args,
                                                host::Instance* instance) {
  const host::Class* cls = host::find_class("CurrencyFormatter");
  bool isInstance = false;
  const host::Method* m = cls == nullptr ? nullptr : host::find_method(*cls, name, args.size(), &isInstance);
  if (m == nullptr) fuzzing::Fail("no CurrencyFormatter method", name);
  return host::call(*m, args, instance);
}

inline std::string Accessor(const char* name, host::Instance* instance) {
  std::optional<host::Value> v = CallFormatter(name, {}, instance);
  HostString* s = v ? std::get_if<HostString>(&*v) : nullptr;
  if (s == nullptr) return {};
  std::string text = host::to_utf8(*s);
  host::unlock(*s);
  return text;
}

// The literal characters of a caller's pattern, as the model of the pattern
// rules reads them (money_model.h): all but the pattern's own characters.
inline std::u32string Literal(HostString pattern) {
  const model::Pattern p =
      model::ReadPattern(model::Characters(host::bytes_of(pattern), host::encoding_of(pattern)), true);
  std::u16string units;
  for (const auto* pieces : {&p.before, &p.after}) {
    for (const model::PatternPiece& piece : *pieces) {
      if (piece.kind == model::Piece::kLiteral) units += piece.text.units;
    }
  }
  return CodePoints(model::Utf8(units));
}

inline bool Unambiguous(const std::vector<host::Value>& args, host::Instance* instance) {
  if (!HostComplete()) return false;
  const std::u32string point = CodePoints(Accessor("DecimalPoint", instance));
  const std::u32string separator = CodePoints(Accessor("ThousandsSeparator", instance));
  const std::u32string symbol = CodePoints(Accessor("CurrencySymbol", instance));
  if (point.empty() || SharesAny(point, separator)) return false;
  for (char32_t c : point) {
    if (Special(c)) return false;
  }
  for (char32_t c : separator) {
    if (Special(c) && !(separator.size() == 1 && (c == U' ' || c == 0xA0 || c == 0x202F || c == 0x2009))) return false;
  }
  for (char32_t c : symbol) {
    if (Special(c)) return false;
  }
  if (SharesAny(symbol, point) || SharesAny(symbol, separator)) return false;
  if (args.size() == 3) {
    // The sign must tell the patterns apart: the positive one has no "-" or
    // "(", the negative one (or "-" and the positive one, for an empty one)
    // has one. Otherwise a negative amount's text may fit the positive
    // pattern and read, rightly, as positive, which the positive pattern
    // then shows at other digits.
    const std::string positive = host::to_utf8(std::get<HostString>(args[1]));
    const std::string negative = host::to_utf8(std::get<HostString>(args[2]));
    if (positive.find_first_of("-(") != std::string::npos) return false;
    if (!negative.empty() && negative.find_first_of("-(") == std::string::npos) return false;
  }
  for (size_t i = 1; i < args.size(); ++i) {
    const std::u32string literal = Literal(std::get<HostString>(args[i]));
    if (SharesAny(literal, point) || SharesAny(literal, separator)) return false;
    for (char32_t c : literal) {
      if (c >= U'0' && c <= U'9') return false;
    }
  }
  return true;
}

// Format of `value` with the Parse call's patterns (args[1], args[2]), or
// null when it gives none.
inline HostString FormatBack(double value, const std::vector<host::Value>& args, host::Instance* instance) {
  std::vector<host::Value> formatArgs = {value};
  if (args.size() == 3) formatArgs.insert(formatArgs.end(), {args[1], args[2]});
  std::optional<host::Value> v = CallFormatter("Format", formatArgs, instance);
  HostString* s = v ? std::get_if<HostString>(&*v) : nullptr;
  return s == nullptr ? nullptr : *s;
}

inline double ParseWith(HostString text, const std::vector<host::Value>& args, host::Instance* instance) {
  std::vector<host::Value> parseArgs = {text};
  if (args.size() == 3) parseArgs.insert(parseArgs.end(), {args[1], args[2]});
  std::optional<host::Value> v = CallFormatter("Parse", parseArgs, instance);
  if (!v || !std::holds_alternative<double>(*v)) fuzzing::Fail("Parse refused its own arguments");
  return std::get<double>(*v);
}

// A broken invariant, with the two amounts it found after `detail`.
inline void FailWithAmounts(const char* what, const std::string& detail, double first, const char* between,
                            double second) {
  char numbers[80];
  std::snprintf(numbers, sizeof numbers, "%.17g%s%.17g", first, between, second);
  fuzzing::Fail(what, detail + numbers);
}

inline std::string Shown(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Format's text of `start` and the texts made from it each read as the
// README says they do.
inline void CheckReadings(const RegisteredMethod& t, double start, const std::vector<host::Value>& args,
                          host::Instance* instance) {
  HostString written = FormatBack(start, args, instance);
  const std::u16string text = model::Decode(host::bytes_of(written), host::encoding_of(written)).units;
  host::unlock(written);
  const std::u16string point = model::Utf16FromUtf8(Accessor("DecimalPoint", instance));
  const std::u16string separator = model::Utf16FromUtf8(Accessor("ThousandsSeparator", instance));
  // The patterns Parse reads by: the caller's, or the instance's own.
  std::vector<model::Char> positive, negative;
  if (args.size() == 3) {
    for (auto [i, out] : {std::pair{size_t{1}, &positive}, std::pair{size_t{2}, &negative}}) {
      const HostString pattern = std::get<HostString>(args[i]);
      *out = model::Characters(host::bytes_of(pattern), host::encoding_of(pattern));
    }
  } else {
    positive = model::Characters(Accessor("PositiveCurrencyFormat", instance), host::kUTF8);
    negative = model::Characters(Accessor("NegativeCurrencyFormat", instance), host::kUTF8);
  }
  if (negative.empty()) negative = positive;
  // Groups are judged where both patterns group alike.
  std::optional<Grouping> grouping;
  if (GroupingOf(positive) == GroupingOf(negative)) grouping = GroupingOf(positive);
  bool plainLiterals = true;
  for (const auto* pattern : {&positive, &negative}) {
    const model::Pattern p = model::ReadPattern(*pattern, true);
    for (const auto* pieces : {&p.before, &p.after}) {
      for (const model::PatternPiece& piece : *pieces) {
        if (piece.kind == model::Piece::kLiteral && piece.text.units.find_first_not_of(u" ()") != std::u16string::npos)
          plainLiterals = false;
      }
    }
  }
  const Grouping localeGrouping =
      GroupingOf(model::Characters(Accessor("PositiveCurrencyFormat", instance), host::kUTF8));
  for (const Reading& r : Readings(text, start < 0.0, point, separator, grouping, localeGrouping, plainLiterals)) {
    HostString made = host::make_string(model::Utf16Bytes(r.text), host::kUTF16);
    const double got = ParseWith(made, args, instance);
    host::unlock(made);
    const bool right = r.amount != r.amount ? got != got : got == r.amount;
    if (!right) {
      fuzzing::Fail("Parse reads a text otherwise than the README's rules:",
                    t.Key() + ": \"" + model::Utf8(r.text) + "\" (" + r.made + ", from Format(" + Shown(start) +
                        ")) gave " + Shown(got) + ", not " + Shown(r.amount));
    }
  }
}

// The stand-in of `c` by its index in the table, or kStandInNone.
inline StandInKind StandInKindOf(char32_t c) {
  const char32_t* table = StandInCharacters();
  int32_t low = 0, high = kStandInCount;
  while (low < high) {
    const int32_t mid = (low + high) / 2;
    if (table[mid] < c) low = mid + 1;
    else high = mid;
  }
  return low < kStandInCount && table[low] == c ? StandInAt(low).kind : kStandInNone;
}

// Whether stand-ins in Format's text read as what they stand for: no
// character of the symbol but a currency sign, none of the caller's literal
// text, and no space, mark or line break in the point or the separator, is
// itself one.
inline bool StandInsReadBack(const std::vector<host::Value>& args, host::Instance* instance) {
  for (char32_t c : CodePoints(Accessor("CurrencySymbol", instance))) {
    const StandInKind kind = StandInKindOf(c);
    if (kind != kStandInNone && kind != kStandInCurrencySign) return false;
  }
  for (const char* name : {"DecimalPoint", "ThousandsSeparator"}) {
    for (char32_t c : CodePoints(Accessor(name, instance))) {
      const StandInKind kind = StandInKindOf(c);
      if (kind == kStandInSpace || kind == kStandInIgnored || kind == kStandInLineBreak) return false;
    }
  }
  for (size_t i = 1; i < args.size(); ++i) {
    for (char32_t c : Literal(std::get<HostString>(args[i]))) {
      if (StandInKindOf(c) != kStandInNone) return false;
    }
  }
  return true;
}

// Format's text with stand-ins from the input: every ASCII digit in one
// other script, "-", "+", "(" and ")" in fullwidth or not, a bidi mark and a
// tab or a line break around the text or not.
inline std::string WithStandIns(FuzzedDataProvider& in, const std::string& text) {
  static constexpr char32_t kZeros[] = {0x0660, 0x06F0, 0x0966, 0x09E6, 0x0E50, 0x0F20, 0x1040, 0x17E0, 0xFF10};
  const char32_t zero = kZeros[in.ConsumeIntegralInRange<size_t>(0, std::size(kZeros) - 1)];
  const bool fullwidth = in.ConsumeBool();
  const bool around = in.ConsumeBool();
  std::u16string out = around ? u"\t\u200F" : u"";
  for (char32_t c : CodePoints(text)) {
    if (c >= U'0' && c <= U'9') c = zero + (c - U'0');
    else if (fullwidth && (c == U'-' || c == U'+' || c == U'(' || c == U')')) c = c + 0xFEE0;
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  if (around) out += u"\u200E\r\n";
  return model::Utf8(out);
}

// After a call of either Parse (args: the text, then the patterns) that gave
// `value`: the amount read, and one amount from the input, each formatted by
// the same patterns, read back as the amount Format's digits show, and the
// texts made from Format's as the README reads them.
inline void Check(FuzzedDataProvider& in, const RegisteredMethod& t, const std::vector<host::Value>& args,
                  double value, host::Instance* instance) {
  if (value == std::numeric_limits<double>::infinity() || value == -std::numeric_limits<double>::infinity()) {
    fuzzing::Fail("Parse gave an infinity:", t.Key());
  }
  const double amount = fuzzing::ConsumeAmount(in);
  if (!Unambiguous(args, instance)) return;
  for (double start : {value, amount}) {
    if (start != start || start - start != 0) continue;  // NaN (no amount) and the infinities
    CheckReadings(t, start, args, instance);
    if (StandInsReadBack(args, instance)) {
      HostString written = FormatBack(start, args, instance);
      const std::string text = host::to_utf8(written);
      const std::string standing = WithStandIns(in, text);
      HostString typed = host::make_utf8(standing);
      const double own = ParseWith(written, args, instance);
      const double read = ParseWith(typed, args, instance);
      host::unlock(typed);
      if (!(read == own)) {
        FailWithAmounts("Format's text with stand-ins reads as another amount:",
                        t.Key() + ": \"" + standing + "\" for \"" + text + "\": ", read, ", not ", own);
      }
      host::unlock(written);
    }
  }
}

}  // namespace parse_invariant
