// Host-string helpers: texts the plug-in builds itself (ASCII, one
// character, a fraction format) and whether a caller's text is empty. Every result carries one reference for the caller;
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
