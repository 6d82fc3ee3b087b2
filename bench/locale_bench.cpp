// The plug-in's formatters beside the ones its users could call instead, for
// the same amounts under the same locale (en_US.UTF-8):
//
//   PluginFormat1      CurrencyFormatter.Format(value), patterns cached in the instance
//   PluginFormat3      CurrencyFormatter.Format(value, "$#,##0.00", "($#,##0.00)"), parsed per call
//   PluginMonthName    LocaleInfo.MonthName(n), one locale text query
//   Strfmon            the C library's strfmon("%n")
//   IcuCurrency        ICU's currency formatter (unum_formatDouble)
//   Snprintf           snprintf("%.2f"): the digits alone, the floor
//
// and the three-argument Format over patterns of 10, 1,000 and 100,000
// characters and amounts of 1, 5 and 10 digits, to show how cost grows; and
// reading money back:
//
//   PluginParse1       CurrencyFormatter.Parse(text) of the texts Format(value) gives for the amounts
//   PluginParse3       CurrencyFormatter.Parse(text, "$#,##0.00", "($#,##0.00)") of those texts
//   PluginParse1Length CurrencyFormatter.Parse(text) of an amount typed in 10, 1,000 and 100,000 characters
//
// and choosing another currency (PluginUseCurrency: UseCurrency("EUR", symbol, -1)
// with a symbol of 1 and of 3 characters); choosing a locale
// (PluginUseLocale: UseLocale("de-DE")), the first Format after a change of
// locale (PluginFirstFormatAfterUseLocale) and customers served in turn in
// 2 and 16 locales (PluginRotation); and LocaleFormatter's writing and
// reading on an instance of the user's locale:
//
//   PluginFormatNumber LocaleFormatter.FormatNumber(value, digits), at the locale's own digits (-1) and at 3
//   PluginParseNumber  LocaleFormatter.ParseNumber(text) of the texts FormatNumber(value, -1) gives
//   PluginFormatDate   LocaleFormatter.FormatDate(2026, 12, 22, longFormat), and FormatTime (PluginFormatTime)
//
// The plug-in is the shipped library, loaded by the stand-in host and called
// through its registered function addresses as a host would; its system layer
// reads the POSIX locale. Each plug-in benchmark reports host_ops: the host
// string operations (build, lock, unlock, add, compare, Len, Mid, Right,
// Format...) per call, as the stand-in host counts them. After the run a
// summary prints the time per call and the ratio to strfmon.
#include <benchmark/benchmark.h>
#include <monetary.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"

namespace {

// The same amounts for every formatter, cycled through call by call.
constexpr double kAmounts[] = {1234.5, -1234.5, 0.25, 1234567.0, -12345678.9, 42.0, 999999.99, -0.75};
constexpr size_t kAmountCount = sizeof kAmounts / sizeof kAmounts[0];

typedef HostString(HOST_CALL* Format1Fn)(void* instance, double value);
typedef HostString(HOST_CALL* Format3Fn)(void* instance, double value, HostString positive, HostString negative);
typedef HostString(HOST_CALL* IntegerToStringFn)(int32_t);
typedef double(HOST_CALL* Parse1Fn)(void* instance, HostString text);
typedef double(HOST_CALL* Parse3Fn)(void* instance, HostString text, HostString positive, HostString negative);

struct Plugin {
  bool ready = false;
  std::string error;
  host::Instance* formatter = nullptr;
  void* formatterAddress = nullptr;
  Format1Fn format1 = nullptr;
  Format3Fn format3 = nullptr;
  IntegerToStringFn monthName = nullptr;
  Parse1Fn parse1 = nullptr;
  Parse3Fn parse3 = nullptr;
};

template <typename Fn>
Fn FindFunction(const host::Class& cls, const char* name, size_t arguments) {
  bool isInstance = false;
  const host::Method* m = host::find_method(cls, name, arguments, &isInstance);
  return m == nullptr ? nullptr : reinterpret_cast<Fn>(m->function);
}

Plugin& LoadedPlugin() {
  static Plugin plugin = [] {
    Plugin p;
    if (!host::load_plugin(LOCALE_PLUGIN_PATH, &p.error)) return p;
    const host::Class* formatter = host::find_class("CurrencyFormatter");
    const host::Class* localeInfo = host::find_class("LocaleInfo");
    if (formatter == nullptr || localeInfo == nullptr) {
      p.error = "the plug-in registered no classes";
      return p;
    }
    p.format1 = FindFunction<Format1Fn>(*formatter, "Format", 1);
    p.format3 = FindFunction<Format3Fn>(*formatter, "Format", 3);
    p.monthName = FindFunction<IntegerToStringFn>(*localeInfo, "MonthName", 1);
    p.parse1 = FindFunction<Parse1Fn>(*formatter, "Parse", 1);
    p.parse3 = FindFunction<Parse3Fn>(*formatter, "Parse", 3);
    if (p.format1 == nullptr || p.format3 == nullptr || p.monthName == nullptr || p.parse1 == nullptr ||
        p.parse3 == nullptr) {
      p.error = "a benchmarked method is not registered";
      return p;
    }
    p.formatter = host::create_instance(*formatter);
    p.formatterAddress = host::instance_address(p.formatter);
    // Fill the instance's caches (patterns, symbol, separators) once.
    host::unlock(p.format1(p.formatterAddress, 1.0));
    host::unlock(p.format1(p.formatterAddress, -1.0));
    p.ready = true;
    return p;
  }();
  return plugin;
}

// Host string operations per iteration, measured around the timed loop.
class HostOps {
 public:
  HostOps() : start_(host::accounting().operations) {}
  void Report(benchmark::State& state) const {
    double ops = static_cast<double>(host::accounting().operations - start_);
    state.counters["host_ops"] = benchmark::Counter(ops / static_cast<double>(state.iterations()));
  }

 private:
  int64_t start_;
};

bool RequirePlugin(benchmark::State& state) {
  Plugin& p = LoadedPlugin();
  if (!p.ready) state.SkipWithError(("plug-in not loaded: " + p.error).c_str());
  return p.ready;
}

void PluginFormat1(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) {
    HostString s = p.format1(p.formatterAddress, kAmounts[i++ % kAmountCount]);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
}
BENCHMARK(PluginFormat1);

// The user's own locale named explicitly, and another: the one-argument
// Format on an instance that chose it, its caches filled; then the cost of a
// change of locale (every cached value released, the next Format reading
// them afresh), alternating between two locales so that each change is one.
typedef HostBoolean(HOST_CALL* UseLocaleFn)(void* instance, HostString tag);

// CurrencyFormatter.UseLocale; null, the benchmark skipped, where it is not
// registered.
UseLocaleFn FoundUseLocale(benchmark::State& state) {
  UseLocaleFn useLocale = FindFunction<UseLocaleFn>(*host::find_class("CurrencyFormatter"), "UseLocale", 1);
  if (useLocale == nullptr) state.SkipWithError("UseLocale is not registered");
  return useLocale;
}

void PluginFormat1Named(benchmark::State& state, const char* tag) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  const host::Class* cls = host::find_class("CurrencyFormatter");
  UseLocaleFn useLocale = FoundUseLocale(state);
  if (useLocale == nullptr) return;
  host::Instance* instance = host::create_instance(*cls);
  void* address = host::instance_address(instance);
  HostString name = host::make_string(tag, host::kASCII);
  if (useLocale(address, name) == 0) state.SkipWithError("the locale is not installed");
  host::unlock(name);
  host::unlock(p.format1(address, 1.0));
  host::unlock(p.format1(address, -1.0));
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) {
    HostString s = p.format1(address, kAmounts[i++ % kAmountCount]);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
  host::destroy_instance(instance);
}
BENCHMARK_CAPTURE(PluginFormat1Named, en_US, "en-US");
BENCHMARK_CAPTURE(PluginFormat1Named, de_DE, "de-DE");

void PluginUseLocaleThenFormat1(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  const host::Class* cls = host::find_class("CurrencyFormatter");
  UseLocaleFn useLocale = FoundUseLocale(state);
  if (useLocale == nullptr) return;
  host::Instance* instance = host::create_instance(*cls);
  void* address = host::instance_address(instance);
  HostString tags[] = {host::make_string("de-DE", host::kASCII), host::make_string("ja-JP", host::kASCII)};
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) {
    if (useLocale(address, tags[i % 2]) == 0) {
      state.SkipWithError("de_DE or ja_JP is not installed");
      break;
    }
    HostString s = p.format1(address, kAmounts[i++ % kAmountCount]);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
  for (HostString tag : tags) host::unlock(tag);
  host::destroy_instance(instance);
}
BENCHMARK(PluginUseLocaleThenFormat1);

// Choosing a locale by its tag, the same one again on one instance: the
// tag's characters read and compared with the strings the instance keeps.
void PluginUseLocale(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  const host::Class* cls = host::find_class("CurrencyFormatter");
  UseLocaleFn useLocale = FoundUseLocale(state);
  if (useLocale == nullptr) return;
  host::Instance* instance = host::create_instance(*cls);
  void* address = host::instance_address(instance);
  HostString tag = host::make_string("de-DE", host::kASCII);
  useLocale(address, tag);
  HostOps ops;
  for (auto _ : state) {
    if (useLocale(address, tag) == 0) {
      state.SkipWithError("de_DE is not installed");
      break;
    }
  }
  ops.Report(state);
  host::unlock(tag);
  host::destroy_instance(instance);
}
BENCHMARK(PluginUseLocale);

// The first Format after a change of locale, alternating between two, its
// host string operations counted apart from UseLocale's.
void PluginFirstFormatAfterUseLocale(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  const host::Class* cls = host::find_class("CurrencyFormatter");
  UseLocaleFn useLocale = FoundUseLocale(state);
  if (useLocale == nullptr) return;
  host::Instance* instance = host::create_instance(*cls);
  void* address = host::instance_address(instance);
  HostString tags[] = {host::make_string("de-DE", host::kASCII), host::make_string("fr-FR", host::kASCII)};
  size_t i = 0;
  int64_t formatOps = 0;
  for (auto _ : state) {
    if (useLocale(address, tags[i % 2]) == 0) {
      state.SkipWithError("de_DE or fr_FR is not installed");
      break;
    }
    const int64_t before = host::accounting().operations;
    HostString s = p.format1(address, kAmounts[i++ % kAmountCount]);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
    formatOps += host::accounting().operations - before - 1;  // the host's own unlock aside
  }
  state.counters["host_ops"] =
      benchmark::Counter(static_cast<double>(formatOps) / static_cast<double>(state.iterations()));
  for (HostString tag : tags) host::unlock(tag);
  host::destroy_instance(instance);
}
BENCHMARK(PluginFirstFormatAfterUseLocale);

// A program serving its customers in turn, each in their own locale, over 2
// and over 16 locales: one instance per customer, each Format on the next
// (shape 0); or one instance told each customer's locale before each Format
// (shape 1). The time per call is the same over 16 as over 2 where nothing
// a locale needs is made again.
const char* const kRotationTags[] = {"de-DE", "fr-FR", "en-GB", "es-ES", "it-IT", "nl-NL", "pt-BR", "sv-SE",
                                     "da-DK", "fi-FI", "pl-PL", "cs-CZ", "hu-HU", "tr-TR", "el-GR", "ja-JP"};

void PluginRotation(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  const bool rechoose = state.range(0) == 1;
  const size_t count = static_cast<size_t>(state.range(1));
  const host::Class* cls = host::find_class("CurrencyFormatter");
  UseLocaleFn useLocale = FoundUseLocale(state);
  if (useLocale == nullptr) return;
  std::vector<HostString> tags;
  std::vector<host::Instance*> instances;
  for (size_t k = 0; k < count; ++k) {
    tags.push_back(host::make_string(kRotationTags[k], host::kASCII));
    if (!rechoose || k == 0) instances.push_back(host::create_instance(*cls));
  }
  bool installed = true;
  for (size_t k = 0; k < count; ++k) {
    installed = installed && useLocale(host::instance_address(instances[rechoose ? 0 : k]), tags[k]) != 0;
  }
  if (!installed) state.SkipWithError("a locale of the rotation is not installed");
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) {
    if (!installed) break;
    const size_t k = i % count;
    void* address = host::instance_address(instances[rechoose ? 0 : k]);
    if (rechoose) useLocale(address, tags[k]);
    HostString s = p.format1(address, kAmounts[i++ % kAmountCount]);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
  for (HostString tag : tags) host::unlock(tag);
  for (host::Instance* instance : instances) host::destroy_instance(instance);
}
BENCHMARK(PluginRotation)->ArgNames({"rechoose", "locales"})->ArgsProduct({{0, 1}, {2, 16}});

// Choosing another currency: the code read, every character of the symbol
// compared with the characters that would read as part of an amount (each
// built once per call), the separators compared with its start, everything
// the instance kept released. A symbol of 1 and of 3 characters.
typedef HostBoolean(HOST_CALL* UseCurrencyFn)(void* instance, HostString code, HostString symbol, int32_t digits);

void PluginUseCurrency(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  const host::Class* cls = host::find_class("CurrencyFormatter");
  UseCurrencyFn useCurrency = FindFunction<UseCurrencyFn>(*cls, "UseCurrency", 3);
  if (useCurrency == nullptr) return state.SkipWithError("UseCurrency is not registered");
  host::Instance* instance = host::create_instance(*cls);
  void* address = host::instance_address(instance);
  HostString code = host::make_string("EUR", host::kASCII);
  HostString symbol = host::make_utf8(state.range(0) == 1 ? "€" : "US$");
  HostOps ops;
  for (auto _ : state) {
    if (useCurrency(address, code, symbol, -1) == 0) {
      state.SkipWithError("the symbol was refused");
      break;
    }
  }
  ops.Report(state);
  host::unlock(code);
  host::unlock(symbol);
  host::destroy_instance(instance);
}
BENCHMARK(PluginUseCurrency)->Arg(1)->Arg(3);

// LocaleFormatter on one instance of the user's locale.
typedef HostString(HOST_CALL* FormatNumberFn)(void* instance, double value, int32_t digits);
typedef double(HOST_CALL* ParseNumberFn)(void* instance, HostString text);
typedef HostString(HOST_CALL* FormatDateFn)(void* instance, int32_t year, int32_t month, int32_t day, HostBoolean);
typedef HostString(HOST_CALL* FormatTimeFn)(void* instance, int32_t hour, int32_t minute, int32_t second);

struct Writer {
  host::Instance* instance = nullptr;
  void* address = nullptr;
  const host::Class* cls = nullptr;
  Writer() {
    cls = host::find_class("LocaleFormatter");
    if (cls == nullptr) return;
    instance = host::create_instance(*cls);
    address = host::instance_address(instance);
  }
  ~Writer() {
    if (instance != nullptr) host::destroy_instance(instance);
  }
};

void PluginFormatNumber(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Writer w;
  FormatNumberFn formatNumber = w.cls ? FindFunction<FormatNumberFn>(*w.cls, "FormatNumber", 2) : nullptr;
  if (formatNumber == nullptr) return state.SkipWithError("FormatNumber is not registered");
  const int32_t digits = static_cast<int32_t>(state.range(0));
  host::unlock(formatNumber(w.address, 1.0, digits));  // the instance's patterns, once
  host::unlock(formatNumber(w.address, -1.0, digits));
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) {
    HostString s = formatNumber(w.address, kAmounts[i++ % kAmountCount], digits);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
}
BENCHMARK(PluginFormatNumber)->Arg(-1)->Arg(3);

void PluginParseNumber(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Writer w;
  FormatNumberFn formatNumber = w.cls ? FindFunction<FormatNumberFn>(*w.cls, "FormatNumber", 2) : nullptr;
  ParseNumberFn parseNumber = w.cls ? FindFunction<ParseNumberFn>(*w.cls, "ParseNumber", 1) : nullptr;
  if (formatNumber == nullptr || parseNumber == nullptr) return state.SkipWithError("a method is not registered");
  std::vector<HostString> texts;
  for (double amount : kAmounts) texts.push_back(formatNumber(w.address, amount, -1));
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) benchmark::DoNotOptimize(parseNumber(w.address, texts[i++ % texts.size()]));
  ops.Report(state);
  for (HostString t : texts) host::unlock(t);
}
BENCHMARK(PluginParseNumber);

void PluginFormatDate(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Writer w;
  FormatDateFn formatDate = w.cls ? FindFunction<FormatDateFn>(*w.cls, "FormatDate", 4) : nullptr;
  if (formatDate == nullptr) return state.SkipWithError("FormatDate is not registered");
  HostOps ops;
  for (auto _ : state) {
    HostString s = formatDate(w.address, 2026, 12, 22, state.range(0) != 0 ? 1 : 0);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
}
BENCHMARK(PluginFormatDate)->Arg(0)->Arg(1);

void PluginFormatTime(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Writer w;
  FormatTimeFn formatTime = w.cls ? FindFunction<FormatTimeFn>(*w.cls, "FormatTime", 3) : nullptr;
  if (formatTime == nullptr) return state.SkipWithError("FormatTime is not registered");
  HostOps ops;
  for (auto _ : state) {
    HostString s = formatTime(w.address, 13, 5, 9);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
}
BENCHMARK(PluginFormatTime);

void PluginFormat3(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  HostString positive = host::make_string("$#,##0.00", host::kASCII);
  HostString negative = host::make_string("($#,##0.00)", host::kASCII);
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) {
    HostString s = p.format3(p.formatterAddress, kAmounts[i++ % kAmountCount], positive, negative);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
  host::unlock(positive);
  host::unlock(negative);
}
BENCHMARK(PluginFormat3);

void PluginMonthName(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  int32_t month = 0;
  HostOps ops;
  for (auto _ : state) {
    HostString s = p.monthName(month++ % 12 + 1);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
}
BENCHMARK(PluginMonthName);

void Strfmon(benchmark::State& state) {
  char buffer[64];
  size_t i = 0;
  for (auto _ : state) {
    ssize_t n = strfmon(buffer, sizeof buffer, "%n", kAmounts[i++ % kAmountCount]);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(Strfmon);

void IcuCurrency(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, "en_US", nullptr, &status);
  if (U_FAILURE(status)) {
    state.SkipWithError(u_errorName(status));
    return;
  }
  UChar buffer[64];
  size_t i = 0;
  for (auto _ : state) {
    status = U_ZERO_ERROR;
    int32_t n = unum_formatDouble(format, kAmounts[i++ % kAmountCount], buffer, 64, nullptr, &status);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
  unum_close(format);
}
BENCHMARK(IcuCurrency);

void Snprintf(benchmark::State& state) {
  char buffer[64];
  size_t i = 0;
  for (auto _ : state) {
    int n = std::snprintf(buffer, sizeof buffer, "%.2f", kAmounts[i++ % kAmountCount]);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(Snprintf);

// Three-argument Format over a pattern of state.range(0) characters: the
// numeric part "$#,##0.00" followed by literal text.
void PluginFormat3PatternLength(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  std::string text = "$#,##0.00";
  text.resize(static_cast<size_t>(state.range(0)), 'x');
  HostString pattern = host::make_string(text, host::kASCII);
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) {
    HostString s = p.format3(p.formatterAddress, kAmounts[i++ % kAmountCount], pattern, pattern);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
  host::unlock(pattern);
}
BENCHMARK(PluginFormat3PatternLength)->Arg(10)->Arg(1000)->Arg(100000);

// Three-argument Format of an amount with state.range(0) integer digits.
void PluginFormat3Digits(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  double amount = 0.0;
  for (int64_t d = 0; d < state.range(0); ++d) amount = amount * 10.0 + static_cast<double>((d % 9) + 1);
  amount += 0.5;
  HostString pattern = host::make_string("$#,##0.00", host::kASCII);
  HostOps ops;
  for (auto _ : state) {
    HostString s = p.format3(p.formatterAddress, amount, pattern, pattern);
    benchmark::DoNotOptimize(s);
    host::unlock(s);
  }
  ops.Report(state);
  host::unlock(pattern);
}
BENCHMARK(PluginFormat3Digits)->Arg(1)->Arg(5)->Arg(10);

// The texts the one-argument Format gives for kAmounts, as the host holds
// them; the caller releases them.
std::vector<HostString> FormattedAmounts(Plugin& p) {
  std::vector<HostString> texts;
  for (double amount : kAmounts) texts.push_back(p.format1(p.formatterAddress, amount));
  return texts;
}

void PluginParse1(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  std::vector<HostString> texts = FormattedAmounts(p);
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) benchmark::DoNotOptimize(p.parse1(p.formatterAddress, texts[i++ % kAmountCount]));
  ops.Report(state);
  for (HostString t : texts) host::unlock(t);
}
BENCHMARK(PluginParse1);

void PluginParse3(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  std::vector<HostString> texts = FormattedAmounts(p);
  HostString positive = host::make_string("$#,##0.00", host::kASCII);
  HostString negative = host::make_string("($#,##0.00)", host::kASCII);
  size_t i = 0;
  HostOps ops;
  for (auto _ : state) {
    benchmark::DoNotOptimize(p.parse3(p.formatterAddress, texts[i++ % kAmountCount], positive, negative));
  }
  ops.Report(state);
  for (HostString t : texts) host::unlock(t);
  host::unlock(positive);
  host::unlock(negative);
}
BENCHMARK(PluginParse3);

// An amount typed in state.range(0) characters: "$1,000,...,000.50" and
// zeros, groups up to 10^300 (beyond it no Double holds the amount) and the
// rest of the length in the fraction.
void PluginParse1Length(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  std::string typed = "$1";
  for (int groups = 0; groups < 100 && typed.size() + 4 + 3 <= static_cast<size_t>(state.range(0)); ++groups) {
    typed += ",000";
  }
  typed += ".50";
  typed.resize(static_cast<size_t>(state.range(0)), '0');
  HostString text = host::make_string(typed, host::kASCII);
  HostOps ops;
  for (auto _ : state) benchmark::DoNotOptimize(p.parse1(p.formatterAddress, text));
  ops.Report(state);
  if (!(p.parse1(p.formatterAddress, text) >= 1)) state.SkipWithError("the long text does not read as an amount");
  host::unlock(text);
}
BENCHMARK(PluginParse1Length)->Arg(10)->Arg(1000)->Arg(100000);

// One amount as users type it: 0 in ASCII ("$1,234.50", the locale's own
// characters), 1 in fullwidth forms ("＄１，２３４．５０", as a Japanese input
// method types it), 2 in Arabic-Indic digits ("$١,٢٣٤.٥٠"). The last two are
// read by the stand-ins, after the locale's own characters did not read.
void PluginParse1Typed(benchmark::State& state) {
  if (!RequirePlugin(state)) return;
  Plugin& p = LoadedPlugin();
  const char* const typed[] = {"$1,234.50", "\uFF04\uFF11\uFF0C\uFF12\uFF13\uFF14\uFF0E\uFF15\uFF10",
                               "$\u0661,\u0662\u0663\u0664.\u0665\u0660"};
  HostString text = host::make_utf8(typed[state.range(0)]);
  HostOps ops;
  for (auto _ : state) benchmark::DoNotOptimize(p.parse1(p.formatterAddress, text));
  ops.Report(state);
  if (p.parse1(p.formatterAddress, text) != 1234.5) state.SkipWithError("the typed text does not read as 1234.5");
  host::unlock(text);
}
BENCHMARK(PluginParse1Typed)->Arg(0)->Arg(1)->Arg(2);

// The console output as usual, and afterwards one table: time per call (the
// median when repeated), the ratio to strfmon, and host operations per call.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = run.run_name.str();
      Row& row = rows_[name];
      if (row.fromMedian && !median) continue;
      if (!row.seen) order_.push_back(name);
      row.seen = true;
      row.fromMedian = median;
      row.nanoseconds = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      auto ops = run.counters.find("host_ops");
      row.hostOps = ops == run.counters.end() ? -1.0 : ops->second.value;
    }
  }

  void PrintSummary() const {
    auto strfmon = rows_.find("Strfmon");
    if (strfmon == rows_.end() || order_.empty()) return;
    std::printf("\n%-36s %14s %12s %14s\n", "benchmark", "ns per call", "x strfmon", "host ops/call");
    for (const std::string& name : order_) {
      const Row& row = rows_.at(name);
      std::printf("%-36s %14.1f %12.2f", name.c_str(), row.nanoseconds, row.nanoseconds / strfmon->second.nanoseconds);
      if (row.hostOps >= 0) std::printf(" %14.1f\n", row.hostOps);
      else std::printf(" %14s\n", "-");
    }
  }

 private:
  struct Row {
    bool seen = false;
    bool fromMedian = false;
    double nanoseconds = 0;
    double hostOps = -1;
  };
  std::map<std::string, Row> rows_;
  std::vector<std::string> order_;
};

// What each formatter makes of the first amounts, to show they agree.
void PrintSamples() {
  Plugin& p = LoadedPlugin();
  std::printf("\n%-12s", "amount");
  for (const char* name : {"Format/1", "strfmon", "ICU", "snprintf"}) std::printf(" %-16s", name);
  std::printf("\n");
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* icu = unum_open(UNUM_CURRENCY, nullptr, 0, "en_US", nullptr, &status);
  for (size_t i = 0; i < 5; ++i) {
    double amount = kAmounts[i];
    std::string plugin = "-";
    if (p.ready) {
      HostString s = p.format1(p.formatterAddress, amount);
      plugin = host::to_utf8(s);
      host::unlock(s);
    }
    char fmon[64] = "", digits[64] = "", icuText[128] = "";
    strfmon(fmon, sizeof fmon, "%n", amount);
    std::snprintf(digits, sizeof digits, "%.2f", amount);
    if (U_SUCCESS(status)) {
      UChar buffer[64];
      UErrorCode s = U_ZERO_ERROR;
      int32_t n = unum_formatDouble(icu, amount, buffer, 64, nullptr, &s);
      u_strToUTF8(icuText, sizeof icuText, nullptr, buffer, n, &s);
    }
    std::printf("%-12.2f %-16s %-16s %-16s %-16s\n", amount, plugin.c_str(), fmon, icuText, digits);
  }
  if (U_SUCCESS(status)) unum_close(icu);
}

}  // namespace

int main(int argc, char** argv) {
  // The plug-in's posix layer and strfmon read the same locale.
  setenv("LC_ALL", "en_US.UTF-8", 1);
  if (std::setlocale(LC_ALL, "") == nullptr) std::fprintf(stderr, "warning: en_US.UTF-8 is not installed\n");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  PrintSamples();
  Plugin& p = LoadedPlugin();
  if (p.ready) host::destroy_instance(p.formatter);
  benchmark::Shutdown();
  return 0;
}
