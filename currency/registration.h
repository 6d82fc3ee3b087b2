// What CurrencyFormatter adds to the host's language: the class with its
// instance methods, each paired with its declaration text in the order the
// host lists them (registration.cpp).
#pragma once

#include "binding/host_types.h"

extern MethodEntry gCurrencyFormatterMethods[];
extern ClassDefinition gCurrencyFormatterClass;
