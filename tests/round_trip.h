// What Parse must read back from what Format wrote, for the round-trip
// sweeps natively and under Wine: the amounts, the caller patterns and the
// amount Format shows.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace round_trip {

const double kRoundTripAmounts[] = {0,      0.01,   -0.01,        0.5,  0.125, 1.005,   2.675,   -0.75,
                           1234.5, -1234.5, 999.995,     12345678.9, -12345678.91, 1e12, -1e12,
                           999999999999.99};

// Caller pattern pairs of each shape, as UTF-8.
struct CallerPatterns {
  const char* positive;
  const char* negative;
};
const CallerPatterns kCallerPatterns[] = {
    {"$#,##0.00", "($#,##0.00)"},     {"#,##,##0.00 $", ""}, {"$#,##0", "-$#,##0"},
    {"#,##0.### Kč", "-#,##0.### Kč"}, {"0.00", "0.00-"},     {"#,,##0.0", "(#,,##0.0)"},
    {"€ #,##0.## Kč", "0.0,0-"},      {"$ #,##0.", "$ -#,##0."},
};

// `amount` as Format shows it, by the user's format or a caller's: rounded
// half away from zero at `digits`, on its shortest decimal text.
inline double RoundedAsMoney(double amount, int digits) {
  char buffer[512];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, amount < 0 ? -amount : amount, std::chars_format::fixed);
  std::string text(buffer, written.ptr);
  const size_t point = text.find('.');
  if (point != std::string::npos && text.size() - point - 1 > static_cast<size_t>(digits)) {
    bool up = text[point + 1 + static_cast<size_t>(digits)] >= '5';
    text.resize(point + (digits > 0 ? 1 + static_cast<size_t>(digits) : 0));
    for (size_t i = text.size(); up && i-- > 0;) {
      if (text[i] == '.') continue;
      if (text[i] != '9') {
        ++text[i];
        up = false;
        break;
      }
      text[i] = '0';
    }
    if (up) text.insert(text.begin(), '1');
  }
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return amount < 0 ? -rounded : rounded;
}

// The fraction digits a caller pattern shows, required and optional, after
// its last "."; 0 without one.
inline int ShownDigits(const char* pattern) {
  int digits = 0;
  bool point = false;
  for (const char* c = pattern; *c != '\0'; ++c) {
    if (*c == '.') point = true, digits = 0;
    else if (point && (*c == '0' || *c == '#')) ++digits;
  }
  return digits;
}

}  // namespace round_trip
