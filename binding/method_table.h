// The rows of a registration table, written the same way by every class: the
// function the host calls beside its declaration, and the words of a class
// definition, each as the record word the host reads.
#pragma once

#include "binding/host_binding.h"
#include "binding/host_types.h"

#include <stddef.h>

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

// The function the host calls for an instance method of a class whose
// definition is `definition`: it finds the record the instance holds (at
// the offset the host wrote into the definition) and hands it to `method`,
// so that no code below the registration table sees the instance itself.
// `method` takes the record first, then the method's own parameters.
template <auto method, const ClassDefinition* definition>
struct InstanceMethod;

template <typename Record, typename Result, typename... Parameters, Result (*method)(Record*, Parameters...),
          const ClassDefinition* definition>
struct InstanceMethod<method, definition> {
  static Result HOST_CALL Call(void* instance, Parameters... parameters) {
    return method(static_cast<Record*>(GetInstanceData(instance, definition)), parameters...);
  }
};

// The definition of a class with instances: every word the host does not
// need stays zero, word 4 included until the host writes the instance-data
// offset there.
template <size_t methodCount>
ClassDefinition InstanceClassDefinition(const char* name, size_t dataSize, RecordWord constructor,
                                        RecordWord destructor, MethodEntry (&methods)[methodCount]) {
  ClassDefinition definition{};
  definition.version = kPluginInterfaceVersion;
  definition.name = Word(name);
  definition.dataSize = dataSize;
  definition.constructor = constructor;
  definition.destructor = destructor;
  definition.instanceMethods = Word(&methods[0]);
  definition.instanceMethodCount = methodCount;
  return definition;
}
