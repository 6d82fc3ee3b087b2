// The cursor over host text: which character of a set stands at a place,
// with the plug-in's own strings of the set built once and kept by their
// owner.
#include <string>

#include "binding/text_cursor.h"
#include "tests/unit/plugin_fixture.h"

namespace {

using TextCursorTest = PluginTest;

// The digits 0 to 9, the no-break space, U+2212 and a character beyond the
// BMP (MATHEMATICAL BOLD DIGIT FIVE), in ascending order.
constexpr char32_t kCharacters[] = {U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',
                                    U'8', U'9', U'\u00A0', U'\u2212', U'\U0001D7D3'};
constexpr CharacterSet kSet = {kCharacters, static_cast<int32_t>(std::size(kCharacters))};

TEST_F(TextCursorTest, WhichCharacterOfTheSetStandsAtEachPlace) {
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
TEST_F(TextCursorTest, TheSetsStringsAreBuiltOnce) {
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

}  // namespace
