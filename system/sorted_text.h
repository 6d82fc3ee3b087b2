// Texts in byte order, and lookups in tables sorted by a text key: written
// here so that the libraries take no more C runtime entries than they need.
#pragma once

#include <stdint.h>

// strcmp's order of two NUL-terminated texts.
inline int TextOrder(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

// The index of `key` in `rows`, sorted ascending by the text `keyOf` gives
// of each row; -1 where it is not there.
template <typename Row>
int32_t FindSorted(const Row* rows, int32_t count, const char* key, const char* (*keyOf)(const Row&)) {
  int32_t low = 0;
  int32_t high = count - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int order = TextOrder(key, keyOf(rows[middle]));
    if (order == 0) return middle;
    if (order < 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return -1;
}
