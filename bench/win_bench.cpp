// The Windows DLL's Format beside the Windows API's own currency formatter,
// GetCurrencyFormatW, for the same amounts under the user's locale. Google
// Benchmark has no Windows build here, so this program times its loops itself:
// each case runs in batches until a quarter second has passed, five times, and
// the median time per call is reported with the ratio to GetCurrencyFormatW and
// the host string operations per call.
//
//   win_bench [PLUGIN.dll]       (under Wine: tools/bench-windows.sh)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

constexpr double kAmounts[] = {1234.5, -1234.5, 0.25, 1234567.0, -12345678.9, 42.0, 999999.99, -0.75};
constexpr size_t kAmountCount = sizeof kAmounts / sizeof kAmounts[0];

typedef HostString(HOST_CALL* Format1Fn)(void* instance, double value);
typedef HostString(HOST_CALL* Format3Fn)(void* instance, double value, HostString positive, HostString negative);

template <typename Fn>
Fn FindFunction(const host::Class& cls, const char* name, size_t arguments) {
  bool isInstance = false;
  const host::Method* m = host::find_method(cls, name, arguments, &isInstance);
  return m == nullptr ? nullptr : reinterpret_cast<Fn>(m->function);
}

struct Result {
  const char* name;
  double nanoseconds;
  double hostOps;  // -1 where the host is not involved
};

// Median nanoseconds per call of body(i) over five timed runs.
template <typename Body>
Result Measure(const char* name, bool countsHostOps, Body body) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> perCall;
  int64_t calls = 0;
  const int64_t opsBefore = host::accounting().operations;
  for (int run = 0; run < 5; ++run) {
    int64_t n = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    while (elapsed < std::chrono::milliseconds(250)) {
      for (int i = 0; i < 1000; ++i) body(static_cast<size_t>(n++));
      elapsed = Clock::now() - start;
    }
    calls += n;
    perCall.push_back(std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(n));
  }
  std::sort(perCall.begin(), perCall.end());
  const double ops = static_cast<double>(host::accounting().operations - opsBefore) / static_cast<double>(calls);
  return {name, perCall[perCall.size() / 2], countsHostOps ? ops : -1.0};
}

std::string Narrow(const wchar_t* text) {
  char buffer[256];
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n - 1)) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : LOCALE_PLUGIN_PATH;
  if (const char* env = std::getenv("LOCALE_PLUGIN_PATH"); argc <= 1 && env != nullptr) path = env;
  std::string error;
  if (!host::load_plugin(path, &error)) {
    std::fprintf(stderr, "win_bench: %s\n", error.c_str());
    return 1;
  }
  const host::Class* formatter = host::find_class("CurrencyFormatter");
  if (formatter == nullptr) {
    std::fprintf(stderr, "win_bench: the plug-in registered no CurrencyFormatter\n");
    return 1;
  }
  Format1Fn format1 = FindFunction<Format1Fn>(*formatter, "Format", 1);
  Format3Fn format3 = FindFunction<Format3Fn>(*formatter, "Format", 3);
  if (format1 == nullptr || format3 == nullptr) {
    std::fprintf(stderr, "win_bench: Format is not registered\n");
    return 1;
  }
  host::Instance* instance = host::create_instance(*formatter);
  void* self = host::instance_address(instance);
  host::unlock(format1(self, 1.0));
  host::unlock(format1(self, -1.0));
  HostString positive = host::make_string("$#,##0.00", host::kASCII);
  HostString negative = host::make_string("($#,##0.00)", host::kASCII);

  // GetCurrencyFormatW takes the number as text: rendered once, outside the
  // timed loop, so this is the API's own cost alone.
  std::vector<std::wstring> numbers;
  for (double a : kAmounts) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.2f", a);
    numbers.emplace_back(buffer);
  }

  std::vector<Result> results;
  results.push_back(Measure("GetCurrencyFormatW", false, [&](size_t i) {
    wchar_t out[64];
    volatile int n = GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, numbers[i % kAmountCount].c_str(), nullptr, out, 64);
    (void)n;
  }));
  results.push_back(Measure("GetCurrencyFormatW+swprintf", false, [&](size_t i) {
    wchar_t number[64], out[64];
    std::swprintf(number, 64, L"%.2f", kAmounts[i % kAmountCount]);
    volatile int n = GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, number, nullptr, out, 64);
    (void)n;
  }));
  results.push_back(Measure("PluginFormat1", true, [&](size_t i) {
    host::unlock(format1(self, kAmounts[i % kAmountCount]));
  }));
  results.push_back(Measure("PluginFormat3", true, [&](size_t i) {
    host::unlock(format3(self, kAmounts[i % kAmountCount], positive, negative));
  }));

  const double api = results.front().nanoseconds;
  std::printf("%-30s %14s %20s %14s\n", "benchmark", "ns per call", "x GetCurrencyFormatW", "host ops/call");
  for (const Result& r : results) {
    std::printf("%-30s %14.1f %20.2f", r.name, r.nanoseconds, r.nanoseconds / api);
    if (r.hostOps >= 0) std::printf(" %14.1f\n", r.hostOps);
    else std::printf(" %14s\n", "-");
  }

  std::printf("\n%-14s %-20s %-20s\n", "amount", "Format/1", "GetCurrencyFormatW");
  for (size_t i = 0; i < 5; ++i) {
    HostString s = format1(self, kAmounts[i]);
    const std::string plugin = host::to_utf8(s);
    host::unlock(s);
    wchar_t out[64] = L"";
    GetCurrencyFormatW(LOCALE_USER_DEFAULT, 0, numbers[i].c_str(), nullptr, out, 64);
    std::printf("%-14.2f %-20s %-20s\n", kAmounts[i], plugin.c_str(), Narrow(out).c_str());
  }

  host::unlock(positive);
  host::unlock(negative);
  host::destroy_instance(instance);
  return 0;
}
