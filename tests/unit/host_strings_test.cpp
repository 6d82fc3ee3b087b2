// The stand-in host's strings, reached through the entries the resolver
// serves: reference counting and misuse detection, encodings, Len / Mid /
// Right, comparison and concatenation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/internal.h"
#include "tests/unit/heap_in_use.h"

namespace {

using host::kASCII;
using host::kUntagged;
using host::kUTF16;
using host::kUTF8;

// Untagged text is in the system's byte encoding: UTF-8 here, the ANSI code
// page on Windows, where the cases with non-ASCII untagged text apply only
// when that code page is UTF-8.
bool Applies(uint32_t encoding, const std::string& text) {
  // Only untagged text depends on the platform; text tagged ASCII, UTF-8 or UTF-16 applies
  // everywhere. The table loops call this before building their strings, so a skipped row leaves
  // nothing to unlock.
  if (encoding != kUntagged || host::detail::platform::untagged_is_utf8()) return true;
  // The bytes are read as unsigned char because plain char may be signed; 0xC3 would then be
  // negative and could not compare as 0x80 or above.
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// Bind fills these by position, so a member added or moved here needs the same change there. Two
// neighbours of the same function type would swap without a compile error.
struct Entries {
  BuildStringFn build;
  LockStringFn lock;
  UnlockStringFn unlock;
  SetStringEncodingFn setEncoding;
  StringCompareFn compare;
  AddStringFn add;
  LenFn len;
  MidFn mid;
  RightFn right;
};

// The cast is unchecked, so Fn has to match the signature the host gives that name. A name the
// resolver does not serve comes back as null, which the withheld-entry checks compare against.
template <typename Fn>
Fn Entry(const char* name) {
  return reinterpret_cast<Fn>(host::resolver()(name));
}

// The lookup takes two steps: the loader is itself an entry, and it maps the declaration to a
// function. The loader is called without a null check, so REALLoadGlobalMethod must not be
// withheld when this runs.
template <typename Fn>
Fn Global(const char* declaration) {
  auto load = Entry<LoadGlobalMethodFn>("REALLoadGlobalMethod");
  return reinterpret_cast<Fn>(load(nullptr, declaration));
}

Entries Bind() {
  return Entries{
      Entry<BuildStringFn>("REALBuildString"),
      Entry<LockStringFn>("REALLockString"),
      Entry<UnlockStringFn>("REALUnlockString"),
      Entry<SetStringEncodingFn>("REALSetStringEncoding"),
      Entry<StringCompareFn>("RuntimeStringCompare"),
      Entry<AddStringFn>("RuntimeAddString"),
      Global<LenFn>("Len(str as String) as Integer"),
      Global<MidFn>("Mid(source as String, start as Integer, length as Integer) as String"),
      Global<RightFn>("Right(s as String, Count as Integer) as String"),
  };
}

// The text in the given encoding, from UTF-8.
std::string Encode(const std::string& utf8, uint32_t encoding) {
  // Text for the other encodings passes through byte for byte, so the row that gives "\xE9" as
  // ASCII keeps its single Latin-1 byte.
  if (encoding != kUTF16) return utf8;
  HostString s = host::make_utf8(utf8);
  // Decode through the host: concatenating with an empty UTF-16 string yields UTF-16.
  HostString empty = host::make_string("", kUTF16);
  HostString wide = Entry<AddStringFn>("RuntimeAddString")(empty, s);
  // The bytes are copied before the unlocks, because the next line drops the last reference to
  // wide.
  std::string bytes(host::bytes_of(wide));
  host::unlock(wide);
  host::unlock(empty);
  host::unlock(s);
  return bytes;
}

class HostStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset has to come before Bind: a withheld entry stays withheld until host::reset, and
    // binding first could store a null left by an earlier test.
    host::reset();
    host::reset_strings();
    e = Bind();
  }
  // Strings that a test leaves live, such as the empty one in the last misuse case, are dropped
  // here.
  void TearDown() override { host::reset_strings(); }

  // The result carries one reference, which the caller unlocks.
  HostString Make(const std::string& utf8, uint32_t encoding) {
    return host::make_string(Encode(utf8, encoding), encoding);
  }

  Entries e;
};

TEST_F(HostStrings, EveryEntryIsServed) {
  // The names come from the host's own list, so a name added to that list is checked without a
  // change here.
  for (std::string_view name : host::entry_names())
    EXPECT_NE(host::resolver()(std::string(name).c_str()), nullptr) << name;
  for (std::string_view declaration : host::global_method_declarations())
    EXPECT_NE(Global<void*>(std::string(declaration).c_str()), nullptr) << declaration;
  EXPECT_EQ(host::resolver()("REALNoSuchEntry"), nullptr);
  // The served declaration names its parameter "str"; this one differs only in writing "s", and
  // that is enough for the lookup to give null.
  EXPECT_EQ(Global<void*>("Len(s as String) as Integer"), nullptr) << "only the exact declaration text";
}

// One scenario and the accounting it must leave behind. live and misuse are totals after steps has
// run, counted from a reset made just before it.
struct MisuseCase {
  const char* name;
  std::function<void(const Entries&)> steps;
  int64_t live;
  int64_t misuse;
  const char* report;  // part of the first report, or null for none
};

TEST_F(HostStrings, ReferenceCountingAndMisuse) {
  static int notAString = 0;
  // The address of a static int is valid memory that the host never returned as a string, so the
  // handle must be rejected by lookup and not by its being null.
  const HostString foreign = reinterpret_cast<HostString>(&notAString);
  const MisuseCase cases[] = {
      {"build then unlock", [](const Entries& e) { e.unlock(e.build("abc", 3)); }, 0, 0, nullptr},
      {"lock adds a reference",
       [](const Entries& e) {
         // The count goes 1 on build, 2 on lock, 1 on the first unlock and 0 on the second, which
         // frees the string.
         HostString s = e.build("abc", 3);
         e.lock(s);
         e.unlock(s);
         EXPECT_TRUE(host::is_live(s));
         EXPECT_EQ(host::refcount_of(s), 1);
         e.unlock(s);
         EXPECT_FALSE(host::is_live(s));
       },
       0, 0, nullptr},
      {"null is ignored",
       [](const Entries& e) {
         e.lock(nullptr);
         e.unlock(nullptr);
         e.setEncoding(nullptr, kASCII);
       },
       0, 0, nullptr},
      {"double unlock",
       [](const Entries& e) {
         HostString s = e.build("abc", 3);
         e.unlock(s);
         // The second unlock is reported and must not lower the live count again: the case expects
         // 0, not -1.
         e.unlock(s);
       },
       0, 1, "already freed"},
      {"foreign handle", [foreign](const Entries& e) { e.unlock(foreign); }, 0, 1, "not a string"},
      {"foreign handle to every entry",
       [foreign](const Entries& e) {
         // Six calls, six reports. Each call still returns a harmless value: length 0, null
         // slices, and a nonzero comparison, so a foreign handle is not taken for the empty string
         // that null stands for.
         e.lock(foreign);
         e.setEncoding(foreign, kASCII);
         EXPECT_EQ(e.len(foreign), 0);
         EXPECT_EQ(e.mid(foreign, 1, 1), nullptr);
         EXPECT_EQ(e.right(foreign, 1), nullptr);
         EXPECT_NE(e.compare(foreign, nullptr), 0);
       },
       0, 6, "not a string"},
      {"unlock after free, slot reused",
       [](const Entries& e) {
         HostString dead = e.build("old", 3);
         e.unlock(dead);
         std::vector<HostString> fresh;
         // Many strings are built so that one of them can take the slot dead had. The old handle
         // must still be told apart from the new string in that slot.
         for (int i = 0; i < 3000; ++i) fresh.push_back(e.build("new", 3));
         e.unlock(dead);
         e.lock(dead);
         for (HostString s : fresh) {
           // A stale unlock or lock that reached the new owner of the slot would show here as a
           // changed count or lost text. The two stale calls are the two misuses expected.
           ASSERT_EQ(host::refcount_of(s), 1);
           ASSERT_EQ(host::bytes_of(s), "new");
         }
         for (HostString s : fresh) e.unlock(s);
       },
       0, 2, "already freed"},
      {"negative byte count", [](const Entries& e) { EXPECT_EQ(e.build("abc", -1), nullptr); }, 0, 1, "negative"},
      {"null bytes with a count", [](const Entries& e) { EXPECT_EQ(e.build(nullptr, 2), nullptr); }, 0, 1, "null bytes"},
      {"zero bytes build an empty string",
       [](const Entries& e) {
         // A null pointer is accepted when the count is 0. The string is not unlocked, so this
         // case expects one live string and no misuse.
         HostString s = e.build(nullptr, 0);
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(e.len(s), 0);
         EXPECT_EQ(host::encoding_of(s), kUntagged);
       },
       1, 0, nullptr},
  };
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The totals start from zero for each case; otherwise the misuse of one row would be added to
    // the next.
    host::reset_strings();
    c.steps(e);
    EXPECT_EQ(host::accounting().live, c.live);
    EXPECT_EQ(host::accounting().misuse, c.misuse);
    const auto reports = host::misuse_reports();
    if (c.report == nullptr) {
      EXPECT_TRUE(reports.empty());
    } else {
      // This has to be an ASSERT, since the next line indexes the first report. Later reports are
      // not compared.
      ASSERT_FALSE(reports.empty());
      EXPECT_NE(reports[0].find(c.report), std::string::npos) << reports[0];
    }
  }
}

TEST_F(HostStrings, LongStringsSurviveTheirNeighbours) {
  const std::string longText(1000, 'x');
  HostString a = e.build(longText.data(), static_cast<int32_t>(longText.size()));
  HostString b = e.build("short", 5);
  HostString joined = e.add(a, b);
  // The long operand is freed before joined is read, so the result must hold its own copy of the
  // 1000 bytes and not refer to the operand's buffer.
  e.unlock(a);
  EXPECT_EQ(host::to_utf8(joined), longText + "short");
  EXPECT_EQ(e.len(joined), 1005);
  e.unlock(b);
  e.unlock(joined);
  EXPECT_EQ(host::accounting().live, 0);
}

// A freed string gives its bytes back, whichever slot it had: a slot that
// kept the buffer of the longest text it ever held would make the heap grow
// as later strings take old slots in turn, long after the strings that filled
// them were freed, and a soak of the plug-in would see a leak that is not its.
TEST_F(HostStrings, FreedStringsGiveTheirBytesBack) {
  constexpr int kStrings = 2000;
  const std::string longText(1000, 'x');
  std::vector<HostString> strings;
  // The slots the long strings take, made first with short ones.
  for (int i = 0; i < kStrings; ++i) strings.push_back(e.build("short", 5));
  // This first round makes the host create its slots, and makes the vector grow, before the
  // baseline is taken. Neither cost is then counted as bytes kept.
  for (HostString s : strings) e.unlock(s);
  const int64_t before = HeapInUse();
  if (before < 0) GTEST_SKIP() << "the heap in use cannot be told here";
  // clear keeps the vector's capacity, so the 2000 handles pushed next need no new allocation.
  strings.clear();
  for (int i = 0; i < kStrings; ++i) strings.push_back(e.build(longText.data(), static_cast<int32_t>(longText.size())));
  for (HostString s : strings) e.unlock(s);
  EXPECT_EQ(host::accounting().live, 0);
  // The long strings hold 2,000,000 bytes of text in all. Slots that kept their buffers would
  // exceed the 65,536 allowed many times over, while small allocator overhead still fits.
  const int64_t kept = HeapInUse() - before;
  EXPECT_LT(kept, 64 * 1024) << kept << " bytes kept after " << kStrings << " strings of " << longText.size()
                             << " bytes were freed";
}

TEST_F(HostStrings, OperationsCountEveryEntryCall) {
  host::reset_strings();
  HostString s = e.build("ab", 2);        // 1
  e.setEncoding(s, kASCII);               // 2
  e.lock(s);                              // 3
  HostString t = e.add(s, s);             // 4
  EXPECT_NE(e.compare(s, t), 0);          // 5
  HostString m = e.mid(t, 2, 2);          // 6
  HostString r = e.right(t, 1);           // 7
  EXPECT_EQ(e.len(m), 2);                 // 8
  // s appears twice because it has two references, one from build and one from lock. Five unlocks
  // after eight calls make 13 operations.
  for (HostString x : {s, s, t, m, r}) e.unlock(x);  // 13
  EXPECT_EQ(host::accounting().operations, 13);
  // The four are s, t, m and r; locking and retagging create no string.
  EXPECT_EQ(host::accounting().created, 4);
  EXPECT_EQ(host::accounting().live, 0);
}

// length counts characters, not bytes or UTF-16 units: the surrogate pair is 4 bytes and 2 units
// but has length 1.
struct DecodeCase {
  std::string bytes;
  uint32_t encoding;
  std::string utf8;
  int32_t length;
};

TEST_F(HostStrings, DecodesByTag) {
  const DecodeCase cases[] = {
      {"abc", kASCII, "abc", 3},
      {"\xE9", kASCII, "\xC3\xA9", 1},  // ASCII-tagged high bytes read as Latin-1
      {std::string("h\0i\0", 4), kUTF16, "hi", 2},
      {std::string("\x3D\xD8\x00\xDE", 4), kUTF16, "\xF0\x9F\x98\x80", 1},  // surrogate pair
      {std::string("\x00\xD8""a\0", 4), kUTF16, "\xEF\xBF\xBD" "a", 2},      // lone surrogate
      {std::string("a\0b", 3), kUTF16, "a", 1},                             // odd trailing byte
      {"\xC3\xA9t\xC3\xA9", kUTF8, "\xC3\xA9t\xC3\xA9", 3},
      {"\xC3\xA9", kUntagged, "\xC3\xA9", 1},
      {"a\xFF" "b", kUTF8, "a\xEF\xBF\xBD" "b", 3},  // an invalid byte is one character
      {"", kUTF16, "", 0},
  };
  for (const DecodeCase& c : cases) {
    if (!Applies(c.encoding, c.bytes)) continue;
    SCOPED_TRACE(c.utf8);
    HostString s = host::make_string(c.bytes, c.encoding);
    EXPECT_EQ(host::to_utf8(s), c.utf8);
    EXPECT_EQ(e.len(s), c.length);
    host::unlock(s);
  }
}

// For 'R', a is the count and b is unused.
struct SliceCase {
  const char* text;
  char op;  // 'M' Mid(start, count), 'R' Right(count)
  int32_t a;
  int32_t b;
  const char* expected;
};

// The mixed text takes 1 + 2 + 4 + 1 = 8 bytes in UTF-8 and 5 units in UTF-16, so neither bytes
// nor units can pass for its four characters. Mid(3, 1) must return the whole surrogate pair.
TEST_F(HostStrings, MidAndRightCountCharactersInEveryEncoding) {
  // a, e-acute, a character outside the BMP, b: four characters.
  const char* mixed = "a\xC3\xA9\xF0\x9F\x98\x80" "b";
  const SliceCase cases[] = {
      {mixed, 'M', 1, 2, "a\xC3\xA9"},
      {mixed, 'M', 3, 1, "\xF0\x9F\x98\x80"},
      {mixed, 'M', 0, 2, "a\xC3\xA9"},    // start below 1 counts as 1
      {mixed, 'M', -5, 1, "a"},
      {mixed, 'M', 3, 100, "\xF0\x9F\x98\x80" "b"},  // length clamps at the end
      {mixed, 'M', 5, 1, ""},             // beyond the end
      {mixed, 'M', 2, 0, ""},
      {mixed, 'M', 2, -1, ""},
      {mixed, 'R', 2, 0, "\xF0\x9F\x98\x80" "b"},
      {mixed, 'R', 0, 0, ""},
      {mixed, 'R', -3, 0, ""},
      {mixed, 'R', 9, 0, mixed},
      {"hello", 'M', 2, 3, "ell"},
      {"hello", 'R', 3, 0, "llo"},
      {"", 'M', 1, 1, ""},
  };
  for (uint32_t encoding : {kUTF16, kUTF8, kUntagged}) {
    for (const SliceCase& c : cases) {
      if (!Applies(encoding, c.text)) continue;
      SCOPED_TRACE(std::string(c.text) + " " + c.op + std::to_string(c.a) + "," + std::to_string(c.b) +
                   " encoding " + std::to_string(encoding));
      HostString s = Make(c.text, encoding);
      HostString r = c.op == 'M' ? e.mid(s, c.a, c.b) : e.right(s, c.a);
      // An empty slice of a real string is an empty string, never null; a null result is what a
      // foreign handle gets.
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(host::to_utf8(r), c.expected);
      EXPECT_EQ(host::encoding_of(r), encoding) << "the result keeps the source's encoding";
      // Even Right(9), which returns the whole text, must not hand back the source with an extra
      // reference, as that would make the count 2.
      EXPECT_EQ(host::refcount_of(s), 1);
      e.unlock(r);
      e.unlock(s);
    }
  }
  EXPECT_EQ(host::accounting().live, 0);
  EXPECT_EQ(host::accounting().misuse, 0);
}

TEST_F(HostStrings, MidWalksLongNonAsciiText) {
  std::string text;
  std::vector<std::string> characters;
  // Every third character, starting with the first, is a three-byte euro sign. The text has 667 of
  // them and 1333 letters, 3334 bytes in UTF-8, so byte offsets drift from character positions at
  // once.
  for (int i = 0; i < 2000; ++i) characters.push_back(i % 3 == 0 ? "\xE2\x82\xAC" : std::string(1, char('a' + i % 26)));
  for (const std::string& c : characters) text += c;
  for (uint32_t encoding : {kUTF16, kUTF8}) {
    HostString s = Make(text, encoding);
    ASSERT_EQ(e.len(s), 2000);
    for (int32_t i = 1; i <= 2000; ++i) {
      HostString ch = e.mid(s, i, 1);
      // Mid counts from 1 and the vector from 0.
      ASSERT_EQ(host::to_utf8(ch), characters[static_cast<size_t>(i - 1)]) << i;
      e.unlock(ch);
    }
    e.unlock(s);
  }
}

TEST_F(HostStrings, SetEncodingRetagsTheSameBytes) {
  HostString s = e.build("\xC3\xA9", 2);
  e.setEncoding(s, kUTF8);
  EXPECT_EQ(e.len(s), 1);
  // Retagging converts nothing: the bytes C3 A9 are one character as UTF-8 and two when read as
  // Latin-1 under the ASCII tag.
  e.setEncoding(s, kASCII);
  EXPECT_EQ(host::encoding_of(s), kASCII);
  EXPECT_EQ(e.len(s), 2);
  e.unlock(s);
}

struct CompareCase {
  const char* a;
  uint32_t ea;
  const char* b;  // null: a null handle
  uint32_t eb;
  bool equal;
};

// Only zero or nonzero is checked, not the sign. Encodings may differ between equal strings, case
// matters, and null equals the empty string.
TEST_F(HostStrings, CompareIsZeroExactlyWhenTheCharactersMatch) {
  const CompareCase cases[] = {
      {"abc", kASCII, "abc", kUTF16, true},
      {"\xC3\xA9", kUTF8, "\xC3\xA9", kUTF16, true},
      {"\xC3\xA9", kUntagged, "\xC3\xA9", kUTF8, true},
      {"", kASCII, nullptr, 0, true},
      {nullptr, 0, nullptr, 0, true},
      {"a", kASCII, "b", kASCII, false},
      {"a", kASCII, "A", kASCII, false},
      {"ab", kUTF16, "a", kUTF16, false},
      {"a", kASCII, nullptr, 0, false},
  };
  for (const CompareCase& c : cases) {
    // A null text is replaced by "" because building a std::string from a null pointer is
    // undefined.
    if (!Applies(c.ea, c.a ? c.a : "") || !Applies(c.eb, c.b ? c.b : "")) continue;
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " vs " + (c.b ? c.b : "(null)"));
    HostString a = c.a ? Make(c.a, c.ea) : nullptr;
    HostString b = c.b ? Make(c.b, c.eb) : nullptr;
    EXPECT_EQ(e.compare(a, b) == 0, c.equal);
    EXPECT_EQ(e.compare(b, a) == 0, c.equal);
    e.unlock(a);
    e.unlock(b);
  }
}

struct AddCase {
  const char* a;  // null: a null handle
  uint32_t ea;
  const char* b;
  uint32_t eb;
  const char* joined;  // null: a null result
  uint32_t encoding;
};

// The rows rank the encodings UTF-16, UTF-8, untagged, ASCII: the result takes the higher one and
// the other operand is converted to it. With one null operand the other's encoding stays; two
// nulls give null.
TEST_F(HostStrings, AddJoinsAndPicksTheEncoding) {
  const AddCase cases[] = {
      {"ab", kASCII, "cd", kASCII, "abcd", kASCII},
      {"$", kASCII, "\xC3\xA9", kUTF16, "$\xC3\xA9", kUTF16},
      {"\xC3\xA9", kUTF16, "1", kASCII, "\xC3\xA9" "1", kUTF16},
      {"\xC3\xA9", kUTF8, "\xE2\x82\xAC", kUTF16, "\xC3\xA9\xE2\x82\xAC", kUTF16},
      {"\xC3\xA9", kUntagged, "1", kASCII, "\xC3\xA9" "1", kUntagged},
      {"\xC3\xA9", kUTF8, "\xC3\xA9", kUntagged, "\xC3\xA9\xC3\xA9", kUTF8},
      {"\xE9", kASCII, "\xC3\xA9", kUTF8, "\xC3\xA9\xC3\xA9", kUTF8},  // Latin-1 byte converted
      {nullptr, 0, "x", kUTF16, "x", kUTF16},
      {"x", kASCII, nullptr, 0, "x", kASCII},
      {nullptr, 0, nullptr, 0, nullptr, 0},
  };
  for (const AddCase& c : cases) {
    if (!Applies(c.ea, c.a ? c.a : "") || !Applies(c.eb, c.b ? c.b : "")) continue;
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " + " + (c.b ? c.b : "(null)"));
    HostString a = c.a ? Make(c.a, c.ea) : nullptr;
    HostString b = c.b ? Make(c.b, c.eb) : nullptr;
    const int32_t chars = e.len(a) + e.len(b);  // the operands' character counts are known before joining
    HostString joined = e.add(a, b);
    if (c.joined == nullptr) {
      EXPECT_EQ(joined, nullptr);
    } else {
      ASSERT_NE(joined, nullptr);
      EXPECT_EQ(host::to_utf8(joined), c.joined);
      EXPECT_EQ(host::encoding_of(joined), c.encoding);
      EXPECT_EQ(e.len(joined), chars);
    }
    // A count still at 1 also means that joining with null makes a new string and does not return
    // the operand with another reference.
    if (a) {
      EXPECT_EQ(host::refcount_of(a), 1) << "operands stay the caller's";
    }
    if (b) {
      EXPECT_EQ(host::refcount_of(b), 1);
    }
    e.unlock(joined);
    e.unlock(a);
    e.unlock(b);
  }
  EXPECT_EQ(host::accounting().live, 0);
}

TEST_F(HostStrings, WithheldEntriesAndGlobalsResolveToNull) {
  // The count is compared as a difference, because SetUp has already looked this name up through
  // Bind.
  const int64_t lookups = host::lookup_count("RuntimeAddString");
  host::withhold("RuntimeAddString");
  host::withhold_global_method("Mid(source as String, start as Integer, length as Integer) as String");
  EXPECT_EQ(host::resolver()("RuntimeAddString"), nullptr);
  EXPECT_NE(host::resolver()("REALBuildString"), nullptr);
  EXPECT_EQ(Global<MidFn>("Mid(source as String, start as Integer, length as Integer) as String"), nullptr);
  EXPECT_NE(Global<LenFn>("Len(str as String) as Integer"), nullptr);
  EXPECT_EQ(host::lookup_count("RuntimeAddString"), lookups + 1) << "withheld lookups count too";
  host::reset();
  EXPECT_NE(host::resolver()("RuntimeAddString"), nullptr);
}

TEST_F(HostStrings, VersionIsConfigurable) {
  // The entry is looked up on every call, since set_version can change whether it is served. A
  // null entry reads as -1.0, the value expected after nullopt.
  auto version = [] {
    auto fn = Entry<GetRBVersionFn>("REALGetRBVersion");
    return fn ? fn() : -1.0;
  };
  EXPECT_EQ(version(), 2019.0);
  host::set_version(2005.5);
  EXPECT_EQ(version(), 2005.5);
  host::set_version(std::nullopt);
  EXPECT_EQ(version(), -1.0);
  host::reset();
  EXPECT_EQ(version(), 2019.0);
}

}  // namespace
