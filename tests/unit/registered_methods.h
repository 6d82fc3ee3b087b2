// Every method the plug-in registered with the stand-in host, read from the
// host's own records (globals, class methods, instance methods), so that code
// walking them reaches a method the moment it is added to the tables.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/host.h"

struct RegisteredMethod {
  std::string className;  // empty for globals
  const host::Method* method = nullptr;
  bool isInstance = false;
  host::Declaration declaration;
  std::string Key() const { return (className.empty() ? std::string() : className + ".") + method->declaration; }
};

// Declarations the host cannot parse are left out and, when `unparsed` is
// given, listed there.
inline std::vector<RegisteredMethod> RegisteredMethods(std::vector<std::string>* unparsed = nullptr) {
  std::vector<RegisteredMethod> methods;
  auto add = [&](const std::string& className, const host::Method& m, bool isInstance) {
    std::optional<host::Declaration> d = host::parse_declaration(m.declaration);
    if (d) methods.push_back({className, &m, isInstance, *d});
    else if (unparsed != nullptr) unparsed->push_back(m.declaration);
  };
  for (const host::Method& m : host::global_methods()) add("", m, false);
  for (const host::Class& cls : host::classes()) {
    for (const host::Method& m : cls.classMethods) add(cls.name, m, false);
    for (const host::Method& m : cls.instanceMethods) add(cls.name, m, true);
  }
  return methods;
}
