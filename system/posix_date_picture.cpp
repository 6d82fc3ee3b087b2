// strftime formats as Windows date and time pictures (see posix_date_picture.h).
#include "system/posix_date_picture.h"

#include <cstring>

#include "system/ascii.h"

namespace {

// Walks a strftime format once, turning conversions into picture letters through a table and
// holding literal text back until the next picture or the end, when it is known whether the run
// needs quotes. Composite conversions recurse into the format they stand for, sharing one writer,
// so pending text and the last letter carry across the boundary. Failure is a sticky flag in that
// writer: the walk stops on it, and the entry point then empties the output.
struct PictureWriter {
  char* out;
  size_t size;
  size_t length;
  bool failed;
  char literal[256];  // literal text not yet written: it is quoted as a whole
  size_t literalLength;
  char lastLetter;  // the letter of the picture just written, 0 after literal text

  // One byte stays reserved for the terminator: size 3 holds "dd" and a third character fails.
  void Put(char c) {
    if (length + 1 >= size) {
      failed = true;
      return;
    }
    out[length++] = c;
  }

  void AddLiteral(char c) {
    if (literalLength == sizeof literal) {
      failed = true;
      return;
    }
    literal[literalLength++] = c;
  }

  void FlushLiteral() {
    // An empty run must leave lastLetter alone, or directly adjacent pictures would no longer be
    // caught.
    if (literalLength == 0) return;
    bool quote = false;
    // One letter or ' quotes the whole run: ". de " becomes '. de ', while ". " stays bare.
    for (size_t i = 0; i < literalLength; ++i) {
      const char c = literal[i];
      if (AsciiIsLetter(c) || c == '\'') quote = true;
    }
    if (quote) Put('\'');
    for (size_t i = 0; i < literalLength; ++i) {
      if (literal[i] == '\'') Put('\'');
      Put(literal[i]);
    }
    if (quote) Put('\'');
    literalLength = 0;
    lastLetter = 0;
  }

  void Picture(const char* picture) {
    FlushLiteral();
    // The comparison is case-sensitive, so "mm" may follow "MM". It relies on the flush above
    // having cleared lastLetter if text came between.
    if (picture[0] == lastLetter) failed = true;  // "dd" then "d" would read "ddd"
    for (const char* p = picture; *p != '\0'; ++p) Put(*p);
    lastLetter = picture[0];
  }
};

struct Conversion {
  char letter;
  bool unpadded;  // written with the '-' flag
  const char* picture;
};

const Conversion kConversions[] = {
    {'d', false, "dd"},  {'e', false, "d"},    {'d', true, "d"},    {'e', true, "d"},   {'m', false, "MM"},
    {'m', true, "M"},    {'y', false, "yy"},   {'Y', false, "yyyy"}, {'b', false, "MMM"}, {'h', false, "MMM"},
    {'B', false, "MMMM"}, {'a', false, "ddd"}, {'A', false, "dddd"}, {'H', false, "HH"}, {'k', false, "H"},
    {'H', true, "H"},    {'k', true, "H"},     {'I', false, "hh"},  {'l', false, "h"},   {'I', true, "h"},
    {'l', true, "h"},    {'M', false, "mm"},   {'M', true, "m"},    {'S', false, "ss"},  {'S', true, "s"},
    {'p', false, "tt"},
};

const char* NonNull(const char* text) { return text != nullptr ? text : ""; }

// The format a composite conversion stands for, or null.
const char* Expansion(char letter, const PosixTimeFormats& formats) {
  switch (letter) {
    case 'D': return "%m/%d/%y";
    case 'F': return "%Y-%m-%d";
    case 'R': return "%H:%M";
    case 'T': return "%H:%M:%S";
    case 'x': return NonNull(formats.dateFormat);
    case 'X': return NonNull(formats.timeFormat);
    case 'r': {
      const char* ampm = NonNull(formats.timeFormatAmPm);
      return ampm[0] != '\0' ? ampm : "%I:%M:%S %p";
    }
    default: return nullptr;
  }
}

// %x inside D_FMT and the like would never end: two levels are all any
// locale uses.
constexpr int kMaxDepth = 3;

void Translate(const char* format, const PosixTimeFormats& formats, int depth, PictureWriter* w) {
  if (depth > kMaxDepth) {
    w->failed = true;
    return;
  }
  for (const char* p = format; *p != '\0' && !w->failed; ++p) {
    if (*p != '%') {
      w->AddLiteral(*p);
      continue;
    }
    ++p;
    const bool unpadded = *p == '-';
    if (unpadded) ++p;
    const char letter = *p;
    // A format ending in "%" or "%-" must stop here, before the loop's ++p steps past the
    // terminator.
    if (letter == '\0') {
      w->failed = true;
      return;
    }
    if (letter == '%' && !unpadded) {
      w->AddLiteral('%');
      continue;
    }
    const Conversion* found = nullptr;
    for (const Conversion& c : kConversions)
      if (c.letter == letter && c.unpadded == unpadded) found = &c;
    if (found != nullptr) {
      w->Picture(found->picture);
      continue;
    }
    // Composites take no '-' flag, so "%-D" fails.
    const char* expansion = unpadded ? nullptr : Expansion(letter, formats);
    if (expansion == nullptr) {
      w->failed = true;
      return;
    }
    // With the shared writer, "%m%D" fails: MM would meet the MM that opens the expansion.
    Translate(expansion, formats, depth + 1, w);
  }
}

}  // namespace

bool PosixDatePicture(const char* format, const PosixTimeFormats& formats, char* out, size_t size) {
  if (out == nullptr || size == 0) return false;
  PictureWriter w{out, size, 0, false, {}, 0, 0};
  Translate(NonNull(format), formats, 0, &w);
  // Writes trailing literal text; this can itself run out of room, so it precedes the check of
  // failed.
  w.FlushLiteral();
  if (w.failed) {
    out[0] = '\0';
    return false;
  }
  out[w.length] = '\0';
  return true;
}
