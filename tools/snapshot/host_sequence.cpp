// The stand-in host on its own: a seeded random sequence of the host string
// entries the plug-in calls (build, encoding, lock, unlock, compare, join,
// and the global methods Len, Mid, Right and Format), reached through the
// resolver and "REALLoadGlobalMethod" exactly as the plug-in reaches them,
// with every answer printed: bytes, tags, lengths, comparison results, the
// accounting and the misuse reports. Two builds of the host give the same
// output for the same seed unless the host changed what a plug-in sees.
//
//   snapshot_host SEED STEPS
//
// Strings are named by the step that made them (s1, s2, ...), never by
// their handles; a misuse report prints as the host wrote it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host_text.h"

namespace {

using snapshot::line;

// splitmix64: the same numbers on every platform and library.
struct Random {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
  int32_t between(int32_t low, int32_t high) { return low + static_cast<int32_t>(below(static_cast<uint32_t>(high - low + 1))); }
};

// Pieces the strings are built from: ASCII, UTF-8 of every length, bytes that
// are not UTF-8, NUL, UTF-16 units as bytes, and pattern characters.
const std::string_view kPieces[] = {"",
                                    "a",
                                    "abc",
                                    "Hello",
                                    "\xC3\xA9",
                                    "\xE2\x82\xAC",
                                    "\xF0\x9F\x92\xB0",
                                    "\xFF",
                                    "\xC3",
                                    "\xED\xA0\x80",
                                    std::string_view("\0", 1),
                                    std::string_view("A\0", 2),
                                    "\x3D\xD8\xB0\xDC",
                                    "1234.5",
                                    "#,##0.00",
                                    "$",
                                    "-",
                                    " ",
                                    "0",
                                    "."};

const uint32_t kTags[] = {host::kUntagged, host::kUTF16, host::kASCII, host::kUTF8, 0x0500, 0xFFFFFFFFu};

const double kValues[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.5, 0.125, 1234.5, -1234.5, 1e15, 1e22, 5e-324,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};

struct Entries {
  BuildStringFn build = nullptr;
  LockStringFn lock = nullptr;
  UnlockStringFn unlock = nullptr;
  SetStringEncodingFn encode = nullptr;
  StringCompareFn compare = nullptr;
  AddStringFn add = nullptr;
  LenFn len = nullptr;
  MidFn mid = nullptr;
  RightFn right = nullptr;
  FormatFn format = nullptr;
};

Entries Resolve() {
  const HostResolver resolve = host::resolver();
  Entries e;
  e.build = reinterpret_cast<BuildStringFn>(resolve("REALBuildString"));
  e.lock = reinterpret_cast<LockStringFn>(resolve("REALLockString"));
  e.unlock = reinterpret_cast<UnlockStringFn>(resolve("REALUnlockString"));
  e.encode = reinterpret_cast<SetStringEncodingFn>(resolve("REALSetStringEncoding"));
  e.compare = reinterpret_cast<StringCompareFn>(resolve("RuntimeStringCompare"));
  e.add = reinterpret_cast<AddStringFn>(resolve("RuntimeAddString"));
  const auto load = reinterpret_cast<LoadGlobalMethodFn>(resolve("REALLoadGlobalMethod"));
  if (load != nullptr) {
    e.len = reinterpret_cast<LenFn>(load(nullptr, "Len(str as String) as Integer"));
    e.mid = reinterpret_cast<MidFn>(load(nullptr, "Mid(source as String, start as Integer, length as Integer) as String"));
    e.right = reinterpret_cast<RightFn>(load(nullptr, "Right(s as String, Count as Integer) as String"));
    e.format = reinterpret_cast<FormatFn>(load(nullptr, "Format(value as Double, format as String) as String"));
  }
  return e;
}

// A string the sequence holds references to.
struct Held {
  HostString handle;
  std::string name;
  int references;  // the sequence's own
};

class Sequence {
 public:
  Sequence(uint64_t seed, const Entries& e) : random_{seed}, e_(e) {}

  void step(int n) {
    std::string text = std::to_string(n) + " ";
    const host::Accounting before = host::accounting();
    const size_t reportsBefore = host::misuse_reports().size();
    const uint32_t pick = random_.below(100);
    // Never more than 40 strings held: freed slots are used again while
    // older handles to them are still around.
    if (held_.size() >= 40) text += unlock();
    else if (pick < 14 || held_.empty()) text += build();
    else if (pick < 21) text += encode();
    else if (pick < 27) text += lock();
    else if (pick < 55) text += unlock();
    else if (pick < 58) text += misuse();
    else if (pick < 66) text += compare();
    else if (pick < 73) text += add();
    else if (pick < 80) text += len();
    else if (pick < 87) text += mid();
    else if (pick < 93) text += right();
    else text += format();
    const host::Accounting after = host::accounting();
    line(text + " ; live " + std::to_string(after.live) + " misuse " + std::to_string(after.misuse - before.misuse) +
         " created " + std::to_string(after.created - before.created) + " operations " +
         std::to_string(after.operations - before.operations));
    const std::vector<std::string> reports = host::misuse_reports();
    for (size_t i = reportsBefore; i < reports.size(); ++i) line("  ! " + reports[i]);
  }

  void finish() {
    for (Held& h : held_)
      while (h.references-- > 0) e_.unlock(h.handle);
    const host::Accounting a = host::accounting();
    line("end: live " + std::to_string(a.live) + " created " + std::to_string(a.created) + " operations " +
         std::to_string(a.operations) + " misuse " + std::to_string(a.misuse) + " reports kept " +
         std::to_string(host::misuse_reports().size()));
  }

 private:
  Held& any() { return held_[random_.below(static_cast<uint32_t>(held_.size()))]; }

  // Another string or, now and then, the null string.
  HostString operand(std::string* name) {
    if (held_.empty() || random_.below(10) == 0) {
      *name = "null";
      return nullptr;
    }
    Held& h = any();
    *name = h.name;
    return h.handle;
  }

  // A string the entry handed over with one reference: kept, and described.
  std::string keep(HostString s) {
    if (s == nullptr) return "null";
    const std::string name = "s" + std::to_string(++made_);
    held_.push_back({s, name, 1});
    return name + " " + snapshot::host_string(s);
  }

  std::string build() {
    std::string bytes;
    for (uint32_t pieces = random_.below(5); pieces > 0; --pieces)
      bytes += kPieces[random_.below(sizeof kPieces / sizeof kPieces[0])];
    const uint32_t odd = random_.below(40);
    if (odd == 0) return "Build(bytes, -1) = " + keep(e_.build(bytes.data(), -1));
    if (odd == 1) return "Build(null, 3) = " + keep(e_.build(nullptr, 3));
    if (odd == 2) return "Build(null, 0) = " + keep(e_.build(nullptr, 0));
    return "Build(" + snapshot::quoted_bytes(bytes) + ") = " +
           keep(e_.build(bytes.data(), static_cast<int32_t>(bytes.size())));
  }

  std::string encode() {
    Held& h = any();
    const uint32_t tag = kTags[random_.below(sizeof kTags / sizeof kTags[0])];
    e_.encode(h.handle, tag);
    return "SetEncoding(" + h.name + ", 0x" + snapshot::hex(tag, 8) + ") -> " + snapshot::host_string(h.handle);
  }

  std::string lock() {
    Held& h = any();
    e_.lock(h.handle);
    ++h.references;
    return "Lock(" + h.name + ") -> refs " + std::to_string(host::refcount_of(h.handle));
  }

  std::string unlock() {
    const size_t at = random_.below(static_cast<uint32_t>(held_.size()));
    Held& h = held_[at];
    e_.unlock(h.handle);
    const std::string text = "Unlock(" + h.name + ") -> " + snapshot::host_string(h.handle);
    if (--h.references == 0) {
      dead_.push_back(h);
      held_.erase(held_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return text;
  }

  // Handles the host must refuse: one already freed, one it never made.
  std::string misuse() {
    const Held* freed = dead_.empty() ? nullptr : &dead_[random_.below(static_cast<uint32_t>(dead_.size()))];
    // A handle of two names lives on under the other; that one is no misuse.
    if (freed != nullptr && !host::is_live(freed->handle) && random_.below(2) == 0) {
      const Held& h = *freed;
      if (random_.below(2) == 0) {
        e_.unlock(h.handle);
        return "Unlock(freed " + h.name + ")";
      }
      return "Len(freed " + h.name + ") = " + std::to_string(e_.len(h.handle));
    }
    HostString foreign = reinterpret_cast<HostString>(static_cast<uintptr_t>(0x1230 + 2 * random_.below(8)));
    e_.lock(foreign);
    return "Lock(a handle the host never made)";
  }

  std::string compare() {
    std::string a, b;
    HostString x = operand(&a), y = operand(&b);
    return "Compare(" + a + ", " + b + ") = " + std::to_string(e_.compare(x, y));
  }

  std::string add() {
    std::string a, b;
    HostString x = operand(&a), y = operand(&b);
    return "Add(" + a + ", " + b + ") = " + keep(e_.add(x, y));
  }

  std::string len() {
    std::string a;
    HostString x = operand(&a);
    return "Len(" + a + ") = " + std::to_string(e_.len(x));
  }

  std::string mid() {
    std::string a;
    HostString x = operand(&a);
    const int32_t start = random_.between(-2, 12), length = random_.between(-2, 12);
    return "Mid(" + a + ", " + std::to_string(start) + ", " + std::to_string(length) + ") = " + keep(e_.mid(x, start, length));
  }

  std::string right() {
    std::string a;
    HostString x = operand(&a);
    const int32_t count = random_.between(-2, 12);
    return "Right(" + a + ", " + std::to_string(count) + ") = " + keep(e_.right(x, count));
  }

  std::string format() {
    std::string a;
    HostString x = operand(&a);
    const double value = kValues[random_.below(sizeof kValues / sizeof kValues[0])];
    return "Format(" + snapshot::number(value) + ", " + a + ") = " + keep(e_.format(value, x));
  }

  Random random_;
  const Entries& e_;
  std::vector<Held> held_, dead_;
  int made_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: snapshot_host SEED STEPS\n", stderr);
    return 2;
  }
  const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const int steps = std::atoi(argv[2]);
  const Entries e = Resolve();
  if (!e.build || !e.lock || !e.unlock || !e.encode || !e.compare || !e.add || !e.len || !e.mid || !e.right || !e.format) {
    line("the resolver lacks an entry");
    return 1;
  }
  line("seed " + std::to_string(seed) + " steps " + std::to_string(steps));
  Sequence sequence(seed, e);
  for (int n = 1; n <= steps; ++n) sequence.step(n);
  sequence.finish();
  snapshot::flush();
  return 0;
}
