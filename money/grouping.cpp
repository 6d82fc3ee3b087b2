// The groups of an integer part checked against a grouping (grouping.h).
#include "money/grouping.h"

void GroupStart(GroupCheck* g, Grouping grouping) {
  g->grouping = grouping;
  g->separators = 0;
  g->leftmost = 0;
  g->current = 0;
  g->middleFit = true;
}

void GroupDigit(GroupCheck* g) { ++g->current; }

void GroupSeparator(GroupCheck* g) {
  if (g->separators == 0) {
    g->leftmost = g->current;
  } else if (g->current != g->grouping.repeat) {
    g->middleFit = false;
  }
  ++g->separators;
  g->current = 0;
}

// With {3, 2}, 12,34,567 fits: leftmost 2, middle 2, last 3. Digits without separators fit every
// grouping.
bool GroupsFit(const GroupCheck& g) {
  if (g.separators == 0) return true;
  if (g.grouping.first == 0 || g.current != g.grouping.first) return false;
  // The group left of the one separator may have any length: {3, 0} takes 1234,567.
  if (g.grouping.repeat == 0) return g.separators == 1;
  return g.middleFit && g.leftmost <= g.grouping.repeat;
}
