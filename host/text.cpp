// The UTF-8 and UTF-16 pieces the host's files share: encoding a code point,
// and reading one UTF-8 sequence.
#include <string>

#include "host/internal.h"

namespace host::detail {

// Expects a valid code point: surrogates and values above 0x10FFFF are not checked here.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC takes this branch and becomes E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void append_utf16le(std::string& out, char32_t c) {
  auto unit = [&out](char32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  if (c >= 0x10000) {
    // The subtraction leaves 20 bits, ten for each surrogate: U+1F600 becomes 0xF600, written as
    // D83D then DE00.
    c -= 0x10000;
    unit(0xD800 + (c >> 10));
    unit(0xDC00 + (c & 0x3FF));
  } else {
    unit(c);
  }
}

// Returns the bytes consumed. A malformed sequence yields U+FFFD and consumes one byte, so a
// caller's loop still advances and retries at the next byte; 0 means empty input.
size_t utf8_sequence(const unsigned char* p, size_t remaining, char32_t* codePoint) {
  *codePoint = 0xFFFD;
  if (remaining == 0) return 0;
  const unsigned char b = p[0];
  if (b < 0x80) {
    *codePoint = b;
    return 1;
  }
  size_t length;
  char32_t c;
  char32_t minimum;
  // C0 and C1 could only begin overlong forms, so they fall through to the malformed case.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, c = b & 0x1F, minimum = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, c = b & 0x0F, minimum = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, c = b & 0x07, minimum = 0x10000;
  } else {
    return 1;
  }
  // Must precede the loop, which reads up to p[length - 1].
  if (remaining < length) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 1;
    c = (c << 6) | (p[i] & 0x3F);
  }
  // Catches what the lead byte lets through: E0 80 80 (overlong), ED A0 80 (surrogate), F4 90 80
  // 80 (too large).
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 1;
  *codePoint = c;
  return length;
}

}  // namespace host::detail
