// For each language tag on standard input, one a line: the currency ICU
// names for the locale it reads the tag as, and the symbol its currency
// format writes.
#include <stdio.h>
#include <unicode/ucurr.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

int main() {
  char tag[128];
  while (scanf("%127s", tag) == 1) {
    UErrorCode status = U_ZERO_ERROR;
    char locale[128];
    uloc_forLanguageTag(tag, locale, sizeof locale, nullptr, &status);
    UChar code[4] = {};
    ucurr_forLocale(locale, code, 4, &status);
    UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, locale, nullptr, &status);
    UChar symbol[64];
    const int32_t length = U_SUCCESS(status) ? unum_getSymbol(format, UNUM_CURRENCY_SYMBOL, symbol, 64, &status) : 0;
    unum_close(format);
    char utf8[256], codeText[8];
    u_strToUTF8(utf8, sizeof utf8, nullptr, symbol, length, &status);
    u_austrncpy(codeText, code, 4);
    if (U_SUCCESS(status) && code[0] != 0) printf("%s\t%s\t%s\n", tag, codeText, utf8);
  }
  return 0;
}
