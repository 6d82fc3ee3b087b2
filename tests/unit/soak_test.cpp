// A million calls across every registered method on a few instances of each
// class with instance methods (CurrencyFormatter, LocaleFormatter), some
// destroyed and made anew as the loop runs. At two marks, a
// tenth of the way and at the end, every instance is destroyed: no host string
// may then be alive, and the heap may not have grown between the marks. The
// first tenth is the warm-up the heap is measured against, so whatever the
// tests before it in the same process left behind (the host's table of string
// slots, grown to thousands) is counted on both sides of the comparison.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/unit/heap_in_use.h"
#include "tests/unit/plugin_fixture.h"

namespace {

struct Target {
  const host::Method* method;
  const host::Class* instanceClass;  // null for class and global methods
  std::vector<host::Type> parameters;
};

class Soak : public PluginTest {
 protected:
  static constexpr int64_t kCalls = 1000000;
  static constexpr int kInstances = 4;
  // Every this many calls one instance (in turn) is replaced by a new one.
  static constexpr int64_t kRenewEvery = 997;

  void SetUp() override {
    PluginTest::SetUp();
    for (const host::Method& m : host::global_methods()) Add(m, nullptr);
    for (const host::Class& cls : host::classes()) {
      for (const host::Method& m : cls.classMethods) Add(m, nullptr);
      for (const host::Method& m : cls.instanceMethods) Add(m, &cls);
      if (!cls.instanceMethods.empty()) instances_[&cls];
    }
    patterns_ = {host::make_string("$#,##0.00", host::kASCII), host::make_string("($#,##0.00)", host::kASCII),
                 host::make_string("#,##,##0.00 $", host::kASCII), host::make_string("", host::kASCII),
                 host::make_utf8("€ #,##0.## Kč"), host::make_string("0.0,0-", host::kASCII)};
  }

  void TearDown() override {
    DestroyAll();
    for (HostString p : patterns_) host::unlock(p);
    PluginTest::TearDown();
  }

  void Add(const host::Method& m, const host::Class* instanceClass) {
    std::optional<host::Declaration> d = host::parse_declaration(m.declaration);
    ASSERT_TRUE(d.has_value()) << m.declaration;
    targets_.push_back({&m, instanceClass, d->parameters});
  }

  void MakeAll() {
    for (auto& [cls, instances] : instances_) {
      while (static_cast<int>(instances.size()) < kInstances) instances.push_back(host::create_instance(*cls));
    }
  }
  void DestroyAll() {
    for (auto& [cls, instances] : instances_) {
      for (host::Instance* i : instances) host::destroy_instance(i);
      instances.clear();
    }
  }

  // Arguments that vary with the call number: in and out of range day and
  // month numbers, both Booleans, amounts of every sign and size, patterns.
  std::vector<host::Value> Arguments(const Target& t, int64_t n) const {
    static const double kAmounts[] = {1234.5, -1234.5, 0.0, -0.0, 0.996, 12345678.9, -0.25, 2147483647.0, 1e300};
    std::vector<host::Value> args;
    int strings = 0;
    for (host::Type p : t.parameters) {
      switch (p) {
        case host::Type::Integer: args.emplace_back(static_cast<int32_t>(n % 16 - 1)); break;
        case host::Type::Boolean: args.emplace_back(n % 2 == 0); break;
        case host::Type::Double: args.emplace_back(kAmounts[n % 9]); break;
        case host::Type::Color: args.emplace_back(host::Color{static_cast<uint32_t>(n)}); break;
        case host::Type::String: args.emplace_back(patterns_[(n + strings++) % patterns_.size()]); break;
        case host::Type::None: break;
      }
    }
    return args;
  }

  void CallOnce(int64_t n) {
    const Target& t = targets_[static_cast<size_t>(n) % targets_.size()];
    host::Instance* instance =
        t.instanceClass != nullptr
            ? instances_.at(t.instanceClass)[static_cast<size_t>(n / static_cast<int64_t>(targets_.size())) % kInstances]
            : nullptr;
    std::optional<host::Value> result = host::call(*t.method, Arguments(t, n), instance);
    if (!result) {
      ADD_FAILURE() << "arguments refused by " << t.method->declaration;
      return;
    }
    if (auto* s = std::get_if<HostString>(&*result)) host::unlock(*s);
  }

  std::vector<Target> targets_;
  std::map<const host::Class*, std::vector<host::Instance*>> instances_;  // by class
  std::vector<HostString> patterns_;
};

TEST_F(Soak, MillionCallsLeaveNoStringsAndFlatMemory) {
  ASSERT_EQ(instances_.size(), 2u) << "CurrencyFormatter and LocaleFormatter";
  ASSERT_GT(targets_.size(), 30u);
  const int64_t patternStrings = host::accounting().live;
  int64_t heapAtMark = 0;
  int renewed = 0;
  MakeAll();
  for (int64_t n = 0; n < kCalls; ++n) {
    CallOnce(n);
    if (n % kRenewEvery == kRenewEvery - 1) {
      const size_t slot = static_cast<size_t>(renewed++) % kInstances;
      for (auto& [cls, instances] : instances_) {
        host::destroy_instance(instances[slot]);
        instances[slot] = host::create_instance(*cls);
      }
    }
    if (n == kCalls / 10 || n == kCalls - 1) {
      DestroyAll();
      ASSERT_EQ(host::accounting().live, patternStrings) << "host strings alive after call " << n;
      ASSERT_EQ(host::accounting().misuse, 0);
      if (n == kCalls / 10) heapAtMark = HeapInUse();
      MakeAll();
    }
    if (::testing::Test::HasFailure()) return;  // one report, not a million
  }
  DestroyAll();
  EXPECT_EQ(host::accounting().live, patternStrings);
  if (heapAtMark >= 0) {
    const int64_t growth = HeapInUse() - heapAtMark;
    EXPECT_LT(growth, 64 * 1024) << "heap grew by " << growth << " bytes over " << kCalls * 9 / 10 << " calls";
  }
}

}  // namespace
