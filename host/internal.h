// Pieces the host's own files share: the host entries themselves (served by
// the resolver), text decoding, and the few platform services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "binding/host_types.h"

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
// Appends the code point as UTF-8 / UTF-16 (little-endian bytes).
void append_utf8(std::string& out, char32_t c);
void append_utf16le(std::string& out, char32_t c);
// Size in bytes of the UTF-8 sequence at p (1 for an invalid byte), and its
// code point (U+FFFD when invalid).
size_t utf8_sequence(const unsigned char* p, size_t remaining, char32_t* codePoint);

// ---- platform (platform.cpp: the only file with Windows-specific code) ----
namespace platform {
// Untagged strings are in the system's byte encoding: UTF-8 on Linux, the
// ANSI code page on Windows.
bool untagged_is_utf8();
size_t untagged_char_size(const unsigned char* p, size_t remaining);
std::u16string untagged_to_utf16(std::string_view bytes);
}  // namespace platform

}  // namespace host::detail
