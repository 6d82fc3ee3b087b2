// Bytes the program holds on the heap, for the checks that memory is given
// back: the allocator's own count, or -1 where it cannot be told.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define HEAP_IN_USE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_IN_USE_ASAN 1
#endif
#endif
#if defined(HEAP_IN_USE_ASAN)
// From the sanitizer runtime (gcc ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

// Under AddressSanitizer its allocator's count (freed blocks wait in
// quarantine and are not counted).
inline int64_t HeapInUse() {
#if defined(HEAP_IN_USE_ASAN)
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
  return static_cast<int64_t>(mallinfo2().uordblks);
#else
  return -1;
#endif
}
