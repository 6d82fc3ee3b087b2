// Locale text to UTF-16. UTF-8 and plain printable ASCII (the common cases,
// and every number and sign) are decoded here without any library call;
// other codesets go through iconv to UTF-32, whose code points are checked
// and written as UTF-16. The iconv descriptors are opened once per codeset
// and kept in a small process-wide table; a descriptor holds conversion
// state, so the table is used under a lock.
//
// Plug-in code: no exceptions, no allocation besides iconv_open's, silent
// failure.
#include "system/posix_text.h"

#include <errno.h>
#include <iconv.h>
#include <pthread.h>

#include <cstring>

#include "system/ascii.h"
#include "system/utf8.h"

namespace {

constexpr uint32_t kReplacement = kReplacementCharacter;

// Collects code points as UTF-16: writes what fits, counts everything.
struct Utf16Sink {
  char16_t* out;
  int32_t capacity;
  int32_t units;
};

void PutUnit(Utf16Sink* sink, char16_t unit) {
  if (sink->out != nullptr && sink->units < sink->capacity) sink->out[sink->units] = unit;
  ++sink->units;
}

void PutCodePoint(Utf16Sink* sink, uint32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  char16_t units[2];
  const int32_t count = Utf16Units(cp, units);
  for (int32_t k = 0; k < count; ++k) PutUnit(sink, units[k]);
}

bool IsUtf8(const char* codeset) {
  return AsciiSameIgnoringCase(codeset, "UTF-8") || AsciiSameIgnoringCase(codeset, "UTF8");
}

bool IsPrintableAscii(const char* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(bytes[i]) < 0x20 || static_cast<unsigned char>(bytes[i]) > 0x7E) return false;
  return true;
}

// ASCII, and the fallback for a codeset iconv does not know.
void DecodeAscii(const char* bytes, size_t length, Utf16Sink* sink) {
  for (size_t i = 0; i < length; ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    PutCodePoint(sink, b < 0x80 ? b : kReplacement);
  }
}

// UTF-8 by the one strict decoder (system/utf8.h): each byte of a broken
// sequence becomes one U+FFFD.
void DecodeUtf8(const char* bytes, size_t length, Utf16Sink* sink) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < length;) {
    char32_t cp = kReplacementCharacter;
    i += Utf8Sequence(p + i, length - i, &cp);
    PutCodePoint(sink, cp);
  }
}

// ---- iconv ---------------------------------------------------------------

// UTF-32 in the machine's byte order, so the code points can be read as
// plain integers.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr const char kUtf32[] = "UTF-32BE";
#else
constexpr const char kUtf32[] = "UTF-32LE";
#endif

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

struct Converter {
  char codeset[40];  // empty: unused
  iconv_t cd;        // kNoConverter when iconv does not know the codeset
};

// Few processes meet more than two codesets (LC_CTYPE's and one other);
// when the table is full the oldest entry makes room.
constexpr int kConverters = 4;
Converter gConverters[kConverters];
int gNextConverter = 0;
pthread_mutex_t gConverterLock = PTHREAD_MUTEX_INITIALIZER;

// The descriptor for `codeset`, opened on first use; kNoConverter when there
// is none. Called with the lock held.
iconv_t ConverterFor(const char* codeset) {
  for (Converter& c : gConverters)
    if (c.codeset[0] != '\0' && std::strcmp(c.codeset, codeset) == 0) return c.cd;
  if (std::strlen(codeset) >= sizeof gConverters[0].codeset) return kNoConverter;
  Converter& slot = gConverters[gNextConverter];
  gNextConverter = (gNextConverter + 1) % kConverters;
  if (slot.codeset[0] != '\0' && slot.cd != kNoConverter) iconv_close(slot.cd);
  std::strcpy(slot.codeset, codeset);
  slot.cd = iconv_open(kUtf32, codeset);
  return slot.cd;
}

void PutUtf32(const uint32_t* points, size_t count, Utf16Sink* sink) {
  for (size_t i = 0; i < count; ++i) PutCodePoint(sink, points[i]);
}

// Ends the conversion: whatever the decoder holds back comes out and its
// state returns to the initial one.
void Flush(iconv_t cd, Utf16Sink* sink) {
  for (int round = 0; round < 8; ++round) {
    uint32_t points[16];
    char* outp = reinterpret_cast<char*>(points);
    size_t outLeft = sizeof points;
    const size_t r = iconv(cd, nullptr, nullptr, &outp, &outLeft);
    PutUtf32(points, (sizeof points - outLeft) / sizeof points[0], sink);
    if (r != static_cast<size_t>(-1) || errno != E2BIG) return;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
}

void DecodeWithIconv(iconv_t cd, const char* bytes, size_t length, Utf16Sink* sink) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // the initial state, whatever came before
  char* in = const_cast<char*>(bytes);
  size_t inLeft = length;
  while (inLeft > 0) {
    uint32_t points[64];
    char* outp = reinterpret_cast<char*>(points);
    size_t outLeft = sizeof points;
    const size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
    const int error = r == static_cast<size_t>(-1) ? errno : 0;
    PutUtf32(points, (sizeof points - outLeft) / sizeof points[0], sink);
    if (error == 0 || error == E2BIG) continue;
    // A broken byte (EILSEQ) or an incomplete sequence at the end (EINVAL):
    // what the decoder held back comes first, then one U+FFFD for the byte.
    Flush(cd, sink);
    PutCodePoint(sink, kReplacement);
    if (error == EILSEQ) {
      ++in;
      --inLeft;
    } else if (error == EINVAL) {
      inLeft = 0;  // the incomplete end is one mark
    } else {
      // Any other failure: the rest as ASCII, the failing byte marked.
      DecodeAscii(in + 1, inLeft - 1, sink);
      inLeft = 0;
    }
  }
  Flush(cd, sink);
}

}  // namespace

int32_t PosixTextToUtf16(const char* codeset, const char* bytes, size_t length, char16_t* out,
                         int32_t capacity) {
  Utf16Sink sink = {out, capacity < 0 ? 0 : capacity, 0};
  if (bytes == nullptr || length == 0) return 0;
  if (codeset == nullptr) codeset = "";
  if (IsPrintableAscii(bytes, length)) {
    // Printable ASCII reads the same in every codeset a locale can have.
    for (size_t i = 0; i < length; ++i) PutUnit(&sink, static_cast<char16_t>(bytes[i]));
  } else if (IsUtf8(codeset)) {
    DecodeUtf8(bytes, length, &sink);
  } else if (codeset[0] == '\0' || AsciiSameIgnoringCase(codeset, "ANSI_X3.4-1968")) {
    DecodeAscii(bytes, length, &sink);
  } else {
    pthread_mutex_lock(&gConverterLock);
    const iconv_t cd = ConverterFor(codeset);
    if (cd == kNoConverter) {
      DecodeAscii(bytes, length, &sink);
    } else {
      DecodeWithIconv(cd, bytes, length, &sink);
    }
    pthread_mutex_unlock(&gConverterLock);
  }
  return sink.units;
}
