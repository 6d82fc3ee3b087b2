// The one UTF-8 decoder (system/utf8.h), which the posix layer, the scripted
// layer and the stand-in host all read by: each sequence's length and code
// point, strict at every edge of the encoding. (The posix layer's decoding
// as a whole is also held against iconv, by fuzz/posix_text.cpp.)
#include <gtest/gtest.h>

#include <string>

#include "system/utf8.h"

namespace {

struct SequenceCase {
  std::string bytes;
  size_t length;
  char32_t codePoint;
};

const SequenceCase kSequences[] = {
    {"A", 1, U'A'},
    {"\xC2\x80", 2, 0x80},                     // the first two-byte character
    {"\xC3\xA4", 2, U'ä'},
    {"\xDF\xBF", 2, 0x7FF},
    {"\xE0\xA0\x80", 3, 0x800},                // the first three-byte character
    {"\xE2\x82\xAC", 3, U'€'},
    {"\xED\x9F\xBF", 3, 0xD7FF},               // beside the surrogates
    {"\xEE\x80\x80", 3, 0xE000},
    {"\xF0\x90\x80\x80", 4, 0x10000},
    {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},         // the last code point
    {"\xC0\xAF", 1, 0xFFFD},                   // overlong "/"
    {"\xC1\xBF", 1, 0xFFFD},
    {"\xE0\x9F\xBF", 1, 0xFFFD},               // overlong three-byte form
    {"\xF0\x8F\xBF\xBF", 1, 0xFFFD},           // overlong four-byte form
    {"\xED\xA0\x80", 1, 0xFFFD},               // a surrogate
    {"\xED\xBF\xBF", 1, 0xFFFD},
    {"\xF4\x90\x80\x80", 1, 0xFFFD},           // past U+10FFFF
    {"\xF5\x80\x80\x80", 1, 0xFFFD},           // no lead byte
    {"\xFF", 1, 0xFFFD},
    {"\x80", 1, 0xFFFD},                       // a continuation alone
    {"\xE2\x82", 1, 0xFFFD},                   // cut short
    {"\xE2\x41\xAC", 1, 0xFFFD},               // a continuation missing
    {"", 0, 0xFFFD},
};

TEST(Utf8, EachSequenceItsLengthAndCodePoint) {
  for (const SequenceCase& c : kSequences) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    char32_t codePoint = 0;
    const size_t length =
        Utf8Sequence(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), &codePoint);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(static_cast<uint32_t>(codePoint), static_cast<uint32_t>(c.codePoint));
  }
}

TEST(Utf8, CodePointsAsUtf16Units) {
  const struct {
    char32_t codePoint;
    std::u16string units;
  } cases[] = {{U'A', u"A"}, {0xFFFD, u"\uFFFD"}, {0xFFFF, u"\uFFFF"},
               {0x10000, u"\xD800\xDC00"}, {0x1F4B6, u"\xD83D\xDCB6"}, {0x10FFFF, u"\xDBFF\xDFFF"}};
  for (const auto& c : cases) {
    char16_t units[2] = {};
    const int32_t count = Utf16Units(c.codePoint, units);
    EXPECT_EQ(std::u16string(units, static_cast<size_t>(count)), c.units) << static_cast<uint32_t>(c.codePoint);
  }
}

}  // namespace
