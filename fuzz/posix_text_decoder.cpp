// Fuzz target: the posix layer's decoder of locale text (PosixTextToUtf16),
// the routine its wide answers go through. The first byte picks a codeset of
// the installed locales, the rest is the text. Invariants: the result is
// valid UTF-16 without NUL, has no more units than the text has bytes, is
// counted the same with and without a buffer, is the leading part of itself
// when the buffer is short, and is the same every time for the same bytes
// (the converters are cached, so a conversion must not inherit another's
// state; cycling through more codesets than the cache holds also replaces
// them). And it is the text iconv makes of the same bytes under the same
// codeset name, with U+FFFD where iconv stops at a byte it cannot convert
// (one for the byte, then on from the next), one to one a byte for an end
// iconv finds incomplete (iconv reads the truncated UTF-8 "E0 80" as such,
// the decoder's own strict UTF-8 as two broken bytes), a decoded NUL as U+FFFD, and every byte from 0x80 up as
// U+FFFD where iconv has no converter for the name. The names come in the
// spellings locales give (aliases, any case, long names) and some that
// name nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <cerrno>
#include <vector>

#include "system/posix_text.h"

namespace {

const char* const kCodesets[] = {
    "UTF-8",     "ISO-8859-1", "ISO-8859-9", "ISO-8859-15", "CP1255",     "CP1251", "EUC-JP",
    "GB18030",   "BIG5-HKSCS", "BIG5",       "EUC-KR",      "EUC-TW",     "GBK",    "KOI8-R",
    "TIS-620",   "ARMSCII-8",  "GEORGIAN-PS", "PT154",      "ANSI_X3.4-1968", "",   "NO-SUCH-CODESET",
    // Other spellings of the same codesets: case, aliases, long names.
    "utf-8", "UTF8", "utf8", "iso-8859-1", "ISO_8859-1", "LATIN1", "ISO8859-15", "iso885915", "cp1251",
    "WINDOWS-1251", "eucjp", "EUC_JP", "gb18030", "Big5-HKSCS", "koi8-r", "TIS620", "US-ASCII", "ascii",
    "ISO-8859-1//TRANSLIT", "UTF-8 ", "UTF-8\tx", "CP1255//IGNORE",
};
constexpr size_t kCodesetCount = sizeof kCodesets / sizeof kCodesets[0];

[[noreturn]] void Fail(const char* what, const char* codeset) {
  std::fprintf(stderr, "invariant broken: %s (codeset \"%s\")\n", what, codeset);
  std::abort();
}

std::vector<char16_t> Decode(const char* codeset, const char* bytes, size_t length) {
  std::vector<char16_t> out(length + 1, u'\0');
  const int32_t needed = PosixTextToUtf16(codeset, bytes, length, out.data(), static_cast<int32_t>(out.size()));
  if (needed < 0 || static_cast<size_t>(needed) > length) Fail("more units than bytes", codeset);
  out.resize(static_cast<size_t>(needed));
  return out;
}

// The same bytes through iconv, by the rules above; `*incomplete` is the
// number of bytes of an end iconv finds incomplete.
std::vector<char16_t> Reference(const char* codeset, const char* bytes, size_t length, size_t* incomplete) {
  std::vector<char16_t> out;
  *incomplete = 0;
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the reference converts to UTF-16LE");
  iconv_t cd = codeset[0] == '\0' ? reinterpret_cast<iconv_t>(-1) : iconv_open("UTF-16LE", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (size_t i = 0; i < length; ++i) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      out.push_back(b == 0 || b >= 0x80 ? u'\uFFFD' : static_cast<char16_t>(b));
    }
    return out;
  }
  std::vector<char16_t> buffer(4 * length + 16);
  char* in = const_cast<char*>(bytes);
  size_t inLeft = length;
  auto drain = [&](char* end) {
    for (char16_t* u = buffer.data(); reinterpret_cast<char*>(u) < end; ++u) out.push_back(*u == 0 ? u'\uFFFD' : *u);
  };
  while (true) {
    char* o = reinterpret_cast<char*>(buffer.data());
    size_t oLeft = buffer.size() * sizeof(char16_t);
    const size_t r = inLeft == 0 ? iconv(cd, nullptr, nullptr, &o, &oLeft) : iconv(cd, &in, &inLeft, &o, &oLeft);
    const int error = errno;
    drain(o);
    if (r != static_cast<size_t>(-1)) {
      if (inLeft == 0) {
        // The end: what the converter still holds back.
        o = reinterpret_cast<char*>(buffer.data());
        oLeft = buffer.size() * sizeof(char16_t);
        iconv(cd, nullptr, nullptr, &o, &oLeft);
        drain(o);
        break;
      }
      continue;
    }
    if (error == EINVAL) {
      *incomplete = inLeft;
      break;
    }
    if (error == EILSEQ) {
      o = reinterpret_cast<char*>(buffer.data());
      oLeft = buffer.size() * sizeof(char16_t);
      iconv(cd, nullptr, nullptr, &o, &oLeft);
      drain(o);
      out.push_back(u'\uFFFD');
      ++in, --inLeft;
    } else {
      break;  // E2BIG cannot happen: the buffer holds four units a byte
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* codeset = kCodesets[data[0] % kCodesetCount];
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const size_t length = size - 1;

  const std::vector<char16_t> text = Decode(codeset, bytes, length);
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u == u'\0') Fail("NUL in the text", codeset);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) Fail("lone high surrogate", codeset);
      ++i;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      Fail("lone low surrogate", codeset);
    }
  }

  size_t incomplete = 0;
  const std::vector<char16_t> expected = Reference(codeset, bytes, length, &incomplete);
  const size_t marks = text.size() - std::min(text.size(), expected.size());
  const bool agrees =
      std::equal(expected.begin(), expected.end(), text.begin(), text.begin() + std::min(text.size(), expected.size())) &&
      text.size() >= expected.size() &&
      (incomplete == 0 ? marks == 0 : marks >= 1 && marks <= incomplete) &&
      std::all_of(text.begin() + static_cast<std::ptrdiff_t>(expected.size()), text.end(),
                  [](char16_t u) { return u == u'\uFFFD'; });
  if (!agrees) {
    std::fprintf(stderr, "bytes:");
    for (size_t i = 0; i < length; ++i) std::fprintf(stderr, " %02X", static_cast<unsigned char>(bytes[i]));
    std::fprintf(stderr, "\niconv:");
    for (char16_t u : expected) std::fprintf(stderr, " %04X", static_cast<unsigned>(u));
    std::fprintf(stderr, "\ndecoder:");
    for (char16_t u : text) std::fprintf(stderr, " %04X", static_cast<unsigned>(u));
    std::fprintf(stderr, "\n");
    Fail("not the text iconv makes of these bytes", codeset);
  }

  if (PosixTextToUtf16(codeset, bytes, length, nullptr, 0) != static_cast<int32_t>(text.size()))
    Fail("counting differs from decoding", codeset);

  // Another codeset in between, then the same bytes again.
  const char* other = kCodesets[(data[0] + 1 + length) % kCodesetCount];
  Decode(other, bytes, length);
  if (Decode(codeset, bytes, length) != text) Fail("the same bytes gave another text", codeset);

  // A short buffer holds the leading units and nothing past its end.
  const size_t room = text.size() / 2;
  std::vector<char16_t> part(room + 1, u'\x7F');
  if (PosixTextToUtf16(codeset, bytes, length, part.data(), static_cast<int32_t>(room)) !=
      static_cast<int32_t>(text.size()))
    Fail("a short buffer changed the count", codeset);
  if (std::memcmp(part.data(), text.data(), room * sizeof(char16_t)) != 0) Fail("short buffer differs", codeset);
  if (part[room] != u'\x7F') Fail("written past the capacity", codeset);
  return 0;
}
