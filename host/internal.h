// Pieces the host's own files share: the host entries themselves (served by
// the resolver), text decoding, and the few platform services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "binding/host_types.h"
#include "system/ascii.h"
#include "system/utf8.h"

namespace host::detail {

// ---- the host entries, with exactly the signatures of binding/host_types.h ----
HostString HOST_CALL BuildString(const char* bytes, int32_t byteCount);
void HOST_CALL LockString(HostString s);
void HOST_CALL UnlockString(HostString s);
void HOST_CALL SetStringEncoding(HostString s, uint32_t encoding);
int32_t HOST_CALL StringCompare(HostString a, HostString b);
HostString HOST_CALL AddString(HostString a, HostString b);
int32_t HOST_CALL Len(HostString s);
HostString HOST_CALL Mid(HostString source, int32_t start, int32_t length);
HostString HOST_CALL Right(HostString s, int32_t count);
HostString HOST_CALL Format(double value, HostString format);

// ---- misuse reports, and the renderer behind Format ----
// Records a misuse with its description.
void report_misuse(std::string message);

// Renders value by a numeric format pattern (the work behind Format).
std::string format_number(double value, std::string_view format);

// ---- text (text.cpp) ----
// Appends the code point as UTF-8 / UTF-16 (little-endian bytes). UTF-8 is
// read by the one decoder, Utf8Sequence (system/utf8.h).
void append_utf8(std::string& out, char32_t c);
void append_utf16le(std::string& out, char32_t c);

// ---- platform (platform.cpp: the only file with Windows-specific code) ----
namespace platform {
// Untagged strings are in the system's byte encoding: UTF-8 on Linux, the
// ANSI code page on Windows.
bool untagged_is_utf8();
size_t untagged_char_size(const unsigned char* p, size_t remaining);
std::u16string untagged_to_utf16(std::string_view bytes);
}  // namespace platform

}  // namespace host::detail

// The call language and the declarations are read by ASCII alone
// (system/ascii.h), over the host's own strings.
namespace host::ascii {

inline bool same_ignoring_case(std::string_view a, std::string_view b) {
  return AsciiSameIgnoringCase(a.data(), a.size(), b.data(), b.size());
}

inline std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

}  // namespace host::ascii
