// Everything that differs between Windows and the POSIX systems: loading the
// plug-in library, the system's byte encoding, the process locale and the
// standard output mode.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/internal.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <locale.h>
#endif

namespace host {
namespace {

// A system message on one line: line breaks become spaces, and spaces at
// either end go.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  std::string out;
  for (char c : text)
    if (!(c == ' ' && (out.empty() || out.back() == ' '))) out.push_back(c);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The value of an environment variable, or null when it is unset or empty
// (the C library's setlocale treats both alike).
const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

#ifdef _WIN32

std::string utf8_of(const wchar_t* text, int size) {
  if (size <= 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, size, out.data(), n, nullptr, nullptr);
  return out;
}

// The system's text for an error code, on one line; empty when it has none.
// Inserts are left as they stand ("%1 is not a valid Win32 application.").
std::string system_message(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = size > 0 && text != nullptr ? utf8_of(text, static_cast<int>(size)) : std::string();
  if (text != nullptr) LocalFree(text);
  return one_line(std::move(message));
}

// Whether this is Wine, whose ntdll has an export of its own for its version.
bool under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

#ifndef LOCALE_SNAME
#define LOCALE_SNAME 0x5c
#endif

// Whether the Windows locale tag ("sr-Latn-RS") has the language and, where
// the Linux name has one, the territory of the Linux locale name
// ("sr_RS@latin", "de_DE.UTF-8").
bool same_language_and_territory(std::string_view tag, std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  const size_t underscore = name.find('_');
  const std::string_view language = name.substr(0, underscore);
  const std::string_view territory = underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);
  bool first = true, territoryFound = territory.empty();
  while (true) {
    const size_t dash = tag.find('-');
    const std::string_view part = tag.substr(0, dash);
    if (first && !ascii::same_ignoring_case(part, language)) return false;
    if (!first && ascii::same_ignoring_case(part, territory)) territoryFound = true;
    first = false;
    if (dash == std::string_view::npos) break;
    tag.remove_prefix(dash + 1);
  }
  return territoryFound;
}

#else

std::string dl_message(const std::string& path) {
  const char* why = dlerror();
  std::string text = why != nullptr ? why : "unknown error";
  // glibc starts its message with the file's name, which the line names already.
  if (text.size() > path.size() + 2 && text.compare(0, path.size(), path) == 0 && text.compare(path.size(), 2, ": ") == 0)
    text.erase(0, path.size() + 2);
  return one_line(std::move(text));
}

struct Category {
  int category;
  int mask;
  const char* name;
};

// Every category setlocale(LC_ALL, "") sets, glibc's own ones included.
const Category kCategories[] = {
    {LC_CTYPE, LC_CTYPE_MASK, "LC_CTYPE"},          {LC_NUMERIC, LC_NUMERIC_MASK, "LC_NUMERIC"},
    {LC_TIME, LC_TIME_MASK, "LC_TIME"},             {LC_COLLATE, LC_COLLATE_MASK, "LC_COLLATE"},
    {LC_MONETARY, LC_MONETARY_MASK, "LC_MONETARY"}, {LC_MESSAGES, LC_MESSAGES_MASK, "LC_MESSAGES"},
#ifdef LC_PAPER_MASK
    {LC_PAPER, LC_PAPER_MASK, "LC_PAPER"},          {LC_NAME, LC_NAME_MASK, "LC_NAME"},
    {LC_ADDRESS, LC_ADDRESS_MASK, "LC_ADDRESS"},    {LC_TELEPHONE, LC_TELEPHONE_MASK, "LC_TELEPHONE"},
    {LC_MEASUREMENT, LC_MEASUREMENT_MASK, "LC_MEASUREMENT"},
    {LC_IDENTIFICATION, LC_IDENTIFICATION_MASK, "LC_IDENTIFICATION"},
#endif
};

#endif

}  // namespace

namespace detail::platform {

#ifdef _WIN32

bool untagged_is_utf8() { return GetACP() == CP_UTF8; }

size_t untagged_char_size(const unsigned char* p, size_t remaining) {
  if (GetACP() == CP_UTF8) {
    char32_t ignored;
    return Utf8Sequence(p, remaining, &ignored);
  }
  if (remaining >= 2 && IsDBCSLeadByteEx(CP_ACP, p[0])) return 2;
  return 1;
}

std::u16string untagged_to_utf16(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), n);
  return std::u16string(wide.begin(), wide.end());
}

#else

bool untagged_is_utf8() { return true; }

size_t untagged_char_size(const unsigned char* p, size_t remaining) {
  char32_t ignored;
  return Utf8Sequence(p, remaining, &ignored);
}

std::u16string untagged_to_utf16(std::string_view bytes) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    char32_t c;
    i += Utf8Sequence(p + i, bytes.size() - i, &c);
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

#endif

}  // namespace detail::platform

bool load_plugin(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  void* entry = nullptr;
#ifdef _WIN32
  HMODULE library = LoadLibraryA(path.c_str());
  if (library == nullptr) {
    const DWORD code = GetLastError();
    std::string message = system_message(code);
    // The file the text's "%1" stands for.
    if (const size_t insert = message.find("%1"); insert != std::string::npos) message.replace(insert, 2, path);
    return fail("cannot load " + path + ": " + (message.empty() ? "the system has no text for it" : message) +
                " (error " + std::to_string(code) + ")");
  }
  entry = reinterpret_cast<void*>(GetProcAddress(library, "REALPluginMain"));
  if (entry == nullptr) entry = reinterpret_cast<void*>(GetProcAddress(library, "_REALPluginMain"));
#else
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return fail("cannot load " + path + ": " + dl_message(path));
  entry = dlsym(library, "REALPluginMain");
#endif
  if (entry == nullptr) return fail(path + " has no REALPluginMain");
  // The library stays loaded for the life of the process, as in the real host.
  start_plugin(reinterpret_cast<PluginMainFn>(entry));
  return true;
}

#ifdef _WIN32

std::string use_environment_locale() {
  if (std::setlocale(LC_ALL, "") == nullptr)
    return "the C runtime cannot set the user's locale; using the C locale instead";
  // Wine takes the user locale from the Linux environment: from LC_ALL, else
  // LC_MESSAGES, else LANG, and falls back to a default of its own when Linux
  // cannot set a locale named there or Windows has none of that name.
  if (!under_wine()) return {};
  const char* variable = environment("LC_ALL") ? "LC_ALL" : environment("LC_MESSAGES") ? "LC_MESSAGES" : "LANG";
  const char* name = environment(variable);
  if (name == nullptr) return {};
  const std::string_view n(name);
  if (n == "C" || n == "POSIX" || n.substr(0, 2) == "C.") return {};
  wchar_t tag[LOCALE_NAME_MAX_LENGTH] = {};
  const int size = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SNAME, tag, LOCALE_NAME_MAX_LENGTH);
  const std::string used = size > 1 ? utf8_of(tag, size - 1) : std::string();
  if (same_language_and_territory(used, n)) return {};
  return "Wine does not use the locale " + std::string(n) + " (" + variable + "); it uses " +
         (used.empty() ? std::string("a locale it does not name") : used) + " instead";
}

#else

std::string use_environment_locale() {
  if (std::setlocale(LC_ALL, "") != nullptr) return {};
  // The C library sets no category when one of them cannot be set. Each
  // category's name comes from LC_ALL, else its own variable, else LANG;
  // newlocale tries each without touching the process locale.
  struct Failure {
    std::string locale;
    std::vector<std::string> variables;
  };
  std::vector<Failure> failures;
  for (const Category& c : kCategories) {
    const char* variable = environment("LC_ALL") ? "LC_ALL" : environment(c.name) ? c.name : environment("LANG") ? "LANG" : nullptr;
    if (variable == nullptr) continue;  // the C locale
    const char* name = environment(variable);
    if (locale_t probe = newlocale(c.mask, name, static_cast<locale_t>(0))) {
      freelocale(probe);
      continue;
    }
    Failure* f = nullptr;
    for (Failure& known : failures)
      if (known.locale == name) f = &known;
    if (f == nullptr) f = &failures.emplace_back(Failure{name, {}});
    bool listed = false;
    for (const std::string& v : f->variables) listed = listed || v == variable;
    if (!listed) f->variables.emplace_back(variable);
  }
  if (failures.empty()) return "cannot set the locale the environment names; using the C locale instead";
  std::string line = failures.size() == 1 ? "cannot set the locale " : "cannot set the locales ";
  for (size_t i = 0; i < failures.size(); ++i) {
    if (i > 0) line += i + 1 == failures.size() ? " and " : ", ";
    line += failures[i].locale + " (";
    for (size_t j = 0; j < failures[i].variables.size(); ++j) line += (j > 0 ? ", " : "") + failures[i].variables[j];
    line += ")";
  }
  return line + "; using the C locale instead";
}

#endif

void prepare_output() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace host
