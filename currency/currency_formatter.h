// The CurrencyFormatter class: its per-instance record, constructor,
// destructor and instance methods.
#pragma once

#include "binding/host_types.h"
#include "currency/currency_pattern.h"
#include "locale/locale_reader.h"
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

// The characters Parse reads by, in the order of its marks: "0" to "9", the
// space, the no-break space, the narrow no-break space, the thin space, "-",
// the minus sign U+2212, "+", "(", ")" and the en dash U+2013.
constexpr char16_t kParseMarks[] = u"0123456789 \u00A0\u202F\u2009-\u2212+()\u2013";
constexpr int32_t kParseMarkCount = static_cast<int32_t>(sizeof kParseMarks / sizeof kParseMarks[0]) - 1;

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
};

// The record of an instance, reached through the class definition.
CurrencyFormatterData* FormatterData(void* instance);

// The locale the instance reads: its chosen one, or the user's own.
LocaleRef InstanceLocale(void* instance);

// Releases every string the instance caches (the accessors' values, the
// user's two patterns) and both parsed patterns, so that each is read
// afresh on its next use. The mark strings the parser compares with stay:
// they are the same in every locale.
void ReleaseCachedState(CurrencyFormatterData* data);

// The instance's cached decimal point and thousands separator (CachedText),
// filled on first use as the accessors fill them but not locked: the instance
// keeps the only reference, so the caller uses them within the call and never
// releases them.
HostString CachedDecimalPoint(void* instance);
HostString CachedThousandsSeparator(void* instance);

// An instance's cached text: an empty field of the instance's record is
// filled from `build` (given the instance) first (a field left null, the
// build having failed, is built again on the next call). The field keeps its
// one reference: the caller uses the text within the call and does not
// release it.
HostString CachedText(void* instance, HostString* field, HostString (*build)(void* instance));
// The cached accessor rule: CachedText locked once more, for the caller (the
// host, when it is returned) to release.
HostString LockedCachedText(void* instance, HostString* field, HostString (*build)(void* instance));

// CurrencyFormatter: the function of CurrencyFormatter.X is
// currency_formatter::X; the constructor and destructor are the class's
// hooks; FormatWithPatterns is the three-argument Format.
namespace currency_formatter {

void HOST_CALL Constructor(void* instance);
void HOST_CALL Destructor(void* instance);

HostString HOST_CALL PositiveCurrencyFormat(void* instance);
HostString HOST_CALL NegativeCurrencyFormat(void* instance);
HostString HOST_CALL CurrencyCode(void* instance);
HostString HOST_CALL CurrencySymbol(void* instance);
HostBoolean HOST_CALL PositiveCurrencySymbolLeads(void* instance);
HostBoolean HOST_CALL NegativeCurrencySymbolLeads(void* instance);
HostString HOST_CALL NegativeSign(void* instance);
HostString HOST_CALL PositiveSign(void* instance);
HostString HOST_CALL DecimalPoint(void* instance);
HostString HOST_CALL ThousandsSeparator(void* instance);
HostString HOST_CALL Format(void* instance, double value);
HostString HOST_CALL FormatWithPatterns(void* instance, double value, HostString positiveFormat,
                                        HostString negativeFormat);
// The fraction digits of the instance's currency, asked afresh; -1 when they
// cannot be read.
HostInteger HOST_CALL CurrencyDigits(void* instance);
// The amount a text shows, read by the user's conventions (Parse) or by the
// caller's two patterns (ParseWithPatterns); NaN when the text is no amount.
double HOST_CALL Parse(void* instance, HostString text);
double HOST_CALL ParseWithPatterns(void* instance, HostString text, HostString positiveFormat,
                                   HostString negativeFormat);
// The locale and currency an instance formats by (locale_choice.cpp).
HostBoolean HOST_CALL UseLocale(void* instance, HostString localeName);
HostBoolean HOST_CALL UseCurrency(void* instance, HostString currencyCode, HostString currencySymbol,
                                  HostInteger currencyDigits);
HostString HOST_CALL LocaleName(void* instance);

}  // namespace currency_formatter
