// Host-string helpers of the currency formatter.
#include "currency/currency_text.h"

#include "plugin/host_binding.h"

HostString BuildAsciiText(const char* text, uint32_t length) {
  return HostBuildTaggedString(text, length, kEncodingASCII);
}

void AppendText(HostString* text, HostString piece) {
  HostString joined = HostAddString(*text, piece);
  HostUnlockString(*text);
  *text = joined;
}

void AppendAndRelease(HostString* text, HostString piece) {
  AppendText(text, piece);
  HostUnlockString(piece);
}

HostString BuildFractionFormat(int32_t digits) {
  HostString format = BuildAsciiText("0.", 2);
  if (digits <= 0) return format;

  // Double a run of zeros until it is long enough, then cut it to size: each
  // join copies at most twice the final length, so the whole is linear.
  HostString zeros = BuildAsciiText("0", 1);
  int64_t length = 1;
  while (length < digits && zeros != nullptr) {
    HostString doubled = HostAddString(zeros, zeros);
    HostUnlockString(zeros);
    zeros = doubled;
    length *= 2;
  }
  if (length != digits) {
    HostString cut = HostMid(zeros, 1, digits);
    HostUnlockString(zeros);
    zeros = cut;
  }
  AppendAndRelease(&format, zeros);
  return format;
}

HostString CachedText(HostString* field, HostString (*build)(void)) {
  if (*field == nullptr) *field = build();
  if (*field != nullptr) HostLockString(*field);
  return *field;
}
