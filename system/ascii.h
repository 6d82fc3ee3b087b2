// ASCII character classes and case folding: the one rule by which the
// plug-in, its system layers and the stand-in host read names, tags,
// codesets and calls, whatever the process locale. The C library's own
// character classes and case folding follow LC_CTYPE: under the Turkic
// locales the lower case of 'I' is not 'i', and in the single-byte locales
// bytes above 0x7F count as letters.
#pragma once

#include <stddef.h>

constexpr bool AsciiIsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool AsciiIsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool AsciiIsLetter(char c) { return AsciiIsUpper(c) || AsciiIsLower(c); }
constexpr bool AsciiIsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool AsciiIsLetterOrDigit(char c) { return AsciiIsLetter(c) || AsciiIsDigit(c); }
constexpr bool AsciiIsHexDigit(char c) { return AsciiIsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Space, tab, newline, vertical tab, form feed, carriage return.
constexpr bool AsciiIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr char AsciiLower(char c) { return AsciiIsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return AsciiIsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// Equal but for the case of ASCII letters: `a` of `aLength` characters and
// `b` of `bLength`.
constexpr bool AsciiSameIgnoringCase(const char* a, size_t aLength, const char* b, size_t bLength) {
  if (aLength != bLength) return false;
  for (size_t i = 0; i < aLength; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The same for two NUL-terminated texts.
constexpr bool AsciiSameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (AsciiLower(*a) != AsciiLower(*b)) return false;
  }
  return *a == *b;
}
