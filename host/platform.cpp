// Everything that differs between Windows and the POSIX systems: loading the
// plug-in library, the system's byte encoding, and the standard output mode.
#include <cstdio>
#include <string>

#include "host/host.h"
#include "host/internal.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace host {

namespace detail::platform {

#ifdef _WIN32

bool untagged_is_utf8() { return GetACP() == CP_UTF8; }

size_t untagged_char_size(const unsigned char* p, size_t remaining) {
  if (GetACP() == CP_UTF8) {
    char32_t ignored;
    return utf8_sequence(p, remaining, &ignored);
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
  return utf8_sequence(p, remaining, &ignored);
}

std::u16string untagged_to_utf16(std::string_view bytes) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    char32_t c;
    i += utf8_sequence(p + i, bytes.size() - i, &c);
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
  if (library == nullptr) return fail("cannot load " + path + " (error " + std::to_string(GetLastError()) + ")");
  entry = reinterpret_cast<void*>(GetProcAddress(library, "REALPluginMain"));
  if (entry == nullptr) entry = reinterpret_cast<void*>(GetProcAddress(library, "_REALPluginMain"));
#else
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    return fail("cannot load " + path + ": " + (why ? why : "unknown error"));
  }
  entry = dlsym(library, "REALPluginMain");
#endif
  if (entry == nullptr) return fail(path + " has no REALPluginMain");
  // The library stays loaded for the life of the process, as in the real host.
  start_plugin(reinterpret_cast<PluginMainFn>(entry));
  return true;
}

void prepare_stdout() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace host
