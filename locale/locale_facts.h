// The facts of a locale, as every class that answers them reads them.
#pragma once

#include "binding/host_types.h"
#include "locale/locale_reader.h"

// The locale's name as a BCP 47 tag (LOCALE_SNAME). Systems before that item
// (it came with Windows Vista) still answer the two codes: "de" and "DE"
// make "de-DE", a language alone (a neutral locale without a country)
// stands by itself. One reference for the caller; null where neither is
// there.
HostString QueryLocaleName(LocaleRef locale);
