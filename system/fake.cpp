// The scripted system layer (see fake.h): system.h answered from a script
// that tests set up, with the buffer rules and failure results of the real
// Windows calls, every call counted and any call failing on demand.
#include "system/fake.h"

#include "system/ascii.h"
#include "system/buffer_rules.h"
#include "system/civil_date.h"
#include "system/utf8.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace fake {
namespace {

// One scripted locale item. A removed item answers nothing, even where a
// more general entry would.
struct Item {
  // The text in UTF-8. Wide calls get it converted to UTF-16; the ANSI call gets its bytes
  // unchanged when `ansi` is unset.
  std::optional<std::string> utf8;
  // Bytes for the ANSI call alone; the wide calls and the number queries do not look at them.
  std::optional<std::string> ansi;
  // Takes precedence over the digits of `utf8` when a number is asked for, see NumberOf.
  std::optional<uint32_t> number;
  // A mark kept in the map instead of erasing the entry, because a missing entry lets Lookup go on
  // to the one under kLocaleUserDefault.
  bool removed = false;
};

// A locale known by name only (GetLocaleInfoEx): its items, and whether
// IsValidLocaleName was told what to answer for it.
struct NamedLocale {
  // Keyed by the item without its flags, as the setters store it and FakeGetLocaleInfoEx looks it
  // up.
  std::map<SysLctype, Item> items;
  // Set by add_named_locale. A record made by setting a text or a validity alone stays false, and
  // the locale counts as unknown to the system.
  bool added = false;
  // Unset, the validity follows from `added` and from the user's own locale name.
  std::optional<bool> valid;
};

// A library the script knows. Its address is the module handle the plug-in receives, so the object
// must stay where it is while handles to it are in use.
struct Library {
  std::string name;  // normalised, see LibraryKey
  bool loads = true;
  // Successful loads not yet freed; above zero, the module answers SysGetProcAddress.
  int open = 0;
};

// The wide entry points and the library each one lives in.
struct Proc {
  const char* name;
  // Compared as it stands with Library::name, so it has to be written in the form LibraryKey
  // yields: lower case, with the extension.
  const char* library;
  SysProc address;
};

// The platform comes first, the order in which set_version and the initialiser in State fill it.
struct Version {
  uint32_t platformId, major, minor;
};

// The whole script in one object. reset() assigns a fresh State, so a field added here returns to
// its initialiser without further code.
struct State {
  std::array<bool, static_cast<size_t>(Call::Count)> failing{};
  std::array<int, static_cast<size_t>(Call::Count)> counts{};
  // Keyed by the item as the caller passed it, flags included, unlike `items`.
  std::map<SysLctype, int> localeQueries;
  // Keyed by LCID and by the item without flags. Entries under kLocaleUserDefault are the general
  // ones Lookup falls back to.
  std::map<std::pair<SysLcid, SysLctype>, Item> items;
  std::map<std::string, NamedLocale> namedLocales;  // by the name in lower case
  // When set, replaces the date text that DateText would build, though a date or locale that is
  // refused still fails.
  std::optional<std::string> dateText;
  SysLcid userLcid = 0x409;
  SysLcid systemLcid = 0x409;
  Version version{kPlatformNT, 6, 1};
  // Held by pointer because the vector may move its elements as it grows, while the modules handed
  // out point at the Library objects.
  std::vector<std::unique_ptr<Library>> libraries;
  std::map<std::string, bool> procResolves;
  SysTimeZoneInformation zone{};
  uint32_t zoneResult = kTimeZoneIdStandard;
  std::string computerName;
  std::string userName;
  // Unset, GetUserNameExW fails; an empty text would be a name of length 0 instead.
  std::optional<std::string> displayName;
};

// The script the tests set up.
State& Script() {
  // Built on first use. Until reset() has run it holds no locale items and no libraries, so
  // lookups and loads fail.
  static State state;
  return state;
}

// Counts the call; true when the script makes it fail.
bool CountedCallFails(Call call) {
  State& s = Script();
  // Counted before the verdict is read, so a call scripted to fail still shows up in count().
  ++s.counts[static_cast<size_t>(call)];
  return s.failing[static_cast<size_t>(call)];
}

// ---- text ----------------------------------------------------------------------

// UTF-8 to UTF-16 by the one decoder (system/utf8.h); each byte of a
// malformed sequence becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
  for (size_t i = 0; i < utf8.size();) {
    // Each round appends one code point, as one or two units: U+20AC gives 20AC, U+1F600 gives the
    // pair D83D DE00. The loop moves on by the bytes the decoder says it consumed.
    char32_t cp = kReplacementCharacter;
    i += Utf8Sequence(p + i, utf8.size() - i, &cp);
    char16_t units[2];
    out.append(units, static_cast<size_t>(Utf16Units(cp, units)));
  }
  return out;
}

// The decimal value of an all-digit text, as a number query reads it.
std::optional<uint32_t> DecimalValue(const std::string& text) {
  // Ten digits are enough for 4294967295 and keep the 64-bit sum far from overflowing. Leading
  // zeros count towards the ten, so an eleven-digit "00000000001" is no number.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t v = 0;
  for (char c : text) {
    if (!AsciiIsDigit(c)) return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  // Ten digits can still exceed 32 bits: 4294967296 is refused here, not wrapped to 0.
  if (v > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(v);
}

// ---- locale ----------------------------------------------------------------------

// The entry that answers `item` for `lcid`: an entry set for that very LCID
// first, then one set for kLocaleUserDefault when `lcid` names the user's or
// the system's default locale. kLocaleUserDefault itself resolves through the
// user default LCID, LOCALE_SYSTEM_DEFAULT through the system one.
const Item* Lookup(SysLcid lcid, SysLctype item) {
  State& s = Script();
  SysLcid specific = lcid;
  // With user LCID 0x409 and system LCID 0x407, both may fall back to the general entry; 0x40C may
  // not and is answered from its own entries or not at all.
  bool general = lcid == s.userLcid || lcid == s.systemLcid;
  if (lcid == kLocaleUserDefault) specific = s.userLcid, general = true;
  if (lcid == kLocaleSystemDefault) specific = s.systemLcid, general = true;
  if (specific != 0) {
    auto it = s.items.find({specific, item});
    // A removed entry ends the search here, so one LCID can lack an item that the general entry
    // still has. The pointer leads into the map and holds until that entry is replaced or the
    // script is reset.
    if (it != s.items.end()) return it->second.removed ? nullptr : &it->second;
  }
  if (!general) return nullptr;
  auto it = s.items.find({kLocaleUserDefault, item});
  if (it == s.items.end() || it->second.removed) return nullptr;
  return &it->second;
}

// The number of an entry: the one set explicitly, else the text if it is all digits. "2" gives 2,
// while "3;0" gives none, and a number query for it fails.
std::optional<uint32_t> NumberOf(const Item& item) {
  if (item.number) return item.number;
  if (item.utf8) return DecimalValue(*item.utf8);
  return std::nullopt;
}

// A scripted text as the buffer rules take it (buffer_rules.h).
template <typename Unit>
int32_t WriteString(const void* source, Unit* out, int32_t room) {
  // The cast holds because Scripted pairs a string with the WriteString of the same unit.
  const std::basic_string<Unit>& text = *static_cast<const std::basic_string<Unit>*>(source);
  // A null `out` is a request to measure. A text longer than `room` is not copied even in part;
  // its length is still returned, from which the caller sees that it did not fit.
  if (out != nullptr && text.size() <= static_cast<size_t>(room))
    std::memcpy(out, text.data(), text.size() * sizeof(Unit));
  return static_cast<int32_t>(text.size());
}

// Keeps a pointer to `text`, not a copy: the string has to outlive the answer. AnswerItem and
// AnswerDateTime hold it in a local, and CopyName's callers pass a temporary that lasts until the
// call returns.
template <typename Unit>
SysText<Unit> Scripted(const std::basic_string<Unit>& text) {
  return {&text, WriteString<Unit>};
}

// The answer of `entry` (null: nothing scripted, the call fails) by the buffer
// rules; `textOf` gives the entry's text in the call's units.
template <typename Unit, typename TextOf>
int32_t AnswerItem(const Item* entry, SysLctype item, Unit* buffer, int32_t capacity, TextOf textOf) {
  if (entry == nullptr) return 0;
  const std::optional<uint32_t> number = NumberOf(*entry);
  const std::optional<std::basic_string<Unit>> text = textOf(*entry);
  // An entry may have a number without a text in this call's units, or neither; a null `write`
  // tells the buffer rules that there is no text.
  const SysLocaleValue<Unit> value{text ? Scripted(*text) : SysText<Unit>{nullptr, nullptr}, number.has_value(),
                                   number.value_or(0)};
  return SysAnswerLocaleValue(item, &value, buffer, capacity);
}

// Shared by the A and W calls.
template <typename Unit, typename TextOf>
int32_t GetLocaleInfo(Call call, SysLcid lcid, SysLctype item, Unit* buffer, int32_t capacity, TextOf textOf) {
  // Recorded ahead of the failure and buffer checks, so locale_queries() also counts queries that
  // come to nothing.
  ++Script().localeQueries[item];
  if (CountedCallFails(call)) return 0;
  if (!SysLocaleBufferUsable(buffer, capacity)) return 0;
  // The entry is found without the flags, but the answer gets `item` with them:
  // kLocaleReturnNumber decides there between the text and the four-byte number.
  return AnswerItem(Lookup(lcid, item & ~kLocaleItemFlags), item, buffer, capacity, textOf);
}

// An entry that has ANSI bytes alone yields no wide text, so a wide text query for it fails.
std::optional<std::u16string> WideTextOf(const Item& entry) {
  if (entry.utf8) return ToUtf16(*entry.utf8);
  return std::nullopt;
}

int32_t SYS_WINAPI FakeGetLocaleInfoW(SysLcid lcid, SysLctype item, char16_t* buffer, int32_t capacity) {
  return GetLocaleInfo(Call::GetLocaleInfoW, lcid, item, buffer, capacity, WideTextOf);
}

// ---- named locales ---------------------------------------------------------------

std::string LowerAscii(std::string_view text) {
  std::string lower;
  for (char c : text) lower.push_back(AsciiLower(c));
  return lower;
}

// A locale name from the call, as lower-case text; a unit outside ASCII
// stays as a character no name holds.
std::string NameKey(const char16_t* name) {
  std::string key;
  for (; *name != u'\0'; ++name) key.push_back(*name < 0x80 ? static_cast<char>(*name) : '\x7F');
  return LowerAscii(key);
}

// Whether `key` is the user's own locale's name.
bool IsUserName(const std::string& key) {
  // Asks the general locale-name item, so the user's name follows the script. With that item
  // removed, or without a text, no name is taken for the user's.
  const Item* name = Lookup(kLocaleUserDefault, kItemLocaleName);
  return name != nullptr && name->utf8 && LowerAscii(*name->utf8) == key;
}

// `key` must already be in lower case. Uses find() and not operator[], so that asking about a
// locale does not add it to the script.
NamedLocale* FindNamed(const std::string& key) {
  auto it = Script().namedLocales.find(key);
  return it == Script().namedLocales.end() ? nullptr : &it->second;
}

int32_t SYS_WINAPI FakeGetLocaleInfoEx(const char16_t* localeName, SysLctype item, char16_t* buffer,
                                       int32_t capacity) {
  ++Script().localeQueries[item];
  if (CountedCallFails(Call::GetLocaleInfoEx)) return 0;
  if (!SysLocaleBufferUsable(buffer, capacity)) return 0;
  const SysLctype bare = item & ~kLocaleItemFlags;
  // The user's own locale, by the null name or its own: the user's settings,
  // or with kLocaleNoUserOverride the locale's own data where the script
  // gives them (the named locale of the user's name), which otherwise are
  // the user's settings, none of them changed by the user.
  const Item* userName = Lookup(kLocaleUserDefault, kItemLocaleName);
  // Without a scripted user name a null `localeName` leaves the key empty, and the named locales
  // are then not searched.
  const bool hasUserName = userName != nullptr && userName->utf8.has_value();
  const std::string key = localeName != nullptr ? NameKey(localeName)
                          : hasUserName         ? LowerAscii(*userName->utf8)
                                                : std::string();
  const NamedLocale* named = localeName != nullptr || hasUserName ? FindNamed(key) : nullptr;
  if (localeName == nullptr || IsUserName(key)) {
    // After reset(), "en-US" reads the user's settings with or without the flag. Once
    // add_named_locale("en-US") has run, the flag switches to that locale's own items, and a query
    // without it still reads the user's.
    const bool ownData = (item & kLocaleNoUserOverride) != 0 && named != nullptr && named->added;
    if (!ownData) return AnswerItem(Lookup(kLocaleUserDefault, bare), item, buffer, capacity, WideTextOf);
  }
  if (named == nullptr || !named->added) return 0;
  auto it = named->items.find(bare);
  // A missing or removed item fails the call; a named locale does not borrow from the user's
  // settings.
  const Item* entry = it == named->items.end() || it->second.removed ? nullptr : &it->second;
  return AnswerItem(entry, item, buffer, capacity, WideTextOf);
}

SysBool SYS_WINAPI FakeIsValidLocaleName(const char16_t* localeName) {
  if (CountedCallFails(Call::IsValidLocaleName) || localeName == nullptr) return 0;
  const std::string key = NameKey(localeName);
  const NamedLocale* named = FindNamed(key);
  // The scripted verdict comes first, so a test can declare an added locale, or even the user's
  // own, invalid, or declare valid a name that has no data.
  if (named != nullptr && named->valid) return *named->valid ? 1 : 0;
  return IsUserName(key) || (named != nullptr && named->added) ? 1 : 0;
}

// ---- names -------------------------------------------------------------------------

// The naming calls' buffer rule (buffer_rules.h) over a scripted name.
template <typename Unit>
bool CopyName(const std::basic_string<Unit>& name, Unit* buffer, uint32_t* size, bool countTerminator) {
  return SysAnswerName(Scripted(name), buffer, size, countTerminator) != 0;
}

SysBool SYS_WINAPI FakeGetComputerNameW(char16_t* buffer, uint32_t* size) {
  if (CountedCallFails(Call::GetComputerNameW)) return 0;
  // The terminator is not counted on success: "TESTBOX" sets `*size` to 7, while a buffer too
  // small fails and sets it to 8.
  return CopyName(ToUtf16(Script().computerName), buffer, size, false) ? 1 : 0;
}

SysBool SYS_WINAPI FakeGetUserNameW(char16_t* buffer, uint32_t* size) {
  if (CountedCallFails(Call::GetUserNameW)) return 0;
  // Here the terminator is counted, so "tester" gives 7 on success and 7 again as the size needed.
  return CopyName(ToUtf16(Script().userName), buffer, size, true) ? 1 : 0;
}

uint8_t SYS_WINAPI FakeGetUserNameExW(int32_t nameFormat, char16_t* buffer, uint32_t* size) {
  if (CountedCallFails(Call::GetUserNameExW)) return 0;
  // Formats other than the display name fail like a user who has none, and `*size` is left
  // untouched.
  if (nameFormat != kNameDisplay || !Script().displayName) return 0;
  return CopyName(ToUtf16(*Script().displayName), buffer, size, false) ? 1 : 0;
}

// ---- libraries -------------------------------------------------------------------

// ---- dates and times ------------------------------------------------------------

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10); }

// The years a SYSTEMTIME may hold in the Windows calls, then the calendar: 2024-02-29 passes,
// 2023-02-29 does not. wDayOfWeek is not looked at.
bool DateExists(const SysSystemTime& t) {
  return t.wYear >= 1601 && t.wYear <= 30827 && CivilDateExists(t.wYear, t.wMonth, t.wDay);
}

std::string LcidWho(SysLcid lcid) {
  if (lcid == kLocaleUserDefault) return "user";
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  // Four hex digits from the highest down: 0x409 gives 0, 4, 0, 9 and so "lcid 0x0409". Bits above
  // the low sixteen do not show.
  for (int shift = 12; shift >= 0; shift -= 4) hex.push_back(kHex[(lcid >> shift) & 0xF]);
  return "lcid 0x" + hex;
}

// The locale of a name-based call as the answer names it; nullopt where the
// system knows no locale of that name.
std::optional<std::string> NameWho(const char16_t* name) {
  if (name == nullptr) return std::string("user");
  const std::string key = NameKey(name);
  const NamedLocale* named = FindNamed(key);
  // Knows the same locales as FakeGetLocaleInfoEx: the user's own and the added ones. A verdict
  // from set_locale_name_valid plays no part.
  if (!IsUserName(key) && (named == nullptr || !named->added)) return std::nullopt;
  std::string given;
  // Repeats the caller's spelling, not the lower-case key, so a test sees exactly which name was
  // passed on.
  for (; *name != u'\0'; ++name) given.push_back(static_cast<char>(*name));
  return given;
}

// The answer spells out what the call was asked, so a test can check locale, flags and date in one
// text: "user short 2024-02-29", or "en-US long own 2024-02-29" with kLocaleNoUserOverride.
std::optional<std::string> DateText(const std::optional<std::string>& who, uint32_t flags, const SysSystemTime* t) {
  if (!who || t == nullptr || !DateExists(*t)) return std::nullopt;
  // Comes after the checks, so a scripted text does not turn an impossible date or an unknown
  // locale into a success.
  if (Script().dateText) return Script().dateText;
  std::string text = *who + ((flags & kDateLongDate) != 0 ? " long" : " short");
  if ((flags & kLocaleNoUserOverride) != 0) text += " own";
  return text + " " + std::to_string(t->wYear) + "-" + TwoDigits(t->wMonth) + "-" + TwoDigits(t->wDay);
}

// The counterpart of DateText, for example "user 09:05:00". It has no long or short form and no
// scripted replacement; 24:00 and a second of 60 are refused.
std::optional<std::string> TimeText(const std::optional<std::string>& who, uint32_t flags, const SysSystemTime* t) {
  if (!who || t == nullptr || t->wHour > 23 || t->wMinute > 59 || t->wSecond > 59) return std::nullopt;
  std::string text = *who;
  if ((flags & kLocaleNoUserOverride) != 0) text += " own";
  return text + " " + TwoDigits(t->wHour) + ":" + TwoDigits(t->wMinute) + ":" + TwoDigits(t->wSecond);
}

template <typename Unit>
int32_t AnswerDateTime(Call call, const std::optional<std::string>& text, bool pictureGiven, Unit* buffer,
                       int32_t capacity) {
  // CountedCallFails stands first because || stops at the first true operand: placed later, calls
  // with a bad buffer, a picture or a refused date would go uncounted. A caller's own format
  // picture fails the call.
  if (CountedCallFails(call) || !SysLocaleBufferUsable(buffer, capacity) || pictureGiven || !text) return 0;
  std::basic_string<Unit> units;
  // Has to be `if constexpr`: a narrow string cannot be assigned to a UTF-16 one, so the branch
  // for the other unit must not be instantiated.
  if constexpr (sizeof(Unit) == 1) {
    units = *text;
  } else {
    units = ToUtf16(*text);
  }
  const SysLocaleValue<Unit> value{Scripted(units), false, 0};
  // Item 0 carries no kLocaleReturnNumber, so the rules take the text path: capacity 0 asks for
  // the size, and a text that does not fit fails uncut.
  return SysAnswerLocaleValue(0, &value, buffer, capacity);
}

int32_t SYS_WINAPI FakeGetDateFormatW(SysLcid lcid, uint32_t flags, const SysSystemTime* date,
                                      const char16_t* format, char16_t* buffer, int32_t capacity) {
  return AnswerDateTime(Call::GetDateFormatW, DateText(LcidWho(lcid), flags, date), format != nullptr, buffer,
                        capacity);
}

int32_t SYS_WINAPI FakeGetTimeFormatW(SysLcid lcid, uint32_t flags, const SysSystemTime* time,
                                      const char16_t* format, char16_t* buffer, int32_t capacity) {
  return AnswerDateTime(Call::GetTimeFormatW, TimeText(LcidWho(lcid), flags, time), format != nullptr, buffer,
                        capacity);
}

int32_t SYS_WINAPI FakeGetDateFormatEx(const char16_t* name, uint32_t flags, const SysSystemTime* date,
                                       const char16_t* format, char16_t* buffer, int32_t capacity,
                                       const char16_t* calendar) {
  // A calendar is treated like a picture: the call fails when one is given.
  return AnswerDateTime(Call::GetDateFormatEx, DateText(NameWho(name), flags, date),
                        format != nullptr || calendar != nullptr, buffer, capacity);
}

int32_t SYS_WINAPI FakeGetTimeFormatEx(const char16_t* name, uint32_t flags, const SysSystemTime* time,
                                       const char16_t* format, char16_t* buffer, int32_t capacity) {
  return AnswerDateTime(Call::GetTimeFormatEx, TimeText(NameWho(name), flags, time), format != nullptr, buffer,
                        capacity);
}

// What SysGetProcAddress can find. The cast drops the signature, so the caller has to convert the
// address back to the exact type of the function. A row naming another library also needs that
// library in reset(), or it cannot be loaded.
const Proc kProcs[] = {
    {"GetLocaleInfoW", "kernel32.dll", reinterpret_cast<SysProc>(&FakeGetLocaleInfoW)},
    {"GetComputerNameW", "kernel32.dll", reinterpret_cast<SysProc>(&FakeGetComputerNameW)},
    {"GetLocaleInfoEx", "kernel32.dll", reinterpret_cast<SysProc>(&FakeGetLocaleInfoEx)},
    {"IsValidLocaleName", "kernel32.dll", reinterpret_cast<SysProc>(&FakeIsValidLocaleName)},
    {"GetDateFormatW", "kernel32.dll", reinterpret_cast<SysProc>(&FakeGetDateFormatW)},
    {"GetTimeFormatW", "kernel32.dll", reinterpret_cast<SysProc>(&FakeGetTimeFormatW)},
    {"GetDateFormatEx", "kernel32.dll", reinterpret_cast<SysProc>(&FakeGetDateFormatEx)},
    {"GetTimeFormatEx", "kernel32.dll", reinterpret_cast<SysProc>(&FakeGetTimeFormatEx)},
    {"GetUserNameW", "advapi32.dll", reinterpret_cast<SysProc>(&FakeGetUserNameW)},
    {"GetUserNameExW", "secur32.dll", reinterpret_cast<SysProc>(&FakeGetUserNameExW)},
};

// Library names compare as Windows compares them: without case, and with
// ".dll" implied when the name has no extension.
std::string LibraryKey(std::string_view fileName) {
  std::string key = LowerAscii(fileName);
  // "KERNEL32" and "kernel32.dll" both become "kernel32.dll"; a name that contains a dot is left
  // as it is.
  if (key.find('.') == std::string::npos) key += ".dll";
  return key;
}

// The script's setter passes `create` true; SysLoadLibraryA passes false, so loading an unknown
// name fails instead of inventing a library.
Library* FindLibrary(std::string_view fileName, bool create) {
  const std::string key = LibraryKey(fileName);
  for (auto& library : Script().libraries)
    if (library->name == key) return library.get();
  if (!create) return nullptr;
  Script().libraries.push_back(std::make_unique<Library>(Library{key, false, 0}));
  return Script().libraries.back().get();
}

Library* LibraryOf(SysModule module) {
  // The handle is compared, not dereferenced, so null or a pointer that is no library of the
  // script yields null.
  for (auto& library : Script().libraries)
    if (library.get() == module) return library.get();
  return nullptr;
}

void SetItem(SysLctype item, SysLcid locale, Item value) {
  // Replaces the whole entry: earlier ANSI bytes, number or removal mark are gone. The flags are
  // stripped because lookups strip them too.
  Script().items[{locale, item & ~kLocaleItemFlags}] = std::move(value);
}

void InstallUnitedStates() {
  static const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  // Relies on the day items being numbered consecutively from Monday on, and the month items below
  // from January on.
  for (uint32_t i = 0; i < 7; ++i) {
    set_text(kItemDayName1 + i, kDays[i]);
    set_text(kItemAbbrevDayName1 + i, std::string_view(kDays[i]).substr(0, 3));
  }
  for (uint32_t i = 0; i < 12; ++i) {
    set_text(kItemMonthName1 + i, kMonths[i]);
    set_text(kItemAbbrevMonthName1 + i, std::string_view(kMonths[i]).substr(0, 3));
  }
  // An empty text is still an answer: a size query yields 1, for the terminator. A removed item
  // would fail the call.
  set_text(kItemMonthName13, "");
  set_text(kItemAbbrevMonthName13, "");
  set_text(kItemMeasure, "1");  // the U.S. system
  set_text(kItemDecimal, ".");
  set_text(kItemThousand, ",");
  set_text(kItemGrouping, "3;0");
  set_text(kItemDigits, "2");
  set_text(kItemLeadingZero, "1");
  set_text(kItemNegativeNumber, "1");  // -1.1
  set_text(kItemListSeparator, ",");
  set_text(kItemCurrency, "$");
  set_text(kItemIntlSymbol, "USD");
  set_text(kItemMonDecimal, ".");
  set_text(kItemMonThousand, ",");
  set_text(kItemMonGrouping, "3;0");
  set_text(kItemCurrDigits, "2");
  set_text(kItemPositiveForm, "0");  // $N
  set_text(kItemNegativeForm, "0");  // ($N)
  set_text(kItemDateSeparator, "/");
  set_text(kItemShortDate, "M/d/yyyy");
  set_text(kItemLongDate, "dddd, MMMM d, yyyy");
  set_text(kItemTimeFormat, "h:mm:ss tt");
  set_text(kItemFirstDayOfWeek, "6");  // Sunday
  set_text(kItemAm, "AM");
  set_text(kItemPm, "PM");
  set_text(kItemPositiveSign, "");
  set_text(kItemNegativeSign, "-");
  set_text(kItemNegSymPrecedes, "1");
  set_text(kItemLanguageCode, "en");
  set_text(kItemCountryCode, "US");
  set_text(kItemLocaleName, "en-US");
}

void InstallCentralEurope() {
  // Zeroed first, so the names copied below without a terminator end in one. Each has 23 units,
  // and the Windows structure has room for 32.
  SysTimeZoneInformation zone{};
  // UTC is local time plus the bias, in minutes: -60 is UTC+1, and with DaylightBias added -120,
  // or UTC+2 in summer.
  zone.Bias = -60;
  const std::u16string standard = u"W. Europe Standard Time";
  const std::u16string daylight = u"W. Europe Daylight Time";
  std::memcpy(zone.StandardName, standard.data(), standard.size() * sizeof(char16_t));
  std::memcpy(zone.DaylightName, daylight.data(), daylight.size() * sizeof(char16_t));
  // Year 0 makes this a yearly rule: month 10, weekday 0 for Sunday, and 5 in the day field for
  // the last such day of the month.
  zone.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};  // last Sunday of October, 03:00
  zone.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};   // last Sunday of March, 02:00
  zone.StandardBias = 0;
  zone.DaylightBias = -60;
  set_time_zone(zone, kTimeZoneIdStandard);
}

}  // namespace

// ---- script ------------------------------------------------------------------------

void reset() {
  // Has to come first, as the lines below fill the new script. It also clears failures and counts
  // and destroys the libraries, so modules loaded before a reset must not be used after it.
  Script() = State{};
  InstallUnitedStates();
  for (const char* name : {"kernel32.dll", "advapi32.dll", "secur32.dll"}) set_library_loads(name, true);
  for (const Proc& proc : kProcs) Script().procResolves[proc.name] = true;
  InstallCentralEurope();
  Script().computerName = "TESTBOX";
  Script().userName = "tester";
  Script().displayName = "Test User";
}

// Holds for all later calls until switched off or reset; clear_counts leaves it in place.
void fail(Call call, bool failing) { Script().failing[static_cast<size_t>(call)] = failing; }

int count(Call call) { return Script().counts[static_cast<size_t>(call)]; }

void clear_counts() {
  Script().counts.fill(0);
  Script().localeQueries.clear();
}

// `item` has to carry the same flags as the query: one made with kLocaleReturnNumber is counted
// apart from the plain one.
int locale_queries(SysLctype item) {
  auto it = Script().localeQueries.find(item);
  return it == Script().localeQueries.end() ? 0 : it->second;
}

// Stores no number; a text made of digits, such as "2", still answers number queries through
// NumberOf.
void set_text(SysLctype item, std::string_view utf8, SysLcid locale) {
  SetItem(item, locale, Item{std::string(utf8), std::nullopt, std::nullopt, false});
}

void set_ansi_text(SysLctype item, std::string_view bytes, SysLcid locale) {
  auto key = std::make_pair(locale, item & ~kLocaleItemFlags);
  auto it = Script().items.find(key);
  if (it == Script().items.end() || it->second.removed) {
    // Start from what the item answers now, so that only the ANSI bytes change.
    const Item* current = Lookup(locale, key.second);
    // Copies the general entry to this LCID where one applies, so wide calls keep their text. From
    // then on the LCID has its own entry, and later changes to the general one no longer reach it.
    // After a removal nothing is found, and the new entry has ANSI bytes alone.
    SetItem(item, locale, current != nullptr ? *current : Item{});
    it = Script().items.find(key);
  }
  it->second.ansi = std::string(bytes);
}

// Stores the decimal text as well, so 2 answers a text query with "2" and a number query with 2.
void set_number(SysLctype item, uint32_t value, SysLcid locale) {
  SetItem(item, locale, Item{std::to_string(value), std::nullopt, value, false});
}

void remove_item(SysLctype item, SysLcid locale) { SetItem(item, locale, Item{{}, {}, {}, true}); }

void add_named_locale(std::string_view name) {
  // Creates the record or keeps the existing one, so texts may be set before or after the locale
  // is added.
  NamedLocale& named = Script().namedLocales[LowerAscii(name)];
  named.added = true;
  named.items[kItemLocaleName] = Item{std::string(name), std::nullopt, std::nullopt, false};
}

// Does not add the locale: until add_named_locale is called for the name, these items stay unread.
void set_named_text(std::string_view name, SysLctype item, std::string_view utf8) {
  Script().namedLocales[LowerAscii(name)].items[item & ~kLocaleItemFlags] =
      Item{std::string(utf8), std::nullopt, std::nullopt, false};
}

void set_named_number(std::string_view name, SysLctype item, uint32_t value) {
  Script().namedLocales[LowerAscii(name)].items[item & ~kLocaleItemFlags] =
      Item{std::to_string(value), std::nullopt, value, false};
}

void remove_named_item(std::string_view name, SysLctype item) {
  Script().namedLocales[LowerAscii(name)].items[item & ~kLocaleItemFlags] = Item{{}, {}, {}, true};
}

void set_locale_name_valid(std::string_view name, bool valid) { Script().namedLocales[LowerAscii(name)].valid = valid; }

// Changes which LCID's own entries kLocaleUserDefault reads first; the general entries go on
// applying to the new LCID.
void set_user_default_lcid(SysLcid lcid) { Script().userLcid = lcid; }
void set_system_default_lcid(SysLcid lcid) { Script().systemLcid = lcid; }

void set_version(uint32_t platformId, uint32_t major, uint32_t minor) { Script().version = {platformId, major, minor}; }

// Affects later loads. A module already open keeps answering SysGetProcAddress, which looks at the
// open count and not at `loads`.
void set_library_loads(std::string_view fileName, bool loads) { FindLibrary(fileName, true)->loads = loads; }

void set_proc_resolves(std::string_view procName, bool resolves) {
  // Has an effect for names in kProcs; another name is stored but not found by SysGetProcAddress.
  Script().procResolves[std::string(procName)] = resolves;
}

// Loads minus frees over the libraries: 0 once each successful load has been matched by a
// successful free.
int open_libraries() {
  int open = 0;
  for (auto& library : Script().libraries) open += library->open;
  return open;
}

void set_time_zone(const SysTimeZoneInformation& info, uint32_t result) {
  Script().zone = info;
  Script().zoneResult = result;
}

void set_computer_name(std::string_view utf8) { Script().computerName = std::string(utf8); }
void set_user_name(std::string_view utf8) { Script().userName = std::string(utf8); }
void set_display_name(std::optional<std::string> utf8) { Script().displayName = std::move(utf8); }
void set_date_text(std::optional<std::string> utf8) { Script().dateText = std::move(utf8); }

}  // namespace fake

// ---- system.h ------------------------------------------------------------------------

using fake::Call;

SysBool SysGetVersionExA(SysOsVersionInfoA* info) {
  if (fake::CountedCallFails(Call::GetVersionExA)) return 0;
  // As on Windows, the caller must fill in the structure's size beforehand; otherwise the call
  // fails and nothing is written.
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(SysOsVersionInfoA)) return 0;
  const fake::Version& v = fake::Script().version;
  info->dwMajorVersion = v.major;
  info->dwMinorVersion = v.minor;
  // Fixed, whatever set_version was given.
  info->dwBuildNumber = 7601;
  info->dwPlatformId = v.platformId;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return 1;
}

SysModule SysLoadLibraryA(const char* fileName) {
  if (fake::CountedCallFails(Call::LoadLibraryA) || fileName == nullptr) return nullptr;
  fake::Library* library = fake::FindLibrary(fileName, false);
  if (library == nullptr || !library->loads) return nullptr;
  // Loading a library twice yields the same module and raises the count to 2, so it takes two
  // frees to close it.
  ++library->open;
  return library;
}

SysProc SysGetProcAddress(SysModule module, const char* procName) {
  if (fake::CountedCallFails(Call::GetProcAddress) || procName == nullptr) return nullptr;
  // Only a library that is loaded right now can be asked.
  const fake::Library* library = fake::LibraryOf(module);
  if (library == nullptr || library->open == 0) return nullptr;
  for (const fake::Proc& proc : fake::kProcs) {
    // Procedure names are compared with their case, unlike library names, and the function must
    // live in the very library asked: GetUserNameW is not found in kernel32.dll.
    if (std::strcmp(proc.name, procName) != 0 || library->name != proc.library) continue;
    auto it = fake::Script().procResolves.find(proc.name);
    return (it != fake::Script().procResolves.end() && it->second) ? proc.address : nullptr;
  }
  return nullptr;
}

SysBool SysFreeLibrary(SysModule module) {
  if (fake::CountedCallFails(Call::FreeLibrary)) return 0;
  fake::Library* library = fake::LibraryOf(module);
  // One free more than there were loads fails, which keeps the count from going below zero. A free
  // scripted to fail leaves the library open.
  if (library == nullptr || library->open == 0) return 0;
  --library->open;
  return 1;
}

int32_t SysGetLocaleInfoA(SysLcid locale, SysLctype item, char* buffer, int32_t capacity) {
  return fake::GetLocaleInfo(Call::GetLocaleInfoA, locale, item, buffer, capacity,
                             [](const fake::Item& entry) -> std::optional<std::string> {
                               // Without ANSI bytes of its own the entry answers with its UTF-8
                               // bytes, not converted to a code page; they agree for ASCII texts.
                               if (entry.ansi) return entry.ansi;
                               return entry.utf8;
                             });
}

SysLcid SysGetUserDefaultLCID(void) {
  if (fake::CountedCallFails(Call::GetUserDefaultLCID)) return 0;
  return fake::Script().userLcid;
}

int32_t SysGetDateFormatA(SysLcid locale, uint32_t flags, const SysSystemTime* date, const char* format,
                          char* buffer, int32_t capacity) {
  return fake::AnswerDateTime(Call::GetDateFormatA, fake::DateText(fake::LcidWho(locale), flags, date),
                              format != nullptr, buffer, capacity);
}

int32_t SysGetTimeFormatA(SysLcid locale, uint32_t flags, const SysSystemTime* time, const char* format,
                          char* buffer, int32_t capacity) {
  return fake::AnswerDateTime(Call::GetTimeFormatA, fake::TimeText(fake::LcidWho(locale), flags, time),
                              format != nullptr, buffer, capacity);
}

SysLcid SysGetSystemDefaultLCID(void) {
  if (fake::CountedCallFails(Call::GetSystemDefaultLCID)) return 0;
  return fake::Script().systemLcid;
}

uint32_t SysGetTimeZoneInformation(SysTimeZoneInformation* info) {
  // A null `info` is counted, then refused like a scripted failure.
  if (fake::CountedCallFails(Call::GetTimeZoneInformation) || info == nullptr) return kTimeZoneIdInvalid;
  *info = fake::Script().zone;
  // Scripted apart from the rules in the zone, not worked out from a date, so a test sets whether
  // standard or daylight time is in force.
  return fake::Script().zoneResult;
}

SysBool SysGetComputerNameA(char* buffer, uint32_t* size) {
  if (fake::CountedCallFails(Call::GetComputerNameA)) return 0;
  // The UTF-8 bytes go out as they are and sizes count bytes, so a name with letters outside ASCII
  // is longer here than in the wide call.
  return fake::CopyName(fake::Script().computerName, buffer, size, false) ? 1 : 0;
}

SysBool SysGetUserNameA(char* buffer, uint32_t* size) {
  if (fake::CountedCallFails(Call::GetUserNameA)) return 0;
  return fake::CopyName(fake::Script().userName, buffer, size, true) ? 1 : 0;
}
