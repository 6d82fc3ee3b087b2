// The Windows buffer rules of GetLocaleInfo and of the name calls
// (GetComputerName, GetUserName, GetUserNameEx), written once for the layers
// that answer those calls themselves: posix.cpp and its posix_*.cpp, and
// fake.cpp. win32.cpp hands the calls to Windows, which applies its own.
//
// A layer finds the value and describes its text as a SysText; these
// functions decide the rest: the capacity, the terminator, the size query,
// what a buffer too small gives, the four-byte number, the name calls' sizes.
//
// Plug-in code: no exceptions, no allocation, silent failure.
#pragma once

#include <stdint.h>

#include "system/system.h"

// The flags an item number may carry that change the form of the answer,
// never the value: a layer looks the item up without them.
constexpr uint32_t kLocaleItemFlags = kLocaleReturnNumber | kLocaleNoUserOverride | kLocaleUseCpAcp;

// A text in the units of one call: char for the ANSI calls, char16_t for the
// wide ones. `write(source, out, room)` yields the text's length in units,
// terminator excluded, and writes those units to `out` when the length is at
// most `room`; when it is longer, `out` may hold a leading part afterwards or
// be left alone. To measure, `out` is null and `room` 0. `source` is the
// layer's own record; the rules only hand it back to `write`.
template <typename Unit>
struct SysText {
  const void* source;
  int32_t (*write)(const void* source, Unit* out, int32_t room);
};

// What a layer found for one GetLocaleInfo query.
template <typename Unit>
struct SysLocaleValue {
  SysText<Unit> text;  // `write` null: no text in this call's units
  bool numeric;        // a number too: what kLocaleReturnNumber answers
  uint32_t number;
};

// GetLocaleInfo's arguments: a negative capacity, or no buffer where the
// capacity promises one, fails the call before anything is looked up.
bool SysLocaleBufferUsable(const void* buffer, int32_t capacity);

// GetLocaleInfo's answer for `value` (null: the layer has none, the call
// fails), `item` with its flags, a buffer that passed SysLocaleBufferUsable.
// The text: capacity 0 asks for the units the text and its terminator need;
// when they fit they are written and counted, otherwise the call fails (0),
// never with a cut text. With kLocaleReturnNumber: the 32-bit number, in the
// first four bytes of the buffer, which is 4 / sizeof(Unit) units; capacity
// 0 asks for that many, fewer fail, and so does a value that is no number.
int32_t SysAnswerLocaleValue(SysLctype item, const SysLocaleValue<char>* value, char* buffer, int32_t capacity);
int32_t SysAnswerLocaleValue(SysLctype item, const SysLocaleValue<char16_t>* value, char16_t* buffer,
                             int32_t capacity);

// The name calls: `*size` is the buffer's capacity in units on the way in.
// When the name and its terminator fit they are written, the call succeeds
// and `*size` becomes the name's length, its terminator counted where
// `countTerminator` says so (GetUserName counts it, GetComputerName and
// GetUserNameEx do not). When they do not fit, or there is no buffer, the
// call fails and `*size` becomes the units needed, terminator included. A
// null `size` fails and nothing is written.
SysBool SysAnswerName(const SysText<char>& name, char* buffer, uint32_t* size, bool countTerminator);
SysBool SysAnswerName(const SysText<char16_t>& name, char16_t* buffer, uint32_t* size, bool countTerminator);
