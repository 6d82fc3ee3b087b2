// Instructions per call, counted by callgrind rather than timed: the same
// count on every run, for the plug-in's calls and for the C library's
// strfmon_l and ICU doing the same work. tools/bench-instructions.sh runs
// this under valgrind --tool=callgrind --collect-atstart=no and reads each
// case's dump by object (the plug-in, the stand-in host, the C library...).
//
//   instructions CASE   (Format1, Format3, UseLocale, Strfmon, Icu)
//
// The case runs its call kCalls times after a warm-up; only those calls are
// counted, and the count is dumped as the case's name.
#include <monetary.h>
#include <unicode/unum.h>
#include <valgrind/callgrind.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

#include "host/host.h"

namespace {

constexpr int kCalls = 1000;
constexpr double kAmounts[] = {1234.5, -1234.5, 0.25, 1234567.0, -12345678.9, 42.0, 999999.99, -0.75};
constexpr size_t kAmountCount = sizeof kAmounts / sizeof kAmounts[0];

typedef HostString(HOST_CALL* Format1Fn)(void* instance, double value);
typedef HostString(HOST_CALL* Format3Fn)(void* instance, double value, HostString positive, HostString negative);
typedef HostBoolean(HOST_CALL* UseLocaleFn)(void* instance, HostString tag);

template <typename Fn>
Fn Find(const host::Class& cls, const char* name, size_t arguments) {
  bool isInstance = false;
  const host::Method* m = host::find_method(cls, name, arguments, &isInstance);
  return m == nullptr ? nullptr : reinterpret_cast<Fn>(m->function);
}

// Runs `call` once to warm up, then kCalls times counted.
template <typename Call>
void Count(const char* name, Call call) {
  call(0);
  CALLGRIND_TOGGLE_COLLECT;
  for (int i = 0; i < kCalls; ++i) call(i);
  CALLGRIND_TOGGLE_COLLECT;
  CALLGRIND_DUMP_STATS_AT(name);
}

int Plugin(const std::string& which) {
  std::string error;
  if (!host::load_plugin(LOCALE_PLUGIN_PATH, &error)) {
    std::fprintf(stderr, "plug-in not loaded: %s\n", error.c_str());
    return 1;
  }
  const host::Class* cls = host::find_class("CurrencyFormatter");
  if (cls == nullptr) return 1;
  Format1Fn format1 = Find<Format1Fn>(*cls, "Format", 1);
  Format3Fn format3 = Find<Format3Fn>(*cls, "Format", 3);
  UseLocaleFn useLocale = Find<UseLocaleFn>(*cls, "UseLocale", 1);
  if (format1 == nullptr || format3 == nullptr || useLocale == nullptr) return 1;
  host::Instance* instance = host::create_instance(*cls);
  void* address = host::instance_address(instance);
  HostString positive = host::make_string("$#,##0.00", host::kASCII);
  HostString negative = host::make_string("($#,##0.00)", host::kASCII);
  HostString tag = host::make_string("de-DE", host::kASCII);
  if (which == "Format1") {
    Count("Format1", [&](int i) { host::unlock(format1(address, kAmounts[i % kAmountCount])); });
  } else if (which == "Format3") {
    Count("Format3", [&](int i) { host::unlock(format3(address, kAmounts[i % kAmountCount], positive, negative)); });
  } else if (which == "UseLocale") {
    Count("UseLocale", [&](int) { useLocale(address, tag); });
  } else {
    return 2;
  }
  for (HostString s : {positive, negative, tag}) host::unlock(s);
  host::destroy_instance(instance);
  return 0;
}

int Strfmon() {
  locale_t locale = newlocale(LC_ALL_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return 1;
  char buffer[64];
  Count("Strfmon", [&](int i) { strfmon_l(buffer, sizeof buffer, locale, "%n", kAmounts[i % kAmountCount]); });
  freelocale(locale);
  return 0;
}

int Icu() {
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, "en_US", nullptr, &status);
  if (U_FAILURE(status)) return 1;
  UChar buffer[64];
  Count("Icu", [&](int i) {
    UErrorCode s = U_ZERO_ERROR;
    unum_formatDouble(format, kAmounts[i % kAmountCount], buffer, 64, nullptr, &s);
  });
  unum_close(format);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("LC_ALL", "en_US.UTF-8", 1);
  std::setlocale(LC_ALL, "");
  if (argc != 2) return 2;
  const std::string which = argv[1];
  if (which == "Strfmon") return Strfmon();
  if (which == "Icu") return Icu();
  return Plugin(which);
}
