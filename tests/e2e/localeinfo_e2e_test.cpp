// The built plug-in library over the real POSIX system layer: loaded into
// this process for the locale queries, and run through the harness for the
// answers that depend on the environment (time zone, locale of the process).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "host/host.h"

extern char** environ;

namespace {

// ---- in process ------------------------------------------------------------------

// The library can be loaded once per process and keeps its state, so every
// test shares the one load.
bool PluginLoaded() {
  // Static like the result below: the load is tried once, and a later test that finds it failed
  // still has the reason to print.
  static std::string error;
  static const bool loaded = host::load_plugin(LOCALE_PLUGIN_PATH, &error);
  if (!loaded) ADD_FAILURE() << "cannot load " << LOCALE_PLUGIN_PATH << ": " << error;
  return loaded;
}

// Finds the method by name and argument count, then calls it. A failed step is recorded as a test
// failure and gives a default Value, so the caller runs on and must cope with a Value of another
// type.
host::Value CallLocaleInfo(const char* name, std::vector<host::Value> args = {}) {
  const host::Class* cls = host::find_class("LocaleInfo");
  if (cls == nullptr) {
    ADD_FAILURE() << "LocaleInfo not registered";
    return {};
  }
  bool isInstance = false;
  const host::Method* method = host::find_method(*cls, name, args.size(), &isInstance);
  if (method == nullptr) {
    ADD_FAILURE() << "no LocaleInfo." << name;
    return {};
  }
  auto result = host::call(*method, args);
  if (!result) {
    ADD_FAILURE() << "arguments do not match " << method->declaration;
    return {};
  }
  return *result;
}

// The returned string has to be unlocked, so its text is copied out first. The marker for a Value
// that holds no string makes the caller's comparison fail instead of dereferencing null.
std::string LocaleText(const char* name, std::vector<host::Value> args = {}) {
  host::Value v = CallLocaleInfo(name, std::move(args));
  HostString* s = std::get_if<HostString>(&v);
  if (s == nullptr) return "<not a string>";
  std::string text = host::to_utf8(*s);
  host::unlock(*s);
  return text;
}

// Switches the process locale for one test and back to "C" afterwards.
class LocaleE2E : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test calls into a library
  // that did not load.
  void SetUp() override { ASSERT_TRUE(PluginLoaded()); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
  // The assertion returns from this helper only; the test body goes on, under the locale that was
  // set before.
  void Use(const char* locale) { ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale; }
};

// Months and days count from 1, and day 1 is Sunday in both locales, even where the week starts on
// Monday.
struct LocaleCase {
  const char* locale;
  const char* monthName3;
  const char* dayName1;
  const char* dayName2;
  const char* decimalPoint;
  const char* thousandsSeparator;
  const char* dateSeparator;
  bool metric;
};

TEST_F(LocaleE2E, AnswersFollowTheProcessLocale) {
  const LocaleCase cases[] = {
      {"de_DE.UTF-8", "März", "Sonntag", "Montag", ",", ".", ".", true},
      {"en_US.UTF-8", "March", "Sunday", "Monday", ".", ",", "/", false},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(c.locale);
    Use(c.locale);
    EXPECT_EQ(LocaleText("MonthName", {3}), c.monthName3);
    EXPECT_EQ(LocaleText("DayName", {1}), c.dayName1);
    EXPECT_EQ(LocaleText("DayName", {2}), c.dayName2);
    EXPECT_EQ(LocaleText("DecimalPoint"), c.decimalPoint);
    EXPECT_EQ(LocaleText("ThousandsSeparator"), c.thousandsSeparator);
    EXPECT_EQ(LocaleText("DateSeparator"), c.dateSeparator);
    EXPECT_EQ(std::get<bool>(CallLocaleInfo("IsMetric")), c.metric);
  }
  // LocaleText unlocked each string it received, so a count above zero means a string was left
  // held.
  EXPECT_EQ(host::accounting().live, 0);
}

// ---- through the harness -----------------------------------------------------------

struct HarnessRun {
  // Stays -1 when the pipe or the spawn fails, and is -1 when a signal ends the harness, so a
  // check for 0 catches those too.
  int status = -1;
  std::string out;
};

// Runs the harness on the built plug-in with `env` laid over this process's
// environment.
HarnessRun Harness(const std::map<std::string, std::string>& env, std::vector<std::string> args) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    // An inherited variable that `env` also sets is dropped, since with two entries of one name
    // the reader's choice would depend on their order. With LC_ALL in `env`, an inherited
    // "LC_ALL=C" goes and "LANG=C" stays.
    if (!env.contains(entry.substr(0, entry.find('=')))) envStrings.push_back(entry);
  }
  for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);

  args.insert(args.begin(), {LOCALE_HARNESS_PATH, "--plugin", LOCALE_PLUGIN_PATH});
  std::vector<char*> argv, envp;
  // The pointers borrow the strings' own buffers, so `args` and `envStrings` must be complete by
  // now and stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  HarnessRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go before the loop below, or read would never report
  // end of file. Reading comes before waitpid because a harness with more output than the pipe
  // holds would block and never exit.
  close(pipeFds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  // Without a child `pid` is not set, so there is nothing to wait for.
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Keeps the newline that ends the command's output; gives an empty string if the command cannot be
// started.
std::string CommandOutput(const char* command) {
  std::string out;
  if (FILE* pipe = popen(command, "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

TEST(LocaleInfoHarness, GermanMonthName) {
  HarnessRun run = Harness({{"LC_ALL", "de_DE.UTF-8"}}, {"LocaleInfo.MonthName(3)"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "März\n");
}

// The locale's name, pictures, week and list separator, and the currency's
// digits, as the README's commands print them.
TEST(LocaleInfoHarness, LocaleNamePicturesWeekAndDigits) {
  const struct {
    const char* locale;
    std::vector<std::string> calls;
    const char* out;
  } cases[] = {
      {"de_DE.UTF-8",
       {"LocaleInfo.LocaleName", "LocaleInfo.ShortDateFormat", "LocaleInfo.TimeFormat", "LocaleInfo.FirstDayOfWeek",
        "LocaleInfo.ListSeparator"},
       "de-DE\ndd.MM.yyyy\nHH:mm:ss\n2\n;\n"},
      {"de_DE.UTF-8", {"LocaleInfo.LanguageCode", "LocaleInfo.CountryCode", "LocaleInfo.LongDateFormat"},
       "de\nDE\n\n"},
      {"en_US.UTF-8", {"LocaleInfo.FirstDayOfWeek", "LocaleInfo.ListSeparator"}, "1\n,\n"},
      {"sr_RS@latin", {"LocaleInfo.LocaleName"}, "sr-Latn-RS\n"},
      {"ja_JP.UTF-8", {"LocaleInfo.ShortDateFormat", "CurrencyFormatter.CurrencyDigits"}, "yyyy年MM月dd日\n0\n"},
      {"ar_BH.UTF-8", {"CurrencyFormatter.CurrencyDigits", "CurrencyFormatter.Format(1.5)"}, "3\nد.ب. 1.500\n"},
      {"C", {"LocaleInfo.LocaleName", "LocaleInfo.FirstDayOfWeek", "CurrencyFormatter.CurrencyDigits"}, "\n1\n2\n"},
  };
  // Each call prints one line and an empty answer prints an empty one, so German's "de\nDE\n\n"
  // ends with a long date format that has no text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    HarnessRun run = Harness({{"LC_ALL", c.locale}}, c.calls);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(LocaleInfoHarness, OldHostGetsOnlyTheGlobalMethods) {
  HarnessRun run = Harness({}, {"--host-version", "2005", "--list"});
  EXPECT_EQ(run.status, 0);
  // These must be found first: empty output would pass the search for absent names below.
  for (const char* global : {"GetLabelString(labelNumber as Integer) as String",
                             "GetLabelColor(labelNumber as Integer) as Color", "GetSystemEncoding as Integer"}) {
    EXPECT_NE(run.out.find(global), std::string::npos) << global;
  }
  for (const char* absent : {"LocaleInfo", "CurrencyFormatter", "ComputerName", "Format("}) {
    EXPECT_EQ(run.out.find(absent), std::string::npos) << absent;
  }
}

// What the C library says about the zone `tz` now: the offset from UTC and
// whether daylight time is in force, as the harness prints them.
std::string ZoneNow(const char* tz) {
  const char* saved = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv gave. Afterwards `saved` only tells
  // whether TZ was set, as an unset TZ and an empty one mean different zones.
  const std::string previous = saved ? saved : "";
  setenv("TZ", tz, 1);
  tzset();
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  // Makes the C library take up the restored zone for the tests that follow.
  tzset();
  return std::to_string(local.tm_gmtoff) + "\n" + (local.tm_isdst > 0 ? "True" : "False") + "\n";
}

struct ZoneCase {
  const char* tz;
  // A string, not a literal, because a zone with daylight time gets its answer at run time.
  // Kolkata's is fixed: 5.5 hours times 3600 is 19800 seconds.
  std::string expected;  // LocationGMTDelta and LocationDlsFlag
};

TEST(LocaleInfoHarness, OffsetFromUtcByTimeZone) {
  const ZoneCase cases[] = {
      {"Asia/Kolkata", "19800\nFalse\n"},
      {"UTC", "0\nFalse\n"},
      {"Australia/Lord_Howe", ZoneNow("Australia/Lord_Howe")},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.tz);
    HarnessRun run = Harness({{"TZ", c.tz}}, {"LocaleInfo.LocationGMTDelta", "LocaleInfo.LocationDlsFlag"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, c.expected);
  }
}

TEST(LocaleInfoHarness, UserAndComputerName) {
  const std::string user = CommandOutput("id -un");
  char hostName[256] = {};
  // One byte less than the buffer, so a name that fills it still ends in a zero.
  ASSERT_EQ(gethostname(hostName, sizeof hostName - 1), 0);
  // The computer name is the host name's first label, at most 15 characters.
  std::string computer = hostName;
  // Without a dot, find gives npos and the whole name is kept. "buildserver-frankfurt.lan" becomes
  // "buildserver-fra".
  computer = computer.substr(0, computer.find('.')).substr(0, 15);

  HarnessRun run = Harness({}, {"LocaleInfo.UserName(True)", "LocaleInfo.ComputerName"});
  EXPECT_EQ(run.status, 0);
  // `user` already ends in the newline from id, so only the computer name needs one.
  EXPECT_EQ(run.out, user + computer + "\n");
}

}  // namespace
