// The registration tables: every method paired with its declaration text, and
// the two class definitions. Each table is as long as its rows: a method is
// added by adding its row, and the counts the host is given are computed from
// the tables (registration.cpp).
#pragma once

#include "plugin/host_types.h"

extern MethodEntry gGlobalMethods[];
extern MethodEntry gLocaleInfoMethods[];
extern MethodEntry gCurrencyFormatterMethods[];
extern ClassDefinition gLocaleInfoClass;
extern ClassDefinition gCurrencyFormatterClass;

// Registers the global methods and, on hosts of version 2006.0 or later, the
// two classes.
void RegisterEverything(double hostVersion);

// Puts both class definitions back as built: word 4, which the host writes at
// registration, zero again, as in a freshly loaded library.
void RegistrationResetForTests(void);
