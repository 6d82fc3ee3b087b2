// The tag a caller names a locale by, as every UseLocale reads it: a BCP 47
// tag ("de-DE", "sr-Latn-RS", "ca-ES-valencia"), letters in any case, "_"
// read as "-". Only the shape is read here; whether a locale of that name
// exists is the system's answer (FindNamedLocale, locale_reader.h).
#pragma once

#include <stdint.h>

#include "binding/host_types.h"

// The caller's tag as an ASCII name into `tag` (kLocaleNameMaxLength bytes,
// NUL-terminated): its length, 0 for the empty text (the user's own locale),
// -1 for a text that is no tag: a character other than an ASCII letter,
// digit, "-" or "_", or subtags other than one to eight letters or digits
// joined by "-", the first two to eight letters.
int32_t ReadLocaleTag(HostString text, char* tag);
