// UTF-8 read one sequence at a time, and code points written as UTF-16: the
// one decoder of the posix layer, the scripted layer and the stand-in host.
// Strict: an overlong form, an encoded surrogate, a value past U+10FFFF, a
// sequence cut short or a byte that starts none is broken, and each byte of
// a broken sequence reads as one U+FFFD on its own.
#pragma once

#include <stddef.h>
#include <stdint.h>

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The length in bytes of the UTF-8 sequence at `p`, of the `remaining` bytes
// there, and its code point in `*codePoint`: 1 and U+FFFD for a byte that
// starts no well-formed sequence, 0 and U+FFFD where nothing remains.
constexpr size_t Utf8Sequence(const unsigned char* p, size_t remaining, char32_t* codePoint) {
  *codePoint = kReplacementCharacter;
  if (remaining == 0) return 0;
  const unsigned char b = p[0];
  if (b < 0x80) {
    *codePoint = b;
    return 1;
  }
  size_t length = 0;
  char32_t c = 0, minimum = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, c = b & 0x1F, minimum = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, c = b & 0x0F, minimum = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, c = b & 0x07, minimum = 0x10000;
  } else {
    return 1;
  }
  if (remaining < length) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 1;
    c = (c << 6) | (p[i] & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 1;
  *codePoint = c;
  return length;
}

// The UTF-16 units of code point `c` (at most U+10FFFF) into `units`: 1, or
// 2 for a surrogate pair.
constexpr int32_t Utf16Units(char32_t c, char16_t units[2]) {
  if (c < 0x10000) {
    units[0] = static_cast<char16_t>(c);
    return 1;
  }
  c -= 0x10000;
  units[0] = static_cast<char16_t>(0xD800 + (c >> 10));
  units[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  return 2;
}
