// Fuzz target: the posix layer's decoder of locale text (PosixTextToUtf16),
// the routine its wide answers go through. The first byte picks a codeset of
// the installed locales, the rest is the text. Invariants: the result is
// valid UTF-16 without NUL, has no more units than the text has bytes, is
// counted the same with and without a buffer, is the leading part of itself
// when the buffer is short, and is the same every time for the same bytes
// (the converters are cached, so a conversion must not inherit another's
// state; cycling through more codesets than the cache holds also replaces
// them).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "system/posix_text.h"

namespace {

const char* const kCodesets[] = {
    "UTF-8",     "ISO-8859-1", "ISO-8859-9", "ISO-8859-15", "CP1255",     "CP1251", "EUC-JP",
    "GB18030",   "BIG5-HKSCS", "BIG5",       "EUC-KR",      "EUC-TW",     "GBK",    "KOI8-R",
    "TIS-620",   "ARMSCII-8",  "GEORGIAN-PS", "PT154",      "ANSI_X3.4-1968", "",   "NO-SUCH-CODESET",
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
