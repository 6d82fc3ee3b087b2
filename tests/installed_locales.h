// The names `locale -a` lists, for the tests that sweep every installed
// locale.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> InstalledLocales() {
  std::vector<std::string> names;
  FILE* list = popen("locale -a 2>/dev/null", "r");
  if (list == nullptr) return names;
  char line[256];
  while (std::fgets(line, sizeof line, list) != nullptr) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (!name.empty()) names.push_back(name);
  }
  pclose(list);
  return names;
}
