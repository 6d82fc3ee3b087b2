// LC_MONETARY's placement and grouping fields as the Windows money items
// (see posix_money_form.h).
#include "system/posix_money_form.h"

#include <climits>
#include <cstring>

#include "system/money_forms.h"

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

// The form of `forms` (`count` of them) written `layout`; -1 for none.
int32_t FormOf(const char* const* forms, int32_t count, const char* layout) {
  for (int32_t form = 0; form < count; ++form) {
    if (std::strcmp(forms[form], layout) == 0) return form;
  }
  return -1;
}

// The layout the C fields give for a negative amount, in the language of
// the forms: the sign before both, after both, just before or just after
// the symbol, or parentheses around both; with sep_by_space 1 a space
// between the number and the symbol (or the symbol-and-sign pair), with 2
// one between the sign and what it stands beside. At most one space.
void NegativeLayout(const Placement& p, char* out) {
  const char* core = p.precedes ? (p.sep == 1 ? "$ N" : "$N") : (p.sep == 1 ? "N $" : "N$");
  const char* numberSpace = p.sep == 1 ? " " : "";
  const char* signSpace = p.sep == 2 ? " " : "";
  // The sign and the symbol it stands beside (sign_posn 3 and 4).
  const char* pair[] = {p.posn == 3 ? "-" : "$", signSpace, p.posn == 3 ? "$" : "-"};
  const char* parts[5] = {};
  if (p.posn == 0) {
    parts[0] = "(", parts[1] = core, parts[2] = ")";
  } else if (p.posn == 1) {
    parts[0] = "-", parts[1] = signSpace, parts[2] = core;
  } else if (p.posn == 2) {
    parts[0] = core, parts[1] = signSpace, parts[2] = "-";
  } else if (p.precedes) {
    parts[0] = pair[0], parts[1] = pair[1], parts[2] = pair[2], parts[3] = numberSpace, parts[4] = "N";
  } else {
    parts[0] = "N", parts[1] = numberSpace, parts[2] = pair[0], parts[3] = pair[1], parts[4] = pair[2];
  }
  for (const char* part : parts) {
    for (; part != nullptr && *part != '\0'; ++part) *out++ = *part;
  }
  *out = '\0';
}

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
  const char* layout = p.precedes ? (space ? "$ N" : "$N") : (space ? "N $" : "N$");
  return static_cast<uint32_t>(FormOf(kPositiveCurrencyForms, kPositiveCurrencyFormCount, layout));
}

// Where Windows has no form with the space in that place, the form keeps the
// order of sign, symbol and number and drops the space.
uint32_t PosixNegativeForm(const PosixMoneyPlacement& negative) {
  char layout[8];
  NegativeLayout(Resolve(negative), layout);
  int32_t form = FormOf(kNegativeCurrencyForms, kNegativeCurrencyFormCount, layout);
  if (form < 0) {
    char* w = layout;
    for (const char* c = layout; *c != '\0'; ++c)
      if (*c != ' ') *w++ = *c;
    *w = '\0';
    form = FormOf(kNegativeCurrencyForms, kNegativeCurrencyFormCount, layout);
  }
  return static_cast<uint32_t>(form);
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
