// The harness: loads the plug-in into the stand-in host and either prints a
// report of everything LocaleInfo and CurrencyFormatter answer for the current
// user, lists the registered declarations, or evaluates the calls given.
//
//   harness [--plugin PATH] [--host-version V] [--list] [--calls FILE] [CALL ...]
//   harness [--plugin PATH] --version
//   harness --arguments-from FILE
//
// Calls run in the order given, those of each --calls FILE (one per line) in
// its place among the others, in one session: "germany = New
// CurrencyFormatter" (or "Dim germany As New CurrencyFormatter") makes an
// instance named germany, printing nothing, for calls such as
// germany.Format(1234.5); Class.Method calls an instance method on the
// class's own instance. --arguments-from reads more arguments, each
// ended by a NUL byte, in its place: ./run --windows hands every argument over
// that way, as Windows limits a command line to 32,767 characters.
//
// Exit status: 0 on success, 1 when the plug-in cannot be loaded, 2 for a bad
// option, an unreadable file, or a CALL that is malformed, unknown or given
// wrong arguments, 3 when the plug-in misused host strings or left some alive
// after its instances were destroyed. Every status but 0 comes with a line on
// stderr. --version prints the harness's version, then loads the plug-in and
// prints the version and the system layer its file names; 1 when it cannot be
// loaded or names no version, 2 with calls or --list beside it.
//
// The process locale comes from the environment; a locale it names that
// cannot be set gets one warning line, and the exit status stays as it is.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/call.h"
#include "host/host.h"
#include "locale_version.h"

namespace {

constexpr int kUsage = 2;

void out(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void err(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void usage() {
  err("usage: harness [--plugin PATH] [--host-version V] [--list] [--calls FILE] [CALL ...]");
  err("       harness [--plugin PATH] --version");
  err("       harness --arguments-from FILE   (arguments each ended by a NUL byte)");
  err("  CALL: LocaleInfo.MonthName(3), GetLabelColor(1), CurrencyFormatter.Format(-1234.5, \"$#,##0.00\", \"($#,##0.00)\")");
  err("        germany = New CurrencyFormatter (or Dim germany As New CurrencyFormatter), then germany.UseLocale(\"de-DE\")");
}

// Characters in UTF-8 text, for aligning columns.
size_t width(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::string pad(const std::string& text, size_t to) {
  const size_t w = width(text);
  return w >= to ? text : text + std::string(to - w, ' ');
}

// The plug-in library beside the harness in the build tree.
std::string default_plugin(const char* argv0) {
#ifdef _WIN32
  const char* name = "LocalePlugin.dll";
#else
  const char* name = "LocalePlugin.so";
#endif
  std::string self = argv0 ? argv0 : "";
  const size_t slash = self.find_last_of("/\\");
  const std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
  return dir + "/../plugin/" + name;
}

using Row = std::pair<std::string, std::string>;

class Report {
 public:
  explicit Report(host::Session& session) : session_(session) {}

  // The answer of Class.Method(args...), or empty when it does not answer.
  std::string ask(const std::string& cls, const std::string& method, std::vector<host::Literal> args = {}) {
    asked_[cls].insert(method);
    host::CallExpression call{cls, method, std::move(args), {}};
    std::string error;
    auto result = session_.evaluate(call, &error);
    return result ? *result : std::string();
  }

  static host::Literal number(std::string text) { return {host::Literal::Kind::Number, false, std::move(text)}; }
  static host::Literal boolean(bool b) { return {host::Literal::Kind::Boolean, b, {}}; }

  static void print(const std::string& heading, const std::vector<Row>& rows) {
    size_t nameWidth = 0;
    for (const Row& r : rows) nameWidth = std::max(nameWidth, r.first.size());
    out(heading);
    for (const Row& r : rows) {
      std::string line = "  " + pad(r.first, nameWidth + 2) + r.second;
      while (!line.empty() && line.back() == ' ') line.pop_back();
      out(line);
    }
  }

  // Full and abbreviated names side by side, the names in one aligned column.
  void names(std::vector<Row>& rows, const char* label, const char* full, const char* abbrev, int count) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t fullWidth = 0;
    for (int i = 1; i <= count; ++i) {
      pairs.emplace_back(ask("LocaleInfo", full, {number(std::to_string(i))}),
                         ask("LocaleInfo", abbrev, {number(std::to_string(i))}));
      fullWidth = std::max(fullWidth, width(pairs.back().first));
    }
    for (int i = 1; i <= count; ++i) {
      const auto& [f, a] = pairs[static_cast<size_t>(i - 1)];
      rows.emplace_back(std::string(label) + " " + std::to_string(i), pad(f, fullWidth + 2) + a);
    }
  }

  // A row for each method of the class, registered without parameters, that
  // the report has not asked: the rows above are a chosen order, and a method
  // added to the plug-in later shows here without their being edited.
  void unasked(const std::string& cls, std::vector<Row>& rows) {
    const host::Class* registered = host::find_class(cls);
    if (registered == nullptr) return;
    for (const std::vector<host::Method>* methods : {&registered->classMethods, &registered->instanceMethods}) {
      for (const host::Method& m : *methods) {
        const auto declaration = host::parse_declaration(m.declaration);
        if (!declaration || !declaration->parameters.empty() || asked_[cls].count(declaration->name) != 0) continue;
        rows.emplace_back(declaration->name, ask(cls, declaration->name));
      }
    }
  }

  void run() {
    bool first = true;
    auto section = [&first](const std::string& heading, const std::vector<Row>& rows) {
      if (!first) out("");
      first = false;
      print(heading, rows);
    };
    if (host::find_class("LocaleInfo") != nullptr) {
      std::vector<Row> locale;
      for (const char* m : {"LocaleName", "LanguageCode", "CountryCode", "DecimalPoint", "ThousandsSeparator",
                            "ListSeparator", "DateSeparator", "ShortDateFormat", "LongDateFormat", "TimeFormat",
                            "AMDesignator", "PMDesignator", "FirstDayOfWeek", "IsMetric"})
        locale.emplace_back(m, ask("LocaleInfo", m));
      names(locale, "Day", "DayName", "DayNameAbbrev", 7);
      names(locale, "Month", "MonthName", "MonthNameAbbrev", 12);

      std::vector<Row> identity;
      identity.emplace_back("ComputerName", ask("LocaleInfo", "ComputerName"));
      identity.emplace_back("UserName(True)", ask("LocaleInfo", "UserName", {boolean(true)}));
      identity.emplace_back("UserName(False)", ask("LocaleInfo", "UserName", {boolean(false)}));
      for (const char* m : {"TimeZoneName", "LocationGMTDelta", "LocationDlsFlag"})
        identity.emplace_back(m, ask("LocaleInfo", m));
      // Left out on purpose: the two placeholders, always 0.0.
      for (const char* m : {"LocationLatitude", "LocationLongitude"}) asked_["LocaleInfo"].insert(m);
      unasked("LocaleInfo", locale);
      section("Locale", locale);
      section("Identity and time zone", identity);
    }
    if (host::find_class("CurrencyFormatter") != nullptr) {
      std::vector<Row> rows;
      for (const char* m : {"CurrencySymbol", "CurrencyCode", "DecimalPoint", "ThousandsSeparator", "PositiveSign",
                            "NegativeSign", "PositiveCurrencySymbolLeads", "NegativeCurrencySymbolLeads",
                            "PositiveCurrencyFormat", "NegativeCurrencyFormat", "CurrencyDigits"})
        rows.emplace_back(m, ask("CurrencyFormatter", m));
      for (const char* v : {"1234.5", "-1234.5", "0.25", "1234567"})
        rows.emplace_back(std::string("Format(") + v + ")", ask("CurrencyFormatter", "Format", {number(v)}));
      unasked("CurrencyFormatter", rows);
      section("Currency", rows);
    }
    if (host::find_class("LocaleFormatter") != nullptr) {
      // A fixed date, a time and numbers in the user's locale. The facts of
      // an instance that chose no locale are the Locale section's rows.
      if (host::find_class("LocaleInfo") != nullptr) {
        for (const std::string& m : asked_["LocaleInfo"]) asked_["LocaleFormatter"].insert(m);
      }
      std::vector<Row> rows;
      rows.emplace_back("LocaleName", ask("LocaleFormatter", "LocaleName"));
      for (const auto& [v, d] : {std::pair{"1234567.891", "-1"}, {"-0.5", "1"}})
        rows.emplace_back(std::string("FormatNumber(") + v + ", " + d + ")",
                          ask("LocaleFormatter", "FormatNumber", {number(v), number(d)}));
      for (bool longFormat : {false, true})
        rows.emplace_back(std::string("FormatDate(2026, 12, 22, ") + (longFormat ? "True" : "False") + ")",
                          ask("LocaleFormatter", "FormatDate",
                              {number("2026"), number("12"), number("22"), boolean(longFormat)}));
      rows.emplace_back("FormatTime(13, 5, 9)",
                        ask("LocaleFormatter", "FormatTime", {number("13"), number("5"), number("9")}));
      unasked("LocaleFormatter", rows);
      section("Numbers, dates and times", rows);
    }
  }

 private:
  host::Session& session_;
  std::map<std::string, std::set<std::string>> asked_;  // by class, the methods asked
};

void list() {
  auto group = [](const std::string& heading, const std::vector<host::Method>& methods) {
    if (methods.empty()) return;
    out(heading);
    for (const host::Method& m : methods) out("  " + m.declaration);
  };
  group("Global methods", host::global_methods());
  for (const host::Class& cls : host::classes()) {
    group(cls.name + " (class methods)", cls.classMethods);
    group(cls.name + " (instance methods)", cls.instanceMethods);
  }
}

// A whole file's bytes, or nullopt with the system's reason.
std::optional<std::string> read_file(const std::string& path, std::string* why) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *why = std::strerror(errno);
    return std::nullopt;
  }
  std::string content;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) {
    *why = std::strerror(error);
    return std::nullopt;
  }
  return content;
}

// A call and where it came from: empty for the command line, FILE:LINE for
// a calls file.
struct PendingCall {
  std::string text;
  std::string origin;
};

// How a call is named in a message: as written, on one line.
std::string named(const PendingCall& call) {
  const std::string text = host::printable(call.text);
  return call.origin.empty() ? text : call.origin + ": " + text;
}

}  // namespace

int main(int argc, char** argv) {
  host::prepare_output();
  const std::string localeWarning = host::use_environment_locale();
  if (!localeWarning.empty()) err("harness: " + localeWarning);

  // The arguments, those read by --arguments-from marked as such.
  std::vector<std::pair<std::string, bool>> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i], false);

  std::string pluginPath;
  bool listing = false;
  bool versions = false;
  std::vector<PendingCall> calls;
  bool optionsDone = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string a = args[i].first;
    if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
      calls.push_back(PendingCall{a, {}});
      continue;
    }
    auto value = [&](std::string_view option) -> std::optional<std::string> {
      if (a.size() > option.size() && a.compare(0, option.size(), option) == 0 && a[option.size()] == '=')
        return a.substr(option.size() + 1);
      if (a == option && i + 1 < args.size()) return args[++i].first;
      return std::nullopt;
    };
    auto is = [&](std::string_view option) {
      return a == option || (a.size() > option.size() && a.compare(0, option.size(), option) == 0 && a[option.size()] == '=');
    };
    // An option that names a file: its path and the file's whole content, or
    // the usage status after a line that says what is wrong.
    auto file_option = [&](std::string_view option, std::optional<std::string>* path,
                           std::optional<std::string>* content) -> int {
      const std::string name(option);
      *path = value(option);
      if (!*path) return err("harness: " + name + " needs a file"), usage(), kUsage;
      std::string why;
      *content = read_file(**path, &why);
      if (!*content) return err("harness: " + name + " " + host::printable(**path) + ": cannot read it: " + why), kUsage;
      return 0;
    };
    if (a == "--") {
      optionsDone = true;
    } else if (a == "--list") {
      listing = true;
    } else if (a == "--version") {
      versions = true;
    } else if (a == "--help" || a == "-h") {
      usage();
      return 0;
    } else if (is("--plugin")) {
      auto v = value("--plugin");
      if (!v) return err("harness: --plugin needs a path"), usage(), kUsage;
      pluginPath = *v;
    } else if (is("--host-version")) {
      auto v = value("--host-version");
      double version = 0;
      if (!v) return err("harness: --host-version needs a version"), usage(), kUsage;
      auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), version);
      if (ec != std::errc() || end != v->data() + v->size()) {
        err("harness: --host-version: not a number: " + host::printable(*v));
        return kUsage;
      }
      host::set_version(version);
    } else if (is("--calls")) {
      std::optional<std::string> v, content;
      if (const int status = file_option("--calls", &v, &content); status != 0) return status;
      std::string why;
      const auto lines = host::split_call_lines(*content, &why);
      if (!lines) {
        err("harness: --calls " + host::printable(*v) + ": " + why);
        return kUsage;
      }
      for (const host::CallLine& line : *lines)
        calls.push_back(PendingCall{line.text, host::printable(*v) + ":" + std::to_string(line.line)});
    } else if (is("--arguments-from")) {
      if (args[i].second) {
        err("harness: --arguments-from cannot stand in a file that --arguments-from reads");
        return kUsage;
      }
      std::optional<std::string> v, content;
      if (const int status = file_option("--arguments-from", &v, &content); status != 0) return status;
      std::vector<std::pair<std::string, bool>> more;
      for (size_t at = 0; at < content->size();) {
        size_t end = content->find('\0', at);
        if (end == std::string::npos) end = content->size();
        more.emplace_back(content->substr(at, end - at), true);
        at = end + 1;
      }
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(i + 1), more.begin(), more.end());
    } else {
      err("harness: unknown option " + host::printable(a));
      usage();
      return kUsage;
    }
  }
  if (versions && (listing || !calls.empty())) {
    std::vector<std::string> given;
    if (listing) given.emplace_back("--list");
    for (const PendingCall& call : calls) given.push_back("'" + named(call) + "'");
    std::string line = "harness: --version takes no calls or --list; given ";
    for (size_t i = 0; i < given.size(); ++i) line += (i > 0 ? ", " : "") + given[i];
    err(line);
    return kUsage;
  }
  if (pluginPath.empty()) pluginPath = default_plugin(argc > 0 ? argv[0] : nullptr);

  if (versions) out("harness " LOCALE_VERSION);
  std::string why;
  if (!host::load_plugin(pluginPath, &why)) {
    err("harness: " + why);
    return 1;
  }
  if (versions) {
    const auto plugin = host::read_plugin_version(pluginPath);
    if (!plugin) {
      err("harness: " + pluginPath + " names no version");
      return 1;
    }
    out("plug-in " + plugin->version + " (" + pluginPath + ")");
    out("system layer " + (plugin->systemLayer.empty() ? std::string("unknown") : plugin->systemLayer));
    return 0;
  }

  int status = 0;
  {
    host::Session session;
    if (listing) list();
    if (calls.empty() && !listing) {
      Report(session).run();
    }
    for (const PendingCall& pending : calls) {
      std::string error;
      auto call = host::parse_call(pending.text, &error);
      std::optional<std::string> result;
      if (call) result = session.evaluate(*call, &error);
      if (!result) {
        err("harness: " + named(pending) + ": " + error);
        status = kUsage;
        break;
      }
      if (call->instanceName.empty()) out(*result);
    }
  }
  std::fflush(stdout);
  if (host::accounting().misuse != 0) {
    for (const std::string& report : host::misuse_reports()) err("harness: host string misuse: " + report);
    if (status == 0) status = 3;
  }
  // Every instance is destroyed with the session, so every string the
  // plug-in was given or kept has been released by now.
  if (const int64_t live = host::accounting().live; live != 0) {
    err("harness: host string leak: " + std::to_string(live) + (live == 1 ? " string" : " strings") +
        " still alive after every instance was destroyed");
    if (status == 0) status = 3;
  }
  return status;
}
