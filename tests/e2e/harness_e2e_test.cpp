// The harness as people run it: the built harness loading the built plug-in,
// with its output, error line and exit status checked.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "locale_version.h"

namespace {

struct HarnessRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string Quote(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The locale variables, unset for every run so that only what a test sets
// counts.
const char* const kLocaleVariables[] = {"LANG",        "LANGUAGE",   "LC_ALL",       "LC_CTYPE",      "LC_NUMERIC",
                                        "LC_TIME",     "LC_COLLATE", "LC_MONETARY",  "LC_MESSAGES",   "LC_PAPER",
                                        "LC_NAME",     "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// Runs the harness with only the given locale variables set (NAME=value),
// the built plug-in and the arguments.
HarnessRun HarnessIn(const std::vector<std::string>& environment, const std::vector<std::string>& args) {
  static int runs = 0;
  const std::string errPath = ::testing::TempDir() + "harness_e2e_stderr_" + std::to_string(getpid()) + "_" +
                              std::to_string(++runs);
  std::string command = "env";
  for (const char* variable : kLocaleVariables) command += std::string(" -u ") + variable;
  for (const std::string& assignment : environment) command += " " + Quote(assignment);
  command += " " + Quote(LOCALE_HARNESS_PATH) + " --plugin " + Quote(LOCALE_PLUGIN_PATH);
  for (const std::string& a : args) command += " " + Quote(a);
  command += " 2>" + Quote(errPath);
  HarnessRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errPath);
  std::stringstream text;
  text << err.rdbuf();
  run.err = text.str();
  err.close();
  std::remove(errPath.c_str());
  return run;
}

// Runs the harness under the given locale (LC_ALL) with the arguments.
HarnessRun Harness(const std::vector<std::string>& args, const char* locale = "en_US.UTF-8") {
  return HarnessIn({std::string("LC_ALL=") + locale}, args);
}

// A file of the given bytes in the test's temporary folder; its path.
std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = ::testing::TempDir() + "harness_e2e_" + std::to_string(getpid()) + "_" + name;
  std::ofstream file(path, std::ios::binary);
  file << content;
  return path;
}

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(HarnessE2E, PrintsOneResultPerCall) {
  const HarnessRun run = Harness({"LocaleInfo.IsMetric", "LocaleInfo.IsMetric()", "GetLabelColor(1)", "GetSystemEncoding",
                           "GetLabelString(1)", "LocaleInfo.MonthName(3)", "localeinfo.monthname(3)",
                           "CurrencyFormatter.Format(-1234.5, \"$#,##0.00\", \"($#,##0.00)\")",
                           "CurrencyFormatter.Format(1234.5, \"<\\\"\\\\>#,##0.00\", \"-#,##0.00\")",
                           "CurrencyFormatter.Format(7, \"\xE2\x82\xAC#0\", \"x\")"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "False\nFalse\n&h00000000\n0\n\nMarch\nMarch\n($1,234.50)\n"
            "<\"\\>1,234.50\n\xE2\x82\xAC" "7\n");
}

TEST(HarnessE2E, BadCallsExitWithTwoAndOneLineNamingTheCall) {
  const char* cases[] = {
      "LocaleInfo.MonthName(3",           // malformed
      "LocaleInfo.NoSuchMethod",          // unknown
      "LocaleInfo.MonthName(\"March\")",  // wrong argument type
      "LocaleInfo.MonthName(1, 2)",       // wrong argument count
      "F(\"\\q\")",                       // unknown escape
  };
  for (const char* call : cases) {
    SCOPED_TRACE(call);
    const HarnessRun run = Harness({"GetSystemEncoding", call, "GetSystemEncoding"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "0\n") << "the calls before run, the calls after do not";
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_NE(run.err.find(call), std::string::npos) << run.err;
  }
}

// Calls read the same whatever the locale: names and declarations fold in
// ASCII (Turkic locales, single-byte ones), numbers read as in the C locale
// (a decimal comma), and a message quotes whole characters.
TEST(HarnessE2E, CallsReadTheSameInEveryLocale) {
  struct Case {
    const char* locale;
    std::vector<std::string> calls;
    int status;
    const char* out;
    const char* err;  // part of the error line, or empty
  };
  const Case cases[] = {
      {"tr_TR.UTF-8", {"LocaleInfo.MonthName(1)", "localeinfo.IsMetric", "LOCALEINFO.MONTHNAME(12)"}, 0,
       "Ocak\nTrue\nAral\xC4\xB1k\n", ""},
      {"tr_TR.ISO-8859-9", {"localeinfo.ismetric", "LocaleInfo.DayName(1)"}, 0, "True\nPazar\n", ""},
      {"az_AZ.UTF-8", {"GetLabelColor(1)", "currencyformatter.format(1, \"0\", \"-0\")"}, 0, "&h00000000\n1\n", ""},
      {"de_DE.UTF-8", {"CurrencyFormatter.Format(1.5e400)", "CurrencyFormatter.Format(0.5e1)"}, 0, "\n5,00 \xE2\x82\xAC\n",
       ""},
      {"de_DE.UTF-8", {"LocaleInfo.MonthName(3.0e400)"}, 2, "", "argument 1: expected Integer, got 3.0e400"},
      {"de_DE.UTF-8", {"LocaleInfo.MonthName(3,0)"}, 2, "", "wrong number of arguments"},
      {"en_US.UTF-8", {"LocaleInfo.IsMetric\xE2\x82\xAC"}, 2, "", "unexpected '\xE2\x82\xAC' after the call"},
      {"en_US.UTF-8", {"F(\"\\\xF0\x9F\x92\xB6\")"}, 2, "", "unknown escape \\\xF0\x9F\x92\xB6\n"},
      {"en_US.UTF-8", {"LocaleInfo.IsMetric\xE2\x82"}, 2, "", "unexpected '\\xE2' after the call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.calls.front());
    const HarnessRun run = Harness(c.calls, c.locale);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
  }
}

// A class call on a host before 2006.0 says that the class is not given to
// it; an unknown class says it is unknown; both exit 2 as other bad calls.
TEST(HarnessE2E, ClassCallsOnAnOldHostSayTheClassIsNotGiven) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {{"--host-version", "2005.9", "LocaleInfo.MonthName(1)"}, "",
       "harness: LocaleInfo.MonthName(1): class LocaleInfo is not given to host version 2005.9, only to 2006.0 and "
       "later\n"},
      {{"--host-version=2005", "GetSystemEncoding", "CurrencyFormatter.Format(1)"}, "0\n",
       "harness: CurrencyFormatter.Format(1): class CurrencyFormatter is not given to host version 2005.0, only to "
       "2006.0 and later\n"},
      {{"--host-version", "2006", "NoSuchClass.MonthName(1)"}, "", "harness: NoSuchClass.MonthName(1): unknown class or instance NoSuchClass\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const HarnessRun run = Harness(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_EQ(Harness({"--host-version", "2006.0", "LocaleInfo.MonthName(1)"}).out, "January\n");
}

TEST(HarnessE2E, OldHostHasOnlyTheGlobals) {
  const HarnessRun list = Harness({"--host-version", "2005", "--list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "Global methods\n"
            "  GetLabelString(labelNumber as Integer) as String\n"
            "  GetLabelColor(labelNumber as Integer) as Color\n"
            "  GetSystemEncoding as Integer\n");
}

// The lines of `text`, without their line ends.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --list: the globals, then each class's class and instance methods, a
// heading each, every declaration indented under its heading. Which
// declarations they are, in which order, the native test script compares
// with the README's tables of the methods.
TEST(HarnessE2E, ListsEveryDeclarationGroupedByClass) {
  const HarnessRun run = Harness({"--list"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> headings;
  for (const std::string& line : LinesOf(run.out)) {
    if (line.rfind("  ", 0) != 0) {
      headings.push_back(line);
      continue;
    }
    ASSERT_FALSE(headings.empty()) << line;
    EXPECT_TRUE(host::parse_declaration(line.substr(2))) << line;
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"Global methods", "LocaleInfo (class methods)",
                                                "CurrencyFormatter (instance methods)",
                                                "LocaleFormatter (instance methods)"}));
}

// The report asks every method that takes no arguments, those registered
// since its rows were chosen too: each is a row of its class's sections,
// the two location placeholders (always 0.0) aside.
TEST(HarnessE2E, ReportShowsEveryMethodWithoutArguments) {
  const HarnessRun list = Harness({"--list"});
  const HarnessRun report = Harness({});
  ASSERT_EQ(list.status, 0) << list.err;
  ASSERT_EQ(report.status, 0) << report.err;
  // The report's sections, by the class whose answers they show.
  const std::map<std::string, std::vector<std::string>> sections = {
      {"LocaleInfo", {"Locale", "Identity and time zone"}},
      {"CurrencyFormatter", {"Currency"}},
      // A fresh instance's facts are the user's: the Locale section's rows.
      {"LocaleFormatter", {"Numbers, dates and times", "Locale"}}};
  std::map<std::string, std::set<std::string>> rowsOf;  // by section, the names its rows start with
  std::string section;
  for (const std::string& line : LinesOf(report.out)) {
    if (line.empty()) continue;
    if (line.rfind("  ", 0) != 0) {
      section = line;
      continue;
    }
    rowsOf[section].insert(line.substr(2, line.find(' ', 2) - 2));
  }
  size_t checked = 0;
  std::string cls;
  for (const std::string& line : LinesOf(list.out)) {
    if (line.rfind("  ", 0) != 0) {
      cls = line.substr(0, line.find(' '));
      continue;
    }
    const auto declaration = host::parse_declaration(line.substr(2));
    ASSERT_TRUE(declaration) << line;
    if (sections.count(cls) == 0 || !declaration->parameters.empty()) continue;
    if (declaration->name == "LocationLatitude" || declaration->name == "LocationLongitude") continue;
    bool shown = false;
    for (const std::string& name : sections.at(cls)) shown = shown || rowsOf[name].count(declaration->name) != 0;
    EXPECT_TRUE(shown) << cls << "." << declaration->name << " is not in the report";
    ++checked;
  }
  EXPECT_GT(checked, 20u);
}

TEST(HarnessE2E, ReportShowsItsSections) {
  const HarnessRun run = Harness({}, "de_DE.UTF-8");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* line : {"Locale\n", "  LocaleName          de-DE\n", "  DecimalPoint        ,\n",
                           "  ListSeparator       ;\n", "  ShortDateFormat     dd.MM.yyyy\n",
                           "  TimeFormat          HH:mm:ss\n", "  FirstDayOfWeek      2\n",
                           "  Month 3             M\xC3\xA4rz", "  CurrencyDigits               2\n",
                           "\nIdentity and time zone\n", "  UserName(True)", "\nCurrency\n",
                           "  Format(-1234.5)", "\nNumbers, dates and times\n",
                           "  FormatNumber(1234567.891, -1)    1.234.567,89\n",
                           "  FormatDate(2026, 12, 22, False)  22.12.2026\n", "  FormatTime(13, 5, 9)             13:05:09\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// The version the library's ELF note names, and its system layer.
TEST(HarnessE2E, VersionNamesTheHarnessThePlugInAndItsSystemLayer) {
  const HarnessRun run = Harness({"--version"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "harness " LOCALE_VERSION "\nplug-in " LOCALE_VERSION " (" LOCALE_PLUGIN_PATH
                     ")\nsystem layer posix\n");
  // A library that is no plug-in is refused before any version is read.
  const HarnessRun other = Harness({"--plugin", LOCALE_HARNESS_PATH, "--version"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.out, "harness " LOCALE_VERSION "\n");
}

// A library that cannot be loaded: one line with the path and the system's
// reason, the path once.
TEST(HarnessE2E, ALibraryThatCannotBeLoadedGivesTheSystemsReason) {
  const std::string text = WriteFile("not-a-library.so", std::string(4096, 'x'));
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {"/nonexistent/LocalePlugin.so", "cannot open shared object file: No such file or directory"},
      {text, "invalid ELF header"},
      {::testing::TempDir(), "cannot read file data: Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const HarnessRun run = HarnessIn({"LC_ALL=C"}, {"--plugin", c.path, "GetSystemEncoding"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "harness: cannot load " + c.path + ": " + c.reason + "\n");
  }
  std::remove(text.c_str());
}

// Every way the harness ends with a status but 0 comes with a line on stderr
// that says why.
TEST(HarnessE2E, EveryFailingExitSaysWhy) {
  const std::string nested = WriteFile("nested-arguments", std::string("--arguments-from\0/dev/null\0", 27));
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } cases[] = {
      {{"--frobnicate"}, 2, "harness: unknown option --frobnicate\n"},
      {{"--plugin"}, 2, "harness: --plugin needs a path\n"},
      {{"--host-version"}, 2, "harness: --host-version needs a version\n"},
      {{"--host-version", "2005,5"}, 2, "harness: --host-version: not a number: 2005,5\n"},
      {{"--calls"}, 2, "harness: --calls needs a file\n"},
      {{"--calls", "/nonexistent/calls.txt"}, 2, "harness: --calls /nonexistent/calls.txt: cannot read it: No such file or directory\n"},
      {{"--arguments-from"}, 2, "harness: --arguments-from needs a file\n"},
      {{"--arguments-from", nested}, 2, "harness: --arguments-from cannot stand in a file that --arguments-from reads\n"},
      {{"--plugin", LOCALE_HARNESS_PATH, "GetSystemEncoding"}, 1, "harness: cannot load "},
      {{"--plugin", LOCALE_HARNESS_PATH, "--version"}, 1, "harness: cannot load "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const HarnessRun run = HarnessIn({"LC_ALL=C"}, c.args);
    EXPECT_EQ(run.status, c.status);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.compare(0, std::string(c.err).size(), c.err), 0) << run.err;
  }
  std::remove(nested.c_str());
}

// --version loads the plug-in and prints versions only: calls or --list
// beside it are an error that names them, before anything is printed.
TEST(HarnessE2E, VersionWithCallsIsAnErrorNamingThem) {
  const std::string file = WriteFile("version-calls.txt", "LocaleInfo.IsMetric\n");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--version", "LocaleInfo.MonthName(1)"}, "harness: --version takes no calls or --list; given 'LocaleInfo.MonthName(1)'\n"},
      {{"GetSystemEncoding", "--version", "GetLabelColor(1)"},
       "harness: --version takes no calls or --list; given 'GetSystemEncoding', 'GetLabelColor(1)'\n"},
      {{"--version", "--list"}, "harness: --version takes no calls or --list; given --list\n"},
      {{"--version", "--calls", file},
       "harness: --version takes no calls or --list; given '" + file + ":1: LocaleInfo.IsMetric'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    const HarnessRun run = Harness(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  std::remove(file.c_str());
}

// nan in any ASCII case is a Double; each literal kind passes only where its
// own type is declared: a Color or a Boolean is no number, a number no
// Color or Boolean.
TEST(HarnessE2E, LiteralsPassOnlyWhereTheirTypeIsDeclared) {
  const struct {
    const char* call;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {"CurrencyFormatter.Format(nan)", 0, "\n", ""},
      {"CurrencyFormatter.Format(NaN, \"0.00\", \"-0.00\")", 0, "\n", ""},
      {"CurrencyFormatter.Format(NAN, \"0.00\", \"-0.00\")", 0, "\n", ""},
      {"CurrencyFormatter.Format(255)", 0, "$255.00\n", ""},
      {"LocaleInfo.MonthName(nan)", 2, "", "argument 1: expected Integer, got nan"},
      {"CurrencyFormatter.Format(&hFF)", 2, "", "argument 1: expected Double, got the Color &hFF"},
      {"CurrencyFormatter.Format(&hff, \"0\", \"-0\")", 2, "", "argument 1: expected Double, got the Color &hff"},
      {"LocaleInfo.MonthName(&h3)", 2, "", "argument 1: expected Integer, got the Color &h3"},
      {"GetLabelColor(&h1)", 2, "", "argument 1: expected Integer, got the Color &h1"},
      {"CurrencyFormatter.Format(True)", 2, "", "argument 1: expected Double, got the Boolean True"},
      {"LocaleInfo.MonthName(false)", 2, "", "argument 1: expected Integer, got the Boolean False"},
      {"LocaleInfo.UserName(1)", 2, "", "argument 1: expected Boolean, got 1"},
      {"LocaleInfo.UserName(&h1)", 2, "", "argument 1: expected Boolean, got the Color &h1"},
      {"LocaleInfo.UserName(\"True\")", 2, "", "argument 1: expected Boolean, got a String"},
      {"CurrencyFormatter.Format(1, 2, \"-0\")", 2, "", "argument 2: expected String, got 2"},
      {"CurrencyFormatter.Format(\"1\")", 2, "", "argument 1: expected Double, got a String"},
      {"CurrencyFormatter.Format(-nan)", 2, "", "malformed number -nan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const HarnessRun run = Harness({c.call});
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.out, c.out);
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.err.rfind(std::string("harness: ") + c.call + ": " + c.err, 0), 0u) << run.err;
      EXPECT_EQ(Lines(run.err), 1u) << run.err;
    }
  }
}

// A locale the environment names that cannot be set: one warning line that
// names it and its variable and says the C locale is used; the calls run as
// under C, and the exit status is what it would be anyway.
TEST(HarnessE2E, ALocaleThatCannotBeSetGetsOneWarning) {
  const struct {
    std::vector<std::string> environment;
    std::vector<std::string> calls;
    int status;
    const char* out;
    const char* err;
  } cases[] = {
      {{"LC_ALL=xx_YY.UTF-8"}, {"LocaleInfo.MonthName(3)", "LocaleInfo.LocaleName"}, 0, "March\n\n",
       "harness: cannot set the locale xx_YY.UTF-8 (LC_ALL); using the C locale instead\n"},
      {{"LC_ALL=xx_YY.UTF-8", "LANG=de_DE.UTF-8"}, {"LocaleInfo.MonthName(3)"}, 0, "March\n",
       "harness: cannot set the locale xx_YY.UTF-8 (LC_ALL); using the C locale instead\n"},
      {{"LANG=xx_YY.UTF-8"}, {"CurrencyFormatter.Format(1234.5, \"#,##0.00\", \"-0\")"}, 0, "1234.50\n",
       "harness: cannot set the locale xx_YY.UTF-8 (LANG); using the C locale instead\n"},
      // The good names are not used either: the C library sets all or none.
      {{"LANG=de_DE.UTF-8", "LC_TIME=xx_YY"}, {"LocaleInfo.MonthName(3)"}, 0, "March\n",
       "harness: cannot set the locale xx_YY (LC_TIME); using the C locale instead\n"},
      {{"LANG=de_DE.UTF-8", "LC_MONETARY=xx_YY", "LC_MEASUREMENT=xx_YY", "LC_TIME=zz"}, {"GetSystemEncoding"}, 0, "0\n",
       "harness: cannot set the locales zz (LC_TIME) and xx_YY (LC_MONETARY, LC_MEASUREMENT); using the C locale "
       "instead\n"},
      {{"LC_ALL=xx_YY.UTF-8"}, {"LocaleInfo.MonthName(3", "GetSystemEncoding"}, 2, "",
       "harness: cannot set the locale xx_YY.UTF-8 (LC_ALL); using the C locale instead\n"
       "harness: LocaleInfo.MonthName(3: missing ')'\n"},
      // Names that can be set, and empty variables, which count as unset.
      {{"LC_ALL=", "LANG=de_DE.UTF-8", "LC_TIME="}, {"LocaleInfo.MonthName(3)"}, 0, "M\xC3\xA4rz\n", ""},
      {{"LC_ALL=C"}, {"LocaleInfo.MonthName(3)"}, 0, "March\n", ""},
      {{}, {"LocaleInfo.MonthName(3)"}, 0, "March\n", ""},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& e : c.environment) trace += e + " ";
    SCOPED_TRACE(trace);
    const HarnessRun run = HarnessIn(c.environment, c.calls);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
  // The report too, in the C locale, after the one line.
  const HarnessRun report = HarnessIn({"LC_ALL=xx_YY.UTF-8"}, {});
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.err, "harness: cannot set the locale xx_YY.UTF-8 (LC_ALL); using the C locale instead\n");
  EXPECT_NE(report.out.find("  Month 3             March"), std::string::npos) << report.out;
}

// Calls from a file, one per line, run in their place among the calls on the
// command line; a bad one is named by file and line.
TEST(HarnessE2E, CallsFromAFileRunInTheirPlace) {
  const struct {
    const char* name;
    std::string content;
    int status;
    const char* out;
    const char* err;  // after "harness: FILE", or empty
  } cases[] = {
      {"LF", "LocaleInfo.MonthName(2)\nLocaleInfo.MonthName(3)\n", 0, "January\nFebruary\nMarch\nApril\n", ""},
      {"CR LF, no line end at the end", "LocaleInfo.MonthName(2)\r\nLocaleInfo.MonthName(3)", 0,
       "January\nFebruary\nMarch\nApril\n", ""},
      {"byte-order mark, blank lines skipped", "\xEF\xBB\xBFLocaleInfo.MonthName(2)\r\n\r\n \t \n\nLocaleInfo.MonthName(3)\n\n",
       0, "January\nFebruary\nMarch\nApril\n", ""},
      {"empty file", "", 0, "January\nApril\n", ""},
      {"UTF-8 in a string, a CR kept inside it",
       "CurrencyFormatter.Format(7, \"\xE2\x82\xAC#0\", \"-0\")\r\nCurrencyFormatter.Format(7, \"0\r\", \"-0\")\r\n", 0,
       "January\n\xE2\x82\xAC" "7\n7\r\nApril\n", ""},
      {"a bad call stops the run, named by its line",
       "LocaleInfo.MonthName(2)\r\n\r\nLocaleInfo.MonthName(3\r\nLocaleInfo.MonthName(5)\r\n", 2, "January\nFebruary\n",
       ":3: LocaleInfo.MonthName(3: missing ')'\n"},
      {"a control character shows escaped", "LocaleInfo.MonthName(\x01)\n", 2, "January\n",
       ":1: LocaleInfo.MonthName(\\x01): unexpected '\\x01'\n"},
      {"UTF-16 is refused", std::string("\xFF\xFEL\0", 4), 2, "", ": the file is UTF-16; calls files are UTF-8\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = WriteFile("calls.txt", c.content);
    const HarnessRun run = Harness({"LocaleInfo.MonthName(1)", "--calls", file, "LocaleInfo.MonthName(4)"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "");
    } else if (c.status == 2 && *c.out == '\0') {
      EXPECT_EQ(run.err, "harness: --calls " + file + c.err);
    } else {
      EXPECT_EQ(run.err, "harness: " + file + c.err);
    }
    std::remove(file.c_str());
  }
  // Two files and --calls=FILE, in order.
  const std::string a = WriteFile("a.txt", "LocaleInfo.MonthName(2)\n");
  const std::string b = WriteFile("b.txt", "LocaleInfo.MonthName(4)\n");
  const HarnessRun two = Harness({"--calls=" + b, "LocaleInfo.MonthName(3)", "--calls", a, "--calls", b});
  EXPECT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(two.out, "April\nMarch\nFebruary\nApril\n");
  std::remove(a.c_str());
  std::remove(b.c_str());
}

// A call of any length: beyond the 32,767 characters of a Windows command
// line on the command line, and beyond Linux's 128 KiB for one argument
// through --calls and --arguments-from.
TEST(HarnessE2E, CallsOfAnyLength) {
  for (size_t length : {40000u, 200000u}) {
    SCOPED_TRACE(length);
    const std::string tail(length, 'x');
    const std::string call = "CurrencyFormatter.Format(1234.5, \"$#,##0.00" + tail + "\", \"-0\")";
    const std::string expected = "$1,234.50" + tail + "\n";
    if (length < 131072) {
      const HarnessRun run = Harness({call});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.out, expected);
    }
    const std::string file = WriteFile("long.txt", call + "\r\n");
    const HarnessRun fromFile = Harness({"--calls", file});
    EXPECT_EQ(fromFile.status, 0) << fromFile.err.substr(0, 200);
    EXPECT_EQ(fromFile.out, expected);
    std::remove(file.c_str());
  }
}

// --arguments-from FILE, what ./run --windows hands over: NUL-ended
// arguments in its place, options and "--" included, newlines kept.
TEST(HarnessE2E, ArgumentsFromAFile) {
  const std::string calls = WriteFile("arguments-calls.txt", "LocaleInfo.MonthName(3)\n");
  const std::string arguments[] = {
      "--host-version", "2019", "LocaleInfo.MonthName(2)", "CurrencyFormatter.Format(7, \"0\nx\", \"-0\")",
      "--calls",        calls,  "--",                      "--list",
  };
  std::string content;
  for (const std::string& a : arguments) content += a + '\0';
  const std::string file = WriteFile("arguments", content);
  const HarnessRun run = Harness({"LocaleInfo.MonthName(1)", "--arguments-from", file});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "January\nFebruary\n7\nx\nMarch\n");
  EXPECT_EQ(run.err, "harness: --list: expected a method name\n") << "after \"--\" an argument is a call";
  const std::string empty = WriteFile("no-arguments", "");
  EXPECT_EQ(Harness({"GetSystemEncoding", "--arguments-from", empty}).out, "0\n");
  std::remove(calls.c_str());
  std::remove(file.c_str());
  std::remove(empty.c_str());
}

// One session, several instances, as the host's language has one variable
// per customer: each named instance keeps the locale and currency it chose,
// beside the class's own instance, which CurrencyFormatter.X calls use; a
// name made again is a fresh instance in the user's locale. Every instance
// is destroyed at the end, with no host string left alive (the harness
// exits 3 otherwise).
TEST(HarnessE2E, NamedInstancesAnswerEachForItsOwnLocale) {
  const HarnessRun run = Harness({"Dim germany As New CurrencyFormatter", "germany.UseLocale(\"de-DE\")",
                                  "japan = New CurrencyFormatter", "Japan.UseLocale(\"ja-JP\")",
                                  "CurrencyFormatter.UseCurrency(\"EUR\", \"\xE2\x82\xAC\", -1)",
                                  "germany.Format(1234.5)", "JAPAN.Format(-1234.5)", "CurrencyFormatter.Format(1234.5)",
                                  "germany.Parse(\"1.234,50 \xE2\x82\xAC\")", "japan.LocaleName", "germany.LocaleName",
                                  "germany = New CurrencyFormatter", "germany.LocaleName", "germany.Format(1234.5)",
                                  "japan.Format(1)"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "True\nTrue\nTrue\n1.234,50 \xE2\x82\xAC\n\xEF\xBF\xA5-1,235\n\xE2\x82\xAC" "1,234.50\n1234.5\nja-JP\nde-DE\n"
            "en-US\n$1,234.50\n\xEF\xBF\xA5" "1\n");
}

// Lines that make instances are read from a calls file as from the command
// line, in their place in the one session; a bad one is named by its line,
// and the exit status is 2 as for any bad call.
TEST(HarnessE2E, NamedInstancesFromACallsFile) {
  const std::string file = WriteFile("instances.txt",
                                     "Dim germany As New CurrencyFormatter\r\n"
                                     "germany.UseLocale(\"de-DE\")\r\n"
                                     "\r\n"
                                     "germany.Format(1234.5)\r\n"
                                     "france.Format(1234.5)\r\n");
  const HarnessRun run = Harness({"--calls", file, "germany.Format(1)"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "True\n1.234,50 \xE2\x82\xAC\n");
  EXPECT_EQ(run.err, "harness: " + file + ":5: france.Format(1234.5): unknown class or instance france\n");
  std::remove(file.c_str());
}

// Bad instance lines and calls through names are refused, naming the line:
// an instance of a class with class-level methods only, of an unknown
// class, a name that is a class's or a keyword, a name never made, and a
// call of a method the class does not have.
TEST(HarnessE2E, BadInstanceLinesExitWithTwo) {
  const struct {
    const char* line;
    const char* err;
  } cases[] = {
      {"x = New LocaleInfo", "class LocaleInfo has no instance methods: call its methods on the class, as "
                             "LocaleInfo.ComputerName"},
      {"Dim x As New Formatter", "unknown class Formatter"},
      {"currencyformatter = New CurrencyFormatter", "currencyformatter is a class name and cannot name an instance"},
      {"New = New CurrencyFormatter", "New is a keyword and cannot name an instance"},
      {"Dim x As CurrencyFormatter", "expected New after As"},
      {"x = New CurrencyFormatter(\"de-DE\")", "New takes no arguments"},
      {"germany.Format(1)", "unknown class or instance germany"},
      {"f.MonthName(3)", "unknown method"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const HarnessRun run = Harness({"f = New CurrencyFormatter", "f.Format(1)", c.line, "f.Format(2)"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "$1.00\n");
    EXPECT_EQ(run.err, std::string("harness: ") + c.line + ": " + c.err + "\n");
  }
}

// A call with a line break in a string is named on one line.
TEST(HarnessE2E, ABadCallIsNamedOnOneLine) {
  const HarnessRun run = Harness({"CurrencyFormatter.Format(7, \"0\n\", 1)"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "harness: CurrencyFormatter.Format(7, \"0\\x0A\", 1): argument 3: expected String, got 1 (Format(value as "
            "Double, positiveFormat as String,negativeFormat as String) as String)\n");
}

}  // namespace
#endif
