// The record a CurrencyFormatter instance holds, and the rules of what it
// keeps: a value is filled on first use and kept, and a change of locale or
// currency lets everything kept go at once.
#pragma once

#include "binding/host_types.h"
#include "currency/currency_pattern.h"
#include "locale/locale_reader.h"
#include "locale/locale_tag.h"
#include "money/amount_grammar.h"
#include "money/amount_stand_ins.h"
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

// The caller's patterns of the last three-argument Format, each held by one
// reference of the instance's own (null where the caller gave none), and
// the pattern read from them for each sign, parsed on first need. A call
// with the same two texts formats by them without reading them again.
struct CallerPatterns {
  HostString positive;
  HostString negative;
  CurrencyPattern forPositive;
  CurrencyPattern forNegative;
};

enum : int32_t { kLetterCount = 52 };  // the ASCII letters, both cases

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
  CallerPatterns callerPatterns;
  // The one-character strings "#", "0", ",", ".", "$" and "-" that the
  // pattern parser compares with, each built on first use and kept until the
  // destructor, so that parsing a caller's pattern does not build them anew.
  HostString patternMarks[kPatternMarkCount];
  // The one-character strings Parse compares the text with (the digits, the
  // four spaces, the signs and the parentheses), kept the same way.
  HostString parseMarks[kParseMarkCount];
  // The one-character strings a locale tag's characters are compared with
  // (UseLocale), kept the same way.
  HostString tagMarks[kTagCharacterCount];
  // The strings of the characters that stand in for the locale's own
  // (money/amount_stand_ins.h) and of the ASCII letters (the ISO code read
  // in any case), kept the same way.
  HostString standInMarks[kStandInCount];
  HostString letterMarks[kLetterCount];
  // The locale the instance reads (UseLocale), by the tag it resolved to
  // ("de-DE" for "de"), NUL-terminated UTF-16; empty for the user's own.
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
// user's two patterns, the last caller patterns) and the parsed patterns, so that each is read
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
