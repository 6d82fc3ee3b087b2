// The minor units of the currencies ISO 4217 lists as current (its list
// one): how many fraction digits an amount of each shows, 0 for JPY, 2 for
// EUR and USD, 3 for BHD, 4 for CLF. Codes the standard gives no minor unit
// ("N.A.": XAU, XDR, XTS and the other metals and units of account) and
// withdrawn codes are not in it.
#pragma once

#include <stdint.h>

struct MinorUnitsRow {
  char code[4];    // three ASCII capitals and a terminator
  int8_t digits;   // 0..4
};

// The digits of `code` (three ASCII capitals, no terminator needed), -1 for
// a code not in the table. A binary search over the letters: no host string
// is touched.
int32_t IsoMinorUnits(const char* code);

// Every row, sorted by code, and their number.
const MinorUnitsRow* IsoMinorUnitsTable(int32_t* count);
