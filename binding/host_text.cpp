// Host-string helpers: texts built, a caller's text read as ASCII, the joiner.
#include "binding/host_text.h"

#include <cstring>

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

int32_t ReadAsciiText(HostString text, const char* allowed, char* out, int32_t capacity) {
  const int32_t length = HostLen(text);
  if (capacity <= 0 || length < 0 || length >= capacity) return -1;
  enum : int32_t { kMostAllowed = 128 };
  const int32_t kinds = static_cast<int32_t>(std::strlen(allowed));
  if (kinds > kMostAllowed) return -1;
  HostString candidates[kMostAllowed] = {};
  int32_t read = 0;
  for (; read < length; ++read) {
    HostString ch = HostMid(text, read + 1, 1);
    int32_t match = -1;
    for (int32_t k = 0; ch != nullptr && k < kinds && match < 0; ++k) {
      if (candidates[k] == nullptr) candidates[k] = BuildAsciiText(&allowed[k], 1);
      if (candidates[k] != nullptr && HostStringsEqual(ch, candidates[k])) match = k;
    }
    HostUnlockString(ch);
    if (match < 0) break;
    out[read] = allowed[match];
  }
  for (int32_t k = 0; k < kinds; ++k) HostUnlockString(candidates[k]);
  if (read < length) return -1;
  out[length] = '\0';
  return length;
}

namespace {

// Joins the two topmost parts into one.
void MergeTop(TextJoiner* joiner) {
  const int32_t top = joiner->depth - 1;
  joiner->parts[top - 1] = HostJoinTakingBoth(joiner->parts[top - 1], joiner->parts[top]);
  joiner->weights[top - 1] += joiner->weights[top];
  joiner->depth = top;
}

}  // namespace

void JoinerStart(TextJoiner* joiner) { joiner->depth = 0; }

void JoinerTake(TextJoiner* joiner, HostString piece) {
  // Weights strictly decrease towards the top and each is a power of two, so
  // fewer than 2^32 pieces never need more than 33 parts.
  joiner->parts[joiner->depth] = piece;
  joiner->weights[joiner->depth] = 1;
  ++joiner->depth;
  while (joiner->depth >= 2 && joiner->weights[joiner->depth - 2] <= joiner->weights[joiner->depth - 1]) {
    MergeTop(joiner);
  }
}

HostString JoinerFinish(TextJoiner* joiner) {
  if (joiner->depth == 0) return nullptr;
  while (joiner->depth >= 2) MergeTop(joiner);
  joiner->depth = 0;
  return joiner->parts[0];
}
