// UTF-16 text between char16_t and the Windows API's WCHAR, and to UTF-8
// for comparing and printing.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>
#include <string>

// Lets char16_t buffers go to the wide Windows calls without a copy, which needs units of equal
// size, and converts text to UTF-8.
static_assert(sizeof(WCHAR) == sizeof(char16_t), "WCHAR is a UTF-16 unit");

inline LPWSTR Wide(char16_t* text) { return reinterpret_cast<LPWSTR>(text); }
inline LPCWSTR WideConst(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }

// Asks for the size first, then converts. Zero units return early because the API treats a zero
// length as an error; a failed conversion also gives an empty string.
inline std::string Utf8(const char16_t* text, size_t units) {
  if (units == 0) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, WideConst(text), static_cast<int>(units), nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, WideConst(text), static_cast<int>(units), out.data(), n, nullptr, nullptr);
  return out;
}

inline std::string Utf8(const char16_t* text) { return Utf8(text, std::char_traits<char16_t>::length(text)); }
