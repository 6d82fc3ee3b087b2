// The rows of a registration table, written the same way by every class: the
// function the host calls beside its declaration, and the words of a class
// definition, each as the record word the host reads.
#pragma once

#include "binding/host_types.h"

template <typename Fn>
RecordWord Word(Fn* function) {
  return reinterpret_cast<RecordWord>(function);
}

inline RecordWord Word(const char* text) { return reinterpret_cast<RecordWord>(text); }

// One method: its function, zero, its declaration text (NUL-terminated ASCII)
// and zero flags.
inline MethodEntry Method(RecordWord function, const char* declaration) {
  return MethodEntry{function, 0, Word(declaration), 0};
}
