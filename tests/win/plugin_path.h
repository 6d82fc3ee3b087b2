// Paths as the Windows API takes them, and the DLL under test:
// LOCALE_PLUGIN_PATH from the environment, else the one the build names.
#pragma once

#include <cstdlib>
#include <string>

inline std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

inline std::string PluginPath() {
  const char* fromEnvironment = std::getenv("LOCALE_PLUGIN_PATH");
  return WindowsPath(fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : LOCALE_PLUGIN_PATH);
}
