// A C library locale name (language[_TERRITORY][.codeset][@modifier]) as the
// BCP 47 tag Windows answers for LOCALE_SNAME, and its parts; and as the
// LCID Windows numbers the locale with. Pure text work: the caller hands in
// the name.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum class PosixTagPart {
  Whole,      // "de_DE.UTF-8" -> "de-DE", "sr_RS@latin" -> "sr-Latn-RS"
  Language,   // "de"
  Territory,  // "DE"
};

// Writes the part, NUL-terminated, into `out` (`size` bytes; 16 hold every
// part but the whole tag, 32 the whole tag). The codeset is dropped; the
// modifiers latin, cyrillic, devanagari and iqtelif name a script
// (Latn, Cyrl, Deva, Latn) and valencia and saaho a variant, which BCP 47
// registers; other modifiers (euro, abegede) say nothing the tag holds and
// are dropped. C, POSIX, C.codeset and names that are not of that form
// (a language of two or three ASCII letters, a territory of two letters or
// three digits) give the empty string.
void PosixLocaleTag(const char* name, PosixTagPart part, char* out, size_t size);

// The LCID of the locale `name` (null reads as empty): the number of its
// language and territory, or of its language with its primary territory,
// where the table here knows one; 0x1000 (LOCALE_CUSTOM_UNSPECIFIED) where
// it does not. The codeset and modifier are dropped. C, POSIX, C.codeset and
// the empty name are U.S. English, 0x409, as the C locale speaks it.
uint32_t PosixLocaleLcid(const char* name);
