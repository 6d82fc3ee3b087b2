// Text of the C library's locale data in UTF-16: the posix layer's one
// decoder, also called directly by its tests and its fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes `length` bytes written in `codeset` (a name as nl_langinfo gives
// it: "UTF-8", "ISO-8859-1", "CP1255", ...; null or empty is ASCII) to
// UTF-16 in the machine's byte order. Writes at most `capacity` units to
// `out` (which may be null when `capacity` is 0) and yields the units the
// whole text needs, without terminator.
//
// The conversion always ends its sequence, so characters a decoder holds
// back (CP1255 keeps a base letter waiting for combining marks) come out.
// A byte that does not decode, an incomplete sequence at the end, a decoded
// NUL and anything outside Unicode become U+FFFD, so the result is valid
// UTF-16 without NUL; in the codesets of the installed locales it never has
// more units than the text has bytes. The same bytes give the same units
// every time. A codeset the C library cannot convert from is read as ASCII:
// every byte from 0x80 up becomes U+FFFD.
int32_t PosixTextToUtf16(const char* codeset, const char* bytes, size_t length, char16_t* out,
                         int32_t capacity);
