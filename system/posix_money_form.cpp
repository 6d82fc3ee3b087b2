// LC_MONETARY's placement and grouping fields as the Windows money items
// (see posix_money_form.h).
#include "system/posix_money_form.h"

#include <climits>
#include <cstring>

namespace {

// The fields that say where symbol, sign and space go, unspecified and out
// of range ones replaced.
struct Placement {
  bool precedes;
  int sep;   // 0 .. 2
  int posn;  // 0 .. 4
};

Placement Resolve(const PosixMoneyPlacement& fields) {
  Placement p;
  p.precedes = PosixMonetaryNumber(fields.csPrecedes, 1) != 0;
  p.sep = PosixMonetaryNumber(fields.sepBySpace, 0);
  p.posn = PosixMonetaryNumber(fields.signPosn, 1);
  if (p.sep > 2) p.sep = 0;
  if (p.posn > 4) p.posn = 1;
  return p;
}

// The layout the C fields give for a negative amount ($ the symbol, N the
// number) and the form chosen:
//
//   symbol after the number (n_cs_precedes 0)
//   sign_posn:      0         1         2         3         4
//   sep 0       (N$)  4   -N$   5   N$-   7   N-$   6   N$-   7
//   sep 1       (N $) 15  -N $  8   N $-  10  N -$  6*  N $-  10
//   sep 2       (N$)  4   - N$  5*  N$ -  7*  N- $  13  N$ -  7*
//
//   symbol before the number (n_cs_precedes 1)
//   sign_posn:      0         1         2         3         4
//   sep 0       ($N)  0   -$N   1   $N-   3   -$N   1   $-N   2
//   sep 1       ($ N) 14  -$ N  9   $ N-  11  -$ N  9   $- N  16
//   sep 2       ($N)  0   - $N  1*  $N -  3*  - $N  1*  $ -N  12
//
// * Windows has no form with the space in that place: the form keeps the
//   order of sign, symbol and number and drops the space.
const uint8_t kNegativeForm[2][3][5] = {
    {{4, 5, 7, 6, 7}, {15, 8, 10, 6, 10}, {4, 5, 7, 13, 7}},
    {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 16}, {0, 1, 3, 1, 12}},
};

}  // namespace

int PosixMonetaryNumber(char field, int unspecified) {
  const int v = static_cast<signed char>(field);
  return (v < 0 || v == CHAR_MAX) ? unspecified : v;
}

uint32_t PosixSymbolPrecedes(const PosixMoneyPlacement& placement) { return Resolve(placement).precedes ? 1 : 0; }

// With an empty sign, a space between symbol and number is there always with
// sep_by_space 1, and with 2 only where the sign sits between them.
uint32_t PosixPositiveForm(const PosixMoneyPlacement& positive) {
  const Placement p = Resolve(positive);
  const bool space = p.sep == 1 || (p.sep == 2 && (p.precedes ? p.posn == 4 : p.posn == 3));
  return p.precedes ? (space ? 2 : 0) : (space ? 3 : 1);
}

uint32_t PosixNegativeForm(const PosixMoneyPlacement& negative) {
  const Placement p = Resolve(negative);
  return kNegativeForm[p.precedes ? 1 : 0][p.sep][p.posn];
}

void PosixGroupingText(const char* grouping, char* out) {
  int sizes[8];
  int count = 0;
  bool repeats = true;
  for (const char* p = grouping != nullptr ? grouping : ""; *p != '\0'; ++p) {
    const int size = static_cast<signed char>(*p);
    if (size <= 0 || size == CHAR_MAX) {
      repeats = false;
      break;
    }
    if (count == 8) break;
    sizes[count++] = size;
  }
  if (count == 0) {
    std::strcpy(out, "0;0");
    return;
  }
  // A repeated final size is the same as repeating it once.
  if (repeats)
    while (count >= 2 && sizes[count - 1] == sizes[count - 2]) --count;
  char* w = out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) *w++ = ';';
    if (sizes[i] >= 100) *w++ = static_cast<char>('0' + sizes[i] / 100);
    if (sizes[i] >= 10) *w++ = static_cast<char>('0' + sizes[i] / 10 % 10);
    *w++ = static_cast<char>('0' + sizes[i] % 10);
  }
  if (repeats) {
    *w++ = ';';
    *w++ = '0';
  }
  *w = '\0';
}
