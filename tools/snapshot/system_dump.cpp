// The dump of a system layer: every call of system.h, and every optional
// entry point the layer resolves, asked the way the plug-in asks and the
// ways around it, with every answer printed byte for byte. Built twice: as
// snapshot_posix over the Linux layer, which answers from the process locale
// the environment sets (LC_*, LANG, TZ), and as snapshot_fake over the
// scripted layer, which prints the answers of its defaults.
//
//   snapshot_posix     snapshot_fake
//
// The locale calls are asked for every item number 0 to 0x101F, under each
// flag combination the plug-in uses (none, LOCALE_RETURN_NUMBER,
// LOCALE_NOUSEROVERRIDE, both) and with capacities 0 (without and with a
// buffer), 1, the exact size less one, the exact size, one more, and a
// large one. Each buffer is filled beforehand, and what a call changed is
// printed, up to the last unit it changed; a change past the capacity shows
// as "overrun". The items for which every way of asking fails alike are
// listed as ranges.
//
// Nothing printed depends on the run: handles show as the order they were
// first seen in, and the one answer that follows the date, whether daylight
// time is in force now, shows as "standard or daylight" wherever the zone
// has both.
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "snapshot_text.h"
#include "system/locale_items.h"
#include "system/system.h"
#ifdef SNAPSHOT_FAKE_LAYER
#include "system/fake.h"
#endif

namespace {

using snapshot::line;

constexpr uint32_t kLastItem = 0x101F;
constexpr int32_t kLarge = 512;
constexpr int32_t kGuard = 8;
constexpr unsigned char kFillByte = 0xFE;
constexpr char16_t kFillUnit = 0xFEFE;

const uint32_t kFlagSets[] = {0, kLocaleReturnNumber, kLocaleNoUserOverride, kLocaleReturnNumber | kLocaleNoUserOverride};

template <typename Char>
constexpr Char Fill() {
  if constexpr (sizeof(Char) == 1) return static_cast<Char>(kFillByte);
  else return kFillUnit;
}

template <typename Char>
std::string Quoted(const Char* units, size_t count) {
  if constexpr (sizeof(Char) == 1) return snapshot::quoted_bytes(std::string_view(units, count));
  else return snapshot::quoted_units(units, count);
}

// What a call left in a buffer filled beforehand: the units up to the last
// one it changed, "untouched", and "overrun" after either when it changed
// anything past `capacity`.
template <typename Char>
std::string Written(const std::vector<Char>& buffer, int32_t capacity) {
  const size_t room = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  size_t last = 0;
  for (size_t i = 0; i < room && i < buffer.size(); ++i)
    if (buffer[i] != Fill<Char>()) last = i + 1;
  std::string text = last == 0 ? "untouched" : Quoted(buffer.data(), last);
  for (size_t i = room; i < buffer.size(); ++i)
    if (buffer[i] != Fill<Char>()) return text + " overrun";
  return text;
}

// A GetLocaleInfo call of either width, with its locale bound.
template <typename Char>
using LocaleCall = std::function<int32_t(SysLctype item, Char* buffer, int32_t capacity)>;

struct Asked {
  int32_t result = 0;
  std::string written;
};

template <typename Char>
Asked Ask(const LocaleCall<Char>& call, SysLctype item, int32_t capacity, bool withBuffer) {
  std::vector<Char> buffer(static_cast<size_t>(capacity > 0 ? capacity : 0) + kGuard, Fill<Char>());
  Asked a;
  a.result = call(item, withBuffer ? buffer.data() : nullptr, capacity);
  a.written = Written(buffer, capacity);
  return a;
}

std::string Ranges(const std::vector<uint32_t>& items) {
  std::string text;
  for (size_t i = 0; i < items.size();) {
    size_t j = i;
    while (j + 1 < items.size() && items[j + 1] == items[j] + 1) ++j;
    text += " 0x" + snapshot::hex(items[i], 4);
    if (j > i) text += "-0x" + snapshot::hex(items[j], 4);
    i = j + 1;
  }
  return text.empty() ? " none" : text;
}

// Every item under every flag set: the answering items one line each, the
// failing ones as ranges. Returns the items that answered without flags.
template <typename Char>
std::vector<uint32_t> DumpLocaleCall(const std::string& name, const LocaleCall<Char>& call) {
  std::vector<uint32_t> answering;
  for (uint32_t flags : kFlagSets) {
    std::vector<uint32_t> failing;
    for (uint32_t item = 0; item <= kLastItem; ++item) {
      const SysLctype asked = item | flags;
      const Asked large = Ask(call, asked, kLarge, true);
      const Asked size = Ask(call, asked, 0, false);
      if (large.result == 0 && size.result == 0 && large.written == "untouched") {
        failing.push_back(item);
        continue;
      }
      if (flags == 0) answering.push_back(item);
      std::string text = name + " 0x" + snapshot::hex(asked, 8) + ": " + std::to_string(kLarge) + " -> " +
                         std::to_string(large.result) + " " + large.written + " ; null 0 -> " + std::to_string(size.result);
      const Asked zero = Ask(call, asked, 0, true);
      text += " ; 0 -> " + std::to_string(zero.result) + " " + zero.written;
      const int32_t exact = size.result > 0 ? size.result : large.result;
      std::vector<int32_t> capacities = {1};
      for (int32_t c : {exact - 1, exact, exact + 1})
        if (c > 1 && c < kLarge && c != capacities.back()) capacities.push_back(c);
      for (int32_t c : capacities) {
        const Asked a = Ask(call, asked, c, true);
        text += " ; " + std::to_string(c) + " -> " + std::to_string(a.result) + " " + a.written;
      }
      line(text);
    }
    line(name + " flags 0x" + snapshot::hex(flags, 8) + " fail alike:" + Ranges(failing));
  }
  // Arguments refused before any item is looked up.
  for (uint32_t item : {kItemDayName1, kItemCurrency, kItemMonDecimal}) {
    const Asked negative = Ask(call, item, -1, true);
    const Asked noBuffer = Ask(call, item, 10, false);
    line(name + " 0x" + snapshot::hex(item, 8) + ": capacity -1 -> " + std::to_string(negative.result) + " " +
         negative.written + " ; no buffer with capacity 10 -> " + std::to_string(noBuffer.result));
  }
  snapshot::flush();
  return answering;
}

std::u16string Units(const char* ascii) {
  std::u16string u;
  for (const char* p = ascii; *p != '\0'; ++p) u += static_cast<char16_t>(static_cast<unsigned char>(*p));
  return u;
}

// ---- libraries, entry points, version ----------------------------------------------

struct Module {
  SysModule handle;
  std::string name;  // how it prints: "module 1" for the first seen
};

std::vector<Module> gModules;

std::string ModuleName(SysModule handle) {
  if (handle == nullptr) return "null";
  for (const Module& m : gModules)
    if (m.handle == handle) return m.name;
  gModules.push_back({handle, "module " + std::to_string(gModules.size() + 1)});
  return gModules.back().name;
}

const char* const kProcNames[] = {"GetLocaleInfoW", "GetComputerNameW", "GetUserNameW", "GetUserNameExW",
                                  "GetLocaleInfoEx", "IsValidLocaleName", "GetLocaleInfoA", "getlocaleinfow",
                                  "GetLocaleInfoW ", "", "LoadLibraryA"};

struct Proc {
  SysProc address;
  std::string name;
};
std::vector<Proc> gProcs;

std::string ProcName(SysProc proc, const std::string& asWhat) {
  if (proc == nullptr) return "null";
  for (const Proc& p : gProcs)
    if (p.address == proc) return "the entry first seen as " + p.name;
  gProcs.push_back({proc, asWhat});
  return "an entry";
}

struct EntryPoints {
  SysGetLocaleInfoWFn getLocaleInfoW = nullptr;
  SysGetComputerNameWFn getComputerNameW = nullptr;
  SysGetUserNameWFn getUserNameW = nullptr;
  SysGetUserNameExWFn getUserNameExW = nullptr;
  SysGetLocaleInfoExFn getLocaleInfoEx = nullptr;
  SysIsValidLocaleNameFn isValidLocaleName = nullptr;
};

// A fixed-size text field: its bytes up to the last that is not zero, then
// how many zeros follow.
std::string Trimmed(const char* field, size_t size) {
  size_t n = size;
  while (n > 0 && field[n - 1] == '\0') --n;
  return snapshot::quoted_bytes(std::string_view(field, n)) + " (" + std::to_string(size - n) + " zero bytes after)";
}

EntryPoints DumpLibraries() {
  SysOsVersionInfoA version;
  std::memset(&version, 0xA5, sizeof version);
  version.dwOSVersionInfoSize = sizeof version;
  const SysBool got = SysGetVersionExA(&version);
  line("GetVersionExA: " + std::to_string(got) + " major " + std::to_string(version.dwMajorVersion) + " minor " +
       std::to_string(version.dwMinorVersion) + " build " + std::to_string(version.dwBuildNumber) + " platform " +
       std::to_string(version.dwPlatformId) + " csd " + Trimmed(version.szCSDVersion, sizeof version.szCSDVersion));
  SysOsVersionInfoA wrong;
  std::memset(&wrong, 0, sizeof wrong);
  line("GetVersionExA with size 0: " + std::to_string(SysGetVersionExA(&wrong)) + " ; null: " +
       std::to_string(SysGetVersionExA(nullptr)));

  for (const char* name : {"kernel32", "KERNEL32.DLL", "Kernel32.dll", "kernel32.dll.dll", "kernel32 ", "advapi32",
                           "ADVAPI32.dll", "secur32.dll", "Secur32", "user32.dll", "msvcrt.dll", ""})
    line("LoadLibraryA " + snapshot::quoted_bytes(name) + ": " + ModuleName(SysLoadLibraryA(name)));
  line("LoadLibraryA null: " + ModuleName(SysLoadLibraryA(nullptr)));

  EntryPoints entries;
  SysModule kernel32 = SysLoadLibraryA("kernel32.dll"), advapi32 = SysLoadLibraryA("advapi32.dll"),
            secur32 = SysLoadLibraryA("secur32.dll");
  std::vector<Module> modules = gModules;
  modules.push_back({nullptr, "null"});
  for (const Module& m : modules) {
    for (const char* proc : kProcNames) {
      const SysProc p = SysGetProcAddress(m.handle, proc);
      line("GetProcAddress " + m.name + " " + snapshot::quoted_bytes(proc) + ": " + ProcName(p, m.name + " " + proc));
    }
    line("GetProcAddress " + m.name + " null: " + ProcName(SysGetProcAddress(m.handle, nullptr), "null"));
  }
  entries.getLocaleInfoW = reinterpret_cast<SysGetLocaleInfoWFn>(SysGetProcAddress(kernel32, "GetLocaleInfoW"));
  entries.getComputerNameW = reinterpret_cast<SysGetComputerNameWFn>(SysGetProcAddress(kernel32, "GetComputerNameW"));
  entries.getLocaleInfoEx = reinterpret_cast<SysGetLocaleInfoExFn>(SysGetProcAddress(kernel32, "GetLocaleInfoEx"));
  entries.isValidLocaleName = reinterpret_cast<SysIsValidLocaleNameFn>(SysGetProcAddress(kernel32, "IsValidLocaleName"));
  entries.getUserNameW = reinterpret_cast<SysGetUserNameWFn>(SysGetProcAddress(advapi32, "GetUserNameW"));
  entries.getUserNameExW = reinterpret_cast<SysGetUserNameExWFn>(SysGetProcAddress(secur32, "GetUserNameExW"));
  return entries;
}

void DumpFreeLibrary() {
  for (const Module& m : gModules) line("FreeLibrary " + m.name + ": " + std::to_string(SysFreeLibrary(m.handle)));
  line("FreeLibrary null: " + std::to_string(SysFreeLibrary(nullptr)));
  static char foreign;
  line("FreeLibrary of a handle no library gave: " + std::to_string(SysFreeLibrary(&foreign)));
}

// ---- locale --------------------------------------------------------------------------

// The locale calls; returns the user's own tag, as LOCALE_SNAME answers it.
std::u16string DumpLocale(const EntryPoints& e) {
  const SysLcid user = SysGetUserDefaultLCID(), system = SysGetSystemDefaultLCID();
  line("GetUserDefaultLCID: 0x" + snapshot::hex(user, 8) + " ; GetSystemDefaultLCID: 0x" + snapshot::hex(system, 8));

  const LocaleCall<char> ansi = [](SysLctype item, char* b, int32_t c) { return SysGetLocaleInfoA(kLocaleUserDefault, item, b, c); };
  std::vector<uint32_t> answering = DumpLocaleCall("A", ansi);
  if (e.getLocaleInfoW != nullptr) {
    const LocaleCall<char16_t> wide = [&e](SysLctype item, char16_t* b, int32_t c) {
      return e.getLocaleInfoW(kLocaleUserDefault, item, b, c);
    };
    for (uint32_t item : DumpLocaleCall("W", wide))
      if (std::find(answering.begin(), answering.end(), item) == answering.end()) answering.push_back(item);
  }

  // The other locale numbers, for the items that answer: each as the user
  // default answers, or its own answer.
  for (SysLcid lcid : {kLocaleSystemDefault, user, system, SysLcid{0x409}, SysLcid{0x407}, SysLcid{0x7F}, SysLcid{0}}) {
    std::string same, text;
    for (uint32_t item : answering) {
      char mine[kLarge], base[kLarge];
      std::memset(mine, kFillByte, sizeof mine);
      std::memset(base, kFillByte, sizeof base);
      const int32_t got = SysGetLocaleInfoA(lcid, item, mine, kLarge);
      const int32_t want = SysGetLocaleInfoA(kLocaleUserDefault, item, base, kLarge);
      if (got == want && std::memcmp(mine, base, sizeof mine) == 0) continue;
      text += " 0x" + snapshot::hex(item, 4) + " -> " + std::to_string(got) + " " +
              snapshot::quoted_bytes(std::string_view(mine, got > 0 ? static_cast<size_t>(got) : 0));
    }
    line("A for LCID 0x" + snapshot::hex(lcid, 8) + ", where it differs from the user default:" +
         (text.empty() ? std::string(" nowhere") : text));
  }

  std::u16string userTag;
  if (e.getLocaleInfoW != nullptr) {
    char16_t tag[kLocaleNameMaxLength] = {};
    const int32_t n = e.getLocaleInfoW(kLocaleUserDefault, kItemLocaleName, tag, kLocaleNameMaxLength);
    if (n > 1) userTag.assign(tag, static_cast<size_t>(n - 1));
  }
  return userTag;
}

// The name-based calls for the null name, the empty one, the user's own
// tag and a few others, known and unknown.
void DumpNamedLocales(const EntryPoints& e, const std::u16string& userTag) {
  std::vector<std::u16string> tags = {userTag};
  for (const char* t : {"", "en-US", "EN-us", "de-DE", "ja-JP", "hi-IN", "sr-Latn-RS", "fr-CH", "ar-SA", "xx-YY",
                        "de_DE", "C", "de-DE.UTF-8", "en-ZZ", "en-ZY"})
    tags.push_back(Units(t));
  tags.push_back(u"d\u00E9-DE");
  tags.push_back(std::u16string(84, u'a'));
  tags.push_back(std::u16string(85, u'a'));
  if (e.isValidLocaleName != nullptr) {
    line("IsValidLocaleName null: " + std::to_string(e.isValidLocaleName(nullptr)));
    for (const std::u16string& tag : tags)
      line("IsValidLocaleName " + snapshot::quoted_units(tag.data(), tag.size()) + ": " +
           std::to_string(e.isValidLocaleName(tag.c_str())));
  }
  if (e.getLocaleInfoEx == nullptr) return;
  const LocaleCall<char16_t> byNull = [&e](SysLctype item, char16_t* b, int32_t c) { return e.getLocaleInfoEx(nullptr, item, b, c); };
  DumpLocaleCall("Ex(null)", byNull);
  for (const std::u16string& tag : tags) {
    const LocaleCall<char16_t> byName = [&e, &tag](SysLctype item, char16_t* b, int32_t c) {
      return e.getLocaleInfoEx(tag.c_str(), item, b, c);
    };
    DumpLocaleCall("Ex(" + snapshot::quoted_units(tag.data(), tag.size()) + ")", byName);
  }
}

// ---- time zone and names ------------------------------------------------------------

std::string SystemTime(const SysSystemTime& t) {
  return std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay) + " day " +
         std::to_string(t.wDayOfWeek) + " " + std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + ":" +
         std::to_string(t.wSecond) + "." + std::to_string(t.wMilliseconds);
}

std::string ZoneName(const char16_t (&name)[32]) {
  size_t n = 32;
  while (n > 0 && name[n - 1] == 0) --n;
  return snapshot::quoted_units(name, n) + " (" + std::to_string(32 - n) + " zero units after)";
}

void DumpTimeZone() {
  line("GetTimeZoneInformation null: " + std::to_string(SysGetTimeZoneInformation(nullptr)));
  SysTimeZoneInformation zone;
  std::memset(&zone, 0xA5, sizeof zone);
  const uint32_t result = SysGetTimeZoneInformation(&zone);
  // Standard or daylight is which of the two is in force now.
  const std::string id = result == kTimeZoneIdStandard || result == kTimeZoneIdDaylight
                             ? std::string("standard or daylight, by the date")
                             : std::to_string(result);
  line("GetTimeZoneInformation: " + id + " ; Bias " + std::to_string(zone.Bias) + " ; StandardName " +
       ZoneName(zone.StandardName) + " ; StandardDate " + SystemTime(zone.StandardDate) + " ; StandardBias " +
       std::to_string(zone.StandardBias) + " ; DaylightName " + ZoneName(zone.DaylightName) + " ; DaylightDate " +
       SystemTime(zone.DaylightDate) + " ; DaylightBias " + std::to_string(zone.DaylightBias));
}

// A name call of either width: GetComputerName, GetUserName, GetUserNameEx.
template <typename Char>
using NameCall = std::function<SysBool(Char* buffer, uint32_t* size)>;

template <typename Char>
void DumpNameCall(const std::string& name, const NameCall<Char>& call) {
  uint32_t needed = 0;
  const SysBool measured = call(nullptr, &needed);
  std::string text = name + ": null 0 -> " + std::to_string(measured) + " size " + std::to_string(needed);
  const uint32_t exact = needed;
  std::vector<uint32_t> sizes = {0, 1};
  for (uint32_t s : {exact - 1, exact, exact + 1, uint32_t{256}})
    if (exact > 0 && s > 1 && s != sizes.back()) sizes.push_back(s);
  if (exact == 0) sizes.push_back(256);
  for (uint32_t s : sizes) {
    std::vector<Char> buffer(s + kGuard, Fill<Char>());
    uint32_t size = s;
    const SysBool got = call(buffer.data(), &size);
    text += " ; " + std::to_string(s) + " -> " + std::to_string(got) + " size " + std::to_string(size) + " " +
            Written(buffer, static_cast<int32_t>(s));
  }
  std::vector<Char> buffer(16 + kGuard, Fill<Char>());
  text += " ; null size -> " + std::to_string(call(buffer.data(), nullptr)) + " " + Written(buffer, 16);
  line(text);
}

void DumpNames(const EntryPoints& e) {
  DumpNameCall<char>("GetComputerNameA", [](char* b, uint32_t* s) { return SysGetComputerNameA(b, s); });
  DumpNameCall<char>("GetUserNameA", [](char* b, uint32_t* s) { return SysGetUserNameA(b, s); });
  if (e.getComputerNameW != nullptr)
    DumpNameCall<char16_t>("GetComputerNameW", [&e](char16_t* b, uint32_t* s) { return e.getComputerNameW(b, s); });
  if (e.getUserNameW != nullptr)
    DumpNameCall<char16_t>("GetUserNameW", [&e](char16_t* b, uint32_t* s) { return e.getUserNameW(b, s); });
  if (e.getUserNameExW != nullptr)
    for (int32_t format = 0; format <= 13; ++format)
      DumpNameCall<char16_t>("GetUserNameExW format " + std::to_string(format), [&e, format](char16_t* b, uint32_t* s) {
        return static_cast<SysBool>(e.getUserNameExW(format, b, s));
      });
}

void PrintProcessLocale() {
#ifdef SNAPSHOT_FAKE_LAYER
  fake::reset();
  line("layer: fake, after reset()");
#else
  const char* set = setlocale(LC_ALL, "");
  line(std::string("layer: posix ; setlocale(LC_ALL, \"\") ") + (set == nullptr ? "failed: the C locale" : "succeeded"));
  const struct {
    int category;
    const char* name;
  } categories[] = {{LC_CTYPE, "LC_CTYPE"},       {LC_NUMERIC, "LC_NUMERIC"},       {LC_TIME, "LC_TIME"},
                    {LC_COLLATE, "LC_COLLATE"},   {LC_MONETARY, "LC_MONETARY"},     {LC_MESSAGES, "LC_MESSAGES"},
                    {LC_PAPER, "LC_PAPER"},       {LC_NAME, "LC_NAME"},             {LC_ADDRESS, "LC_ADDRESS"},
                    {LC_TELEPHONE, "LC_TELEPHONE"}, {LC_MEASUREMENT, "LC_MEASUREMENT"}, {LC_IDENTIFICATION, "LC_IDENTIFICATION"}};
  for (const auto& c : categories) {
    const char* name = setlocale(c.category, nullptr);
    line(std::string(c.name) + " " + snapshot::quoted_bytes(name != nullptr ? name : "(none)"));
  }
#endif
}

}  // namespace

int main() {
  PrintProcessLocale();
  const EntryPoints entries = DumpLibraries();
  const std::u16string userTag = DumpLocale(entries);
  DumpNamedLocales(entries, userTag);
  DumpTimeZone();
  DumpNames(entries);
  DumpFreeLibrary();
  snapshot::flush();
  return 0;
}
