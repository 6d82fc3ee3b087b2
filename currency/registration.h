// What CurrencyFormatter and LocaleFormatter add to the host's language:
// each class with its instance methods, each paired with its declaration
// text in the order the host lists them (registration.cpp,
// locale_formatter_registration.cpp).
#pragma once

#include "binding/host_types.h"

extern MethodEntry gCurrencyFormatterMethods[];
extern ClassDefinition gCurrencyFormatterClass;

extern MethodEntry gLocaleFormatterMethods[];
extern ClassDefinition gLocaleFormatterClass;
