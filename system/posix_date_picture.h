// The C library's date and time formats (strftime conversions, as D_FMT and
// T_FMT give them) rewritten in the picture language of the Windows locale
// items LOCALE_SSHORTDATE and LOCALE_STIMEFORMAT ("dd.MM.yyyy", "HH:mm:ss").
// Pure text work: no locale is read here, the caller hands in the formats.
#pragma once

#include <stddef.h>

// The formats that %x, %X and %r stand for; any may be null (treated as
// empty; an empty T_FMT_AMPM means "%I:%M:%S %p", as strftime reads it).
struct PosixTimeFormats {
  const char* dateFormat;      // D_FMT
  const char* timeFormat;      // T_FMT
  const char* timeFormatAmPm;  // T_FMT_AMPM
};

// Writes the picture of `format`, NUL-terminated, into `out` (`size` bytes)
// and yields true. The conversions it knows:
//   %d dd   %e %-d d   %m MM   %-m M   %y yy   %Y yyyy   %b %h MMM   %B MMMM
//   %a ddd   %A dddd   %H HH   %k %-H H   %I hh   %l %-I h   %M mm   %-M m
//   %S ss   %-S s   %p tt   %% a literal %
// and %D, %F, %R, %T, %x, %X and %r by what they stand for. Literal text
// with an ASCII letter or a ' in it is quoted with ', a ' inside doubled.
// Any other conversion or modifier, two pictures of one letter side by side
// (they would read as one), or a picture longer than `size` gives the empty
// string and false: never a picture that means something else.
bool PosixDatePicture(const char* format, const PosixTimeFormats& formats, char* out, size_t size);
