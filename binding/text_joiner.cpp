// The joiner of many pieces (text_joiner.h): a binary counter of parts.
#include "binding/text_joiner.h"

#include "binding/host_binding.h"

namespace {

// Joins the two topmost parts into one.
void MergeTop(TextJoiner* joiner) {
  const int32_t top = joiner->depth - 1;
  joiner->parts[top - 1] = HostJoinTakingBoth(joiner->parts[top - 1], joiner->parts[top]);
  joiner->weights[top - 1] += joiner->weights[top];
  joiner->depth = top;
}

}  // namespace

void JoinerStart(TextJoiner* joiner) { joiner->depth = 0; }

void JoinerTake(TextJoiner* joiner, HostString piece) {
  // Weights strictly decrease towards the top and each is a power of two, so
  // fewer than 2^32 pieces never need more than 33 parts.
  joiner->parts[joiner->depth] = piece;
  joiner->weights[joiner->depth] = 1;
  ++joiner->depth;
  while (joiner->depth >= 2 && joiner->weights[joiner->depth - 2] <= joiner->weights[joiner->depth - 1]) {
    MergeTop(joiner);
  }
}

HostString JoinerFinish(TextJoiner* joiner) {
  if (joiner->depth == 0) return nullptr;
  while (joiner->depth >= 2) MergeTop(joiner);
  joiner->depth = 0;
  return joiner->parts[0];
}
