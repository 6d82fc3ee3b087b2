// The host's numeric Format, through the entry "REALLoadGlobalMethod" serves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/host.h"

namespace {

struct FormatCase {
  double value;
  const char* format;
  const char* expected;
};

TEST(HostFormat, RendersByPattern) {
  const double inf = std::numeric_limits<double>::infinity();
  const FormatCase cases[] = {
      // "0": the integer digits, no separator, exact.
      {0, "0", "0"},
      {1234, "0", "1234"},
      {2147483647.0, "0", "2147483647"},
      {1e15, "0", "1000000000000000"},
      {9007199254740993.0, "0", "9007199254740992"},
      {2.5, "0", "2"},  // an exact tie goes to even
      {3.5, "0", "4"},
      {-1234, "0", "-1234"},
      {-0.0, "0", "0"},
      {-0.4, "0", "0"},  // rounds to zero: no sign
      // "0." and zeros: fraction digits, correctly rounded.
      {0.25, "0.00", "0.25"},
      {0.996, "0.00", "1.00"},
      {0.995, "0.00", "0.99"},  // 0.995 is 0.99499999... as a double
      {0.125, "0.00", "0.12"},  // exactly half: to even
      {0.5, "0.", "0."},
      {0.0, "0.000", "0.000"},
      {0.1, "0.0000000000000000000000000", "0.1000000000000000055511151"},
      {-1.5, "0.0", "-1.5"},
      // Grouping and optional digits.
      {1234567, "#,##0.00", "1,234,567.00"},
      {123, "#,##0", "123"},
      {1000, "#,##0", "1,000"},
      {0.25, "#,##0.00", "0.25"},
      {-1234.5, "#,##0.00", "-1,234.50"},
      {0.25, "#.##", ".25"},
      {3, "#.##", "3."},
      {1.5, "0.0#", "1.5"},
      {1.257, "0.0#", "1.26"},
      {7, "000", "007"},
      {0, "#", ""},
      // Literals, percent and sections.
      {1234.5, "$#,##0.00", "$1,234.50"},
      {5, "0 \"units\"", "5 units"},
      {0.25, "0%", "25%"},
      {-5, "0;(0)", "(5)"},
      {0, "0;(0);zero", "zero"},
      {5, "none", "none"},
      // Special values and the empty pattern.
      {std::nan(""), "0.00", "NaN"},
      {inf, "0", "INF"},
      {-inf, "#,##0", "-INF"},
      {1234.5, "", "1234.5"},
  };
  auto load = reinterpret_cast<LoadGlobalMethodFn>(host::resolver()("REALLoadGlobalMethod"));
  auto format = reinterpret_cast<FormatFn>(load(nullptr, "Format(value as Double, format as String) as String"));
  ASSERT_NE(format, nullptr);
  host::reset_strings();
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " by \"" + c.format + "\"");
    HostString pattern = host::make_string(c.format, host::kASCII);
    HostString text = format(c.value, pattern);
    EXPECT_EQ(host::to_utf8(text), c.expected);
    EXPECT_EQ(host::encoding_of(text), host::kASCII);
    host::unlock(text);
    host::unlock(pattern);
  }
  HostString pattern = host::make_string("0", host::kASCII);
  HostString huge = format(1e300, pattern);  // every integer digit, exactly
  EXPECT_EQ(host::length_of(huge), 301);
  EXPECT_EQ(host::to_utf8(huge).substr(0, 30), "100000000000000005250476025520");
  host::unlock(huge);
  host::unlock(pattern);
  HostString text = format(42, nullptr);  // a null pattern is the empty one
  EXPECT_EQ(host::to_utf8(text), "42");
  host::unlock(text);
  EXPECT_EQ(host::accounting().live, 0);
  EXPECT_EQ(host::accounting().misuse, 0);
}

}  // namespace
