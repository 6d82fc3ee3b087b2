// Host-string helpers: texts built, and whether a caller's text is empty.
#include "binding/host_text.h"

#include "binding/host_binding.h"

HostString BuildAsciiText(const char* text, uint32_t length) {
  return HostBuildTaggedString(text, length, kEncodingASCII);
}

HostString BuildCharacterText(char32_t c) {
  if (c < 0x80) {
    const char ascii = static_cast<char>(c);
    return BuildAsciiText(&ascii, 1);
  }
  char16_t units[2];
  uint32_t count = 1;
  if (c < 0x10000) {
    units[0] = static_cast<char16_t>(c);
  } else {
    units[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    units[1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    count = 2;
  }
  return HostBuildTaggedString(units, 2 * count, kEncodingUTF16);
}

namespace {

// "0." and as many zeros as a locale can ask for: shorter formats are built
// from it in one piece.
const char kFractionFormat[] =
    "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000";
const int32_t kFractionFormatDigits = static_cast<int32_t>(sizeof kFractionFormat) - 3;

}  // namespace

HostString BuildFractionFormat(int32_t digits) {
  if (digits <= kFractionFormatDigits) {
    return BuildAsciiText(kFractionFormat, static_cast<uint32_t>(2 + (digits < 0 ? 0 : digits)));
  }
  HostString format = BuildAsciiText("0.", 2);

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
  return HostJoinTakingBoth(format, zeros);
}

bool IsEmptyText(HostString text) { return text == nullptr || (HostLen(text) == 0 && HostStringsEqual(text, nullptr)); }
