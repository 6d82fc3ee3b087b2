// Host strings: a slot table of reference-counted byte buffers tagged with an
// encoding.
//
// A HostString is never a pointer: it is an encoded handle (a marker, the
// slot's generation and the slot's index) that every entry validates against
// the table before touching anything, so a handle that was freed, or that
// this host never made, is reported instead of dereferenced. Freeing a slot
// bumps its generation, so stale handles keep failing validation after the
// slot is reused.
//
// Every entry is cheap: decoding a handle is a mask, a bounds check and one
// indexed load; the text of a short string lives inside its slot (no heap
// allocation); a join or cut copies bytes straight into the new slot, and
// ASCII joined to UTF-16 is widened in the same copy. Character positions are
// resolved through a per-string model: text without multi-unit characters is
// indexed directly (constant time, and known at once for ASCII and for the
// results of joins and cuts of such text); other text gets a table of
// character offsets built on first use.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/internal.h"

namespace host {
namespace {

constexpr size_t kChunk = 1024;  // slots per chunk; chunks never move
constexpr size_t kMaxReports = 256;
constexpr size_t kMaxBytes = 0x7FFFFFFF;

#if UINTPTR_MAX > 0xFFFFFFFFu
// marker:8 | generation:32 | index+1:24
constexpr uintptr_t kMarker = uintptr_t{0x5A} << 56;
constexpr uintptr_t kMarkerMask = uintptr_t{0xFF} << 56;
constexpr unsigned kIndexBits = 24;
constexpr unsigned kIndexShift = 0;
constexpr unsigned kGenerationShift = 24;
constexpr uint32_t kGenerationMask = 0xFFFFFFFFu;
#else
// 1:1 | generation:12 | index+1:18 | 1:1 — never an aligned user-space address.
constexpr uintptr_t kMarker = 0x80000001u;
constexpr uintptr_t kMarkerMask = 0x80000001u;
constexpr unsigned kIndexBits = 18;
constexpr unsigned kIndexShift = 1;
constexpr unsigned kGenerationShift = 19;
constexpr uint32_t kGenerationMask = 0xFFFu;
#endif
constexpr size_t kMaxSlots = (size_t{1} << kIndexBits) - 1;
constexpr size_t kMaxChunks = (kMaxSlots + kChunk - 1) / kChunk;
constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
// Which free slot is reused first. With 32-bit generations a stale handle
// keeps failing validation until its slot has been reused four billion
// times, so the slot freed last is reused first: its memory is still in the
// cache. With 12-bit generations the oldest free slot is reused, so that a
// slot comes round again only after every other free slot has.
constexpr bool kReuseNewestFirst = kGenerationMask == 0xFFFFFFFFu;

enum class Model : uint8_t { Unknown, Direct, Indexed };

struct Slot {
  uintptr_t key = 0;        // the handle while live, 0 while free
  uint32_t generation = 1;  // within kGenerationMask, never 0
  int32_t refs = 0;         // 0: free
  uint32_t encoding = 0;
  uint32_t size = 0;
  int32_t chars = 0;        // known unless the model is Unknown
  uint32_t nextFree = kNoSlot;
  uint32_t index = 0;       // position in the table
  Model model = Model::Unknown;
  uint8_t unit = 1;         // bytes per character when Direct
  char* data = nullptr;     // inlineBytes or a heap buffer
  uint32_t* offsets = nullptr;  // Indexed: start of every character, then the end
  char inlineBytes[sizeof(void*) == 8 ? 72 : 88];
};
constexpr size_t kInline = sizeof(Slot::inlineBytes);

struct Table {
  Slot* chunks[kMaxChunks];
  size_t slotCount;
  uint32_t freeHead;
  uint32_t freeTail;
  Accounting counts;
  std::vector<std::string> reports;
};

// Zero-initialised before anything runs: no guard on the hot path. The
// chunks stay allocated for the life of the process.
constinit Table gTable{{}, 0, kNoSlot, kNoSlot, {}, {}};

inline Slot& slot_at(size_t index) { return gTable.chunks[index / kChunk][index % kChunk]; }

inline HostString handle_of(size_t index, uint32_t generation) {
  uintptr_t v = kMarker | (uintptr_t{generation} << kGenerationShift) | (uintptr_t(index + 1) << kIndexShift);
  return reinterpret_cast<HostString>(v);
}

// Copies n bytes, at most a slot's inline text, without a library call (so
// the fast paths need no stack frame).
[[gnu::always_inline]] inline void copy_short(char* to, const char* from, size_t n) {
  if (n >= 8) {
    uint64_t word;
    size_t i = 0;
    for (; i + 8 < n; i += 8) {
      std::memcpy(&word, from + i, 8);
      std::memcpy(to + i, &word, 8);
    }
    std::memcpy(&word, from + n - 8, 8);
    std::memcpy(to + n - 8, &word, 8);
  } else if (n >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    const char first = from[0], middle = from[n / 2], last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}

// Copies n bytes; short copies (the usual case) without a library call.
inline void copy_bytes(char* to, const char* from, size_t n) {
  if (n > 16) {
    std::memcpy(to, from, n);
  } else {
    copy_short(to, from, n);
  }
}

inline void count_op() { ++gTable.counts.operations; }

// The live slot behind a non-null handle, or null.
// A live slot holds its handle as its key, a free one 0, so one compare of
// the whole handle checks the marker, the generation and that the slot is
// live.
inline Slot* find_live(HostString s) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(s);
  const size_t index = ((v >> kIndexShift) & kMaxSlots) - 1;  // 0 (null too) wraps to a huge index
  if (index >= gTable.slotCount) return nullptr;
  Slot& slot = slot_at(index);
  if (slot.key != v) return nullptr;
  return &slot;
}

// Why a non-null handle is unusable.
const char* invalid_reason(HostString s) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(s);
  if ((v & kMarkerMask) != kMarker) return "is not a string this host made";
  const size_t field = (v >> kIndexShift) & kMaxSlots;
  if (field == 0 || field > gTable.slotCount) return "is not a string this host made";
  return "was already freed";
}

[[gnu::noinline, gnu::cold]] void report_invalid(HostString s, const char* operation) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", static_cast<void*>(s));
  detail::report_misuse(std::string(operation) + ": handle " + buffer + " " + invalid_reason(s));
}

// The live slot behind s, or null (null handles quietly; bad ones reported).
inline Slot* lookup(HostString s, const char* operation) {
  if (s == nullptr) return nullptr;
  Slot* slot = find_live(s);
  if (slot == nullptr) [[unlikely]] report_invalid(s, operation);
  return slot;
}

// Puts a slot whose text is in the slot and that has no offset table back
// on the free list. No call is made.
inline void recycle(Slot& slot) {
  // A free slot is never read until allocate fills it again: only what the
  // table needs is reset (refs, so lookups and reset_strings skip it, and
  // the generation, so old handles fail).
  slot.data = nullptr;
  slot.refs = 0;
  slot.key = 0;
  slot.generation = (slot.generation + 1) & kGenerationMask;
  if (slot.generation == 0) [[unlikely]] slot.generation = 1;
  if (kReuseNewestFirst) {
    // A stack: the tail is not used.
    slot.nextFree = gTable.freeHead;
    gTable.freeHead = slot.index;
  } else {
    slot.nextFree = kNoSlot;
    if (gTable.freeTail == kNoSlot) {
      gTable.freeHead = gTable.freeTail = slot.index;
    } else {
      slot_at(gTable.freeTail).nextFree = slot.index;
      gTable.freeTail = slot.index;
    }
  }
  --gTable.counts.live;
}

// Frees a slot, its heap text and its offset table.
[[gnu::noinline]] void free_slot(Slot& slot) {
  if (slot.data != slot.inlineBytes) delete[] slot.data;
  delete[] slot.offsets;
  slot.offsets = nullptr;
  recycle(slot);
}

// Takes the slot at the head of the free list.
[[gnu::always_inline]] inline Slot& pop_free() {
  Slot& slot = slot_at(gTable.freeHead);
  gTable.freeHead = slot.nextFree;
  if (!kReuseNewestFirst && gTable.freeHead == kNoSlot) gTable.freeTail = kNoSlot;
  return slot;
}

// Makes `slot` a live string of `size` bytes held at `data`, with one
// reference and its model not yet known, and yields its handle.
[[gnu::always_inline]] inline Slot* claim(Slot& slot, char* data, size_t size, uint32_t encoding,
                                          HostString* handle) {
  slot.data = data;
  slot.size = static_cast<uint32_t>(size);
  slot.encoding = encoding;
  slot.refs = 1;
  slot.model = Model::Unknown;
  ++gTable.counts.live;
  ++gTable.counts.created;
  *handle = handle_of(slot.index, slot.generation);
  slot.key = reinterpret_cast<uintptr_t>(*handle);
  return &slot;
}

// A free slot for a string of `size` bytes with one reference, its model
// not yet known, taken without any call: null when the text would not fit
// in the slot or no free slot is at hand (allocate then does the work).
[[gnu::always_inline]] inline Slot* take_short(size_t size, uint32_t encoding, HostString* handle) {
  if (gTable.freeHead == kNoSlot || size > kInline) [[unlikely]] return nullptr;
  Slot& slot = pop_free();
  return claim(slot, slot.inlineBytes, size, encoding, handle);
}

[[gnu::noinline]] bool grow_table() {
  if (gTable.slotCount >= kMaxSlots) return false;
  Slot* chunk = new Slot[kChunk];
  for (size_t i = 0; i < kChunk; ++i) chunk[i].index = static_cast<uint32_t>(gTable.slotCount + i);
  gTable.chunks[gTable.slotCount / kChunk] = chunk;
  return true;
}

[[gnu::noinline, gnu::cold]] void report_too_long(size_t size) {
  detail::report_misuse("string of " + std::to_string(size) + " bytes is too long");
}

// A slot never used before, or kNoSlot when the table is full (reported).
[[gnu::noinline]] uint32_t fresh_slot() {
  if (gTable.slotCount % kChunk == 0 && !grow_table()) {
    detail::report_misuse("too many live strings");
    return kNoSlot;
  }
  return static_cast<uint32_t>(gTable.slotCount++);
}

[[gnu::noinline]] char* heap_bytes(size_t size) { return new char[size]; }

// A new string of `size` bytes (to be filled by the caller) with one
// reference, its model not yet known; null when no slot can be had.
// The cold paths (too long, table growth, heap text) are out of line, so the
// usual case needs no stack frame.
[[gnu::always_inline]] inline Slot* allocate(size_t size, uint32_t encoding, HostString* handle) {
  if (size > kMaxBytes) [[unlikely]] {
    *handle = nullptr;
    report_too_long(size);
    return nullptr;
  }
  Slot* picked;
  if (gTable.freeHead != kNoSlot) [[likely]] {
    picked = &pop_free();
  } else {
    const uint32_t index = fresh_slot();
    if (index == kNoSlot) [[unlikely]] {
      *handle = nullptr;
      return nullptr;
    }
    picked = &slot_at(index);
  }
  return claim(*picked, size <= kInline ? picked->inlineBytes : heap_bytes(size), size, encoding, handle);
}

inline void set_direct(Slot& slot, uint8_t unit, int32_t chars) {
  slot.model = Model::Direct;
  slot.unit = unit;
  slot.chars = chars;
}

// Byte encodings in which every byte is one character (ASCII, read as
// Latin-1 above 0x7F, and any tag this host does not decode otherwise).
inline bool one_byte_per_character(uint32_t encoding) {
  return encoding != kUTF16 && encoding != kUTF8 && encoding != kUntagged;
}

// Tells the model at once where no scan is needed.
inline void note_model(Slot& slot) {
  if (one_byte_per_character(slot.encoding)) set_direct(slot, 1, static_cast<int32_t>(slot.size));
}

HostString new_copy(const char* bytes, size_t size, uint32_t encoding) {
  HostString handle;
  Slot* slot = allocate(size, encoding, &handle);
  if (slot == nullptr) return nullptr;
  copy_bytes(slot->data, bytes, size);
  note_model(*slot);
  return handle;
}

bool all_below_0x80(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
  return true;
}

// Computes how characters map to bytes, once per string (and tag).
[[gnu::noinline]] void compute_model(Slot& slot) {
  const auto* p = reinterpret_cast<const unsigned char*>(slot.data);
  const size_t n = slot.size;
  delete[] slot.offsets;
  slot.offsets = nullptr;
  size_t count = 0;
  if (slot.encoding == kUTF16) {
    const size_t units = n / 2;  // a trailing odd byte is no character
    bool surrogates = false;
    for (size_t i = 0; i < units && !surrogates; ++i) {
      const unsigned u = p[2 * i] | (p[2 * i + 1] << 8);
      surrogates = u >= 0xD800 && u <= 0xDFFF;
    }
    if (!surrogates) {
      set_direct(slot, 2, static_cast<int32_t>(units));
      return;
    }
    slot.offsets = new uint32_t[units + 1];
    for (size_t i = 0; i < units;) {
      slot.offsets[count++] = static_cast<uint32_t>(2 * i);
      const unsigned u = p[2 * i] | (p[2 * i + 1] << 8);
      size_t step = 1;
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
        const unsigned next = p[2 * i + 2] | (p[2 * i + 3] << 8);
        if (next >= 0xDC00 && next <= 0xDFFF) step = 2;
      }
      i += step;
    }
    slot.offsets[count] = static_cast<uint32_t>(2 * units);
  } else if (!one_byte_per_character(slot.encoding) && !all_below_0x80(slot.data, n)) {
    slot.offsets = new uint32_t[n + 1];
    for (size_t i = 0; i < n;) {
      slot.offsets[count++] = static_cast<uint32_t>(i);
      char32_t ignored;
      size_t step = slot.encoding == kUTF8 ? detail::utf8_sequence(p + i, n - i, &ignored)
                                           : detail::platform::untagged_char_size(p + i, n - i);
      i += step == 0 ? 1 : step;
    }
    slot.offsets[count] = static_cast<uint32_t>(n);
  } else {
    // ASCII, any other single-byte tag, or byte text that is all ASCII.
    set_direct(slot, 1, static_cast<int32_t>(n));
    return;
  }
  slot.model = Model::Indexed;
  slot.chars = static_cast<int32_t>(count);
}

inline void ensure_model(Slot& slot) {
  if (slot.model == Model::Unknown) [[unlikely]] compute_model(slot);
}

// Byte offset where character `ch` (0-based, 0..chars) starts.
inline size_t byte_offset(const Slot& slot, int32_t ch) {
  if (slot.model == Model::Direct) return static_cast<size_t>(ch) * slot.unit;
  return slot.offsets[static_cast<size_t>(ch)];
}

// A new string holding characters [first, first+count) of the source.
inline HostString substring(const Slot& source, int32_t first, int32_t count) {
  const size_t from = byte_offset(source, first);
  const size_t to = byte_offset(source, first + count);
  HostString handle;
  // Chunks never move, so the source bytes stay put while the copy is made.
  Slot* made = allocate(to - from, source.encoding, &handle);
  if (made == nullptr) return nullptr;
  copy_bytes(made->data, source.data + from, to - from);
  if (source.model == Model::Direct) set_direct(*made, source.unit, count);
  return handle;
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

// Widens bytes that are one character each (Latin-1) to UTF-16LE units.
inline void widen(char* out, const char* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    out[2 * i] = bytes[i];
    out[2 * i + 1] = 0;
  }
}

// Whether a byte string's characters are its bytes, each read as Latin-1.
inline bool bytes_are_characters(const Slot& slot) {
  return one_byte_per_character(slot.encoding) || all_below_0x80(slot.data, slot.size);
}

// UTF-16 text whose units are its characters: no surrogates, no odd byte.
inline bool units_are_characters(Slot& slot) {
  if (slot.size % 2 != 0) return false;
  ensure_model(slot);
  return slot.model == Model::Direct;
}

// Compares two strings that are both directly indexed, character by
// character (one byte or one UTF-16 unit each).
int32_t compare_direct(const Slot& a, const Slot& b) {
  const int32_t n = a.chars < b.chars ? a.chars : b.chars;
  const auto* pa = reinterpret_cast<const unsigned char*>(a.data);
  const auto* pb = reinterpret_cast<const unsigned char*>(b.data);
  if (a.unit == 1 && b.unit == 1) {
    const int c = std::memcmp(pa, pb, static_cast<size_t>(n));
    if (c != 0) return c < 0 ? -1 : 1;
  } else {
    for (int32_t i = 0; i < n; ++i) {
      const unsigned ca = a.unit == 1 ? pa[i] : unsigned(pa[2 * i] | (pa[2 * i + 1] << 8));
      const unsigned cb = b.unit == 1 ? pb[i] : unsigned(pb[2 * i] | (pb[2 * i + 1] << 8));
      if (ca != cb) return ca < cb ? -1 : 1;
    }
  }
  return a.chars == b.chars ? 0 : (a.chars < b.chars ? -1 : 1);
}

}  // namespace

namespace detail {

void count_operation() { ++gTable.counts.operations; }

void report_misuse(std::string message) {
  ++gTable.counts.misuse;
  if (gTable.reports.size() < kMaxReports) gTable.reports.push_back(std::move(message));
}

HostString new_string(std::string_view bytes, uint32_t encoding) {
  return new_copy(bytes.data(), bytes.size(), encoding);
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
  count_op();
  if (byteCount < 0) {
    report_misuse("REALBuildString: negative byte count " + std::to_string(byteCount));
    return nullptr;
  }
  if (bytes == nullptr && byteCount > 0) {
    report_misuse("REALBuildString: null bytes with byte count " + std::to_string(byteCount));
    return nullptr;
  }
  return new_copy(bytes, static_cast<size_t>(byteCount), kUntagged);
}

void HOST_CALL LockString(HostString s) {
  count_op();
  if (Slot* slot = lookup(s, "REALLockString")) ++slot->refs;
}

namespace {
[[gnu::noinline]] void unlock_entry(HostString s) {
  count_op();
  if (Slot* slot = lookup(s, "REALUnlockString")) {
    if (--slot->refs == 0) free_slot(*slot);
  }
}
}  // namespace

// The usual case (a live string whose text is in its slot) without a call;
// everything else, null and bad handles included, by unlock_entry.
void HOST_CALL UnlockString(HostString s) {
  Slot* slot = find_live(s);
  if (slot == nullptr || (slot->refs == 1 && (slot->data != slot->inlineBytes || slot->offsets != nullptr)))
      [[unlikely]] {
    unlock_entry(s);
    return;
  }
  count_op();
  if (--slot->refs == 0) recycle(*slot);
}

void HOST_CALL SetStringEncoding(HostString s, uint32_t encoding) {
  count_op();
  if (Slot* slot = lookup(s, "REALSetStringEncoding")) {
    if (slot->encoding == encoding && slot->model != Model::Unknown) return;
    slot->encoding = encoding;
    delete[] slot->offsets;
    slot->offsets = nullptr;
    slot->model = Model::Unknown;
    note_model(*slot);
  }
}

}  // namespace detail

namespace {

[[gnu::noinline]] int32_t compare_general(HostString a, Slot* sa, HostString b, Slot* sb) {
  if ((a != nullptr && sa == nullptr) || (b != nullptr && sb == nullptr)) return 1;
  const size_t na = sa ? sa->size : 0;
  const size_t nb = sb ? sb->size : 0;
  if (na == 0 || nb == 0) return na == 0 && nb == 0 ? 0 : (na == 0 ? -1 : 1);
  const uint32_t ea = sa->encoding;
  const uint32_t eb = sb->encoding;
  if (ea == eb && na == nb && std::memcmp(sa->data, sb->data, na) == 0) return 0;
  // Text indexed directly has one byte or one UTF-16 unit per character, and
  // that unit is the code point (no surrogates, byte text all ASCII or read
  // as Latin-1): compared in place.
  ensure_model(*sa);
  ensure_model(*sb);
  if (sa->model == Model::Direct && sb->model == Model::Direct) return compare_direct(*sa, *sb);
  const std::string_view ba(sa->data, na);
  const std::string_view bb(sb->data, nb);
  const bool convertUntagged = !detail::platform::untagged_is_utf8() &&
                               ((ea == kUntagged && !all_below_0x80(ba.data(), ba.size())) ||
                                (eb == kUntagged && !all_below_0x80(bb.data(), bb.size())));
  if (convertUntagged) {
    const int c = code_points(ba, ea).compare(code_points(bb, eb));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // Character by character, without copying.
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

}  // namespace

namespace detail {

namespace {
[[gnu::noinline]] int32_t compare_entry(HostString a, HostString b) {
  count_op();
  Slot* sa = lookup(a, "RuntimeStringCompare");
  Slot* sb = lookup(b, "RuntimeStringCompare");
  return compare_general(a, sa, b, sb);
}
}  // namespace

int32_t HOST_CALL StringCompare(HostString a, HostString b) {
  // Null and bad handles, and every other kind of text, go by compare_entry.
  Slot* sa = find_live(a);
  Slot* sb = find_live(b);
  if (sa != nullptr && sb != nullptr && sa->model == Model::Direct && sb->model == Model::Direct &&
      sa->unit == 1 && sb->unit == 1) [[likely]] {
    count_op();
    // Byte text whose bytes are its characters (the usual case): compared in
    // place.
    const size_t n = sa->size < sb->size ? sa->size : sb->size;
    const auto* pa = reinterpret_cast<const unsigned char*>(sa->data);
    const auto* pb = reinterpret_cast<const unsigned char*>(sb->data);
    for (size_t i = 0; i < n; ++i)
      if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    return sa->size == sb->size ? 0 : (sa->size < sb->size ? -1 : 1);
  }
  return compare_entry(a, b);
}

}  // namespace detail

namespace {

[[gnu::noinline]] HostString add_general(Slot* sa, Slot* sb) {
  if (sa == nullptr && sb == nullptr) return nullptr;  // null + null stays null
  if (sa == nullptr || sb == nullptr) {
    const Slot& only = sa ? *sa : *sb;
    HostString handle;
    Slot* made = allocate(only.size, only.encoding, &handle);
    if (made == nullptr) return nullptr;
    copy_bytes(made->data, only.data, only.size);
    if (only.model == Model::Direct) set_direct(*made, only.unit, only.chars);
    return handle;
  }
  const uint32_t ea = sa->encoding;
  const uint32_t eb = sb->encoding;
  // Both operands stay put while the copy is made: chunks never move.
  HostString handle;
  // Plain ASCII mixes with any byte encoding without conversion.
  const bool aPlain = ea == kASCII && all_below_0x80(sa->data, sa->size);
  const bool bPlain = eb == kASCII && all_below_0x80(sb->data, sb->size);
  if (ea == eb || (aPlain && eb != kUTF16) || (bPlain && ea != kUTF16)) {
    const uint32_t encoding = ea == eb ? ea : (aPlain ? eb : ea);
    Slot* made = allocate(size_t{sa->size} + sb->size, encoding, &handle);
    if (made == nullptr) return nullptr;
    copy_bytes(made->data, sa->data, sa->size);
    copy_bytes(made->data + sa->size, sb->data, sb->size);
    // Text without multi-unit characters stays so when joined.
    if (sa->model == Model::Direct && sb->model == Model::Direct && sa->unit == sb->unit &&
        sa->size % sa->unit == 0) {
      set_direct(*made, sa->unit, sa->chars + sb->chars);
    } else {
      note_model(*made);
    }
    return handle;
  }
  // UTF-16 whose units are its characters, joined with byte text whose bytes
  // are its characters: the bytes are widened as they are copied.
  if (ea == kUTF16 && eb != kUTF16 && units_are_characters(*sa) && bytes_are_characters(*sb)) {
    Slot* made = allocate(size_t{sa->size} + 2 * size_t{sb->size}, kUTF16, &handle);
    if (made == nullptr) return nullptr;
    copy_bytes(made->data, sa->data, sa->size);
    widen(made->data + sa->size, sb->data, sb->size);
    set_direct(*made, 2, static_cast<int32_t>(sa->size / 2 + sb->size));
    return handle;
  }
  if (eb == kUTF16 && ea != kUTF16 && units_are_characters(*sb) && bytes_are_characters(*sa)) {
    Slot* made = allocate(2 * size_t{sa->size} + sb->size, kUTF16, &handle);
    if (made == nullptr) return nullptr;
    widen(made->data, sa->data, sa->size);
    copy_bytes(made->data + 2 * size_t{sa->size}, sb->data, sb->size);
    set_direct(*made, 2, static_cast<int32_t>(sa->size + sb->size / 2));
    return handle;
  }
  const std::string_view ba(sa->data, sa->size);
  const std::string_view bb(sb->data, sb->size);
  const uint32_t encoding = (ea == kUTF16 || eb == kUTF16) ? kUTF16 : kUTF8;
  const std::string joined = encode(code_points(ba, ea), encoding) + encode(code_points(bb, eb), encoding);
  return new_copy(joined.data(), joined.size(), encoding);
}

}  // namespace

namespace detail {

namespace {
[[gnu::noinline]] HostString add_entry(HostString a, HostString b) {
  count_op();
  Slot* sa = lookup(a, "RuntimeAddString");
  Slot* sb = lookup(b, "RuntimeAddString");
  if (sa != nullptr && sb != nullptr && sa->encoding == sb->encoding && sa->model == Model::Direct &&
      sb->model == Model::Direct && sa->unit == sb->unit && sa->size % sa->unit == 0) {
    // The same tag, both directly indexed.
    HostString handle;
    Slot* made = allocate(size_t{sa->size} + sb->size, sa->encoding, &handle);
    if (made == nullptr) return nullptr;
    copy_bytes(made->data, sa->data, sa->size);
    copy_bytes(made->data + sa->size, sb->data, sb->size);
    set_direct(*made, sa->unit, sa->chars + sb->chars);
    return handle;
  }
  return add_general(sa, sb);
}
}  // namespace

// The usual joins of short, directly indexed text without a call: the same
// tag, or UTF-16 and byte text whose bytes are its characters (widened in the
// copy, as add_general does). Everything else by add_entry.
HostString HOST_CALL AddString(HostString a, HostString b) {
  Slot* sa = find_live(a);
  Slot* sb = find_live(b);
  if (sa != nullptr && sb != nullptr && sa->model == Model::Direct && sb->model == Model::Direct) [[likely]] {
    HostString handle;
    if (sa->encoding == sb->encoding) {
      if (sa->unit == sb->unit && sa->size % sa->unit == 0) {
        if (Slot* made = take_short(size_t{sa->size} + sb->size, sa->encoding, &handle)) {
          count_op();
          copy_short(made->data, sa->data, sa->size);
          copy_short(made->data + sa->size, sb->data, sb->size);
          set_direct(*made, sa->unit, sa->chars + sb->chars);
          return handle;
        }
      }
    } else if (sa->encoding == kUTF16 && sa->unit == 2 && sa->size % 2 == 0 && sb->unit == 1) {
      if (Slot* made = take_short(size_t{sa->size} + 2 * size_t{sb->size}, kUTF16, &handle)) {
        count_op();
        copy_short(made->data, sa->data, sa->size);
        widen(made->data + sa->size, sb->data, sb->size);
        set_direct(*made, 2, static_cast<int32_t>(sa->size / 2 + sb->size));
        return handle;
      }
    } else if (sb->encoding == kUTF16 && sb->unit == 2 && sb->size % 2 == 0 && sa->unit == 1) {
      if (Slot* made = take_short(2 * size_t{sa->size} + sb->size, kUTF16, &handle)) {
        count_op();
        widen(made->data, sa->data, sa->size);
        copy_short(made->data + 2 * size_t{sa->size}, sb->data, sb->size);
        set_direct(*made, 2, static_cast<int32_t>(sa->size + sb->size / 2));
        return handle;
      }
    }
  }
  return add_entry(a, b);
}

int32_t HOST_CALL Len(HostString s) {
  count_op();
  Slot* slot = lookup(s, "Len");
  if (slot == nullptr) return 0;
  ensure_model(*slot);
  return slot->chars;
}

namespace {
[[gnu::noinline]] HostString mid_entry(HostString source, int32_t start, int32_t length) {
  count_op();
  Slot* slot = lookup(source, "Mid");
  if (slot == nullptr) return nullptr;
  ensure_model(*slot);
  const int64_t first = start < 1 ? 0 : int64_t{start} - 1;
  int64_t count = length < 0 ? 0 : length;
  if (first >= slot->chars) count = 0;
  const int32_t from = static_cast<int32_t>(first >= slot->chars ? slot->chars : first);
  if (count > slot->chars - from) count = slot->chars - from;
  return substring(*slot, from, static_cast<int32_t>(count));
}
}  // namespace

// The usual cut (directly indexed text, a start within or past it, a short
// result) without a call; everything else by mid_entry.
HostString HOST_CALL Mid(HostString source, int32_t start, int32_t length) {
  Slot* slot = find_live(source);
  if (slot != nullptr && slot->model == Model::Direct && start >= 1 && length >= 0) [[likely]] {
    const int32_t chars = slot->chars;
    const int32_t from = start - 1 < chars ? start - 1 : chars;
    const int32_t count = length < chars - from ? length : chars - from;
    const size_t unit = slot->unit;
    const size_t bytes = static_cast<size_t>(count) * unit;
    HostString handle;
    if (Slot* made = take_short(bytes, slot->encoding, &handle)) [[likely]] {
      count_op();
      copy_short(made->data, slot->data + static_cast<size_t>(from) * unit, bytes);
      set_direct(*made, slot->unit, count);
      return handle;
    }
  }
  return mid_entry(source, start, length);
}

HostString HOST_CALL Right(HostString s, int32_t count) {
  count_op();
  Slot* slot = lookup(s, "Right");
  if (slot == nullptr) return nullptr;
  ensure_model(*slot);
  const int32_t n = count <= 0 ? 0 : (count > slot->chars ? slot->chars : count);
  return substring(*slot, slot->chars - n, n);
}

HostString HOST_CALL Format(double value, HostString format) {
  count_op();
  Slot* slot = lookup(format, "Format");
  const std::string pattern = slot != nullptr ? to_utf8(format) : std::string();
  const std::string text = format_number(value, pattern);
  return new_copy(text.data(), text.size(), all_below_0x80(text.data(), text.size()) ? kASCII : kUTF8);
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
    if (--slot->refs == 0) free_slot(*slot);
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
  Slot* slot = s == nullptr ? nullptr : find_live(s);
  return slot ? slot->refs : 0;
}

bool is_live(HostString s) { return s != nullptr && find_live(s) != nullptr; }

Accounting accounting() { return gTable.counts; }

std::vector<std::string> misuse_reports() { return gTable.reports; }

void reset_strings() {
  for (size_t i = 0; i < gTable.slotCount; ++i)
    if (slot_at(i).refs > 0) free_slot(slot_at(i));
  gTable.counts = Accounting{};
  gTable.reports.clear();
}

}  // namespace host
