// Reading a host string the plug-in was given (a caller's pattern, the text
// Parse reads, a tag, a currency code or symbol), the one way the plug-in
// reads host text: its length asked once, its characters one at a time
// (Mid), each compared through the host with strings the plug-in keeps (the
// characters it reads by) or with another text. The cursor releases every
// string it reads; the caller releases only what a name says it gets.
//
// The two characters read last are held, so that reading a character,
// looking at the next and coming back costs no second Mid.
#pragma once

#include <stdint.h>

#include "binding/host_types.h"

struct TextCursor {
  HostString text;  // the caller's; never released here
  int32_t length;   // Len of `text`, asked once
  // The characters held, the one read last first: position (1-based, 0 for
  // none) and the character there, with the cursor's reference.
  int32_t at[2];
  HostString character[2];
};

// Starts reading `text` (Len is asked here). Every cursor is ended with
// CursorEnd.
void CursorStart(TextCursor* cursor, HostString text);
// The same for a text whose length (Len's answer) the caller kept.
void CursorStartWithLength(TextCursor* cursor, HostString text, int32_t length);
// Releases the characters the cursor holds.
void CursorEnd(TextCursor* cursor);

// The character at `position` (1..length) as a host string the cursor
// keeps: it stays valid until two other positions have been read or the
// cursor ends. Null outside the text, or where the host gives none.
HostString CursorCharacter(TextCursor* cursor, int32_t position);

// Whether the character at `position` is `c`: compared through the host with
// the plug-in's own string of `c`, which `*kept` holds (built there on first
// use; whoever owns `*kept` releases it). False outside the text.
bool CursorIs(TextCursor* cursor, int32_t position, HostString* kept, char32_t c);

// A set of characters a text is read by: their code points in ascending
// order. The strings the plug-in compares them through are kept by whoever
// owns the set's use (an instance record), one per character, built on
// first use and released by that owner.
struct CharacterSet {
  const char32_t* characters;  // ascending, no repeats
  int32_t count;
};

// Which character of `set` stands at `position`: its index in the set, or
// -1 where none does (or outside the text). `kept` holds `set.count`
// strings, the plug-in's own string of each character, built there on
// first use. Every text the plug-in reads by a set of characters asks this,
// so that how the host's comparison is used is decided in one place.
int32_t CursorWhich(TextCursor* cursor, int32_t position, const CharacterSet& set, HostString* kept);

// Whether `word` (`wordLength` characters, at least one) stands at
// `position`: one comparison of the piece of the text there with it.
bool CursorWordAt(TextCursor* cursor, int32_t position, HostString word, int32_t wordLength);

// Whether the character at `position` equals the one at `otherPosition` of
// `other`'s text (both inside their texts).
bool CursorSameAs(TextCursor* cursor, int32_t position, TextCursor* other, int32_t otherPosition);

// `count` characters from `position` on, as a new string with one reference
// for the caller.
HostString CursorPiece(const TextCursor* cursor, int32_t position, int32_t count);

// Whether the whole host string `s` is `c`, compared as CursorIs compares.
bool IsKeptCharacter(HostString s, HostString* kept, char32_t c);

// Reads a caller's text whose every character is one of `set`'s ASCII
// characters, each found as CursorWhich finds it through the strings `kept`
// holds across calls: its characters into `out` with a terminator, and its
// length; -1 when any other character stands in it, a character cannot be
// read, or the text needs more than `capacity` bytes with the terminator.
int32_t ReadSetText(HostString text, const CharacterSet& set, HostString* kept, char* out, int32_t capacity);

// Reads a caller's text whose every character is one of `allowed` (ASCII):
// its characters into `out` with a terminator, and its length; -1 when any
// other character stands in it, a character cannot be read, or the text
// needs more than `capacity` bytes with the terminator. Each character is
// compared, through the host, with the allowed ones in their order (one
// string built per allowed character met), so a text of n characters costs
// at most n times the allowed characters' count of comparisons. Where the
// host compares without case, a letter reads as the first of its two cases
// in `allowed`.
int32_t ReadAsciiText(HostString text, const char* allowed, char* out, int32_t capacity);
