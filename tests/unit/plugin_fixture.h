// The fixture of every unit test that drives the plug-in: a fresh fake
// system, a fresh host, the plug-in started anew; afterwards no host string
// may be left alive and the host must have seen no misuse.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "plugin/entry.h"
#include "system/fake.h"

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::reset();
    host::reset();
    host::reset_strings();
    ConfigureBeforeStart();
    PluginResetForTests();
    host::start_plugin(REALPluginMain);
    fake::clear_counts();
  }

  void TearDown() override {
    for (host::Instance* instance : instances_) host::destroy_instance(instance);
    instances_.clear();
    EXPECT_EQ(host::accounting().live, 0) << "host strings left alive";
    EXPECT_EQ(host::accounting().misuse, 0) << "host string misuse";
    for (const std::string& report : host::misuse_reports()) ADD_FAILURE() << report;
  }

  // Override to script the fake system or the host before start-up.
  virtual void ConfigureBeforeStart() {}

  // One instance per class per test, destroyed at tear-down.
  host::Instance* Instance(const char* className) {
    const host::Class* cls = host::find_class(className);
    if (cls == nullptr) return nullptr;
    host::Instance* instance = host::create_instance(*cls);
    instances_.push_back(instance);
    return instance;
  }

  // Calls a global (className null), class-level or instance method by name
  // and argument count. A string result is released and returned as UTF-8.
  host::Value Call(const char* className, const char* name, std::vector<host::Value> args = {},
                   host::Instance* instance = nullptr) {
    const host::Method* method = nullptr;
    bool isInstance = false;
    if (className == nullptr) {
      method = host::find_global(name, args.size());
    } else if (const host::Class* cls = host::find_class(className)) {
      method = host::find_method(*cls, name, args.size(), &isInstance);
      if (isInstance && instance == nullptr) instance = Instance(className);
    }
    if (method == nullptr) {
      ADD_FAILURE() << "no method " << name;
      return {};
    }
    auto result = host::call(*method, args, isInstance ? instance : nullptr);
    if (!result) {
      ADD_FAILURE() << "arguments do not match " << method->declaration;
      return {};
    }
    return *result;
  }

  std::string CallText(const char* className, const char* name, std::vector<host::Value> args = {},
                       host::Instance* instance = nullptr) {
    host::Value v = Call(className, name, std::move(args), instance);
    if (auto* s = std::get_if<HostString>(&v)) {
      std::string text = host::to_utf8(*s);
      host::unlock(*s);
      return text;
    }
    ADD_FAILURE() << name << " did not return a string";
    return {};
  }

  int32_t CallInteger(const char* className, const char* name, std::vector<host::Value> args = {},
                      host::Instance* instance = nullptr) {
    host::Value v = Call(className, name, std::move(args), instance);
    if (auto* n = std::get_if<int32_t>(&v)) return *n;
    ADD_FAILURE() << name << " did not return an integer";
    return INT32_MIN;
  }

 private:
  std::vector<host::Instance*> instances_;
};
