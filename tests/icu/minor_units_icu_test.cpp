// The table of ISO 4217 minor units against ICU's currency data (CLDR), which
// this project did not write: every row agrees with ICU's standard fraction
// digits or is named below with the reason it differs, and every code ICU
// counts as current legal tender is in the table or named below as withdrawn.
#include <gtest/gtest.h>
#include <unicode/ucurr.h>
#include <unicode/uenum.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "money/minor_units.h"

namespace {

// Where CLDR records the digits in customary use and the standard keeps a
// minor unit nobody counts in any more: ICU gives 0.
struct Difference {
  const char* code;
  int32_t icuDigits;
  const char* reason;
};
const Difference kCldrDiffers[] = {
    {"AFN", 0, "the pul is not used"},
    {"ALL", 0, "the qindarka is not used"},
    {"IQD", 0, "the fils is not used; the standard keeps 3"},
    {"IRR", 0, "the dinar is not used"},
    {"KPW", 0, "the chon is not used"},
    {"LAK", 0, "the att is not used"},
    {"LBP", 0, "the piastre is not used"},
    {"MGA", 0, "the iraimbilanja (a fifth, which the standard writes as 2 digits) is not used"},
    {"MMK", 0, "the pya is not used"},
    {"RSD", 0, "the para is not used"},
    {"SOS", 0, "the senti is not used"},
    {"SYP", 0, "the piastre is not used"},
    {"YER", 0, "the fils is not used"},
};

// Rows newer than the ICU data this test may run with: where ICU does not
// know the code at all, there is nothing to compare.
const char* const kNewerThanSomeIcu[] = {
    "ZWG",  // Zimbabwe Gold, issued in 2024
    "XCG",  // the Caribbean guilder, replacing ANG from 2025
};

// Codes ICU may still count as current that the standard has withdrawn.
struct Withdrawn {
  const char* code;
  const char* reason;
};
const Withdrawn kWithdrawn[] = {
    {"HRK", "Croatia uses the euro since 2023-01-01"},
    {"SLL", "replaced by SLE, the redenominated leone, in 2022; removed from the list in 2024"},
    {"VEF", "replaced by VES in 2018"},
    {"ZWL", "replaced by ZWG in 2024"},
};

std::set<std::string> IcuCodes(uint32_t kinds) {
  std::set<std::string> codes;
  UErrorCode status = U_ZERO_ERROR;
  UEnumeration* list = ucurr_openISOCurrencies(kinds, &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  int32_t length = 0;
  while (const char* code = uenum_next(list, &length, &status)) codes.emplace(code, static_cast<size_t>(length));
  uenum_close(list);
  return codes;
}

int32_t IcuDigits(std::string_view code) {
  const UChar units[4] = {static_cast<UChar>(code[0]), static_cast<UChar>(code[1]), static_cast<UChar>(code[2]), 0};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t digits = ucurr_getDefaultFractionDigitsForUsage(units, UCURR_USAGE_STANDARD, &status);
  return U_SUCCESS(status) ? digits : -1;
}

std::map<std::string, int32_t> TableRows() {
  int32_t count = 0;
  const MinorUnitsRow* rows = IsoMinorUnitsTable(&count);
  std::map<std::string, int32_t> table;
  for (int32_t i = 0; i < count; ++i) table[rows[i].code] = rows[i].digits;
  return table;
}

TEST(MinorUnitsAgainstIcu, EveryRowHasIcusDigitsOrItsDifferenceIsNamed) {
  const std::set<std::string> known = IcuCodes(UCURR_ALL);
  std::map<std::string, const Difference*> differs;
  for (const Difference& d : kCldrDiffers) differs[d.code] = &d;
  const std::set<std::string> newer(std::begin(kNewerThanSomeIcu), std::end(kNewerThanSomeIcu));
  int32_t compared = 0;
  for (const auto& [code, digits] : TableRows()) {
    SCOPED_TRACE(code);
    if (known.count(code) == 0) {
      EXPECT_EQ(newer.count(code), 1u) << "ICU does not know the code";
      continue;
    }
    ++compared;
    const int32_t icu = IcuDigits(code);
    const auto named = differs.find(code);
    if (named == differs.end()) {
      EXPECT_EQ(digits, icu) << "the table and ICU differ, and the difference is not named";
    } else {
      EXPECT_EQ(icu, named->second->icuDigits) << "ICU no longer gives the digits named (" << named->second->reason
                                               << ")";
      EXPECT_NE(digits, icu) << "named as a difference, but the table and ICU agree";
    }
  }
  for (const Difference& d : kCldrDiffers) EXPECT_EQ(TableRows().count(d.code), 1u) << d.code << " is no row";
  std::printf("minor units: %d rows compared with ICU %s, %zu differences named\n", compared, U_ICU_VERSION,
              std::size(kCldrDiffers));
}

TEST(MinorUnitsAgainstIcu, EveryCurrentCodeOfIcuIsARowOrNamedAsWithdrawn) {
  const std::map<std::string, int32_t> table = TableRows();
  std::set<std::string> withdrawn;
  for (const Withdrawn& w : kWithdrawn) {
    withdrawn.insert(w.code);
    EXPECT_EQ(table.count(w.code), 0u) << w.code << " is named as withdrawn and is a row";
  }
  const std::set<std::string> current = IcuCodes(UCURR_COMMON | UCURR_NON_DEPRECATED);
  EXPECT_GT(current.size(), 140u);
  for (const std::string& code : current) {
    EXPECT_TRUE(table.count(code) == 1 || withdrawn.count(code) == 1) << code << ": current in ICU, not in the table";
  }
}

// The lookup finds every row, and no other code ICU knows (metals, units of
// account, withdrawn codes) nor codes around the table's ends.
TEST(MinorUnitsAgainstIcu, TheLookupFindsExactlyTheRows) {
  const std::map<std::string, int32_t> table = TableRows();
  for (const auto& [code, digits] : table) EXPECT_EQ(IsoMinorUnits(code.c_str()), digits) << code;
  std::set<std::string> others = IcuCodes(UCURR_ALL);
  others.insert({"AAA", "ADZ", "AEC", "ZWH", "ZZZ", "XAU", "XDR", "XXX"});
  for (const std::string& code : others) {
    if (table.count(code) == 0) {
      EXPECT_EQ(IsoMinorUnits(code.c_str()), -1) << code;
    }
  }
}

}  // namespace
