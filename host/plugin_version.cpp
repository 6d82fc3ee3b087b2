// What a plug-in library file says about itself: its version and the system
// layer linked into it. On Windows the DLL's version resource, read with the
// system's own calls; elsewhere the ELF note "LocalePlugin" (see
// plugin/version_note.cpp), read from the file.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/host.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace host {

#ifdef _WIN32

namespace {

// Converts in two passes: the first call, given no buffer, returns how many wide characters are
// needed, the second fills the string. The byte length is passed, so that count has no terminator
// in it; the wstring adds its own. Empty text or a failed conversion gives an empty string.
std::wstring widen(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string narrow(const wchar_t* wide, size_t length) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8.data(), n, nullptr, nullptr);
  return utf8;
}

}  // namespace

std::optional<PluginFileVersion> read_plugin_version(const std::string& path) {
  const std::wstring file = widen(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return std::nullopt;
  auto value = [&block](const wchar_t* key) -> std::string {
    void* text = nullptr;
    UINT length = 0;
    // The query names one language and code page block, so strings filed under another block are
    // not found and read as empty.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\000004b0\\") + key;
    if (!VerQueryValueW(block.data(), query.c_str(), &text, &length) || length == 0) return {};
    // The length counts the terminator.
    const wchar_t* wide = static_cast<const wchar_t*>(text);
    // The text points into the block and is copied out here. Stopping at the terminator keeps it
    // out of the result: "1.2" with length 4 gives 3 characters.
    return narrow(wide, wcsnlen(wide, length));
  };
  PluginFileVersion found{value(L"ProductVersion"), value(L"SystemLayer")};
  if (found.version.empty()) return std::nullopt;
  return found;
}

#else

namespace {

// The size test subtracts instead of adding, so a huge offset from the file cannot wrap round and
// pass. The copy works at any alignment, and a failed read leaves *out untouched.
template <typename T>
bool read_at(const std::vector<unsigned char>& bytes, uint64_t offset, T* out) {
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(out, bytes.data() + offset, sizeof(T));
  return true;
}

// The notes of one PT_NOTE segment: name size, descriptor size, type, then
// the name and the descriptor, each padded to four bytes.
void read_notes(const std::vector<unsigned char>& bytes, uint64_t offset, uint64_t size, PluginFileVersion* found) {
  // The array's size includes its terminator, 13 bytes in all, and the note's name size must match
  // that exactly.
  constexpr char kOwner[] = "LocalePlugin";
  const uint64_t end = offset + size;
  // Rounds up to a multiple of four, so 13 becomes 16 and 16 stays. The sum is 64-bit, so a 32-bit
  // size near its maximum does not wrap.
  auto padded = [](uint64_t n) { return (n + 3) & ~uint64_t{3}; };
  while (offset + 12 <= end) {
    uint32_t header[3];
    if (!read_at(bytes, offset, &header)) return;
    const uint64_t name = offset + 12;
    const uint64_t desc = name + padded(header[0]);
    const uint64_t next = desc + padded(header[1]);
    // Must come before the name and descriptor are touched. A note running past the segment or the
    // file ends the walk, but values from earlier notes are kept.
    if (next > end || next > bytes.size()) return;
    if (header[0] == sizeof kOwner && std::memcmp(bytes.data() + name, kOwner, sizeof kOwner) == 0 && header[1] > 0) {
      const char* text = reinterpret_cast<const char*>(bytes.data() + desc);
      std::string value(text, strnlen(text, header[1]));
      // Type 1 carries the version, type 2 the system layer; a later note of the same type
      // replaces an earlier one.
      if (header[2] == 1) found->version = value;
      if (header[2] == 2) found->systemLayer = value;
    }
    offset = next;
  }
}

}  // namespace

std::optional<PluginFileVersion> read_plugin_version(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A 64-bit little-endian ELF file: the program headers' place, size and count.
  constexpr unsigned char kMagic[] = {0x7f, 'E', 'L', 'F', 2, 1};
  if (bytes.size() < 64 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
  uint64_t tableOffset = 0;
  uint16_t entrySize = 0, entryCount = 0;
  if (!read_at(bytes, 32, &tableOffset) || !read_at(bytes, 54, &entrySize) || !read_at(bytes, 56, &entryCount) ||
      entrySize < 56)
    return std::nullopt;
  PluginFileVersion found;
  constexpr uint32_t kNoteSegment = 4;
  for (uint16_t i = 0; i < entryCount; ++i) {
    // With a table at 64 and entries of 56 bytes, entry 2 is at 176. Stepping by the file's own
    // entry size allows entries longer than the 56 bytes needed.
    const uint64_t entry = tableOffset + uint64_t{i} * entrySize;
    uint32_t type = 0;
    uint64_t offset = 0, size = 0;
    if (!read_at(bytes, entry, &type) || !read_at(bytes, entry + 8, &offset) || !read_at(bytes, entry + 32, &size))
      return std::nullopt;
    if (type == kNoteSegment) read_notes(bytes, offset, size, &found);
  }
  if (found.version.empty()) return std::nullopt;
  return found;
}

#endif

}  // namespace host
