// A C library locale name (language[_TERRITORY][.codeset][@modifier]) as the
// BCP 47 tag Windows answers for LOCALE_SNAME, and its parts; a tag as the
// C library locale names it can stand for; and a name as the LCID Windows
// numbers the locale with. Pure text work: the caller hands in the name.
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

// The longest C library name PosixLocaleNameOfTag writes, its terminator
// counted: "ccc_RRR.UTF-8@devanagari".
constexpr size_t kPosixLocaleNameSize = 3 + 1 + 3 + 6 + 1 + 10 + 1;

// The inverse of PosixLocaleTag: the C library names a BCP 47 tag can stand
// for, in the order to try them. Subtags compare without ASCII case; the tag
// is a language of two or three letters, then at most a script of four
// letters, a territory of two letters or three digits and a variant, in that
// order and joined by "-". The script or the variant names the modifier
// (Latn latin or iqtelif, Cyrl cyrillic, Deva devanagari; valencia, saaho),
// a tag with neither has none; each name comes first in UTF-8, then in the
// locale's own codeset (the name without one):
//   "de-DE"          -> "de_DE.UTF-8", "de_DE"
//   "sr-Latn-RS"     -> "sr_RS.UTF-8@latin", "sr_RS@latin", "sr_RS.UTF-8@iqtelif", "sr_RS@iqtelif"
//   "ca-ES-valencia" -> "ca_ES.UTF-8@valencia", "ca_ES@valencia"
// Writes name number `index` (from 0), NUL-terminated, into `out` (`size`
// bytes, kPosixLocaleNameSize hold any) and yields true; false, with `out`
// empty, past the last name and for a tag not of that form (also a script or
// variant no modifier names, and a tag holding both).
bool PosixLocaleNameOfTag(const char* tag, int index, char* out, size_t size);

// The LCID of the locale `name` (null reads as empty): the number of its
// language and territory, or of its language with its primary territory,
// where the table here knows one; 0x1000 (LOCALE_CUSTOM_UNSPECIFIED) where
// it does not. The codeset and modifier are dropped. C, POSIX, C.codeset and
// the empty name are U.S. English, 0x409, as the C locale speaks it.
uint32_t PosixLocaleLcid(const char* name);
