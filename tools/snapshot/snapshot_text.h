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

// Bytes as "text": printable ASCII as it is, \\ and \" escaped, any other
// byte as \xNN.
inline std::string quoted_bytes(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      append_hex(out, c, 2);
    }
  }
  return out + "\"";
}

// UTF-16 units as u"text": printable ASCII units as characters, any other
// unit as \uNNNN.
inline std::string quoted_units(const char16_t* units, size_t count) {
  std::string out = "u\"";
  for (size_t i = 0; i < count; ++i) {
    const char16_t u = units[i];
    if (u == u'\\' || u == u'"') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u >= 0x20 && u < 0x7F) {
      out += static_cast<char>(u);
    } else {
      out += "\\u";
      append_hex(out, u, 4);
    }
  }
  return out + "\"";
}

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
