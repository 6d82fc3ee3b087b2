// Small host-string helpers shared by the currency files. Every result
// carries one reference for the caller; arguments stay the caller's unless a
// name says otherwise.
#pragma once

#include "plugin/host_types.h"

// ASCII text the plug-in builds itself, tagged 1536.
HostString BuildAsciiText(const char* text, uint32_t length);

// "0." followed by `digits` zeros (digits >= 0), built in time linear in
// `digits`.
HostString BuildFractionFormat(int32_t digits);

// An instance's cached text: an empty field is filled from `build` first (a
// field left null, the build having failed, is built again on the next call).
// The field keeps its one reference: the caller uses the text within the call
// and does not release it.
HostString CachedText(HostString* field, HostString (*build)(void));
// The cached accessor rule: CachedText locked once more, for the caller (the
// host, when it is returned) to release.
HostString LockedCachedText(HostString* field, HostString (*build)(void));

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
