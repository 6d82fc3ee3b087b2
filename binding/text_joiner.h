// Joining many host strings into one: the texts a pattern is read into,
// piece by piece.
#pragma once

#include <stdint.h>

#include "binding/host_types.h"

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
