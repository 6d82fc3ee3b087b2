// The Windows buffer rules (see buffer_rules.h), one body for both unit
// types.
#include "system/buffer_rules.h"

#include <string.h>

namespace {

template <typename Unit>
int32_t AnswerNumber(uint32_t number, Unit* buffer, int32_t capacity) {
  // Four units for char, two for char16_t.
  constexpr int32_t kUnits = sizeof(uint32_t) / sizeof(Unit);
  if (capacity == 0) return kUnits;
  if (capacity < kUnits) return 0;
  // Copied bytewise, since a char buffer need not be aligned for a uint32_t. No terminator follows
  // the number.
  memcpy(buffer, &number, sizeof number);
  return kUnits;
}

template <typename Unit>
int32_t AnswerText(const SysText<Unit>& text, Unit* buffer, int32_t capacity) {
  // Tested before the size query, so an absent text fails that query too instead of reporting one
  // unit.
  if (text.write == nullptr) return 0;
  if (capacity == 0) return text.write(text.source, nullptr, 0) + 1;
  // One unit is held back for the terminator. "Sunday" has 6 units: capacity 7 leaves room 6,
  // succeeds and returns 7, while capacity 6 leaves room 5 and returns 0.
  const int32_t room = capacity - 1;
  const int32_t length = text.write(text.source, buffer, room);
  if (length > room) return 0;
  buffer[length] = Unit{};
  return length + 1;
}

template <typename Unit>
int32_t AnswerValue(SysLctype item, const SysLocaleValue<Unit>* value, Unit* buffer, int32_t capacity) {
  if (value == nullptr) return 0;
  // The flag picks the form before capacity is considered, so asking a non-number for its size as
  // a number fails as well.
  if ((item & kLocaleReturnNumber) != 0) return value->numeric ? AnswerNumber(value->number, buffer, capacity) : 0;
  return AnswerText(value->text, buffer, capacity);
}

template <typename Unit>
SysBool AnswerName(const SysText<Unit>& name, Unit* buffer, uint32_t* size, bool countTerminator) {
  if (size == nullptr) return 0;
  // Room for the name, the terminator set apart; a capacity past INT32_MAX
  // holds any name there is.
  const uint32_t capacity = *size;
  // The test for a positive capacity also keeps capacity - 1 from wrapping around.
  if (buffer != nullptr && capacity > 0) {
    const int32_t room = capacity - 1 > INT32_MAX ? INT32_MAX : static_cast<int32_t>(capacity - 1);
    const int32_t length = name.write(name.source, buffer, room);
    if (length <= room) {
      buffer[length] = Unit{};
      *size = static_cast<uint32_t>(length) + (countTerminator ? 1 : 0);
      // For "tester" with capacity 7, *size is now 7 with the terminator counted and 6 without;
      // with capacity 6 the call fails and *size becomes 7 either way.
      return 1;
    }
    *size = static_cast<uint32_t>(length) + 1;
    return 0;
  }
  *size = static_cast<uint32_t>(name.write(name.source, nullptr, 0)) + 1;
  return 0;
}

}  // namespace

bool SysLocaleBufferUsable(const void* buffer, int32_t capacity) {
  return capacity == 0 || (capacity > 0 && buffer != nullptr);
}

int32_t SysAnswerLocaleValue(SysLctype item, const SysLocaleValue<char>* value, char* buffer, int32_t capacity) {
  return AnswerValue(item, value, buffer, capacity);
}

int32_t SysAnswerLocaleValue(SysLctype item, const SysLocaleValue<char16_t>* value, char16_t* buffer,
                             int32_t capacity) {
  return AnswerValue(item, value, buffer, capacity);
}

SysBool SysAnswerName(const SysText<char>& name, char* buffer, uint32_t* size, bool countTerminator) {
  return AnswerName(name, buffer, size, countTerminator);
}

SysBool SysAnswerName(const SysText<char16_t>& name, char16_t* buffer, uint32_t* size, bool countTerminator) {
  return AnswerName(name, buffer, size, countTerminator);
}
