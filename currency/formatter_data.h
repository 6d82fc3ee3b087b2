// The record a CurrencyFormatter instance holds, and the rules of what it
// keeps: a value is filled on first use and kept, and a change of locale or
// currency lets everything kept go at once.
#pragma once

#include "binding/host_types.h"
#include "currency/currency_pattern.h"
#include "locale/locale_reader.h"
#include "money/amount_grammar.h"
#include "money/pattern_grammar.h"
#include "system/locale_items.h"

// The currency an instance was told to use (UseCurrency) in place of its
// locale's own.
struct CurrencyChoice {
  bool chosen;        // false: the locale's own currency
  char code[4];       // three ASCII letters in upper case and a terminator
  HostString symbol;  // what "$" stands for, one reference the instance's own; null: the code stands there
  // Fraction digits 0..9 (the caller's, or the code's ISO 4217 minor units),
  // or -1 for the locale's own.
  int32_t digits;
};

struct CurrencyFormatterData {
  HostString positiveFormat;
  HostString negativeFormat;
  HostString positiveSign;
  HostString negativeSign;
  HostString decimalPoint;
  HostString currencySymbol;
  HostString thousandsSeparator;
  CurrencyPattern positivePattern;
  CurrencyPattern negativePattern;
  // The one-character strings "#", "0", ",", ".", "$" and "-" that the
  // pattern parser compares with, each built on first use and kept until the
  // destructor, so that parsing a caller's pattern does not build them anew.
  HostString patternMarks[kPatternMarkCount];
  // The one-character strings Parse compares the text with (the digits, the
  // four spaces, the signs and the parentheses), kept the same way.
  HostString parseMarks[kParseMarkCount];
  // The locale the instance reads (UseLocale), by its name as the system
  // spells it ("de-DE"), NUL-terminated UTF-16; empty for the user's own.
  char16_t localeName[kLocaleNameMaxLength];
  CurrencyChoice currency;
  // A LocaleFormatter's numbers: the locale's number settings in place of
  // its money settings (LOCALE_SDECIMAL, LOCALE_STHOUSAND, LOCALE_SGROUPING,
  // LOCALE_IDIGITS, LOCALE_INEGNUMBER, LOCALE_ILZERO), no currency symbol or
  // code, and no sign or symbol in the positive pattern.
  bool numbers;
};

// The locale the instance reads: its chosen one, or the user's own.
LocaleRef InstanceLocale(const CurrencyFormatterData* formatter);

// Releases every string the instance caches (the accessors' values, the
// user's two patterns) and both parsed patterns, so that each is read
// afresh on its next use. The mark strings the parser compares with stay:
// they are the same in every locale.
void ReleaseCachedState(CurrencyFormatterData* formatter);

// An instance's cached text: an empty field of the instance's record is
// filled from `build` first (a field left null, the build having failed, is
// built again on the next call). The field keeps its one reference: the
// caller uses the text within the call and does not release it.
HostString CachedText(CurrencyFormatterData* formatter, HostString* field,
                      HostString (*build)(CurrencyFormatterData* formatter));
// The cached accessor rule: CachedText locked once more, for the caller (the
// host, when it is returned) to release.
HostString LockedCachedText(CurrencyFormatterData* formatter, HostString* field,
                            HostString (*build)(CurrencyFormatterData* formatter));
