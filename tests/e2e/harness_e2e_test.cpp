// The harness as people run it: the built harness loading the built plug-in,
// with its output, error line and exit status checked.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// Runs the harness under the given locale with the arguments.
HarnessRun Harness(const std::vector<std::string>& args, const char* locale = "en_US.UTF-8") {
  static int runs = 0;
  const std::string errPath = ::testing::TempDir() + "harness_e2e_stderr_" + std::to_string(getpid()) + "_" +
                              std::to_string(++runs);
  std::string command = std::string("env LC_ALL=") + locale + " " + Quote(LOCALE_HARNESS_PATH) + " --plugin " +
                        Quote(LOCALE_PLUGIN_PATH);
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

TEST(HarnessE2E, OldHostHasOnlyTheGlobals) {
  const HarnessRun list = Harness({"--host-version", "2005", "--list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "Global methods\n"
            "  GetLabelString(labelNumber as Integer) as String\n"
            "  GetLabelColor(labelNumber as Integer) as Color\n"
            "  GetSystemEncoding as Integer\n");
  const HarnessRun call = Harness({"--host-version", "2005", "LocaleInfo.IsMetric"});
  EXPECT_EQ(call.status, 2);
  EXPECT_NE(call.err.find("LocaleInfo.IsMetric: unknown method"), std::string::npos) << call.err;
}

TEST(HarnessE2E, ListsEveryDeclarationGroupedByClass) {
  const HarnessRun run = Harness({"--list"});
  EXPECT_EQ(run.status, 0) << run.err;
  const size_t globals = run.out.find("Global methods\n");
  const size_t locale = run.out.find("LocaleInfo (class methods)\n  ComputerName() as String\n");
  const size_t currency = run.out.find("CurrencyFormatter (instance methods)\n  PositiveCurrencyFormat() as String\n");
  ASSERT_NE(globals, std::string::npos) << run.out;
  ASSERT_NE(locale, std::string::npos) << run.out;
  ASSERT_NE(currency, std::string::npos) << run.out;
  EXPECT_LT(globals, locale);
  EXPECT_LT(locale, currency);
  EXPECT_NE(run.out.find("  Format(value as Double, positiveFormat as String,negativeFormat as String) as String\n"),
            std::string::npos);
  size_t lines = 0;
  for (char c : run.out) lines += c == '\n';
  EXPECT_EQ(lines, 3u + 3 + 17 + 12);
}

TEST(HarnessE2E, ReportShowsTheThreeSections) {
  const HarnessRun run = Harness({}, "de_DE.UTF-8");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* line : {"Locale\n", "  DecimalPoint        ,\n", "  Month 3             M\xC3\xA4rz",
                           "\nIdentity and time zone\n", "  UserName(True)", "\nCurrency\n",
                           "  Format(-1234.5)"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST(HarnessE2E, UnknownOptionAndMissingPlugin) {
  EXPECT_EQ(Harness({"--frobnicate"}).status, 2);
  const HarnessRun missing = Harness({"--plugin", "/nonexistent/LocalePlugin.so", "GetSystemEncoding"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("/nonexistent/LocalePlugin.so"), std::string::npos) << missing.err;
}

}  // namespace
#endif
