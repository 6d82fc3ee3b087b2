// Text as the stand-in host keeps and shows it, for the fuzz targets' models
// of the right answers: a host string's bytes split into characters and
// decoded by its tag, by the host's rules (host/host.h):
//  - UTF-16: a unit, or a surrogate pair; a lone surrogate reads as U+FFFD
//    and a trailing odd byte is no character;
//  - UTF-8, and untagged text (the system's encoding, UTF-8 on Linux): a
//    sequence, or an invalid byte on its own, which reads as U+FFFD;
//  - any other tag: one byte a character, read as Latin-1.
// A character read as U+FFFD because its bytes form none is "broken": a
// join that copies bytes could complete it with a neighbour's bytes, so a
// model cannot tell what such a join shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "system/utf8.h"

namespace model {

// One character of a host string.
struct Char {
  std::u16string units;  // one unit, or a surrogate pair
  bool broken = false;
};

// A text as UTF-16 units, with whether its first and last characters are
// broken (see above).
struct Text {
  std::u16string units;
  bool brokenFront = false;
  bool brokenBack = false;
};

inline void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

// The characters of a host string of these bytes and this tag.
inline std::vector<Char> Characters(std::string_view bytes, uint32_t encoding) {
  std::vector<Char> chars;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (encoding == host::kUTF16) {
    const size_t n = bytes.size() / 2;
    auto unit = [p](size_t i) { return static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8)); };
    for (size_t i = 0; i < n; ++i) {
      const char16_t u = unit(i);
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
        chars.push_back({{u, unit(i + 1)}, false});
        ++i;
      } else if (u >= 0xD800 && u <= 0xDFFF) {
        chars.push_back({u"\uFFFD", true});
      } else {
        chars.push_back({std::u16string(1, u), false});
      }
    }
  } else if (encoding == host::kUTF8 || encoding == host::kUntagged) {
    for (size_t i = 0; i < bytes.size();) {
      char32_t c;
      const size_t length = Utf8Sequence(p + i, bytes.size() - i, &c);
      Char ch;
      AppendUtf16(ch.units, c);
      ch.broken = length == 1 && p[i] >= 0x80;
      chars.push_back(ch);
      i += length;
    }
  } else {
    for (unsigned char b : bytes) chars.push_back({std::u16string(1, static_cast<char16_t>(b)), false});
  }
  return chars;
}

inline Text Join(const std::vector<Char>& chars) {
  Text t;
  for (const Char& c : chars) t.units += c.units;
  if (!chars.empty()) {
    t.brokenFront = chars.front().broken;
    t.brokenBack = chars.back().broken;
  }
  return t;
}

inline Text Decode(std::string_view bytes, uint32_t encoding) { return Join(Characters(bytes, encoding)); }

// UTF-8 as the scripted layer turns it into UTF-16: each byte of a
// malformed sequence becomes U+FFFD.
inline std::u16string Utf16FromUtf8(std::string_view utf8) { return Decode(utf8, host::kUTF8).units; }

// UTF-16 units as the little-endian bytes a host string holds.
inline std::string Utf16Bytes(std::u16string_view units) {
  std::string bytes;
  for (char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

// UTF-16 as UTF-8, a lone surrogate as U+FFFD (as the host's to_utf8 writes).
inline std::string Utf8(std::u16string_view units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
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
  return out;
}

}  // namespace model
