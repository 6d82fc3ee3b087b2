// The DLL's version resource, read twice: parsed here from the file's bytes
// (PE headers, the resource directory, the VS_VERSIONINFO tree), and through
// the system's GetFileVersionInfoW, which is what Windows' file properties
// and the harness's --version use. Both must give the project's version.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/host.h"
#include "locale_version.h"
#include "tests/win/plugin_path.h"
#include "tests/win/win_text.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads a T at any offset, aligned or not. A read that does not fit wholly inside the bytes gives
// zero, so in a truncated file a signature fails to match or a count is 0, and the callers need no
// bounds check for each field.
template <typename T>
T At(const Bytes& bytes, size_t offset) {
  T value{};
  // The offset is compared first so that the subtraction cannot wrap below zero; adding sizeof(T)
  // to a huge offset could wrap instead and pass.
  if (offset <= bytes.size() && bytes.size() - offset >= sizeof(T)) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The resource of one type and name in a PE file: its bytes and language.
struct Resource {
  Bytes data;
  // Zero is a real language, the neutral one the test expects, so "not set" needs another value.
  uint32_t language = 0xFFFFFFFF;
};

// Goes from the DOS header to the PE header, the data directories and the resource section, then
// down three levels of directory: type, name, language. Anything absent or malformed on the way
// gives nullopt.
std::optional<Resource> FindPeResource(const Bytes& pe, uint32_t type, uint32_t name) {
  if (At<uint16_t>(pe, 0) != 0x5A4D) return std::nullopt;  // "MZ"
  const uint32_t header = At<uint32_t>(pe, 0x3C);
  if (At<uint32_t>(pe, header) != 0x00004550) return std::nullopt;  // "PE\0\0"
  // The file header follows the four-byte signature and is 20 bytes long, so the optional header
  // begins at 24. Its own length is read from the file, because the section table starts right
  // behind it.
  const uint16_t sectionCount = At<uint16_t>(pe, header + 6);
  const uint16_t optionalSize = At<uint16_t>(pe, header + 20);
  const size_t optional = header + 24;
  const uint16_t magic = At<uint16_t>(pe, optional);
  if (magic != 0x10B && magic != 0x20B) return std::nullopt;  // PE32, PE32+
  // The data directories follow the fixed part of the optional header, which is longer in PE32+
  // because some of its fields are 64 bits wide. Each directory takes 8 bytes, and the resource
  // one has index 2.
  const size_t directories = optional + (magic == 0x10B ? 96 : 112);
  const uint32_t resourceRva = At<uint32_t>(pe, directories + 2 * 8);
  if (resourceRva == 0) return std::nullopt;
  // From an address in the image to its place in the file.
  auto fileOffset = [&](uint32_t rva) -> std::optional<size_t> {
    for (uint16_t i = 0; i < sectionCount; ++i) {
      const size_t section = optional + optionalSize + size_t{i} * 40;
      const uint32_t address = At<uint32_t>(pe, section + 12);
      const uint32_t rawSize = At<uint32_t>(pe, section + 16);
      // The raw size is the limit, as only that many bytes of a section are in the file. A section
      // at address 0x5000 with raw size 0x400, stored at 0x2A00, maps 0x5010 to 0x2A10, while
      // 0x5400 is outside it.
      if (rva >= address && rva - address < rawSize) return At<uint32_t>(pe, section + 20) + (rva - address);
    }
    return std::nullopt;
  };
  const auto root = fileOffset(resourceRva);
  if (!root) return std::nullopt;
  // A directory's entries, by ID, each with the offset (from the root) of
  // its subdirectory (high bit set) or data entry.
  auto entries = [&](uint32_t directory) {
    std::map<uint32_t, uint32_t> found;
    const size_t at = *root + directory;
    const uint16_t named = At<uint16_t>(pe, at + 12), ids = At<uint16_t>(pe, at + 14);
    // Entries with a string name come first in a directory, so starting at their count skips them
    // and leaves those with an ID. The entries lie behind a 16-byte header, 8 bytes each.
    for (size_t i = named; i < size_t{named} + ids; ++i)
      found[At<uint32_t>(pe, at + 16 + i * 8)] = At<uint32_t>(pe, at + 16 + i * 8 + 4);
    return found;
  };
  // The flag shares its word with the offset and must be masked off before the offset is used. The
  // first two levels must have it set, the language level must not.
  constexpr uint32_t kSubdirectory = 0x80000000;
  const auto types = entries(0);
  if (!types.contains(type) || !(types.at(type) & kSubdirectory)) return std::nullopt;
  const auto names = entries(types.at(type) & ~kSubdirectory);
  if (!names.contains(name) || !(names.at(name) & kSubdirectory)) return std::nullopt;
  const auto languages = entries(names.at(name) & ~kSubdirectory);
  // With more than one language it would be open which of the resources the test has checked.
  if (languages.size() != 1 || (languages.begin()->second & kSubdirectory)) return std::nullopt;
  const size_t entry = *root + languages.begin()->second;
  // The data entry gives an address in the image, unlike the directory offsets, which count from
  // the root, so it has to be mapped to the file once more.
  const auto data = fileOffset(At<uint32_t>(pe, entry));
  const uint32_t size = At<uint32_t>(pe, entry + 4);
  if (!data || *data + size > pe.size()) return std::nullopt;
  return Resource{Bytes(pe.begin() + *data, pe.begin() + *data + size), languages.begin()->first};
}

// One block of a VS_VERSIONINFO tree: length, value length, type (1 text,
// 0 binary), the key in UTF-16, the value and the children, each aligned to
// four bytes from the start of the resource.
struct Block {
  std::string key;
  uint16_t type = 0;
  Bytes value;
  std::vector<Block> children;

  // The first child with this key, or null. The pointer leads into children, so it is good only
  // while this block lives and its children stay unchanged.
  const Block* child(const std::string& name) const {
    for (const Block& c : children)
      if (c.key == name) return &c;
    return nullptr;
  }
  // A string's value may count its terminator and padding; trailing nulls are cut so that the text
  // compares equal to a plain literal.
  std::string text() const {
    std::u16string units(value.size() / 2, u'\0');
    std::memcpy(units.data(), value.data(), units.size() * 2);
    while (!units.empty() && units.back() == u'\0') units.pop_back();
    return Utf8(units.data(), units.size());
  }
};

// Rounds up to a multiple of four: 38 becomes 40, and 40 stays 40.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Reads the block at this offset and, by recursion, its children. The end is that of the enclosing
// block, so no child can reach beyond its parent, and one malformed child makes the whole tree
// fail.
std::optional<Block> ParseBlock(const Bytes& bytes, size_t at, size_t end) {
  const uint16_t length = At<uint16_t>(bytes, at), valueLength = At<uint16_t>(bytes, at + 2);
  // Six bytes are the three header words. Refusing less also keeps the loop over the children
  // moving, since a child of length 0 would never advance it.
  if (length < 6 || at + length > end) return std::nullopt;
  Block block;
  block.type = At<uint16_t>(bytes, at + 4);
  const size_t blockEnd = at + length;
  size_t p = at + 6;
  std::u16string key;
  for (char16_t c; p + 2 <= blockEnd && (c = At<char16_t>(bytes, p)) != u'\0'; p += 2) key.push_back(c);
  block.key = Utf8(key.data(), key.size());
  // Steps over the key's terminator, then aligns. For "VS_VERSION_INFO" the key ends at 6 + 30 =
  // 36, its terminator at 38, and the value starts at 40.
  p = Align4(p + 2);
  // The value length counts UTF-16 units for text but bytes for binary data: a text value of
  // length 4 takes 8 bytes.
  const size_t valueBytes = block.type == 1 ? size_t{valueLength} * 2 : valueLength;
  if (p + valueBytes > blockEnd) return std::nullopt;
  block.value.assign(bytes.begin() + p, bytes.begin() + p + valueBytes);
  // A block's length leaves out the padding before its next sibling, hence the rounding after each
  // step.
  for (p = Align4(p + valueBytes); p < blockEnd; p = Align4(p + At<uint16_t>(bytes, p))) {
    auto child = ParseBlock(bytes, p, blockEnd);
    if (!child) return std::nullopt;
    block.children.push_back(*child);
  }
  return block;
}

// The four parts of a version packed as in VS_FIXEDFILEINFO.
uint64_t Packed(uint32_t ms, uint32_t ls) { return (uint64_t{ms} << 32) | ls; }
// Sixteen bits for each part, the fourth left at zero: 1.2.3 gives 0x0001000200030000, the same as
// Packed(0x00010002, 0x00030000).
constexpr uint64_t kProjectVersion = (uint64_t{LOCALE_VERSION_MAJOR} << 48) | (uint64_t{LOCALE_VERSION_MINOR} << 32) |
                                     (uint64_t{LOCALE_VERSION_PATCH} << 16);

TEST(VersionResource, TheDllBytesCarryTheProjectVersion) {
  const Bytes dll = ReadBytes(PluginPath());
  ASSERT_FALSE(dll.empty()) << "cannot read " << PluginPath();
  // The number behind RT_VERSION, which windows.h defines as a pointer and not as an integer.
  constexpr uint32_t kRtVersion = 16;
  const auto resource = FindPeResource(dll, kRtVersion, 1);
  ASSERT_TRUE(resource) << "no version resource in " << PluginPath();
  EXPECT_EQ(resource->language, 0u) << "language neutral";
  const auto root = ParseBlock(resource->data, 0, resource->data.size());
  ASSERT_TRUE(root) << "malformed VS_VERSIONINFO";
  EXPECT_EQ(root->key, "VS_VERSION_INFO");

  // VS_FIXEDFILEINFO: signature, file and product version, file type.
  ASSERT_EQ(root->value.size(), 52u);
  EXPECT_EQ(At<uint32_t>(root->value, 0), 0xFEEF04BDu);
  EXPECT_EQ(Packed(At<uint32_t>(root->value, 8), At<uint32_t>(root->value, 12)), kProjectVersion);
  EXPECT_EQ(Packed(At<uint32_t>(root->value, 16), At<uint32_t>(root->value, 20)), kProjectVersion);
  EXPECT_EQ(At<uint32_t>(root->value, 36), static_cast<uint32_t>(VFT_DLL));

  // Unicode strings for the neutral language, and the translation naming them.
  const Block* strings = root->child("StringFileInfo");
  ASSERT_NE(strings, nullptr);
  // The key is the language and the code page in hexadecimal, 0000 and 04b0 (1200). The
  // Translation value checked below must name the same pair.
  const Block* table = strings->child("000004b0");
  ASSERT_NE(table, nullptr) << "no string table for language 0, code page 1200";
  std::map<std::string, std::string> values;
  // A string missing from the table reads as empty from the map, so it fails its comparison below
  // like a wrong one.
  for (const Block& b : table->children) values[b.key] = b.text();
  EXPECT_EQ(values["FileVersion"], LOCALE_VERSION);
  EXPECT_EQ(values["ProductVersion"], LOCALE_VERSION);
  EXPECT_EQ(values["ProductName"], "LocalePlugin");
  EXPECT_EQ(values["InternalName"], "LocalePlugin");
  EXPECT_EQ(values["OriginalFilename"], "LocalePlugin.dll");
  EXPECT_NE(values["FileDescription"], "");
  EXPECT_NE(values["LegalCopyright"].find("the LocalePlugin authors"), std::string::npos) << values["LegalCopyright"];
  EXPECT_EQ(values["SystemLayer"], "win32");
  const Block* variables = root->child("VarFileInfo");
  ASSERT_NE(variables, nullptr);
  const Block* translation = variables->child("Translation");
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(translation->value.size(), 4u);
  EXPECT_EQ(At<uint16_t>(translation->value, 0), 0x0000);  // language neutral
  EXPECT_EQ(At<uint16_t>(translation->value, 2), 1200);    // UTF-16
  std::printf("version resource of %s: %s\n", PluginPath().c_str(), values["FileVersion"].c_str());
}

TEST(VersionResource, TheSystemReadsTheSameVersion) {
  const std::string path = PluginPath();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  ASSERT_NE(size, 0u) << "GetFileVersionInfoSizeA fails: " << GetLastError();
  std::vector<unsigned char> block(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, block.data()));
  void* fixed = nullptr;
  UINT fixedSize = 0;
  // The pointer returned leads into block, which must therefore outlive every use of info.
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed, &fixedSize));
  ASSERT_EQ(fixedSize, sizeof(VS_FIXEDFILEINFO));
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
  EXPECT_EQ(Packed(info->dwFileVersionMS, info->dwFileVersionLS), kProjectVersion);
  EXPECT_EQ(Packed(info->dwProductVersionMS, info->dwProductVersionLS), kProjectVersion);

  // What the harness prints under --version.
  const auto plugin = host::read_plugin_version(path);
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->version, LOCALE_VERSION);
  EXPECT_EQ(plugin->systemLayer, "win32");
}

}  // namespace
