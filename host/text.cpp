// The UTF-8 and UTF-16 pieces the host's files share: encoding a code point
// (UTF-8 sequences are read by the plug-in's own decoder, system/utf8.h).
#include <string>

#include "host/internal.h"
#include "system/utf8.h"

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
  char16_t units[2];
  const int32_t count = Utf16Units(c, units);
  for (int32_t k = 0; k < count; ++k) {
    out.push_back(static_cast<char>(units[k] & 0xFF));
    out.push_back(static_cast<char>((units[k] >> 8) & 0xFF));
  }
}

}  // namespace host::detail
