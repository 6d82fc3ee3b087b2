// The cursor over host text: which character of a set stands at a place,
// with the plug-in's own strings of the set built once and kept by their
// owner.
#include <string>

#include "binding/host_binding.h"
#include "binding/text_cursor.h"
#include "tests/unit/plugin_fixture.h"

namespace {

// Every lookup is run against a host that orders by code point and against
// two that do not: one blind to ASCII case, one that says only "equal or
// not". Each must find the same characters.
class TextCursorTest : public PluginTest, public ::testing::WithParamInterface<host::Comparison> {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    host::set_comparison(GetParam());
  }
  void TearDown() override {
    host::set_comparison(host::Comparison::CodePoint);
    PluginTest::TearDown();
  }
};

// The digits 0 to 9, the no-break space, U+2212 and a character beyond the
// BMP (MATHEMATICAL BOLD DIGIT FIVE), in ascending order.
constexpr char32_t kCharacters[] = {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
                                    U'8', U'9', U'\u00A0', U'\u2212', U'\U0001D7D3'};
constexpr CharacterSet kSet = {kCharacters, static_cast<int32_t>(std::size(kCharacters))};

TEST_P(TextCursorTest, WhichCharacterOfTheSetStandsAtEachPlace) {
  const struct {
    const char* text;  // UTF-8
    int32_t position;
    int32_t index;  // -1: none of the set
  } cases[] = {
      {"12", 1, 1},
      {"12", 2, 2},
      {"a9", 1, -1},
      {"a9", 2, 9},
      {"1\u00A02", 2, 10},
      {"\u22125", 1, 11},
      {"x\U0001D7D3", 2, 12},  // one character of two UTF-16 units
      {"\u2013", 1, -1},       // a dash of another kind
      {"12", 0, -1},           // outside the text
      {"12", 3, -1},
      {"", 1, -1},
  };
  HostString kept[std::size(kCharacters)] = {};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.position));
    HostString text = host::make_utf8(c.text);
    TextCursor cursor;
    CursorStart(&cursor, text);
    EXPECT_EQ(CursorWhich(&cursor, c.position, kSet, kept), c.index);
    CursorEnd(&cursor);
    host::unlock(text);
  }
  for (HostString s : kept) host::unlock(s);
}

// The set's strings are built on first use and then reused: reading the
// same text again builds none.
TEST_P(TextCursorTest, TheSetsStringsAreBuiltOnce) {
  HostString kept[std::size(kCharacters)] = {};
  HostString text = host::make_utf8("\u2212");
  auto read = [&] {
    TextCursor cursor;
    CursorStart(&cursor, text);
    const int32_t index = CursorWhich(&cursor, 1, kSet, kept);
    CursorEnd(&cursor);
    return index;
  };
  EXPECT_EQ(read(), 11);
  const int64_t created = host::accounting().created;
  EXPECT_EQ(read(), 11);
  EXPECT_EQ(host::accounting().created - created, 1) << "only the character read, no string of the set";
  for (HostString s : kept) host::unlock(s);
  host::unlock(text);
}

// Where the host orders by code point, a character is found by binary
// search: no more comparisons than halvings of the set; elsewhere the order
// is not relied on.
TEST_P(TextCursorTest, OnlyAnOrderingHostIsSearchedByHalves) {
  const bool ordered = GetParam() == host::Comparison::CodePoint;
  EXPECT_EQ(HostOrdersByCodePoint(), ordered);
  HostString kept[std::size(kCharacters)] = {};
  HostString text = host::make_utf8("\U0001D7D3");
  TextCursor cursor;
  CursorStart(&cursor, text);
  ASSERT_NE(CursorCharacter(&cursor, 1), nullptr);
  const int64_t before = host::accounting().operations;
  EXPECT_EQ(CursorWhich(&cursor, 1, kSet, kept), 12);
  const int64_t comparisons = host::accounting().operations - before;
  CursorEnd(&cursor);
  // Each comparison may build its string (build and tag) first; the last
  // of 13 is found in 4 halvings, and by 13 comparisons one by one.
  if (ordered) {
    EXPECT_LE(comparisons, 3 * 4);
  }
  for (HostString s : kept) host::unlock(s);
  host::unlock(text);
}

// A set holding both cases of a letter, as a tag's does, read by a host blind
// to case: each letter reads as one of its cases, never as another letter.
TEST_P(TextCursorTest, BothCasesOfALetterReadAsThatLetter) {
  static constexpr char32_t kLetters[] = {U'-', U'A', U'B', U'Z', U'a', U'b', U'z'};
  const CharacterSet kLetterSet = {kLetters, static_cast<int32_t>(std::size(kLetters))};
  HostString kept[std::size(kLetters)] = {};
  for (const char* text : {"a", "A", "b", "B", "z", "Z", "-"}) {
    SCOPED_TRACE(text);
    HostString s = host::make_utf8(text);
    TextCursor cursor;
    CursorStart(&cursor, s);
    const int32_t index = CursorWhich(&cursor, 1, kLetterSet, kept);
    CursorEnd(&cursor);
    host::unlock(s);
    ASSERT_GE(index, 0);
    const char32_t found = kLetters[index];
    const char32_t want = static_cast<unsigned char>(text[0]);
    if (GetParam() == host::Comparison::IgnoringAsciiCase) {
      EXPECT_EQ(found | 0x20, want | 0x20);
    } else {
      EXPECT_EQ(found, want);
    }
  }
  for (HostString s : kept) host::unlock(s);
}

INSTANTIATE_TEST_SUITE_P(Hosts, TextCursorTest,
                         ::testing::Values(host::Comparison::CodePoint, host::Comparison::IgnoringAsciiCase,
                                           host::Comparison::EqualOrNot),
                         [](const ::testing::TestParamInfo<host::Comparison>& info) {
                           switch (info.param) {
                             case host::Comparison::CodePoint: return std::string("CodePoint");
                             case host::Comparison::IgnoringAsciiCase: return std::string("IgnoringAsciiCase");
                             case host::Comparison::EqualOrNot: return std::string("EqualOrNot");
                           }
                           return std::string("Unknown");
                         });

}  // namespace
