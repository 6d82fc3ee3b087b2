// The cursor over a host string (text_cursor.h): Len once, Mid a character
// at a time, the two read last held, comparisons through the host.
#include "binding/text_cursor.h"

#include <cstring>

#include "binding/host_binding.h"
#include "binding/host_text.h"

// Reads host strings a character at a time through two cached slots and matches each character
// against strings built on demand. The matching functions take their character from
// CursorCharacter, which fills and reorders the slots, so the string it returns still belongs to
// the cursor. The two whole-text readers run a cursor of their own from start to end, copying the
// matched characters into a byte buffer.
void CursorStart(TextCursor* cursor, HostString text) { CursorStartWithLength(cursor, text, HostLen(text)); }

void CursorStartWithLength(TextCursor* cursor, HostString text, int32_t length) {
  cursor->text = text;
  cursor->length = length;
  for (int32_t k = 0; k < 2; ++k) {
    // Position 0 marks a slot as empty: CursorCharacter turns away positions below 1, so it can
    // never match one.
    cursor->at[k] = 0;
    cursor->character[k] = nullptr;
  }
}

void CursorEnd(TextCursor* cursor) {
  for (int32_t k = 0; k < 2; ++k) {
    HostUnlockString(cursor->character[k]);
    // Clearing the slots keeps a second CursorEnd from releasing the same strings twice.
    cursor->at[k] = 0;
    cursor->character[k] = nullptr;
  }
}

HostString CursorCharacter(TextCursor* cursor, int32_t position) {
  if (position < 1 || position > cursor->length) return nullptr;
  if (cursor->at[0] == position) return cursor->character[0];
  // With positions 5 and 4 held, reading 4 skips Mid and only swaps the slots to 4 and 5; reading
  // 6 next drops 5.
  if (cursor->at[1] != position) {
    // The older of the two makes room.
    HostUnlockString(cursor->character[1]);
    cursor->character[1] = HostMid(cursor->text, position, 1);
    cursor->at[1] = position;
  }
  const HostString character = cursor->character[1];
  cursor->character[1] = cursor->character[0];
  cursor->at[1] = cursor->at[0];
  cursor->character[0] = character;
  cursor->at[0] = position;
  return character;
}

bool IsKeptCharacter(HostString s, HostString* kept, char32_t c) {
  // A failed build leaves `*kept` null, so this call answers false and the next one tries again.
  if (*kept == nullptr) *kept = BuildCharacterText(c);
  return *kept != nullptr && HostStringsEqual(s, *kept);
}

bool CursorIs(TextCursor* cursor, int32_t position, HostString* kept, char32_t c) {
  HostString character = CursorCharacter(cursor, position);
  return character != nullptr && IsKeptCharacter(character, kept, c);
}

// Where the host's comparison has been seen to order by code point, a
// binary search over the set's kept strings (ascending, as the set is);
// elsewhere each character of the set compared for equality, in the set's
// order, relying on the comparison for "equal or not" alone.
int32_t CursorWhich(TextCursor* cursor, int32_t position, const CharacterSet& set, HostString* kept) {
  HostString character = CursorCharacter(cursor, position);
  if (character == nullptr) return -1;
  if (HostOrdersByCodePoint()) {
    int32_t low = 0;
    int32_t high = set.count - 1;
    while (low <= high) {
      // For the ten digits and "7", the middle is index 4, then 7, which matches on the second
      // comparison.
      const int32_t middle = low + (high - low) / 2;
      if (kept[middle] == nullptr) kept[middle] = BuildCharacterText(set.characters[middle]);
      // Without this string there is no order to pick a half by, so the search ends as if nothing
      // matched.
      if (kept[middle] == nullptr) return -1;
      const int32_t order = HostStringCompare(character, kept[middle]);
      if (order == 0) return middle;
      if (order < 0) {
        high = middle - 1;
      } else {
        low = middle + 1;
      }
    }
    return -1;
  }
  for (int32_t k = 0; k < set.count; ++k) {
    if (IsKeptCharacter(character, &kept[k], set.characters[k])) return k;
  }
  return -1;
}

int32_t ReadSetText(HostString text, const CharacterSet& set, HostString* kept, char* out, int32_t capacity) {
  TextCursor cursor;
  CursorStart(&cursor, text);
  const int32_t length = cursor.length;
  int32_t read = 0;
  // Strictly less, to leave room for the terminator: a capacity of 4 takes at most 3 characters.
  if (capacity > 0 && length >= 0 && length < capacity) {
    for (; read < length; ++read) {
      const int32_t match = CursorWhich(&cursor, read + 1, set, kept);
      if (match < 0 || set.characters[match] >= 0x80) break;
      out[read] = static_cast<char>(set.characters[match]);
    }
  }
  CursorEnd(&cursor);
  // On failure `out` may already hold some characters, without a terminator.
  if (capacity <= 0 || length < 0 || length >= capacity || read < length) return -1;
  out[length] = '\0';
  return length;
}

bool CursorWordAt(TextCursor* cursor, int32_t position, HostString word, int32_t wordLength) {
  // In a text of 5 characters, a word of 3 can start no later than position 3.
  if (wordLength <= 0 || position < 1 || position > cursor->length - wordLength + 1) return false;
  if (wordLength == 1) {
    HostString character = CursorCharacter(cursor, position);
    return character != nullptr && HostStringsEqual(character, word);
  }
  HostString piece = HostMid(cursor->text, position, wordLength);
  const bool same = HostStringsEqual(piece, word);
  HostUnlockString(piece);
  return same;
}

bool CursorSameAs(TextCursor* cursor, int32_t position, TextCursor* other, int32_t otherPosition) {
  // `mine` outlives the next read even when both cursors are the same one, because that read only
  // moves it to the second slot.
  HostString mine = CursorCharacter(cursor, position);
  if (mine == nullptr) return false;
  HostString theirs = CursorCharacter(other, otherPosition);
  return theirs != nullptr && HostStringsEqual(mine, theirs);
}

HostString CursorPiece(const TextCursor* cursor, int32_t position, int32_t count) {
  return HostMid(cursor->text, position, count);
}

int32_t ReadAsciiText(HostString text, const char* allowed, char* out, int32_t capacity) {
  TextCursor cursor;
  CursorStart(&cursor, text);
  const int32_t length = cursor.length;
  enum : int32_t { kMostAllowed = 128 };
  const int32_t kinds = static_cast<int32_t>(std::strlen(allowed));
  // `candidates` has one place per allowed character, so a longer `allowed` is refused before the
  // array is indexed.
  if (capacity <= 0 || length < 0 || length >= capacity || kinds > kMostAllowed) {
    CursorEnd(&cursor);
    return -1;
  }
  HostString candidates[kMostAllowed] = {};
  int32_t read = 0;
  for (; read < length; ++read) {
    int32_t match = -1;
    for (int32_t k = 0; k < kinds && match < 0; ++k) {
      // The cast to unsigned char keeps a negative char from widening into a huge code point.
      if (CursorIs(&cursor, read + 1, &candidates[k], static_cast<unsigned char>(allowed[k]))) match = k;
    }
    if (match < 0) break;
    out[read] = allowed[match];
  }
  CursorEnd(&cursor);
  for (int32_t k = 0; k < kinds; ++k) HostUnlockString(candidates[k]);
  if (read < length) return -1;
  out[length] = '\0';
  return length;
}
