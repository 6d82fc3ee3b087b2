// Shared pieces of the fuzz targets: starting the plug-in on the stand-in
// host, picking doubles that reach every corner of the formatter, and the
// invariants every input must keep.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "host/host.h"
#include "plugin/entry.h"
#include "system/fake.h"

namespace fuzzing {

// Aborts (which libFuzzer reports as a crash and keeps the input) with a reason.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
  for (const std::string& report : host::misuse_reports()) std::fprintf(stderr, "  misuse: %s\n", report.c_str());
  std::abort();
}

// A fresh host and a freshly started plug-in over the fake layer as scripted.
inline void StartPlugin() {
  host::reset();
  host::reset_strings();
  PluginResetForTests();
  host::start_plugin(REALPluginMain);
  fake::clear_counts();
}

// Every host string the input made is gone and none was misused.
inline void CheckAccounting() {
  host::Accounting a = host::accounting();
  if (a.live != 0) Fail("host strings left alive:", std::to_string(a.live));
  if (a.misuse != 0) Fail("host string misuse:", std::to_string(a.misuse));
}

// A double from the input: either one of the values that sit on an edge of
// the formatter (so that the fuzzer meets them at once), or any 64-bit pattern
// (NaN payloads, subnormals, huge magnitudes).
inline double ConsumeAmount(FuzzedDataProvider& in) {
  static const double kEdges[] = {
      std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      0.0,
      -0.0,
      std::numeric_limits<double>::denorm_min(),
      -std::numeric_limits<double>::denorm_min(),
      std::numeric_limits<double>::min(),
      std::numeric_limits<double>::max(),
      -std::numeric_limits<double>::max(),
      2147483647.0,
      2147483647.5,
      2147483648.0,
      -2147483648.0,
      -2147483649.0,
      4294967296.0,
      9007199254740993.0,
      1e15,
      1e300,
      0.995,
      0.996,
      // Cent ties on their shortest text, where rounding by the binary value
      // and by the shown digits part ways.
      0.125,
      -0.125,
      1.005,
      2.675,
      1234.125,
      0.9999999999999999,
      -0.004,
      1234.5,
      -1234.5,
      12345678.9,
  };
  constexpr uint8_t kEdgeCount = sizeof kEdges / sizeof kEdges[0];
  uint8_t pick = in.ConsumeIntegral<uint8_t>();
  if (pick < kEdgeCount) return kEdges[pick];
  uint64_t bits = in.ConsumeIntegral<uint64_t>();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Decimal digits of the integer part of |value| (1 for magnitudes below one,
// 0 for NaN and the infinities).
inline int64_t IntegerDigits(double value) {
  if (!std::isfinite(value)) return 0;
  double magnitude = std::fabs(value);
  if (magnitude < 10.0) return 1;
  return static_cast<int64_t>(std::floor(std::log10(magnitude))) + 2;  // +1 for log10 rounding
}

}  // namespace fuzzing
