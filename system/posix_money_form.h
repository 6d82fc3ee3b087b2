// The money fields of LC_MONETARY as the Windows locale items write them:
// where the symbol and the sign go (LOCALE_ICURRENCY, LOCALE_INEGCURR,
// LOCALE_INEGSYMPRECEDES) and the grouping (LOCALE_SMONGROUPING). Pure work
// over the fields as the C library gives them: the caller reads them (from
// nl_langinfo, or from any locale of its choosing) and hands them in.
#pragma once

#include <stddef.h>
#include <stdint.h>

// A number field of LC_MONETARY, a char as in struct lconv: its value, or
// `unspecified` where the locale leaves it unspecified (CHAR_MAX, or the C
// locale's -1).
int PosixMonetaryNumber(char field, int unspecified);

// One sign's placement fields: p_cs_precedes, p_sep_by_space and p_sign_posn
// for positive amounts, the n_ ones for negative amounts. Unspecified fields
// count as symbol first, sign first, no space; out of range ones likewise.
struct PosixMoneyPlacement {
  char csPrecedes;  // nonzero: the symbol before the number
  char sepBySpace;  // 0 no space; 1 a space between the number and the symbol
                    // (or the symbol-and-sign pair where those are adjacent);
                    // 2 a space between the sign and what it is adjacent to
  char signPosn;    // 0 parentheses; the sign 1 before number and symbol,
                    // 2 after both, 3 just before the symbol, 4 just after it
};

// 1 when the symbol comes before the number, else 0.
uint32_t PosixSymbolPrecedes(const PosixMoneyPlacement& placement);

// LOCALE_ICURRENCY, the form (system/money_forms.h) of the fields' layout.
// The positive sign is left out (it is empty in practice): a space stands
// where the fields put one between the symbol and the number.
uint32_t PosixPositiveForm(const PosixMoneyPlacement& positive);

// LOCALE_INEGCURR, the form (system/money_forms.h) with the fields' order of
// sign, symbol and number, and their space where Windows has a form with it
// there; where it has none, the form without the space.
uint32_t PosixNegativeForm(const PosixMoneyPlacement& negative);

// The longest grouping text: eight sizes of up to three digits, the ";"
// between them, the final ";0" and the terminator.
constexpr size_t kPosixGroupingTextSize = 8 * 3 + 7 + 2 + 1;

// LOCALE_SMONGROUPING from the C grouping bytes (mon_grouping; null reads as
// empty). In C each byte is a group size from the right, the last one
// repeating when the string ends and grouping stopping at CHAR_MAX (or any
// size not above 0); in the Windows text a final ";0" marks repetition and
// its absence means no grouping past the last size:
//   {3,3} or {3} -> "3;0"   {3,2} -> "3;2;0"   {3,CHAR_MAX} -> "3"
//   {} or {CHAR_MAX} -> "0;0"
// Past the eighth size the eighth repeats. Writes the text, NUL-terminated,
// into `out`, which holds kPosixGroupingTextSize bytes at least.
void PosixGroupingText(const char* grouping, char* out);
