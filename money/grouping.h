// How the integer digits of an amount are grouped: one record, which the
// pattern language gives (its ","), which Format writes by and against which
// Parse checks the groups it reads.
#pragma once

#include <stdint.h>

// The sizes of the groups, from the right: the rightmost group has `first`
// digits, every further one `repeat`. A `first` of 0 means no separators at
// all, a `repeat` of 0 one separator at most (the rest of the digits form one
// group).
struct Grouping {
  int32_t first;
  int32_t repeat;
};

constexpr Grouping kNoGrouping = {0, 0};

// Digits of group `index` counted from the right, 0 the rightmost; 0 where
// no separator stands to its left.
inline int32_t GroupSize(Grouping grouping, int32_t index) { return index == 0 ? grouping.first : grouping.repeat; }

// The groups of an integer part as they are read, left to right, checked
// against one grouping without keeping them: only the leftmost and the last
// group may differ from `repeat`.
struct GroupCheck {
  Grouping grouping;
  int32_t separators;
  int32_t leftmost;  // digits of the leftmost group, once a separator ended it
  int32_t current;   // digits of the group being read
  bool middleFit;    // every group between the leftmost and the last has `repeat` digits
};

void GroupStart(GroupCheck* g, Grouping grouping);
// One more digit of the group being read.
void GroupDigit(GroupCheck* g);
// A separator: the group being read ends.
void GroupSeparator(GroupCheck* g);
// Whether Format, by this grouping, puts the separators where they were read.
bool GroupsFit(const GroupCheck& g);
