// The registration tables: every method paired with its declaration text, and
// the two class definitions.
#pragma once

#include "plugin/host_types.h"

extern MethodEntry gGlobalMethods[3];
extern MethodEntry gLocaleInfoMethods[25];
extern MethodEntry gCurrencyFormatterMethods[13];
extern ClassDefinition gLocaleInfoClass;
extern ClassDefinition gCurrencyFormatterClass;

// Registers the global methods and, on hosts of version 2006.0 or later, the
// two classes.
void RegisterEverything(double hostVersion);

// Puts both class definitions back as built: word 4, which the host writes at
// registration, zero again, as in a freshly loaded library.
void RegistrationResetForTests(void);
