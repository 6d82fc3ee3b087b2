// Reading a locale: the user's own texts by the wide call where start-up
// found it and by the ANSI call otherwise, its numbers and single characters
// by the ANSI call; a named locale's everything by GetLocaleInfoEx, as that
// locale's own data.
#include "locale/locale_reader.h"

#include <cstring>

#include "binding/host_binding.h"
#include "binding/startup.h"

namespace {

// No caller asks for more; a larger capacity is held to this.
enum : int32_t { kMaxCapacity = 256 };

// Room, in characters with the terminator, for a text item whose first
// character is read.
enum : int32_t { kFirstCharacterCapacity = 10 };

// The locale every read below asks about is named here, and only here: the
// user's by LOCALE_USER_DEFAULT, with the user's own settings; any other by
// its name, with LOCALE_NOUSEROVERRIDE, so that a chosen locale is that
// locale's own data in every item: the user's personal settings (Control
// Panel changes on Windows, the categories set apart on Linux) belong to the
// user, not to a customer whose locale has the same name.
int32_t ReadWide(LocaleRef locale, SysLctype item, char16_t* buffer, int32_t capacity) {
  if (locale.name == nullptr) return gWideEntryPoints.getLocaleInfoW(kLocaleUserDefault, item, buffer, capacity);
  if (gWideEntryPoints.getLocaleInfoEx == nullptr) return 0;
  return gWideEntryPoints.getLocaleInfoEx(locale.name, item | kLocaleNoUserOverride, buffer, capacity);
}

// The ANSI answer; a named locale's read wide: a number as its four bytes,
// a text unit by unit.
int32_t ReadAnsi(LocaleRef locale, SysLctype item, char* buffer, int32_t capacity) {
  if (locale.name == nullptr) return SysGetLocaleInfoA(kLocaleUserDefault, item, buffer, capacity);
  if (capacity <= 0 || capacity > kMaxCapacity) return 0;
  char16_t units[kMaxCapacity];
  if ((item & kLocaleReturnNumber) != 0) {
    constexpr int32_t kNumberBytes = sizeof(uint32_t);
    if (capacity < kNumberBytes || ReadWide(locale, item, units, kNumberBytes / sizeof(char16_t)) == 0) return 0;
    std::memcpy(buffer, units, kNumberBytes);
    return kNumberBytes;
  }
  const int32_t written = ReadWide(locale, item, units, capacity);
  if (written <= 0 || written > capacity) return 0;
  for (int32_t i = 0; i < written; ++i) buffer[i] = units[i] < 0x80 ? static_cast<char>(units[i]) : '?';
  return written;
}

// One or more items' text as the retrieval rule reads it: UTF-16 from the
// wide call where start-up resolved it, the ANSI bytes otherwise.
struct LocaleText {
  LocaleRef locale;
  bool wide;
  int32_t length;  // characters, terminator excluded
  char16_t units[kMaxCapacity];
  char bytes[kMaxCapacity];
};

void StartLocaleText(LocaleRef locale, LocaleText* text) {
  text->locale = locale;
  text->wide = locale.name != nullptr || gWideEntryPoints.getLocaleInfoW != nullptr;
  text->length = 0;
}

// Reads `item` into `text` at `offset` characters, with `capacity`
// characters (terminator included) left for it; false when the query fails
// or the value does not fit.
bool ReadLocaleText(SysLctype item, int32_t capacity, int32_t offset, LocaleText* text) {
  if (capacity <= 0 || offset < 0 || offset >= kMaxCapacity) return false;
  if (capacity > kMaxCapacity - offset) capacity = kMaxCapacity - offset;
  const int32_t written = text->wide ? ReadWide(text->locale, item, text->units + offset, capacity)
                                     : ReadAnsi(text->locale, item, text->bytes + offset, capacity);
  if (written <= 0 || written > capacity) return false;
  text->length = offset + written - 1;
  return true;
}

HostString BuildLocaleText(const LocaleText& text) {
  const uint32_t length = static_cast<uint32_t>(text.length);
  return text.wide ? HostBuildSystemText(text.units, length) : HostBuildSystemText(text.bytes, length);
}

}  // namespace

HostString QueryLocaleText(LocaleRef locale, SysLctype item, int32_t capacity) {
  LocaleText text;
  StartLocaleText(locale, &text);
  if (!ReadLocaleText(item, capacity, 0, &text)) return nullptr;
  return BuildLocaleText(text);
}

HostString QueryLocaleTextPair(LocaleRef locale, SysLctype first, SysLctype second, int32_t capacity) {
  LocaleText text;
  StartLocaleText(locale, &text);
  if (!ReadLocaleText(first, capacity, 0, &text)) return nullptr;
  const int32_t firstLength = text.length;
  if (firstLength == 0) return nullptr;
  if (text.wide) {
    text.units[firstLength] = u'-';
  } else {
    text.bytes[firstLength] = '-';
  }
  if (!ReadLocaleText(second, capacity, firstLength + 1, &text) || text.length == firstLength + 1) {
    text.length = firstLength;
  }
  return BuildLocaleText(text);
}

bool FindNamedLocale(const char* tag, char16_t* name) {
  // Systems before the name-based calls know no locale by name.
  if (gWideEntryPoints.getLocaleInfoEx == nullptr || gWideEntryPoints.isValidLocaleName == nullptr) return false;
  int32_t length = 0;
  while (length + 1 < kLocaleNameMaxLength && tag[length] != '\0') ++length;
  for (int32_t i = 0; i < length; ++i) name[i] = static_cast<char16_t>(tag[i]);
  for (int32_t i = length; i < kLocaleNameMaxLength; ++i) name[i] = u'\0';
  return gWideEntryPoints.isValidLocaleName(name) != 0;
}

bool QueryLocaleNumber(LocaleRef locale, SysLctype item, int32_t* value) {
  char buffer[4] = {};
  if (ReadAnsi(locale, item | kLocaleReturnNumber, buffer, sizeof buffer) == 0) return false;
  std::memcpy(value, buffer, sizeof *value);
  return true;
}

int32_t QueryLocaleBytes(LocaleRef locale, SysLctype item, char* buffer, int32_t capacity) {
  return ReadAnsi(locale, item, buffer, capacity);
}

char QueryLocaleFirstCharacter(LocaleRef locale, SysLctype item) {
  char buffer[kFirstCharacterCapacity] = {};
  if (ReadAnsi(locale, item, buffer, sizeof buffer) == 0) return 0;
  return buffer[0];
}

// By the locale's number, not by the user default's name: the one read that
// asks for the LCIDs.
char QueryUserLcidCharacter(SysLctype item) {
  SysLcid locale = SysGetUserDefaultLCID();
  if (locale == 0) locale = SysGetSystemDefaultLCID();
  char buffer[2] = {0, 0};
  if (SysGetLocaleInfoA(locale, item, buffer, sizeof buffer) == 0) return 0;
  return buffer[0];
}

namespace {

// A date (`date`) or a time written by the system; see QueryDateText. As
// the texts above: the user's by LOCALE_USER_DEFAULT, any other by its name
// and with its own data.
HostString QueryDateOrTime(LocaleRef locale, const SysSystemTime& t, bool date, uint32_t flags) {
  const WideEntryPoints& calls = gWideEntryPoints;
  char16_t units[kMaxCapacity];
  int32_t written = 0;
  if (locale.name != nullptr) {
    flags |= kLocaleNoUserOverride;
    if (date && calls.getDateFormatEx != nullptr) {
      written = calls.getDateFormatEx(locale.name, flags, &t, nullptr, units, kMaxCapacity, nullptr);
    } else if (!date && calls.getTimeFormatEx != nullptr) {
      written = calls.getTimeFormatEx(locale.name, flags, &t, nullptr, units, kMaxCapacity);
    }
  } else if (date ? calls.getDateFormatW != nullptr : calls.getTimeFormatW != nullptr) {
    written = date ? calls.getDateFormatW(kLocaleUserDefault, flags, &t, nullptr, units, kMaxCapacity)
                   : calls.getTimeFormatW(kLocaleUserDefault, flags, &t, nullptr, units, kMaxCapacity);
  } else {
    char bytes[kMaxCapacity];
    written = date ? SysGetDateFormatA(kLocaleUserDefault, flags, &t, nullptr, bytes, kMaxCapacity)
                   : SysGetTimeFormatA(kLocaleUserDefault, flags, &t, nullptr, bytes, kMaxCapacity);
    if (written <= 0 || written > kMaxCapacity) return nullptr;
    return HostBuildSystemText(bytes, static_cast<uint32_t>(written - 1));
  }
  if (written <= 0 || written > kMaxCapacity) return nullptr;
  return HostBuildSystemText(units, static_cast<uint32_t>(written - 1));
}

}  // namespace

HostString QueryDateText(LocaleRef locale, const SysSystemTime& date, bool longFormat) {
  return QueryDateOrTime(locale, date, true, longFormat ? kDateLongDate : kDateShortDate);
}

HostString QueryTimeText(LocaleRef locale, const SysSystemTime& time) { return QueryDateOrTime(locale, time, false, 0); }
