// How the snapshot programs write what they saw: one line per answer, every
// byte shown exactly and nothing that changes from run to run (no addresses,
// times or process ids), so that two snapshots compare line by line.
//
// Text is written between quotes with printable ASCII as it is and every
// other byte (or, for UTF-16 text, every other unit) escaped, so a line never
// depends on the reader's terminal or locale.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace snapshot {

inline void append_hex(std::string& out, uint64_t value, int digits) {
  static const char kHex[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

inline std::string hex(uint64_t value, int digits) {
  std::string out;
  append_hex(out, value, digits);
  return out;
}

// Units between quotes: printable ASCII as it is, \\ and \" escaped, any
// other unit as `escape` and its hex digits, `digits` of them.
template <typename Unit>
std::string quoted(const Unit* units, size_t count, const char* escape, int digits) {
  std::string out = "\"";
  for (size_t i = 0; i < count; ++i) {
    const uint32_t u = static_cast<std::make_unsigned_t<Unit>>(units[i]);
    if (u == '\\' || u == '"') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else {
      out += escape;
      append_hex(out, u, digits);
    }
  }
  return out + "\"";
}

// Bytes as "text", any byte outside printable ASCII as \xNN.
inline std::string quoted_bytes(std::string_view bytes) { return quoted(bytes.data(), bytes.size(), "\\x", 2); }

// UTF-16 units as u"text", any unit outside printable ASCII as \uNNNN.
inline std::string quoted_units(const char16_t* units, size_t count) { return "u" + quoted(units, count, "\\u", 4); }

// Little-endian UTF-16 bytes as units; an odd last byte follows as \xNN.
inline std::string quoted_utf16le(std::string_view bytes) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  std::string out = quoted_units(units.data(), units.size());
  if (bytes.size() % 2 != 0) {
    out.pop_back();
    out += "\\x" + hex(static_cast<unsigned char>(bytes.back()), 2) + "\"";
  }
  return out;
}

// A double exactly: its shortest round-trip text (which names one double),
// and for NaN the bits as well, since every NaN prints alike.
inline std::string number(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string out(text, end);
  if (std::isnan(value)) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out += "(0x" + hex(bits, 16) + ")";
  }
  return out;
}

// The lines go to stdout as bytes, flushed at the end of each block so that
// a crash leaves everything before it in the snapshot.
inline void line(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

inline void flush() { std::fflush(stdout); }

}  // namespace snapshot
