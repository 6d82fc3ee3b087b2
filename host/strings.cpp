// Host strings: a table of reference-counted byte strings, each tagged with
// an encoding.
//
// A HostString is never a pointer: it is a handle made of a slot's index and
// the slot's generation, which every entry checks against the table before
// touching anything. A handle that was freed, or that this host never made,
// is reported as misuse instead of followed. Freeing a slot bumps its
// generation, and freed slots are reused oldest first, so a stale handle
// keeps failing the check long after its slot is in use again.
//
// The text is kept as the bytes the plug-in gave, with its tag. Character
// positions (for Len, Mid and Right) are worked out from the bytes by the tag
// when first asked for and kept until the string is retagged; comparisons and
// joins of different encodings decode the text to code points.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/internal.h"

namespace host {
namespace {

// A handle, the same on 32- and 64-bit builds:
//   top bit 1 | generation | index + 1 (kIndexBits) | bit 0 1.
// With the top bit set it is never a user-space address, with bit 0 set
// never an aligned one, and never null. The generation takes every bit left:
// 12 in a 32-bit build, 44 in a 64-bit one.
constexpr unsigned kIndexBits = 18;
constexpr size_t kMaxSlots = (size_t{1} << kIndexBits) - 1;
constexpr uintptr_t kTopBit = uintptr_t{1} << (8 * sizeof(uintptr_t) - 1);
constexpr uintptr_t kMarker = kTopBit | 1;
constexpr uintptr_t kGenerationMask = (kTopBit - 1) >> (kIndexBits + 1);
constexpr size_t kMaxBytes = 0x7FFFFFFF;
constexpr size_t kMaxReports = 256;

struct Slot {
  uint32_t index = 0;  // its place in the table
  uintptr_t generation = 0;
  int32_t refs = 0;  // 0: free
  uint32_t encoding = kUntagged;
  std::string bytes;
  // Where each character starts, in bytes, then where the last one ends;
  // empty until first needed.
  std::vector<uint32_t> starts;
};

struct Table {
  std::deque<Slot> slots;     // a deque: slots never move as it grows
  std::deque<uint32_t> free;  // indices of free slots, oldest first
  Accounting counts;
  std::vector<std::string> reports;
};

// Never destroyed: strings may still be released while the process exits.
Table& table() {
  static Table* t = new Table;
  return *t;
}

HostString handle_of(const Slot& slot) {
  return reinterpret_cast<HostString>(kMarker | slot.generation << (kIndexBits + 1) | uintptr_t{slot.index + 1} << 1);
}

void count_operation() { ++table().counts.operations; }

// The live slot behind s, or null, without reporting anything.
Slot* find(HostString s) {
  const size_t field = (reinterpret_cast<uintptr_t>(s) >> 1) & kMaxSlots;
  if (field == 0 || field > table().slots.size()) return nullptr;
  Slot& slot = table().slots[field - 1];
  return slot.refs > 0 && handle_of(slot) == s ? &slot : nullptr;
}

// The live slot behind s, or null: quietly for a null handle, reported for
// any other that is not a live string of this table.
Slot* lookup(HostString s, const char* operation) {
  if (s == nullptr) return nullptr;
  if (Slot* slot = find(s)) return slot;
  const uintptr_t v = reinterpret_cast<uintptr_t>(s);
  const size_t field = (v >> 1) & kMaxSlots;
  const bool made = (v & kMarker) == kMarker && field != 0 && field <= table().slots.size();
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%p", static_cast<void*>(s));
  detail::report_misuse(std::string(operation) + ": handle " + buffer +
                        (made ? " was already freed" : " is not a string this host made"));
  return nullptr;
}

// A new string of the bytes `head` then `tail`, with one reference; null
// (reported) when it cannot be had.
HostString make(std::string_view head, uint32_t encoding, std::string_view tail = {}) {
  Table& t = table();
  if (head.size() + tail.size() > kMaxBytes) {
    detail::report_misuse("string of " + std::to_string(head.size() + tail.size()) + " bytes is too long");
    return nullptr;
  }
  Slot* slot;
  if (!t.free.empty()) {
    slot = &t.slots[t.free.front()];
    t.free.pop_front();
  } else if (t.slots.size() < kMaxSlots) {
    slot = &t.slots.emplace_back();
    slot->index = static_cast<uint32_t>(t.slots.size() - 1);
  } else {
    detail::report_misuse("too many live strings");
    return nullptr;
  }
  slot->refs = 1;
  slot->encoding = encoding;
  slot->bytes.assign(head).append(tail);
  ++t.counts.live;
  ++t.counts.created;
  return handle_of(*slot);
}

void release(Slot& slot) {
  slot.refs = 0;
  // Swapped, not assigned: an assigned empty string keeps the old buffer, and
  // the slot would hold the longest text it ever had while it lies free.
  std::string().swap(slot.bytes);
  slot.starts = std::vector<uint32_t>();
  slot.generation = (slot.generation + 1) & kGenerationMask;
  table().free.push_back(slot.index);
  --table().counts.live;
}

bool is_ascii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A UTF-16 unit from its two bytes, low first.
unsigned utf16_unit(const unsigned char* p) { return p[0] | (p[1] << 8); }

// Where each character of the text starts, then where the last one ends.
// UTF-16: a unit, or a surrogate pair; a trailing odd byte is no character.
// UTF-8: a sequence, or an invalid byte on its own. Untagged: a character of
// the system's encoding. Any other tag: one byte each.
const std::vector<uint32_t>& character_starts(Slot& slot) {
  if (!slot.starts.empty()) return slot.starts;
  const auto* p = reinterpret_cast<const unsigned char*>(slot.bytes.data());
  const size_t n = slot.encoding == kUTF16 ? slot.bytes.size() / 2 * 2 : slot.bytes.size();
  for (size_t i = 0; i < n;) {
    slot.starts.push_back(static_cast<uint32_t>(i));
    char32_t ignored;
    if (slot.encoding == kUTF16) {
      const bool high = utf16_unit(p + i) >= 0xD800 && utf16_unit(p + i) <= 0xDBFF;
      const bool pair = high && i + 4 <= n && utf16_unit(p + i + 2) >= 0xDC00 && utf16_unit(p + i + 2) <= 0xDFFF;
      i += pair ? 4 : 2;
    } else if (slot.encoding == kUTF8) {
      i += Utf8Sequence(p + i, n - i, &ignored);
    } else if (slot.encoding == kUntagged) {
      i += detail::platform::untagged_char_size(p + i, n - i);
    } else {
      i += 1;
    }
  }
  slot.starts.push_back(static_cast<uint32_t>(n));
  return slot.starts;
}

int32_t char_count(Slot& slot) { return static_cast<int32_t>(character_starts(slot).size() - 1); }

// A new string of `count` characters of the slot from character `first`,
// with the slot's tag.
HostString cut(Slot& slot, int32_t first, int32_t count) {
  const std::vector<uint32_t>& starts = character_starts(slot);
  const uint32_t from = starts[static_cast<size_t>(first)];
  const uint32_t to = starts[static_cast<size_t>(first + count)];
  return make(std::string_view(slot.bytes).substr(from, to - from), slot.encoding);
}

// The text decoded by its tag into code points: a lone surrogate and an
// invalid UTF-8 byte read as U+FFFD, untagged text in the system's encoding,
// any other tag one byte per character (read as Latin-1).
std::u32string decode(std::string_view bytes, uint32_t encoding) {
  std::u32string out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (encoding == kUTF16 || encoding == kUntagged) {
    std::u16string units;
    if (encoding == kUntagged) {
      units = detail::platform::untagged_to_utf16(bytes);
    } else {
      for (size_t i = 0; i + 2 <= bytes.size(); i += 2) units.push_back(static_cast<char16_t>(utf16_unit(p + i)));
    }
    for (size_t i = 0; i < units.size(); ++i) {
      const char32_t u = units[i];
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        out.push_back(0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
      } else {
        out.push_back(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
      }
    }
  } else if (encoding == kUTF8) {
    for (size_t i = 0; i < bytes.size();) {
      char32_t c;
      i += Utf8Sequence(p + i, bytes.size() - i, &c);
      out.push_back(c);
    }
  } else {
    out.assign(p, p + bytes.size());
  }
  return out;
}

// Code points as UTF-16 (little-endian bytes) or as UTF-8.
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

std::string utf8_of(const Slot& slot) { return encode(decode(slot.bytes, slot.encoding), kUTF8); }

}  // namespace

namespace detail {

void report_misuse(std::string message) {
  Table& t = table();
  ++t.counts.misuse;
  if (t.reports.size() < kMaxReports) t.reports.push_back(std::move(message));
}

// ---- the entries: each call counts as one operation ----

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
  return make(std::string_view(bytes, static_cast<size_t>(byteCount)), kUntagged);
}

void HOST_CALL LockString(HostString s) {
  count_operation();
  if (Slot* slot = lookup(s, "REALLockString")) ++slot->refs;
}

void HOST_CALL UnlockString(HostString s) {
  count_operation();
  if (Slot* slot = lookup(s, "REALUnlockString"); slot != nullptr && --slot->refs == 0) release(*slot);
}

void HOST_CALL SetStringEncoding(HostString s, uint32_t encoding) {
  count_operation();
  if (Slot* slot = lookup(s, "REALSetStringEncoding")) {
    slot->encoding = encoding;
    slot->starts.clear();
  }
}

Comparison& comparison_mode() {
  static Comparison mode = Comparison::CodePoint;
  return mode;
}

std::u32string folded(std::u32string text) {
  for (char32_t& c : text)
    if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  return text;
}

// Compares by code point (or as set_comparison says). A bad handle equals
// nothing; null is the empty string; a string without bytes is less than
// any string with some.
int32_t HOST_CALL StringCompare(HostString a, HostString b) {
  count_operation();
  Slot* sa = lookup(a, "RuntimeStringCompare");
  Slot* sb = lookup(b, "RuntimeStringCompare");
  if ((a != nullptr && sa == nullptr) || (b != nullptr && sb == nullptr)) return 1;
  const bool emptyA = sa == nullptr || sa->bytes.empty();
  const bool emptyB = sb == nullptr || sb->bytes.empty();
  const Comparison mode = comparison_mode();
  if (emptyA || emptyB) {
    if (emptyA == emptyB) return 0;
    return mode == Comparison::EqualOrNot ? 1 : (emptyA ? -1 : 1);
  }
  std::u32string ta = decode(sa->bytes, sa->encoding);
  std::u32string tb = decode(sb->bytes, sb->encoding);
  if (mode == Comparison::IgnoringAsciiCase) {
    ta = folded(std::move(ta));
    tb = folded(std::move(tb));
  }
  const int c = ta.compare(tb);
  if (mode == Comparison::EqualOrNot) return c == 0 ? 0 : 1;
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Joins two strings. Text of one tag, or plain ASCII with any byte encoding,
// is joined byte for byte; anything else is converted: to UTF-16 when either
// side is UTF-16, to UTF-8 otherwise. A null (or bad) side is the empty
// string; null joined to null stays null.
HostString HOST_CALL AddString(HostString a, HostString b) {
  count_operation();
  Slot* sa = lookup(a, "RuntimeAddString");
  Slot* sb = lookup(b, "RuntimeAddString");
  if (sa == nullptr && sb == nullptr) return nullptr;
  if (sa == nullptr || sb == nullptr) {
    const Slot& only = sa ? *sa : *sb;
    return make(only.bytes, only.encoding);
  }
  const uint32_t ea = sa->encoding;
  const uint32_t eb = sb->encoding;
  const bool aPlain = ea == kASCII && is_ascii(sa->bytes);
  const bool bPlain = eb == kASCII && is_ascii(sb->bytes);
  if (ea == eb || (aPlain && eb != kUTF16) || (bPlain && ea != kUTF16))
    return make(sa->bytes, ea == eb ? ea : (aPlain ? eb : ea), sb->bytes);
  const uint32_t encoding = ea == kUTF16 || eb == kUTF16 ? kUTF16 : kUTF8;
  return make(encode(decode(sa->bytes, ea), encoding) + encode(decode(sb->bytes, eb), encoding), encoding);
}

int32_t HOST_CALL Len(HostString s) {
  count_operation();
  Slot* slot = lookup(s, "Len");
  return slot ? char_count(*slot) : 0;
}

// Characters start .. start + length - 1, counted from 1; a start below 1
// counts as 1, and the cut stops at the end.
HostString HOST_CALL Mid(HostString source, int32_t start, int32_t length) {
  count_operation();
  Slot* slot = lookup(source, "Mid");
  if (slot == nullptr) return nullptr;
  const int64_t chars = char_count(*slot);
  const int64_t first = std::clamp<int64_t>(int64_t{start} - 1, 0, chars);
  const int64_t count = std::clamp<int64_t>(length, 0, chars - first);
  return cut(*slot, static_cast<int32_t>(first), static_cast<int32_t>(count));
}

HostString HOST_CALL Right(HostString s, int32_t count) {
  count_operation();
  Slot* slot = lookup(s, "Right");
  if (slot == nullptr) return nullptr;
  const int32_t chars = char_count(*slot);
  const int32_t n = std::clamp(count, 0, chars);
  return cut(*slot, chars - n, n);
}

HostString HOST_CALL Format(double value, HostString format) {
  count_operation();
  Slot* slot = lookup(format, "Format");
  const std::string text = format_number(value, slot ? utf8_of(*slot) : std::string());
  return make(text, is_ascii(text) ? kASCII : kUTF8);
}

}  // namespace detail

// ---- the test and harness side: no operations counted ----

HostString make_string(std::string_view bytes, uint32_t encoding) { return make(bytes, encoding); }

HostString make_utf8(std::string_view utf8) { return make(utf8, kUTF8); }

void set_comparison(Comparison comparison) { detail::comparison_mode() = comparison; }

void lock(HostString s) {
  if (Slot* slot = lookup(s, "lock")) ++slot->refs;
}

void unlock(HostString s) {
  if (Slot* slot = lookup(s, "unlock"); slot != nullptr && --slot->refs == 0) release(*slot);
}

std::string_view bytes_of(HostString s) {
  Slot* slot = lookup(s, "bytes_of");
  return slot ? std::string_view(slot->bytes) : std::string_view();
}

uint32_t encoding_of(HostString s) {
  Slot* slot = lookup(s, "encoding_of");
  return slot ? slot->encoding : kUntagged;
}

std::string to_utf8(HostString s) {
  Slot* slot = lookup(s, "to_utf8");
  return slot ? utf8_of(*slot) : std::string();
}

int32_t length_of(HostString s) {
  Slot* slot = lookup(s, "length_of");
  return slot ? char_count(*slot) : 0;
}

int32_t refcount_of(HostString s) {
  Slot* slot = find(s);
  return slot ? slot->refs : 0;
}

bool is_live(HostString s) { return find(s) != nullptr; }

Accounting accounting() { return table().counts; }

std::vector<std::string> misuse_reports() { return table().reports; }

void reset_strings() {
  Table& t = table();
  for (Slot& slot : t.slots)
    if (slot.refs > 0) release(slot);
  t.counts = Accounting{};
  t.reports.clear();
}

}  // namespace host
