// Runs in a folder where a planted Secur32.dll lies beside the program or in
// the current folder, and writes one UTF-8 line to the file it is given:
//   probe plugin PLUGIN.dll OUT   what the plug-in's UserName(false) answers
//   probe search OUT              what GetUserNameExW answers from the
//                                 Secur32.dll the DLL search path finds
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/host.h"
#include "tests/win/win_text.h"

namespace {

bool Write(const char* path, const std::string& text) {
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  std::fwrite(text.data(), 1, text.size(), out);
  return std::fclose(out) == 0;
}

std::string FromPlugin(const char* pluginPath) {
  std::string error;
  if (!host::load_plugin(pluginPath, &error)) return "<cannot load: " + error + ">";
  const host::Class* cls = host::find_class("LocaleInfo");
  bool isInstanceMethod = false;
  const host::Method* userName = cls ? host::find_method(*cls, "UserName", 1, &isInstanceMethod) : nullptr;
  if (userName == nullptr) return "<no LocaleInfo.UserName>";
  const host::Value args[] = {false};
  auto result = host::call(*userName, args);
  HostString* s = result ? std::get_if<HostString>(&*result) : nullptr;
  if (s == nullptr) return "<no string>";
  std::string text = host::to_utf8(*s);
  host::unlock(*s);
  return text;
}

std::string FromSearchPath() {
  HMODULE secur = LoadLibraryA("Secur32.dll");
  if (secur == nullptr) return "<not loaded>";
  typedef BOOLEAN(WINAPI * GetUserNameExWFn)(int, LPWSTR, PULONG);
  auto getUserNameEx =
      reinterpret_cast<GetUserNameExWFn>(reinterpret_cast<void*>(GetProcAddress(secur, "GetUserNameExW")));
  char16_t buffer[2000];
  ULONG size = 2000;
  std::string text = getUserNameEx != nullptr && getUserNameEx(3, Wide(buffer), &size)
                         ? Utf8(buffer, size)
                         : std::string("<no display name>");
  FreeLibrary(secur);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "plugin") == 0) return Write(argv[3], FromPlugin(argv[2])) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "search") == 0) return Write(argv[2], FromSearchPath()) ? 0 : 1;
  std::fprintf(stderr, "usage: probe plugin PLUGIN.dll OUT | probe search OUT\n");
  return 2;
}
