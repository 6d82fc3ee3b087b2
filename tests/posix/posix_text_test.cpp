// The posix layer's decoder of locale text: every codeset the locales use,
// broken and held-back input, and its buffer rule.
#include <gtest/gtest.h>

#include <string>

#include "system/posix_text.h"

namespace {

std::u16string Decode(const char* codeset, const std::string& bytes) {
  const int32_t needed = PosixTextToUtf16(codeset, bytes.data(), bytes.size(), nullptr, 0);
  std::u16string out(static_cast<size_t>(needed), u'\x7F');
  EXPECT_EQ(PosixTextToUtf16(codeset, bytes.data(), bytes.size(), out.data(), needed), needed);
  return out;
}

struct DecodeCase {
  const char* codeset;
  std::string bytes;
  std::u16string text;
};

const DecodeCase kCases[] = {
    {"UTF-8", "M\xC3\xA4rz", u"März"},
    {"UTF-8", "\xF0\x9F\x92\xB6", u"\U0001F4B6"},
    {"UTF-8", "a\xC3", u"a\uFFFD"},                             // cut at the end
    {"UTF-8", "\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong "/"
    {"UTF-8", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // an encoded surrogate
    {"UTF-8", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    {"UTF-8", "\xF7\xBF\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // U+1FFFFF: no lead byte
    // The last high and the first and last low surrogate; their neighbours
    // are characters; the first, the last and a mixed supplementary character
    // become surrogate pairs.
    {"UTF-8", "\xED\xAF\xBF\xED\xB0\x80\xED\xBF\xBF", std::u16string(9, u'\uFFFD')},
    {"UTF-8", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
    {"UTF-8", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\xF0\x9F\x98\x80", u"\xD800\xDC00\xDBFF\xDFFF\xD83D\xDE00"},
    {"UTF-8", std::string("a\0b", 3), u"a\uFFFDb"},             // never a NUL
    {"ISO-8859-1", "M\xE4rz", u"März"},
    {"ISO-8859-15", "\xA4", u"€"},
    {"ISO-8859-9", "\xDD\xFD", u"İı"},
    {"KOI8-R", "\xF2\xD5\xC2", u"Руб"},
    // CP1255 holds each letter back for a combining mark: the last letter
    // still comes out, and a letter with its point becomes one character.
    {"CP1255", "\xE6\xE5\xF0\xE8\xE9\xF7", u"\u05D6\u05D5\u05E0\u05D8\u05D9\u05E7"},
    {"CP1255", "\xE9\xC4", u"\uFB1D"},
    {"CP1255", "\xE0\xFF", u"\u05D0\uFFFD"},  // the letter before the broken byte
    {"CP1255", std::string("\xE0\0", 2), u"\u05D0\uFFFD"},
    {"EUC-JP", "3\xB7\xEE", u"3月"},
    {"EUC-JP", "3\xB7", u"3\uFFFD"},  // incomplete at the end
    {"GB18030", "\x95\x32\x82\x36", u"\U00020000"},
    {"BIG5-HKSCS", "\x88\x62", u"\u00CA\u0304"},  // one code, two characters
    {"ANSI_X3.4-1968", "a\xE4", u"a\uFFFD"},
    {"", "a\xE4", u"a\uFFFD"},
    {"NO-SUCH-CODESET", "ok \xE4", u"ok \uFFFD"},
    {"CP1255", "plain ascii", u"plain ascii"},
};

TEST(PosixText, DecodesEveryCodesetToValidUtf16) {
  for (const DecodeCase& c : kCases) {
    SCOPED_TRACE(std::string(c.codeset) + " [" + c.bytes + "]");
    const std::u16string text = Decode(c.codeset, c.bytes);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), c.bytes.size());
    EXPECT_EQ(Decode(c.codeset, c.bytes), text) << "the same bytes, the same text";
  }
}

TEST(PosixText, CountsAllAndWritesAtMostTheCapacity) {
  char16_t out[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(PosixTextToUtf16("UTF-8", "M\xC3\xA4rz", 5, out, 2), 4);
  EXPECT_EQ(std::u16string(out, 3), u"Mäx");
  out[1] = u'x';
  EXPECT_EQ(PosixTextToUtf16("CP1255", "\xE6\xE5\xF0", 3, out, 1), 3);
  EXPECT_EQ(out[0], u'\u05D6');
  EXPECT_EQ(out[1], u'x');
  EXPECT_EQ(PosixTextToUtf16("UTF-8", "abc", 3, nullptr, 0), 3);
  EXPECT_EQ(PosixTextToUtf16("UTF-8", nullptr, 0, out, 8), 0);
}

// Converters are kept per codeset; many codesets in turn, and one codeset
// left in the middle of a sequence, change nothing for the next text.
TEST(PosixText, EveryConversionStartsAfresh) {
  const char* codesets[] = {"CP1255", "EUC-JP", "GB18030", "BIG5-HKSCS", "ISO-8859-1", "KOI8-R", "EUC-KR"};
  for (int round = 0; round < 3; ++round)
    for (const char* codeset : codesets) {
      SCOPED_TRACE(codeset);
      Decode(codeset, "\xE0\xB7");  // a held letter or half a character
      EXPECT_EQ(Decode(codeset, "a\xE0"), Decode(codeset, "a\xE0"));
    }
  EXPECT_EQ(Decode("CP1255", "\xE9"), u"\u05D9");
  EXPECT_EQ(Decode("EUC-JP", "\xB7\xEE"), u"月");
}

}  // namespace
