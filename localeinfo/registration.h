// What LocaleInfo adds to the host's language: the global methods and the
// class with its class-level methods, each method paired with its
// declaration text in the order the host lists them (registration.cpp).
#pragma once

#include "binding/host_types.h"

extern MethodEntry gGlobalMethods[];
extern MethodEntry gLocaleInfoMethods[];
extern ClassDefinition gLocaleInfoClass;

// Registers every row of gGlobalMethods, in order.
void RegisterGlobalMethods(void);
