// Every installed locale: the harness run as a user runs it (LC_ALL set, the
// other locale variables removed) prints its report and a set of calls,
// exits 0, and writes only valid UTF-8 without NUL, the same report when only
// the categories the answers come from are set; and in every locale the
// one-argument Format of amounts that need no tie-breaking is what strfmon's
// %n prints (converted from the locale's codeset to UTF-8), the Format of
// ties is what strfmon prints for the tie rounded half away from zero as
// written (strfmon itself rounds the binary value, so ties go their own way),
// the three-argument Format of every one of those amounts by the locale's own
// two patterns is the one-argument Format's text, and both SymbolLeads are
// what localeconv() says. One test per locale, so a
// failure names it. Left out of the comparison: positive amounts where the
// locale has a positive sign (see StrfmonOf). And in a U.S. session every
// installed locale's tag, given to CurrencyFormatter.UseLocale, makes the
// instance answer about money as a session in the locale the tag stands for.
// And LocaleFormatter in every locale: a fresh instance writes dates, times
// and numbers as the C library does (strftime_l's %x and %X, printf's grouped
// "%'.*f") and reads its numbers back; an instance that chose the tag in a
// U.S. session answers every fact as LocaleInfo does in that locale.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <iconv.h>
#include <langinfo.h>
#include <monetary.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <map>
#include <set>

#include "host/internal.h"
#include "system/posix_named_locale.h"
#include "tests/installed_locales.h"
#include "tests/tag_table.h"
#include "tests/round_trip.h"

extern char** environ;

namespace {

struct HarnessRun {
  int status = -1;
  std::string out, err;
};

// The harness with `args` and the locale variables `settings` ("LC_ALL=de_DE"),
// every other locale variable removed from the environment (and any other
// variable `settings` sets).
HarnessRun Harness(const std::vector<std::string>& settings, const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LC_", 0) == 0 || entry.rfind("LANG=", 0) == 0 || entry.rfind("LANGUAGE=", 0) == 0) continue;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool set = false;
    for (const std::string& setting : settings) set = set || setting.rfind(name, 0) == 0;
    if (!set) env.push_back(entry);
  }
  env.insert(env.end(), settings.begin(), settings.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = {LOCALE_HARNESS_PATH, "--plugin", LOCALE_PLUGIN_PATH};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  HarnessRun run;
  int out[2], err[2];
  if (pipe(out) != 0) return run;
  if (pipe(err) != 0) {
    close(out[0]), close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = spawned == 0 ? 2 : 0;
  while (open > 0 && poll(fds, 2, -1) > 0) {
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  int status = 0;
  if (spawned == 0 && waitpid(pid, &status, 0) == pid) run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Where `text` stops being clean: a byte that is not strict UTF-8, a NUL, or
// U+FFFD (what the layer makes of bytes it cannot decode, which no locale's
// own data holds); -1 when it is clean throughout.
long BadUtf8At(const std::string& text) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    const size_t n = Utf8Sequence(p + i, text.size() - i, &cp);
    if (cp == 0 || cp == 0xFFFD) return static_cast<long>(i);
    i += n;
  }
  return -1;
}

// Amounts that need no tie-breaking at 0, 2 or 3 fraction digits; 1234.75
// and 0.6 round up where the currency has no fraction digits.
const double kAmounts[] = {1234.75, -1234.75, 0.6, -0.6, 12345678.9, -1234567.4, 0};

// Ties and near ties as written, each with its text rounded half away from
// zero at 0, 2 and 3 fraction digits (null where it rounds to zero: a
// negative zero is no amount strfmon writes with a sign).
struct Tie {
  double amount;
  const char* rounded[3];
};
const Tie kTies[] = {
    {0.125, {"0", "0.13", "0.125"}},        {0.375, {"0", "0.38", "0.375"}},
    {1.005, {"1", "1.01", "1.005"}},        {2.675, {"3", "2.68", "2.675"}},
    {1234.125, {"1234", "1234.13", "1234.125"}}, {0.015, {"0", "0.02", "0.015"}},
    {0.5, {"1", "0.50", "0.500"}},          {2.5, {"3", "2.50", "2.500"}},
    {1234.5, {"1235", "1234.50", "1234.500"}}, {999.995, {"1000", "1000.00", "999.995"}},
    {2.0625, {"2", "2.06", "2.063"}},       {1.2345, {"1", "1.23", "1.235"}},
    {1.0005, {"1", "1.00", "1.001"}},       {-0.125, {nullptr, "-0.13", "-0.125"}},
    {-2.675, {"-3", "-2.68", "-2.675"}},    {-1234.5, {"-1235", "-1234.50", "-1234.500"}},
};

// Every method that answers from the locale, besides the report.
const char* const kCalls[] = {
    "LocaleInfo.MonthName(1)",        "LocaleInfo.MonthName(12)",        "LocaleInfo.MonthNameAbbrev(5)",
    "LocaleInfo.DayName(1)",          "LocaleInfo.DayNameAbbrev(7)",     "LocaleInfo.DateSeparator",
    "LocaleInfo.AMDesignator",        "LocaleInfo.PMDesignator",         "LocaleInfo.DecimalPoint",
    "LocaleInfo.ThousandsSeparator",  "CurrencyFormatter.CurrencySymbol", "CurrencyFormatter.CurrencyCode",
    "CurrencyFormatter.DecimalPoint", "CurrencyFormatter.ThousandsSeparator",
    "CurrencyFormatter.PositiveCurrencyFormat", "CurrencyFormatter.NegativeCurrencyFormat",
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// `bytes` in `codeset` as UTF-8, through iconv with its end flushed.
std::string ToUtf8(const char* codeset, const std::string& bytes) {
  iconv_t cd = iconv_open("UTF-8", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv for " + std::string(codeset) + ">";
  std::string in = bytes;
  std::string out(in.size() * 4 + 16, '\0');
  char* inp = in.data();
  char* outp = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv(cd, nullptr, nullptr, &outp, &outLeft);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return "<not in " + std::string(codeset) + ">";
  out.resize(out.size() - outLeft);
  return out;
}

// strfmon's national format under `locale`, in UTF-8. `positiveSign` says
// whether the locale has one: strfmon writes it before positive amounts,
// while the user's format (the Windows model) has no positive sign at all.
// For each tie, strfmon's text of its rounded amount (empty where there is
// none); and where localeconv() puts the symbol, unspecified (the C locale)
// counting as first, as the system layer reads it.
struct Reference {
  bool positiveSign = false;
  std::vector<std::string> formats;
  int digits = 2;
  std::vector<std::string> ties;
  bool positiveLeads = false;
  bool negativeLeads = false;
};

std::string Strfmon(double amount) {
  char buffer[256];
  const ssize_t n = strfmon(buffer, sizeof buffer, "%n", amount);
  return n < 0 ? "<strfmon failed>" : ToUtf8(nl_langinfo(CODESET), std::string(buffer, static_cast<size_t>(n)));
}

Reference StrfmonOf(const std::string& locale) {
  Reference ref;
  if (std::setlocale(LC_ALL, locale.c_str()) != nullptr) {
    ref.positiveSign = nl_langinfo(POSITIVE_SIGN)[0] != '\0';
    for (double amount : kAmounts) ref.formats.push_back(Strfmon(amount));
    const lconv* conventions = std::localeconv();
    ref.digits = conventions->frac_digits < 0 || conventions->frac_digits == CHAR_MAX ? 2 : conventions->frac_digits;
    ref.positiveLeads = conventions->p_cs_precedes != 0;
    ref.negativeLeads = conventions->n_cs_precedes != 0;
    const int column = ref.digits == 0 ? 0 : ref.digits == 2 ? 1 : ref.digits == 3 ? 2 : -1;
    for (const Tie& tie : kTies) {
      const char* text = column < 0 ? nullptr : tie.rounded[column];
      double rounded = 0;
      if (text != nullptr) std::from_chars(text, text + std::strlen(text), rounded);
      ref.ties.push_back(text == nullptr ? std::string() : Strfmon(rounded));
    }
  }
  std::setlocale(LC_ALL, "C");
  return ref;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The amount in the shortest text that reads back as it.
std::string Literal(double value) {
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

// The call of the one-argument Format, or of the three-argument one with the
// two patterns.
std::string FormatCall(double amount) { return "CurrencyFormatter.Format(" + Literal(amount) + ")"; }
std::string FormatCall(double amount, const std::string& positive, const std::string& negative) {
  return "CurrencyFormatter.Format(" + Literal(amount) + ", " + Quoted(positive) + ", " + Quoted(negative) + ")";
}

// Where `call` stands among kCalls.
size_t CallIndex(const char* call) {
  for (size_t i = 0; i < std::size(kCalls); ++i)
    if (std::strcmp(kCalls[i], call) == 0) return i;
  ADD_FAILURE() << call << " is not among the calls";
  return 0;
}

class LocaleSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(LocaleSweep, ReportAndCallsAreValidUtf8AndFormatIsStrfmons) {
  const std::string& locale = GetParam();

  const HarnessRun report = Harness({"LC_ALL=" + locale}, {});
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "");
  EXPECT_EQ(BadUtf8At(report.out), -1) << report.out;
  EXPECT_GT(Lines(report.out).size(), 40u);

  // The same locale for the categories the answers come from, with LC_CTYPE
  // left in the C locale (ASCII): every text is decoded by the codeset of its
  // own category, so the report is the same.
  const HarnessRun split = Harness({"LC_CTYPE=C", "LC_TIME=" + locale, "LC_NUMERIC=" + locale,
                                    "LC_MONETARY=" + locale, "LC_MEASUREMENT=" + locale},
                                   {});
  EXPECT_EQ(split.status, 0) << split.err;
  EXPECT_EQ(split.out, report.out) << "with LC_CTYPE=C";

  std::vector<std::string> calls(std::begin(kCalls), std::end(kCalls));
  for (double amount : kAmounts) calls.push_back(FormatCall(amount));
  calls.push_back("CurrencyFormatter.PositiveCurrencySymbolLeads");
  calls.push_back("CurrencyFormatter.NegativeCurrencySymbolLeads");
  for (const Tie& tie : kTies) calls.push_back(FormatCall(tie.amount));
  const HarnessRun answers = Harness({"LC_ALL=" + locale}, calls);
  EXPECT_EQ(answers.status, 0) << answers.err;
  EXPECT_EQ(answers.err, "");
  EXPECT_EQ(BadUtf8At(answers.out), -1) << answers.out;
  const std::vector<std::string> lines = Lines(answers.out);
  ASSERT_EQ(lines.size(), calls.size()) << answers.out;

  const Reference ref = StrfmonOf(locale);
  ASSERT_EQ(ref.formats.size(), std::size(kAmounts));
  size_t line = std::size(kCalls);
  for (size_t i = 0; i < std::size(kAmounts); ++i, ++line) {
    if (ref.positiveSign && !(kAmounts[i] < 0)) continue;  // see StrfmonOf
    EXPECT_EQ(lines[line], ref.formats[i]) << calls[line];
  }
  EXPECT_EQ(lines[line], ref.positiveLeads ? "True" : "False") << calls[line];
  ++line;
  EXPECT_EQ(lines[line], ref.negativeLeads ? "True" : "False") << calls[line];
  ++line;
  ASSERT_EQ(ref.ties.size(), std::size(kTies)) << "no rounded texts at " << ref.digits << " fraction digits";
  for (size_t i = 0; i < std::size(kTies); ++i, ++line) {
    if (ref.ties[i].empty() || (ref.positiveSign && !(kTies[i].amount < 0))) continue;
    EXPECT_EQ(lines[line], ref.ties[i]) << calls[line] << " at " << ref.digits << " fraction digits";
  }

  // The locale's own patterns handed over by a caller round and show every
  // amount as the user's format does.
  const std::string positive = lines[CallIndex("CurrencyFormatter.PositiveCurrencyFormat")];
  const std::string negative = lines[CallIndex("CurrencyFormatter.NegativeCurrencyFormat")];
  std::vector<std::string> withPatterns, shown;
  for (size_t i = 0; i < std::size(kAmounts); ++i) {
    withPatterns.push_back(FormatCall(kAmounts[i], positive, negative));
    shown.push_back(lines[std::size(kCalls) + i]);
  }
  for (size_t i = 0; i < std::size(kTies); ++i) {
    withPatterns.push_back(FormatCall(kTies[i].amount, positive, negative));
    shown.push_back(lines[std::size(kCalls) + std::size(kAmounts) + 2 + i]);
  }
  const HarnessRun byPatterns = Harness({"LC_ALL=" + locale}, withPatterns);
  EXPECT_EQ(byPatterns.status, 0) << byPatterns.err;
  const std::vector<std::string> patternLines = Lines(byPatterns.out);
  ASSERT_EQ(patternLines.size(), withPatterns.size()) << byPatterns.out;
  for (size_t i = 0; i < withPatterns.size(); ++i) EXPECT_EQ(patternLines[i], shown[i]) << withPatterns[i];
}

// Parse reads back what Format writes, in every locale: the amount rounded
// half away from zero on its shortest text, at the currency's digits by the
// one-argument pair and at the digits the pattern shows by the
// three-argument pair, with caller patterns of each shape. And the
// three-argument Format by the locale's own patterns writes every amount as
// the one-argument Format does.
using round_trip::CallerPatterns;
using round_trip::kCallerPatterns;
using round_trip::kRoundTripAmounts;
using round_trip::RoundedAsMoney;
using round_trip::ShownDigits;

std::string Shortest(double value) {
  if (value == 0) return "0";
  char buffer[64];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

class ParseSweep : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseSweep, ParseReadsFormatBack) {
  const std::string& locale = GetParam();
  std::vector<std::string> formats = {"CurrencyFormatter.CurrencyDigits", "CurrencyFormatter.PositiveCurrencyFormat",
                                      "CurrencyFormatter.NegativeCurrencyFormat"};
  for (double amount : kRoundTripAmounts) formats.push_back(FormatCall(amount));
  for (const CallerPatterns& p : kCallerPatterns) {
    for (double amount : kRoundTripAmounts) formats.push_back(FormatCall(amount, p.positive, p.negative));
  }
  const HarnessRun written = Harness({"LC_ALL=" + locale}, formats);
  ASSERT_EQ(written.status, 0) << written.err;
  const std::vector<std::string> texts = Lines(written.out);
  ASSERT_EQ(texts.size(), formats.size()) << written.out;
  int digits = 0;
  std::from_chars(texts[0].data(), texts[0].data() + texts[0].size(), digits);
  if (digits < 0) digits = 0;
  const std::string& ownPositive = texts[1];
  const std::string& ownNegative = texts[2];

  // Each Parse call with the number it must give, and each three-argument
  // Format by the locale's own patterns with the one-argument text.
  std::vector<std::string> parses;
  std::vector<std::string> wanted;
  size_t line = 3;
  for (double amount : kRoundTripAmounts) {
    parses.push_back(FormatCall(amount, ownPositive, ownNegative));
    wanted.push_back(texts[line]);
    parses.push_back("CurrencyFormatter.Parse(" + Quoted(texts[line++]) + ")");
    wanted.push_back(Shortest(RoundedAsMoney(amount, digits)));
  }
  for (const CallerPatterns& p : kCallerPatterns) {
    for (double amount : kRoundTripAmounts) {
      parses.push_back("CurrencyFormatter.Parse(" + Quoted(texts[line++]) + ", " + Quoted(p.positive) + ", " +
                       Quoted(p.negative) + ")");
      const char* pattern = amount < 0 && p.negative[0] != '\0' ? p.negative : p.positive;
      wanted.push_back(Shortest(RoundedAsMoney(amount, ShownDigits(pattern))));
    }
  }
  const HarnessRun read = Harness({"LC_ALL=" + locale}, parses);
  ASSERT_EQ(read.status, 0) << read.err;
  const std::vector<std::string> answers = Lines(read.out);
  ASSERT_EQ(answers.size(), parses.size()) << read.out;
  for (size_t i = 0; i < parses.size(); ++i) EXPECT_EQ(answers[i], wanted[i]) << parses[i];
}

// ---- a locale chosen by its tag ---------------------------------------------------

// The installed locale a tag stands for, by the rule of the posix layer: the
// language and territory, the modifier the script or variant names, first in
// UTF-8 and then in the locale's own codeset; the first name newlocale knows.
// Empty where none is installed.
// A locale name as `locale -a` spells it: the codeset in lower case without
// its dashes ("de_DE.UTF-8" is "de_DE.utf8").
std::string ListedSpelling(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return name;
  const size_t at = name.find('@', dot);
  std::string codeset;
  for (size_t i = dot + 1; i < (at == std::string::npos ? name.size() : at); ++i) {
    if (name[i] != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return name.substr(0, dot + 1) + codeset + (at == std::string::npos ? "" : name.substr(at));
}

// Whether `locale -a` lists `name`. newlocale alone does not tell: it
// takes a modifier the C library has no locale of and gives the locale
// without it ("tt_RU.UTF-8@latin" as "tt_RU.UTF-8").
bool Listed(const std::string& name) {
  static const std::set<std::string> listed = [] {
    std::set<std::string> names;
    for (const std::string& n : InstalledLocales()) names.insert(ListedSpelling(n));
    return names;
  }();
  return listed.count(ListedSpelling(name)) != 0;
}

// The tag UseLocale(tag) chooses: a retired code the C library still names
// a locale by is chosen as its successor's locale ("tl-PH" as "fil-PH").
std::string ChosenTag(const std::string& tag) {
  return tag.rfind("tl-", 0) == 0 ? "fil-" + tag.substr(3) : tag;
}

std::string InstalledLocaleOfTag(const std::string& tag) {
  std::vector<std::string> subtags;
  size_t start = 0;
  for (size_t dash; (dash = tag.find('-', start)) != std::string::npos; start = dash + 1)
    subtags.push_back(tag.substr(start, dash - start));
  subtags.push_back(tag.substr(start));
  std::string language = subtags[0], territory;
  std::vector<std::string> modifiers = {""};
  for (size_t i = 1; i < subtags.size(); ++i) {
    const std::string& sub = subtags[i];
    if (sub == "Latn") modifiers = {"@latin", "@iqtelif"};
    else if (sub == "Cyrl") modifiers = {"@cyrillic"};
    else if (sub == "Deva") modifiers = {"@devanagari"};
    else if (sub.size() == 2 || (sub.size() == 3 && std::isdigit(static_cast<unsigned char>(sub[0])) != 0))
      territory = "_" + sub;
    else modifiers = {"@" + sub};
  }
  // A script the plain locale is written in has no modifier of its own
  // ("yue-Hant-HK" is yue_HK): the plain name comes last.
  modifiers.push_back("");
  for (const std::string& modifier : modifiers) {
    for (const char* codeset : {".UTF-8", ""}) {
      const std::string name = language + territory + codeset + modifier;
      if (!Listed(name)) continue;
      const locale_t made = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
      if (made == static_cast<locale_t>(0)) continue;
      freelocale(made);
      return name;
    }
  }
  return {};
}

// The tag LocaleInfo.LocaleName answers in a session of `locale`; empty
// where it has none.
std::string TagOf(const std::string& locale) {
  std::string tag = Harness({"LC_ALL=" + locale}, {"LocaleInfo.LocaleName"}).out;
  while (!tag.empty() && tag.back() == '\n') tag.pop_back();
  return tag;
}

// What an instance answers about money, after `setup` (calls made first, their
// answers dropped).
const char* const kMoneyCalls[] = {
    "CurrencyFormatter.Format(1234.5)",   "CurrencyFormatter.Format(-1234.5)",
    "CurrencyFormatter.Format(0)",        "CurrencyFormatter.CurrencyCode",
    "CurrencyFormatter.CurrencySymbol",   "CurrencyFormatter.CurrencyDigits",
    "CurrencyFormatter.PositiveCurrencySymbolLeads", "CurrencyFormatter.NegativeCurrencySymbolLeads",
};

// The answers of kMoneyCalls in a session under the locale variables
// `settings` ("LC_ALL=de_DE.UTF-8") after the calls of `setup` (arguments of
// the harness that make `setupLines` lines of output, dropped).
std::vector<std::string> MoneyAnswersUnder(const std::vector<std::string>& settings,
                                           const std::vector<std::string>& setup, size_t setupLines) {
  std::vector<std::string> args = setup;
  args.insert(args.end(), std::begin(kMoneyCalls), std::end(kMoneyCalls));
  const HarnessRun run = Harness(settings, args);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::string> lines = Lines(run.out);
  EXPECT_EQ(lines.size(), setupLines + std::size(kMoneyCalls)) << run.out;
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(setupLines, lines.size())));
  return lines;
}

// The same in a session whose every category is `lcAll`.
std::vector<std::string> MoneyAnswers(const std::string& lcAll, const std::vector<std::string>& setup,
                                      size_t setupLines) {
  return MoneyAnswersUnder({"LC_ALL=" + lcAll}, setup, setupLines);
}

// In a U.S. session, UseLocale(tag) of every installed locale's tag answers
// True and then every money answer is the one a session in that locale gets;
// so it does in a session of the locale itself whose money and numbers come
// from another (de_CH, in ISO-8859-1): the tag is then the user's own, and
// the chosen locale is still that locale in every category, not the user's
// mix of them.
TEST_P(LocaleSweep, UseLocaleByTagAnswersAsASessionInThatLocale) {
  const std::string tag = TagOf(GetParam());
  if (tag.empty()) GTEST_SKIP() << "no tag";
  const std::string chosen = ChosenTag(tag);
  const std::string installed = InstalledLocaleOfTag(chosen);
  ASSERT_NE(installed, "") << chosen << " stands for no installed locale";
  SCOPED_TRACE(tag + " as " + installed);

  const std::string use = "CurrencyFormatter.UseLocale(\"" + tag + "\")";
  const HarnessRun setup = Harness({"LC_ALL=en_US.UTF-8"}, {use, "CurrencyFormatter.LocaleName"});
  EXPECT_EQ(setup.out, "True\n" + chosen + "\n") << setup.err;
  const std::vector<std::string> inThatLocale = MoneyAnswers(installed, {}, 0);
  EXPECT_EQ(MoneyAnswers("en_US.UTF-8", {use}, 1), inThatLocale);
  const std::vector<std::string> mixed = {"LANG=" + GetParam(), "LC_MONETARY=de_CH", "LC_NUMERIC=de_CH"};
  EXPECT_EQ(MoneyAnswersUnder(mixed, {use}, 1), inThatLocale) << "LANG=" << GetParam() << " with de_CH money";
}

// Every locale's own symbol, separators in it included ("kr." beside the
// Danish thousands separator "."), is a symbol UseCurrency takes: given with
// the locale's own code and digits, it answers True and Format writes what
// it wrote before.
TEST_P(LocaleSweep, UseCurrencyTakesTheLocalesOwnSymbol) {
  const std::string& locale = GetParam();
  const HarnessRun own = Harness({"LC_ALL=" + locale}, {"CurrencyFormatter.CurrencyCode",
                                                        "CurrencyFormatter.CurrencySymbol",
                                                        "CurrencyFormatter.CurrencyDigits"});
  ASSERT_EQ(own.status, 0) << own.err;
  const std::vector<std::string> lines = Lines(own.out);
  ASSERT_EQ(lines.size(), 3u) << own.out;
  const std::string &code = lines[0], &symbol = lines[1], &digits = lines[2];
  if (code.size() != 3 || symbol.empty()) GTEST_SKIP() << "no currency";
  SCOPED_TRACE(code + " " + symbol);
  int32_t n = -1;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (n < 0 || n > 9) GTEST_SKIP() << "digits " << digits << " are no UseCurrency argument";
  const std::vector<std::string> formats = {"CurrencyFormatter.Format(1234.5)", "CurrencyFormatter.Format(-1234.5)",
                                            "CurrencyFormatter.Format(0.25)"};
  std::vector<std::string> chosen = {"CurrencyFormatter.UseCurrency(" + Quoted(code) + ", " + Quoted(symbol) + ", " +
                                     digits + ")"};
  chosen.insert(chosen.end(), formats.begin(), formats.end());
  const HarnessRun before = Harness({"LC_ALL=" + locale}, formats);
  const HarnessRun after = Harness({"LC_ALL=" + locale}, chosen);
  EXPECT_EQ(after.out, "True\n" + before.out) << after.err;
}

// Tags no installed locale has and texts that are no tag answer False, and
// the instance keeps the locale it had.
TEST(LocaleSweepReach, RefusedTagsLeaveTheChosenLocale) {
  if (InstalledLocaleOfTag("de-DE").empty()) GTEST_SKIP() << "de_DE is not installed";
  const std::string useGerman = "CurrencyFormatter.UseLocale(\"de-DE\")";
  const std::vector<std::string> german = MoneyAnswers("en_US.UTF-8", {useGerman}, 1);
  // Each call goes through a --calls file, which can hold the NUL.
  const std::string kRefused[] = {"xx-YY", "de_DE.UTF-8", "-", std::string(100, 'a'), std::string("de\0DE", 5),
                                  "de-DE-x", "C"};
  const std::string file = ::testing::TempDir() + "refused-tag.calls";
  for (const std::string& tag : kRefused) {
    SCOPED_TRACE(tag);
    FILE* calls = std::fopen(file.c_str(), "wb");
    ASSERT_NE(calls, nullptr);
    const std::string call = "CurrencyFormatter.UseLocale(\"" + tag + "\")\n";
    std::fwrite(call.data(), 1, call.size(), calls);
    std::fclose(calls);
    const HarnessRun refused = Harness({"LC_ALL=en_US.UTF-8"}, {useGerman, "--calls", file});
    EXPECT_EQ(refused.out, "True\nFalse\n") << refused.err;
    EXPECT_EQ(MoneyAnswers("en_US.UTF-8", {useGerman, "--calls", file}, 2), german);
  }
  std::remove(file.c_str());
}

// Sessions whose categories name different locales: a tag that one of them
// names, chosen, is that locale in every category (its money, not the
// user's, and its amounts read back), and UseLocale("") brings back the
// user's own mix. Each row is one session: the calls, one answer each.
struct MixedSession {
  std::vector<std::string> settings;
  std::vector<std::pair<std::string, std::string>> calls;  // call, answer
};

const MixedSession kMixedSessions[] = {
    {{"LANG=de_DE.UTF-8", "LC_MONETARY=de_CH.UTF-8"},
     {{"CurrencyFormatter.Format(1234.5)", "CHF 1’234.50"},
      {"CurrencyFormatter.UseLocale(\"de-DE\")", "True"},
      {"CurrencyFormatter.Format(1234.5)", "1.234,50 €"},
      {"CurrencyFormatter.Format(-1234.5)", "-1.234,50 €"},
      {"CurrencyFormatter.Parse(\"1.234,50 €\")", "1234.5"},
      {"CurrencyFormatter.Parse(\"CHF 1’234.50\")", "nan"},
      {"CurrencyFormatter.CurrencySymbol", "€"},
      {"CurrencyFormatter.CurrencyCode", "EUR"},
      {"CurrencyFormatter.DecimalPoint", ","},
      {"CurrencyFormatter.ThousandsSeparator", "."},
      {"CurrencyFormatter.PositiveCurrencyFormat", "#,##0.00 $"},
      {"CurrencyFormatter.LocaleName", "de-DE"},
      {"CurrencyFormatter.UseLocale(\"\")", "True"},
      {"CurrencyFormatter.Format(1234.5)", "CHF 1’234.50"},
      {"CurrencyFormatter.Parse(\"1.234,50 €\")", "nan"},
      {"CurrencyFormatter.CurrencyCode", "CHF"},
      {"CurrencyFormatter.LocaleName", "de-DE"}}},
    {{"LANG=en_US.UTF-8", "LC_TIME=en_GB.UTF-8"},
     {{"CurrencyFormatter.Format(1234.5)", "$1,234.50"},
      {"CurrencyFormatter.UseLocale(\"en-GB\")", "True"},
      {"CurrencyFormatter.Format(1234.5)", "£1,234.50"},
      {"CurrencyFormatter.Parse(\"£1,234.50\")", "1234.5"},
      {"CurrencyFormatter.CurrencyCode", "GBP"},
      {"CurrencyFormatter.LocaleName", "en-GB"},
      {"CurrencyFormatter.UseLocale(\"\")", "True"},
      {"CurrencyFormatter.Format(1234.5)", "$1,234.50"},
      {"CurrencyFormatter.LocaleName", "en-GB"}}},
    // ISO-8859-1 categories beside UTF-8 ones.
    {{"LANG=en_US.UTF-8", "LC_TIME=de_DE"},
     {{"CurrencyFormatter.UseLocale(\"de-DE\")", "True"},
      {"CurrencyFormatter.Format(1234.5)", "1.234,50 €"},
      {"CurrencyFormatter.Parse(\"1.234,50 €\")", "1234.5"},
      {"CurrencyFormatter.LocaleName", "de-DE"},
      {"CurrencyFormatter.UseLocale(\"\")", "True"},
      {"CurrencyFormatter.Format(1234.5)", "$1,234.50"}}},
    {{"LANG=de_CH.UTF-8", "LC_MONETARY=de_CH"},
     {{"CurrencyFormatter.Format(1234.5)", "CHF 1'234.50"},
      {"CurrencyFormatter.UseLocale(\"de-CH\")", "True"},
      {"CurrencyFormatter.Format(1234.5)", "CHF 1’234.50"},
      {"CurrencyFormatter.ThousandsSeparator", "’"},
      {"CurrencyFormatter.UseLocale(\"\")", "True"},
      {"CurrencyFormatter.Format(1234.5)", "CHF 1'234.50"}}},
};

TEST(LocaleChoiceMixedCategories, AChosenLocaleIsThatLocaleInEveryCategory) {
  for (const MixedSession& session : kMixedSessions) {
    std::string settings;
    for (const std::string& s : session.settings) settings += s + " ";
    SCOPED_TRACE(settings);
    std::vector<std::string> calls;
    std::string expected;
    for (const auto& [call, answer] : session.calls) {
      calls.push_back(call);
      expected += answer + "\n";
    }
    const HarnessRun run = Harness(session.settings, calls);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
  }
}

// A user's locale installed under one codeset only, none of the names its
// tag stands for ("en_XA.UTF-8", "en_XA"): generated here from en_GB's
// sources in ISO-8859-15 under a name no installed locale has (XA is a
// region code left to private use), in a folder of its own (LOCPATH). Its
// tag is the user's own, and chosen it is that locale, read by the name the
// user's settings give it; in another user's session the tag stands for no
// installed locale and is refused.
//
// While LOCPATH is set, glibc's newlocale leaks its copy of the path list at
// every call (made with __argz_add_sep, never freed): in the sanitizer build
// that leak, the C library's own, is suppressed for these runs.
TEST(LocaleChoiceMixedCategories, TheUsersLocaleInstalledInAnotherCodesetOnly) {
  const std::string folder = ::testing::TempDir() + "one-codeset-locales." + std::to_string(getpid());
  const std::string made = folder + "/en_XA.ISO-8859-15";
  const std::string command = "mkdir -p '" + folder + "' && localedef -c -i en_GB -f ISO-8859-15 '" + made +
                              "' >/dev/null 2>&1; test -d '" + made + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << "localedef could not make " << made
                                             << " (Debian: the locales package holds its sources)";
  const std::string suppressions = folder + "/newlocale-locpath.supp";
  if (FILE* file = std::fopen(suppressions.c_str(), "w")) {
    std::fputs("leak:__argz_add_sep\n", file);
    std::fclose(file);
  }
  const std::string locpath = "LOCPATH=" + folder;
  const std::string lsan = "LSAN_OPTIONS=exitcode=23:print_suppressions=0:suppressions=" + suppressions;
  const HarnessRun own = Harness(
      {locpath, lsan, "LANG=en_XA.ISO-8859-15", "LC_MONETARY=C"},
      {"CurrencyFormatter.Format(1234.5)", "LocaleInfo.LocaleName", "CurrencyFormatter.UseLocale(\"en-XA\")",
       "CurrencyFormatter.Format(1234.5)", "CurrencyFormatter.CurrencyCode", "CurrencyFormatter.LocaleName",
       "CurrencyFormatter.Parse(\"£1,234.50\")", "CurrencyFormatter.UseLocale(\"\")",
       "CurrencyFormatter.Format(1234.5)"});
  EXPECT_EQ(own.status, 0);
  EXPECT_EQ(own.err, "");
  EXPECT_EQ(own.out, "1234.50\nen-XA\nTrue\n£1,234.50\nGBP\nen-XA\n1234.5\nTrue\n1234.50\n");
  const HarnessRun other = Harness({locpath, lsan, "LANG=en_US.UTF-8"}, {"CurrencyFormatter.UseLocale(\"en-XA\")"});
  EXPECT_EQ(other.status, 0);
  EXPECT_EQ(other.err, "");
  EXPECT_EQ(other.out, "False\n");
  std::system(("rm -rf '" + folder + "'").c_str());
}

// The tags of the shared table, in one U.S. session: each answers as the
// table says where glibc has the locale's data, and False where only
// Windows has it; after True, LocaleName is the tag it resolved to.
TEST(LocaleSweepReach, TheSharedTagTableAnswersAsOnWindows) {
  std::vector<std::string> args;
  for (const TagCase& c : kTagTable) {
    args.push_back("CurrencyFormatter.UseLocale(\"\")");
    args.push_back(std::string("CurrencyFormatter.UseLocale(\"") + c.tag + "\")");
    args.push_back("CurrencyFormatter.LocaleName");
  }
  if (InstalledLocaleOfTag("de-DE").empty()) GTEST_SKIP() << "glibc's locales are not installed";
  const HarnessRun run = Harness({"LC_ALL=en_US.UTF-8"}, args);
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), args.size()) << run.out;
  for (size_t i = 0; i < std::size(kTagTable); ++i) {
    const TagCase& c = kTagTable[i];
    SCOPED_TRACE(c.tag);
    const bool answer = c.answer && c.only != TagData::WindowsOnly;
    EXPECT_EQ(lines[3 * i + 1], answer ? "True" : "False");
    if (lines[3 * i + 1] == "True") {
      EXPECT_EQ(lines[3 * i + 2], c.localeName);
    }
  }
}

// One session choosing more locales than the posix layer keeps made, in
// turn and three times over, on one instance: each choice answers as it did
// the first time, and then the same money, and the session ends
// cleanly. Every choice here makes a locale object and drops the oldest kept
// one; under the sanitizers one dropped without being freed is a leak, which
// fails the harness's exit status.
TEST(LocaleSweepReach, ASessionThroughMoreLocalesThanAreKeptAnswersAlikeAndLeaksNothing) {
  // Every installed locale of a language and a territory, by its tag.
  std::vector<std::string> tags;
  for (const std::string& locale : InstalledLocales()) {
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos || locale.size() < underscore + 3) continue;
    const std::string tag = locale.substr(0, underscore) + "-" + locale.substr(underscore + 1, 2);
    if ((tags.empty() || tags.back() != tag) && !InstalledLocaleOfTag(tag).empty()) tags.push_back(tag);
  }
  if (tags.size() <= static_cast<size_t>(kPosixNamedLocales))
    GTEST_SKIP() << "only " << tags.size() << " locales are installed";
  const char* const kAnswers[] = {"CurrencyFormatter.Format(-1234.5)", "CurrencyFormatter.CurrencySymbol"};
  const size_t perChoice = 1 + std::size(kAnswers);
  constexpr int kRounds = 3;
  std::vector<std::string> args;
  for (int round = 0; round < kRounds; ++round) {
    for (const std::string& tag : tags) {
      args.push_back("CurrencyFormatter.UseLocale(\"" + tag + "\")");
      args.insert(args.end(), std::begin(kAnswers), std::end(kAnswers));
    }
  }
  const HarnessRun run = Harness({"LC_ALL=en_US.UTF-8"}, args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), args.size()) << run.out;
  const size_t perRound = tags.size() * perChoice;
  // A tag may resolve to a locale glibc lacks ("iu-CA" is Windows'
  // "iu-Latn-CA"); every other answers True, every round alike.
  size_t chosen = 0;
  for (size_t i = 0; i < lines.size(); i += perChoice) {
    SCOPED_TRACE(args[i]);
    chosen += lines[i] == "True";
    for (size_t k = 0; k < perChoice; ++k) EXPECT_EQ(lines[i + k], lines[i % perRound + k]) << args[i + k];
  }
  EXPECT_GT(chosen / kRounds, static_cast<size_t>(kPosixNamedLocales));
}

// The placements differ in few locales; the sweep must hold one of them
// (vi_VN puts the symbol after a positive amount and before a negative one),
// or it cannot tell the two methods apart.
TEST(LocaleSweepReach, ALocaleWhoseSymbolPlacementsDifferIsSwept) {
  std::vector<std::string> differing;
  for (const std::string& locale : InstalledLocales()) {
    if (std::setlocale(LC_ALL, locale.c_str()) == nullptr) continue;
    const lconv* conventions = std::localeconv();
    if ((conventions->p_cs_precedes != 0) != (conventions->n_cs_precedes != 0)) differing.push_back(locale);
  }
  std::setlocale(LC_ALL, "C");
  if (InstalledLocales().size() <= 3) GTEST_SKIP() << "only the C locales are installed";
  bool vietnamese = false;
  for (const std::string& locale : differing) vietnamese = vietnamese || locale.rfind("vi_VN", 0) == 0;
  EXPECT_TRUE(vietnamese) << differing.size() << " locales with differing placements, none of them vi_VN";
}

// ---- LocaleFormatter -------------------------------------------------------------

// The facts LocaleFormatter shares with LocaleInfo, as calls without the class.
std::vector<std::string> FactCalls() {
  std::vector<std::string> calls = {"LocaleName",    "LanguageCode",    "CountryCode",     "AMDesignator",
                                    "PMDesignator",  "DateSeparator",   "DecimalPoint",    "ThousandsSeparator",
                                    "ListSeparator", "IsMetric",        "ShortDateFormat", "LongDateFormat",
                                    "TimeFormat",    "FirstDayOfWeek"};
  for (int i = 1; i <= 7; ++i) {
    calls.push_back("DayName(" + std::to_string(i) + ")");
    calls.push_back("DayNameAbbrev(" + std::to_string(i) + ")");
  }
  for (int i = 1; i <= 13; ++i) {
    calls.push_back("MonthName(" + std::to_string(i) + ")");
    calls.push_back("MonthNameAbbrev(" + std::to_string(i) + ")");
  }
  return calls;
}

struct CivilDate {
  int year, month, day;
};
const CivilDate kDates[] = {{2026, 12, 22}, {1601, 1, 1}, {9999, 12, 31}, {2024, 2, 29}, {2000, 1, 9}};
const int kTimes[][3] = {{0, 0, 0}, {13, 5, 9}, {23, 59, 59}, {12, 0, 0}};
// Numbers below a million and above, ties at the shortest text among them.
const double kNumbers[] = {1234567.891, -1234.5, 0.125, 1.005, 0.5, -0.75, 999999.995, 12, 0, -98765432.5};
const int kNumberDigits[] = {-1, 0, 3};

// Whether the C library's grouping is one the Windows grouping holds: a
// first group and one repeated after it (or none). unm_US's 2;2;2;3 is not,
// and its numbers are written ungrouped, as its money is.
bool GroupingFitsWindows(const char* grouping) {
  std::vector<int> sizes;
  for (const char* p = grouping; *p != '\0' && *p > 0 && *p != CHAR_MAX; ++p) sizes.push_back(*p);
  while (sizes.size() >= 2 && sizes[sizes.size() - 1] == sizes[sizes.size() - 2]) sizes.pop_back();
  return sizes.size() <= 2;
}

// The C library's writing under `locale` (every category from it), in UTF-8:
// strftime_l's %x and %X, and printf's grouped "%'.*f" of each number
// rounded half away from zero on its shortest text (the locale's own
// digits: two, printf's; ungrouped "%.*f" where the grouping is none the
// Windows grouping holds). With each, the call of LocaleFormatter that
// should write it, and ParseNumber of that text with the value it shows.
struct FormatterReference {
  std::vector<std::string> calls;
  std::vector<std::string> wanted;
};

FormatterReference CLibraryWriting(const std::string& locale, const std::string& instance) {
  FormatterReference ref;
  const locale_t l = newlocale(LC_ALL_MASK, locale.c_str(), static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) return ref;
  const std::string codeset = nl_langinfo_l(CODESET, l);
  auto tmOf = [](int y, int mo, int d, int h, int mi, int s) {
    struct tm when = {};
    when.tm_year = y - 1900, when.tm_mon = mo - 1, when.tm_mday = d, when.tm_hour = h, when.tm_min = mi;
    when.tm_sec = s, when.tm_isdst = -1;
    // The weekday and the day of the year, as the C library counts them.
    struct tm noon = when;
    noon.tm_hour = 12;
    timegm(&noon);
    when.tm_wday = noon.tm_wday, when.tm_yday = noon.tm_yday;
    return when;
  };
  auto written = [&](const char* conversion, const struct tm& when) {
    char buffer[512];
    const size_t n = strftime_l(buffer, sizeof buffer, conversion, &when, l);
    return ToUtf8(codeset.c_str(), std::string(buffer, n));
  };
  for (const CivilDate& d : kDates) {
    ref.calls.push_back(instance + ".FormatDate(" + std::to_string(d.year) + ", " + std::to_string(d.month) + ", " +
                        std::to_string(d.day) + ", False)");
    ref.wanted.push_back(written("%x", tmOf(d.year, d.month, d.day, 0, 0, 0)));
    ref.calls.push_back(instance + ".FormatDate(" + std::to_string(d.year) + ", " + std::to_string(d.month) + ", " +
                        std::to_string(d.day) + ", True)");
    ref.wanted.push_back("");  // the C library has no long date format
  }
  for (const auto& t : kTimes) {
    ref.calls.push_back(instance + ".FormatTime(" + std::to_string(t[0]) + ", " + std::to_string(t[1]) + ", " +
                        std::to_string(t[2]) + ")");
    ref.wanted.push_back(written("%X", tmOf(2026, 12, 22, t[0], t[1], t[2])));
  }
  const locale_t before = uselocale(l);
  const bool grouped = GroupingFitsWindows(nl_langinfo_l(GROUPING, l));
  for (double value : kNumbers) {
    for (int digits : kNumberDigits) {
      const int shown = digits < 0 ? 2 : digits;
      const double rounded = RoundedAsMoney(value, shown);
      char buffer[512];
      const int n = std::snprintf(buffer, sizeof buffer, grouped ? "%'.*f" : "%.*f", shown, rounded);
      const std::string text = ToUtf8(codeset.c_str(), std::string(buffer, static_cast<size_t>(n)));
      ref.calls.push_back(instance + ".FormatNumber(" + Literal(value) + ", " + std::to_string(digits) + ")");
      ref.wanted.push_back(text);
      ref.calls.push_back(instance + ".ParseNumber(" + Quoted(text) + ")");
      ref.wanted.push_back(Shortest(rounded));
    }
  }
  uselocale(before);
  freelocale(l);
  return ref;
}

// The answers of `calls` in a session under LC_ALL=`lcAll`, after `setup`
// (its `setupLines` lines of output dropped), one line each.
std::vector<std::string> AnswersIn(const std::string& lcAll, const std::vector<std::string>& setup, size_t setupLines,
                                   const std::vector<std::string>& calls) {
  std::vector<std::string> args = setup;
  args.insert(args.end(), calls.begin(), calls.end());
  const HarnessRun run = Harness({"LC_ALL=" + lcAll}, args);
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> lines = Lines(run.out);
  EXPECT_EQ(lines.size(), setupLines + calls.size()) << run.out;
  lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(setupLines, lines.size())));
  lines.resize(calls.size());
  return lines;
}

void ExpectAnswers(const std::vector<std::string>& got, const FormatterReference& ref) {
  ASSERT_EQ(got.size(), ref.wanted.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], ref.wanted[i]) << ref.calls[i];
}

class FormatterSweep : public ::testing::TestWithParam<std::string> {};

// The user's own locale: a fresh instance writes dates, times and numbers
// as the C library writes them, and reads its numbers back.
TEST_P(FormatterSweep, TheUsersDatesTimesAndNumbersAreTheCLibrarys) {
  const FormatterReference ref = CLibraryWriting(GetParam(), "LocaleFormatter");
  ASSERT_FALSE(ref.calls.empty()) << "newlocale refuses " << GetParam();
  ExpectAnswers(AnswersIn(GetParam(), {}, 0, ref.calls), ref);
}

// In a U.S. session an instance that chose the locale's tag answers every
// fact as LocaleInfo answers in a session of that locale, and writes and
// reads as the C library does in it.
TEST_P(FormatterSweep, AChosenLocaleAnswersAsASessionInIt) {
  const std::string tag = TagOf(GetParam());
  if (tag.empty()) GTEST_SKIP() << "no tag";
  const std::string installed = InstalledLocaleOfTag(ChosenTag(tag));
  ASSERT_NE(installed, "") << tag << " stands for no installed locale";
  SCOPED_TRACE(tag + " as " + installed);
  const std::vector<std::string> use = {"f = New LocaleFormatter", "f.UseLocale(" + Quoted(tag) + ")"};

  std::vector<std::string> own, chosen;
  for (const std::string& fact : FactCalls()) {
    own.push_back("LocaleInfo." + fact);
    chosen.push_back("f." + fact);
  }
  const FormatterReference ref = CLibraryWriting(installed, "f");
  chosen.insert(chosen.end(), ref.calls.begin(), ref.calls.end());
  std::vector<std::string> got = AnswersIn("en_US.UTF-8", use, 1, chosen);  // "f = New" answers nothing
  ASSERT_EQ(got.size(), chosen.size());
  const std::vector<std::string> facts = AnswersIn(installed, {}, 0, own);
  for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(got[i], facts[i]) << chosen[i];
  got.erase(got.begin(), got.begin() + static_cast<long>(own.size()));
  ExpectAnswers(got, ref);
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
  return name + "_" + std::to_string(info.index);
}

// ---- what other software writes: ICU ---------------------------------------

// ICU's (CLDR's) currency text of `amount` in the locale `icuLocale`, and the
// amount ICU reads back from it; false where ICU cannot write or read it.
bool IcuCurrencyText(const char* icuLocale, double amount, std::string* text, double* readBack) {
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, icuLocale, nullptr, &status);
  if (U_FAILURE(status)) return false;
  UChar written[256];
  const int32_t length = unum_formatDouble(format, amount, written, 256, nullptr, &status);
  bool ok = U_SUCCESS(status) && length < 256;
  if (ok) {
    int32_t position = 0;
    *readBack = unum_parseDouble(format, written, length, &position, &status);
    if (U_FAILURE(status) || position != length) {
      status = U_ZERO_ERROR;
      position = 0;
      UChar currency[4];
      *readBack = unum_parseDoubleCurrency(format, written, length, &position, currency, &status);
    }
    ok = U_SUCCESS(status) && position == length;
  }
  if (ok) {
    char utf8[1024];
    int32_t bytes = 0;
    u_strToUTF8(utf8, sizeof utf8, &bytes, written, length, &status);
    ok = U_SUCCESS(status) && bytes < static_cast<int32_t>(sizeof utf8);
    if (ok) text->assign(utf8, static_cast<size_t>(bytes));
  }
  unum_close(format);
  return ok;
}

// ICU's currency code for the locale, empty for none.
std::string IcuCurrency(const char* icuLocale) {
  UErrorCode status = U_ZERO_ERROR;
  UChar code[4] = {};
  ucurr_forLocale(icuLocale, code, 4, &status);
  if (U_FAILURE(status) || code[3] != 0) return {};
  std::string out;
  for (int k = 0; k < 3 && code[k] != 0; ++k) out += static_cast<char>(code[k]);
  return out;
}

// One of ICU's number format symbols for the locale, as UTF-8, the bidi
// marks left out.
std::string IcuSymbol(const char* icuLocale, UNumberFormatSymbol which) {
  UErrorCode status = U_ZERO_ERROR;
  UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, icuLocale, nullptr, &status);
  UChar symbol[64];
  const int32_t length = U_SUCCESS(status) ? unum_getSymbol(format, which, symbol, 64, &status) : 0;
  unum_close(format);
  UChar kept[64];
  int32_t count = 0;
  for (int32_t k = 0; U_SUCCESS(status) && k < length && k < 64; ++k) {
    if (symbol[k] != 0x200E && symbol[k] != 0x200F && symbol[k] != 0x061C) kept[count++] = symbol[k];
  }
  char utf8[256];
  int32_t bytes = 0;
  u_strToUTF8(utf8, sizeof utf8, &bytes, kept, count, &status);
  return U_SUCCESS(status) && bytes < static_cast<int32_t>(sizeof utf8) ? std::string(utf8, static_cast<size_t>(bytes))
                                                                          : std::string();
}

// In every installed locale (UTF-8) whose currency ICU names as glibc does,
// ICU's currency texts of a few amounts, read by Parse after UseLocale of the
// locale's tag, give the amounts ICU reads from its own texts. Where the two
// platforms' data differ in what a text cannot be read past without
// guessing (the currency's symbol, the monetary decimal point), a text is
// counted apart; the rest read alike in at least 98 of every 100 cases.
// The counts and every miss are printed.
TEST(ParseOfOtherSoftware, ReadsIcusCurrencyTexts) {
  const double amounts[] = {1234.5, -1234.5, 0.5, 1234567.89, 12, -0.25};
  std::set<std::string> tags;
  int cases = 0, read = 0, locales = 0, alikeCases = 0, alikeRead = 0;
  std::string misses;
  for (const std::string& locale : InstalledLocales()) {
    if (locale.find(".utf8") == std::string::npos) continue;
    const HarnessRun named =
        Harness({"LC_ALL=" + locale}, {"LocaleInfo.LocaleName", "CurrencyFormatter.CurrencyCode",
                                       "CurrencyFormatter.CurrencySymbol", "CurrencyFormatter.DecimalPoint"});
    const std::vector<std::string> facts = Lines(named.out);
    if (named.status != 0 || facts.size() != 4 || facts[0].empty() || !tags.insert(facts[0]).second) continue;
    const std::string& tag = facts[0];
    char icuLocale[128];
    UErrorCode status = U_ZERO_ERROR;
    uloc_forLanguageTag(tag.c_str(), icuLocale, sizeof icuLocale, nullptr, &status);
    if (U_FAILURE(status) || facts[1].size() != 3 || IcuCurrency(icuLocale) != facts[1]) continue;
    // What the platforms' data share: the symbol (bidi marks aside) and the
    // decimal point (U+066B standing for ".").
    std::string symbol;
    for (size_t k = 0; k < facts[2].size(); ++k) {
      if (facts[2].compare(k, 3, "\u200F") == 0 || facts[2].compare(k, 3, "\u200E") == 0) {
        k += 2;
      } else if (facts[2].compare(k, 2, "\u061C") == 0) {
        k += 1;
      } else {
        symbol += facts[2][k];
      }
    }
    const std::string icuPoint = IcuSymbol(icuLocale, UNUM_MONETARY_SEPARATOR_SYMBOL);
    const bool alike = IcuSymbol(icuLocale, UNUM_CURRENCY_SYMBOL) == symbol &&
                       (icuPoint == facts[3] || (icuPoint == "\u066B" && facts[3] == "."));
    std::vector<std::string> calls = {"CurrencyFormatter.UseLocale(" + Quoted(tag) + ")"};
    std::vector<std::string> texts;
    std::vector<double> wanted;
    for (double amount : amounts) {
      std::string text;
      double back = 0;
      if (!IcuCurrencyText(icuLocale, amount, &text, &back)) continue;
      texts.push_back(text);
      wanted.push_back(back);
      calls.push_back("CurrencyFormatter.Parse(" + Quoted(text) + ")");
    }
    if (texts.empty()) continue;
    const HarnessRun parsed = Harness({"LC_ALL=C.UTF-8"}, calls);
    const std::vector<std::string> answers = Lines(parsed.out);
    ASSERT_EQ(parsed.status, 0) << tag << ": " << parsed.err;
    ASSERT_EQ(answers.size(), calls.size()) << tag << ": " << parsed.out;
    if (answers[0] != "True") continue;
    ++locales;
    for (size_t k = 0; k < texts.size(); ++k) {
      double got = std::nan("");
      const std::string& answer = answers[k + 1];
      std::from_chars(answer.data(), answer.data() + answer.size(), got);
      const bool same = got == wanted[k];
      ++cases;
      read += same ? 1 : 0;
      alikeCases += alike ? 1 : 0;
      alikeRead += alike && same ? 1 : 0;
      if (!same) {
        misses += "  " + tag + (alike ? "" : " (the data differ)") + ": \"" + texts[k] + "\" read as " + answer +
                  ", ICU " + Shortest(wanted[k]) + "\n";
      }
    }
  }
  std::printf("ICU's currency texts read alike: %d of %d, in %d locales; %d of %d where ICU and glibc write "
              "the same symbol and decimal point\n%s",
              read, cases, locales, alikeRead, alikeCases, misses.c_str());
  if (alikeCases == 0) GTEST_SKIP() << "no installed locale whose currency ICU names alike";
  EXPECT_GE(alikeRead * 100, alikeCases * 98) << alikeRead << " of " << alikeCases;
}

INSTANTIATE_TEST_SUITE_P(Installed, LocaleSweep, ::testing::ValuesIn(InstalledLocales()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LocaleSweep);
INSTANTIATE_TEST_SUITE_P(Installed, ParseSweep, ::testing::ValuesIn(InstalledLocales()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ParseSweep);
INSTANTIATE_TEST_SUITE_P(Installed, FormatterSweep, ::testing::ValuesIn(InstalledLocales()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FormatterSweep);

}  // namespace
#endif
