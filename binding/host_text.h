// Host-string helpers: texts the plug-in builds itself (ASCII, one
// character, a fraction format), a caller's text read as ASCII, and the
// joiner of many pieces. Every result carries one reference for the caller;
// arguments stay the caller's unless a name says otherwise.
#pragma once

#include "binding/host_types.h"

// ASCII text the plug-in builds itself, tagged 1536.
HostString BuildAsciiText(const char* text, uint32_t length);

// One character the plug-in compares with: tagged ASCII where it is one,
// else in UTF-16 (a surrogate pair beyond the BMP).
HostString BuildCharacterText(char32_t c);

// "0." followed by `digits` zeros (digits >= 0), built in time linear in
// `digits`.
HostString BuildFractionFormat(int32_t digits);

// Whether a caller's text is empty: null, or of no characters where the host
// also compares it equal to the empty string (a host without Len or without
// the comparison so never makes a text empty that is not).
bool IsEmptyText(HostString text);

// Reads a caller's text whose every character is one of `allowed` (ASCII):
// its characters into `out` with a terminator, and its length; -1 when any
// other character stands in it, a character cannot be read, or the text
// needs more than `capacity` bytes with the terminator. Each character is
// compared, through the host, with the allowed ones in their order (one
// string built per allowed character met), so a text of n characters costs
// at most n times the allowed characters' count of comparisons. Where the
// host compares without case, a letter reads as the first of its two cases
// in `allowed`.
int32_t ReadAsciiText(HostString text, const char* allowed, char* out, int32_t capacity);

// Joins many pieces into one text without copying the growing text once per
// piece: pieces are merged pairwise like a binary counter, so each character
// is copied about log2(pieces) times. Fixed size, no allocation.
struct TextJoiner {
  HostString parts[40];
  uint32_t weights[40];  // pieces merged into each part
  int32_t depth;
};

void JoinerStart(TextJoiner* joiner);
// Adds a piece at the end; the joiner takes over its reference.
void JoinerTake(TextJoiner* joiner, HostString piece);
// The joined text (one reference for the caller); the joiner is empty after.
HostString JoinerFinish(TextJoiner* joiner);
