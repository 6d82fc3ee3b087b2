// Host strings: a slot table of reference-counted byte buffers tagged with an
// encoding.
//
// A HostString is never a pointer: it is an encoded handle (a marker, the
// slot's generation and the slot's index) that every entry validates against
// the table before touching anything, so a handle that was freed, or that
// this host never made, is reported instead of dereferenced. Freeing a slot
// bumps its generation and puts it at the back of a first-in first-out free
// list, so stale handles keep failing validation after the slot is reused.
//
// Short strings live inside the slot; longer ones get one heap buffer.
// Character positions are resolved through a per-string model computed on
// first use: text without multi-unit characters is indexed directly (constant
// time), other text gets a table of character offsets built once.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/internal.h"

namespace host {
namespace {

constexpr size_t kInline = 32;
constexpr size_t kChunk = 1024;  // slots per chunk; chunks never move
constexpr size_t kMaxReports = 256;

#if UINTPTR_MAX > 0xFFFFFFFFu
// marker:8 | generation:32 | index+1:24
constexpr uintptr_t kMarker = uintptr_t{0x5A} << 56;
constexpr uintptr_t kMarkerMask = uintptr_t{0xFF} << 56;
constexpr unsigned kIndexBits = 24;
constexpr unsigned kIndexShift = 0;
constexpr unsigned kGenerationShift = 24;
constexpr uintptr_t kGenerationMask = 0xFFFFFFFFu;
#else
// 1:1 | generation:12 | index+1:18 | 1:1 — never an aligned user-space address.
constexpr uintptr_t kMarker = 0x80000001u;
constexpr uintptr_t kMarkerMask = 0x80000001u;
constexpr unsigned kIndexBits = 18;
constexpr unsigned kIndexShift = 1;
constexpr unsigned kGenerationShift = 19;
constexpr uintptr_t kGenerationMask = 0xFFFu;
#endif
constexpr size_t kMaxSlots = (size_t{1} << kIndexBits) - 1;
constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

enum class Model : uint8_t { Unknown, Direct, Indexed };

struct Slot {
  uint32_t generation = 1;
  int32_t refs = 0;  // 0: free
  uint32_t encoding = 0;
  uint32_t size = 0;
  char* data = nullptr;  // inlineBytes or a heap buffer
  Model model = Model::Unknown;
  uint8_t unit = 1;      // bytes per character when Direct
  int32_t chars = 0;
  std::vector<uint32_t> offsets;  // Indexed: start of every character, then the end
  uint32_t nextFree = kNoSlot;
  uint32_t index = 0;  // position in the table
  char inlineBytes[kInline];
};

struct Table {
  std::vector<std::unique_ptr<Slot[]>> chunks;
  size_t slotCount = 0;
  uint32_t freeHead = kNoSlot;
  uint32_t freeTail = kNoSlot;
  Accounting counts;
  std::vector<std::string> reports;
};

Table& table() {
  static Table t;
  return t;
}

Slot& slot_at(size_t index) { return table().chunks[index / kChunk][index % kChunk]; }

HostString handle_of(size_t index, uint32_t generation) {
  uintptr_t v = kMarker | ((uintptr_t{generation} & kGenerationMask) << kGenerationShift) |
                (uintptr_t(index + 1) << kIndexShift);
  return reinterpret_cast<HostString>(v);
}

std::string describe(HostString s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", static_cast<void*>(s));
  return buffer;
}

// Why a non-null handle is unusable, or null when it is a live string.
const char* invalid_reason(HostString s, Slot** out) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(s);
  if ((v & kMarkerMask) != kMarker) return "is not a string this host made";
  const size_t field = (v >> kIndexShift) & kMaxSlots;
  if (field == 0 || field > table().slotCount) return "is not a string this host made";
  Slot& slot = slot_at(field - 1);
  const uintptr_t generation = (v >> kGenerationShift) & kGenerationMask;
  if (generation != (slot.generation & kGenerationMask) || slot.refs <= 0) return "was already freed";
  *out = &slot;
  return nullptr;
}

// The live slot behind s, or null (null handles quietly; bad ones reported).
Slot* lookup(HostString s, const char* operation) {
  if (s == nullptr) return nullptr;
  Slot* slot = nullptr;
  if (const char* reason = invalid_reason(s, &slot)) {
    detail::report_misuse(std::string(operation) + ": handle " + describe(s) + " " + reason);
    return nullptr;
  }
  return slot;
}

void free_slot(size_t index) {
  Table& t = table();
  Slot& slot = slot_at(index);
  if (slot.data != slot.inlineBytes) delete[] slot.data;
  slot.data = nullptr;
  slot.refs = 0;
  slot.size = 0;
  slot.model = Model::Unknown;
  std::vector<uint32_t>().swap(slot.offsets);
  ++slot.generation;
  if ((slot.generation & kGenerationMask) == 0) ++slot.generation;
  slot.nextFree = kNoSlot;
  if (t.freeTail == kNoSlot) {
    t.freeHead = t.freeTail = static_cast<uint32_t>(index);
  } else {
    slot_at(t.freeTail).nextFree = static_cast<uint32_t>(index);
    t.freeTail = static_cast<uint32_t>(index);
  }
  --t.counts.live;
}

size_t index_of(const Slot* slot) { return slot->index; }

// A new string holding a followed by b, with one reference.
HostString new_joined(std::string_view a, std::string_view b, uint32_t encoding) {
  Table& t = table();
  size_t index;
  if (t.freeHead != kNoSlot) {
    index = t.freeHead;
    t.freeHead = slot_at(index).nextFree;
    if (t.freeHead == kNoSlot) t.freeTail = kNoSlot;
  } else {
    if (t.slotCount >= kMaxSlots) {
      detail::report_misuse("too many live strings");
      return nullptr;
    }
    if (t.slotCount % kChunk == 0) {
      t.chunks.push_back(std::make_unique<Slot[]>(kChunk));
      for (size_t i = 0; i < kChunk; ++i) t.chunks.back()[i].index = static_cast<uint32_t>(t.slotCount + i);
    }
    index = t.slotCount++;
  }
  Slot& slot = slot_at(index);
  const size_t size = a.size() + b.size();
  slot.data = size <= kInline ? slot.inlineBytes : new char[size];
  if (!a.empty()) std::memcpy(slot.data, a.data(), a.size());
  if (!b.empty()) std::memcpy(slot.data + a.size(), b.data(), b.size());
  slot.size = static_cast<uint32_t>(size);
  slot.encoding = encoding;
  slot.refs = 1;
  slot.model = Model::Unknown;
  slot.nextFree = kNoSlot;
  ++t.counts.live;
  ++t.counts.created;
  return handle_of(index, slot.generation);
}

bool all_below_0x80(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

// Computes how characters map to bytes, once per string (and tag).
void ensure_model(Slot& slot) {
  if (slot.model != Model::Unknown) return;
  const auto* p = reinterpret_cast<const unsigned char*>(slot.data);
  const size_t n = slot.size;
  slot.offsets.clear();
  if (slot.encoding == kUTF16) {
    const size_t units = n / 2;  // a trailing odd byte is no character
    bool surrogates = false;
    for (size_t i = 0; i < units && !surrogates; ++i) {
      const unsigned u = p[2 * i] | (p[2 * i + 1] << 8);
      surrogates = u >= 0xD800 && u <= 0xDFFF;
    }
    if (!surrogates) {
      slot.model = Model::Direct;
      slot.unit = 2;
      slot.chars = static_cast<int32_t>(units);
      return;
    }
    for (size_t i = 0; i < units;) {
      slot.offsets.push_back(static_cast<uint32_t>(2 * i));
      const unsigned u = p[2 * i] | (p[2 * i + 1] << 8);
      size_t step = 1;
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
        const unsigned next = p[2 * i + 2] | (p[2 * i + 3] << 8);
        if (next >= 0xDC00 && next <= 0xDFFF) step = 2;
      }
      i += step;
    }
    slot.offsets.push_back(static_cast<uint32_t>(2 * units));
  } else if ((slot.encoding == kUTF8 || slot.encoding == kUntagged) && !all_below_0x80(slot.data, n)) {
    for (size_t i = 0; i < n;) {
      slot.offsets.push_back(static_cast<uint32_t>(i));
      char32_t ignored;
      size_t step = slot.encoding == kUTF8 ? detail::utf8_sequence(p + i, n - i, &ignored)
                                           : detail::platform::untagged_char_size(p + i, n - i);
      i += step == 0 ? 1 : step;
    }
    slot.offsets.push_back(static_cast<uint32_t>(n));
  } else {
    // ASCII, any other single-byte tag, or byte text that is all ASCII.
    slot.model = Model::Direct;
    slot.unit = 1;
    slot.chars = static_cast<int32_t>(n);
    return;
  }
  slot.model = Model::Indexed;
  slot.chars = static_cast<int32_t>(slot.offsets.size() - 1);
}

// Byte offset where character `ch` (0-based, 0..chars) starts.
size_t byte_offset(const Slot& slot, int32_t ch) {
  if (slot.model == Model::Direct) return static_cast<size_t>(ch) * slot.unit;
  return slot.offsets[static_cast<size_t>(ch)];
}

// A new string holding characters [first, first+count) of the source slot.
HostString substring(size_t sourceIndex, int32_t first, int32_t count) {
  Slot& source = slot_at(sourceIndex);
  const size_t from = byte_offset(source, first);
  const size_t to = byte_offset(source, first + count);
  const bool direct = source.model == Model::Direct;
  const uint8_t unit = source.unit;
  const uint32_t encoding = source.encoding;
  // Chunks never move, so the source bytes stay put while the copy is made.
  HostString result = detail::new_string(std::string_view(source.data + from, to - from), encoding);
  Slot* made = nullptr;
  if (direct && invalid_reason(result, &made) == nullptr) {
    made->model = Model::Direct;
    made->unit = unit;
    made->chars = count;
  }
  return result;
}

// Decodes a string's text by its tag into code points.
std::u32string code_points(std::string_view bytes, uint32_t encoding) {
  std::u32string out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  auto from_utf16 = [&out](const char16_t* units, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      char32_t u = units[i];
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        ++i;
      } else if (u >= 0xD800 && u <= 0xDFFF) {
        u = 0xFFFD;  // a lone surrogate
      }
      out.push_back(u);
    }
  };
  if (encoding == kUTF16) {
    std::u16string units(n / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    from_utf16(units.data(), units.size());
  } else if (encoding == kUTF8 || (encoding == kUntagged && !all_below_0x80(bytes.data(), n))) {
    if (encoding == kUntagged) {
      std::u16string units = detail::platform::untagged_to_utf16(bytes);
      from_utf16(units.data(), units.size());
    } else {
      for (size_t i = 0; i < n;) {
        char32_t c;
        i += detail::utf8_sequence(p + i, n - i, &c);
        out.push_back(c);
      }
    }
  } else {
    // ASCII and other single-byte tags: each byte is its own character (bytes
    // above 0x7F read as Latin-1).
    for (size_t i = 0; i < n; ++i) out.push_back(p[i]);
  }
  return out;
}

// Reads code points one at a time, decoding as code_points() does (untagged
// text as UTF-8; callers convert other system encodings first).
struct CodePointReader {
  std::string_view bytes;
  uint32_t encoding;
  size_t at = 0;

  bool next(char32_t* c) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (encoding == kUTF16) {
      if (at + 2 > n) return false;
      char32_t u = p[at] | (p[at + 1] << 8);
      at += 2;
      if (u >= 0xD800 && u <= 0xDBFF && at + 2 <= n) {
        const char32_t low = p[at] | (p[at + 1] << 8);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          at += 2;
          *c = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
          return true;
        }
      }
      *c = (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u;
      return true;
    }
    if (at >= n) return false;
    if (encoding == kUTF8 || encoding == kUntagged) {
      at += detail::utf8_sequence(p + at, n - at, c);
    } else {
      *c = p[at++];
    }
    return true;
  }
};

std::string encode(const std::u32string& text, uint32_t encoding) {
  std::string out;
  for (char32_t c : text) {
    if (encoding == kUTF16)
      detail::append_utf16le(out, c);
    else
      detail::append_utf8(out, c);
  }
  return out;
}

}  // namespace

namespace detail {

void count_operation() { ++table().counts.operations; }

void report_misuse(std::string message) {
  Table& t = table();
  ++t.counts.misuse;
  if (t.reports.size() < kMaxReports) t.reports.push_back(std::move(message));
}

HostString new_string(std::string_view bytes, uint32_t encoding) {
  return new_joined(bytes, std::string_view(), encoding);
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void append_utf16le(std::string& out, char32_t c) {
  auto unit = [&out](char32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  if (c >= 0x10000) {
    c -= 0x10000;
    unit(0xD800 + (c >> 10));
    unit(0xDC00 + (c & 0x3FF));
  } else {
    unit(c);
  }
}

size_t utf8_sequence(const unsigned char* p, size_t remaining, char32_t* codePoint) {
  *codePoint = 0xFFFD;
  if (remaining == 0) return 0;
  const unsigned char b = p[0];
  if (b < 0x80) {
    *codePoint = b;
    return 1;
  }
  size_t length;
  char32_t c;
  char32_t minimum;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2, c = b & 0x1F, minimum = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, c = b & 0x0F, minimum = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, c = b & 0x07, minimum = 0x10000;
  } else {
    return 1;
  }
  if (remaining < length) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 1;
    c = (c << 6) | (p[i] & 0x3F);
  }
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 1;
  *codePoint = c;
  return length;
}

// ---- the entries ----

HostString HOST_CALL BuildString(const char* bytes, int32_t byteCount) {
  count_operation();
  if (byteCount < 0) {
    report_misuse("REALBuildString: negative byte count " + std::to_string(byteCount));
    return nullptr;
  }
  if (bytes == nullptr && byteCount > 0) {
    report_misuse("REALBuildString: null bytes with byte count " + std::to_string(byteCount));
    return nullptr;
  }
  return new_string(std::string_view(bytes == nullptr ? "" : bytes, static_cast<size_t>(byteCount)), kUntagged);
}

void HOST_CALL LockString(HostString s) {
  count_operation();
  if (Slot* slot = lookup(s, "REALLockString")) ++slot->refs;
}

void HOST_CALL UnlockString(HostString s) {
  count_operation();
  if (Slot* slot = lookup(s, "REALUnlockString")) {
    if (--slot->refs == 0) free_slot(index_of(slot));
  }
}

void HOST_CALL SetStringEncoding(HostString s, uint32_t encoding) {
  count_operation();
  if (Slot* slot = lookup(s, "REALSetStringEncoding")) {
    slot->encoding = encoding;
    slot->model = Model::Unknown;
  }
}

int32_t HOST_CALL StringCompare(HostString a, HostString b) {
  count_operation();
  Slot* sa = lookup(a, "RuntimeStringCompare");
  Slot* sb = lookup(b, "RuntimeStringCompare");
  if ((a != nullptr && sa == nullptr) || (b != nullptr && sb == nullptr)) return 1;
  std::string_view ba = sa ? std::string_view(sa->data, sa->size) : std::string_view();
  std::string_view bb = sb ? std::string_view(sb->data, sb->size) : std::string_view();
  const uint32_t ea = sa ? sa->encoding : kUntagged;
  const uint32_t eb = sb ? sb->encoding : kUntagged;
  if (ba.empty() || bb.empty()) return ba.empty() && bb.empty() ? 0 : (ba.empty() ? -1 : 1);
  if (ea == eb && ba == bb) return 0;
  const bool convertUntagged = !detail::platform::untagged_is_utf8() &&
                               ((ea == kUntagged && !all_below_0x80(ba.data(), ba.size())) ||
                                (eb == kUntagged && !all_below_0x80(bb.data(), bb.size())));
  if (convertUntagged) {
    const int c = code_points(ba, ea).compare(code_points(bb, eb));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // Character by character, without copying: comparisons of one-character
  // strings are the hot path of pattern parsing.
  CodePointReader ra{ba, ea};
  CodePointReader rb{bb, eb};
  while (true) {
    char32_t ca = 0, cb = 0;
    const bool moreA = ra.next(&ca);
    const bool moreB = rb.next(&cb);
    if (!moreA || !moreB) return moreA == moreB ? 0 : (moreA ? 1 : -1);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
}

HostString HOST_CALL AddString(HostString a, HostString b) {
  count_operation();
  Slot* sa = lookup(a, "RuntimeAddString");
  Slot* sb = lookup(b, "RuntimeAddString");
  if (sa == nullptr && sb == nullptr) return nullptr;  // null + null stays null
  if (sa == nullptr || sb == nullptr) {
    const Slot& only = sa ? *sa : *sb;
    return new_string(std::string_view(only.data, only.size), only.encoding);
  }
  const std::string_view ba(sa->data, sa->size);
  const std::string_view bb(sb->data, sb->size);
  const uint32_t ea = sa->encoding;
  const uint32_t eb = sb->encoding;
  // Plain ASCII mixes with any byte encoding without conversion.
  const bool aPlain = ea == kASCII && all_below_0x80(ba.data(), ba.size());
  const bool bPlain = eb == kASCII && all_below_0x80(bb.data(), bb.size());
  if (ea == eb || (aPlain && eb != kUTF16) || (bPlain && ea != kUTF16)) {
    const uint32_t encoding = ea == eb ? ea : (aPlain ? eb : ea);
    // Both operands stay put while the copy is made: chunks never move.
    const bool direct = sa->model == Model::Direct && sb->model == Model::Direct && sa->unit == sb->unit &&
                        sa->size % sa->unit == 0;
    const uint8_t unit = sa->unit;
    const int32_t chars = sa->chars + sb->chars;
    HostString joined = new_joined(ba, bb, encoding);
    Slot* made = nullptr;
    if (direct && invalid_reason(joined, &made) == nullptr) {
      // Text without multi-unit characters stays so when joined.
      made->model = Model::Direct;
      made->unit = unit;
      made->chars = chars;
    }
    return joined;
  }
  const uint32_t encoding = (ea == kUTF16 || eb == kUTF16) ? kUTF16 : kUTF8;
  return new_string(encode(code_points(ba, ea), encoding) + encode(code_points(bb, eb), encoding), encoding);
}

int32_t HOST_CALL Len(HostString s) {
  count_operation();
  Slot* slot = lookup(s, "Len");
  if (slot == nullptr) return 0;
  ensure_model(*slot);
  return slot->chars;
}

HostString HOST_CALL Mid(HostString source, int32_t start, int32_t length) {
  count_operation();
  Slot* slot = lookup(source, "Mid");
  if (slot == nullptr) return nullptr;
  ensure_model(*slot);
  const int64_t first = start < 1 ? 0 : int64_t{start} - 1;
  int64_t count = length < 0 ? 0 : length;
  if (first >= slot->chars) count = 0;
  const int32_t from = static_cast<int32_t>(first >= slot->chars ? slot->chars : first);
  if (count > slot->chars - from) count = slot->chars - from;
  return substring(index_of(slot), from, static_cast<int32_t>(count));
}

HostString HOST_CALL Right(HostString s, int32_t count) {
  count_operation();
  Slot* slot = lookup(s, "Right");
  if (slot == nullptr) return nullptr;
  ensure_model(*slot);
  const int32_t n = count <= 0 ? 0 : (count > slot->chars ? slot->chars : count);
  return substring(index_of(slot), slot->chars - n, n);
}

HostString HOST_CALL Format(double value, HostString format) {
  count_operation();
  std::string pattern;
  if (format != nullptr) {
    Slot* slot = lookup(format, "Format");
    if (slot != nullptr) pattern = to_utf8(format);
  }
  const std::string text = format_number(value, pattern);
  return new_string(text, all_below_0x80(text.data(), text.size()) ? kASCII : kUTF8);
}

}  // namespace detail

// ---- the test and harness side ----

HostString make_string(std::string_view bytes, uint32_t encoding) { return detail::new_string(bytes, encoding); }

HostString make_utf8(std::string_view utf8) { return detail::new_string(utf8, kUTF8); }

void lock(HostString s) {
  if (Slot* slot = lookup(s, "lock")) ++slot->refs;
}

void unlock(HostString s) {
  if (Slot* slot = lookup(s, "unlock")) {
    if (--slot->refs == 0) free_slot(index_of(slot));
  }
}

std::string_view bytes_of(HostString s) {
  Slot* slot = lookup(s, "bytes_of");
  return slot ? std::string_view(slot->data, slot->size) : std::string_view();
}

uint32_t encoding_of(HostString s) {
  Slot* slot = lookup(s, "encoding_of");
  return slot ? slot->encoding : kUntagged;
}

std::string to_utf8(HostString s) {
  Slot* slot = lookup(s, "to_utf8");
  if (slot == nullptr) return {};
  const std::string_view bytes(slot->data, slot->size);
  if ((slot->encoding == kUTF8 || slot->encoding == kUntagged || slot->encoding == kASCII) &&
      all_below_0x80(bytes.data(), bytes.size()))
    return std::string(bytes);
  return encode(code_points(bytes, slot->encoding), kUTF8);
}

int32_t length_of(HostString s) {
  Slot* slot = lookup(s, "length_of");
  if (slot == nullptr) return 0;
  ensure_model(*slot);
  return slot->chars;
}

int32_t refcount_of(HostString s) {
  Slot* slot = nullptr;
  if (s == nullptr || invalid_reason(s, &slot) != nullptr) return 0;
  return slot->refs;
}

bool is_live(HostString s) {
  Slot* slot = nullptr;
  return s != nullptr && invalid_reason(s, &slot) == nullptr;
}

Accounting accounting() { return table().counts; }

std::vector<std::string> misuse_reports() { return table().reports; }

void reset_strings() {
  Table& t = table();
  for (size_t i = 0; i < t.slotCount; ++i)
    if (slot_at(i).refs > 0) free_slot(i);
  t.counts = Accounting{};
  t.reports.clear();
}

}  // namespace host
