// The locale and currency a CurrencyFormatter instance formats by: UseLocale
// names a locale by its BCP 47 tag, UseCurrency puts another currency into
// that locale's conventions, LocaleName says which locale is read.
//
// A change takes effect whole or not at all: every argument is checked and
// the locale looked up before the instance is touched, and a change then
// releases everything the instance cached, so that no value of the old
// locale or currency is shown again.
#include "binding/host_binding.h"
#include "binding/host_text.h"
#include "binding/text_cursor.h"
#include "currency/accessors.h"
#include "currency/currency_formatter.h"
#include "locale/locale_facts.h"
#include "locale/locale_reader.h"
#include "locale/locale_tag.h"
#include "money/amount_characters.h"
#include "money/minor_units.h"
#include "system/ascii.h"

namespace {

constexpr char kCodeLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Whether the text starts with `word` (a word of none never does).
bool StartsWith(TextCursor* text, HostString word) { return CursorWordAt(text, 1, word, HostLen(word)); }

// Whether the character at `position` is one that reads as part of an
// amount: compared with each of them in turn, each string built on first
// need into `built` and kept there for the next character.
bool ReadsAsPartOfAmount(TextCursor* text, int32_t position, HostString (&built)[kAmountCharacterCount]) {
  for (int32_t k = 0; k < kAmountCharacterCount; ++k) {
    if (CursorIs(text, position, &built[k], AmountCharacterAt(k))) return true;
  }
  return false;
}

// Whether a symbol reads apart from the amount it stands beside: it holds
// no character that reads as part of an amount (a digit of any script, a
// sign, a parenthesis, a control character), and it does not start with the
// instance's decimal point or thousands separator, which would read as the
// end of a number written before it (in "1,234.kr" the point is the
// number's, and "kr" no symbol). Elsewhere in the symbol they read as its
// own ("kr.", "Fr.", "B/.").
// A character that cannot be read refuses it.
bool SymbolReadsApart(CurrencyFormatterData* formatter, HostString symbolText) {
  TextCursor symbol;
  CursorStart(&symbol, symbolText);
  bool apart = !StartsWith(&symbol, CachedDecimalPoint(formatter)) &&
               !StartsWith(&symbol, CachedThousandsSeparator(formatter));
  HostString built[kAmountCharacterCount] = {};
  for (int32_t i = 1; apart && i <= symbol.length; ++i) {
    apart = CursorCharacter(&symbol, i) != nullptr && !ReadsAsPartOfAmount(&symbol, i, built);
  }
  for (HostString& s : built) HostUnlockString(s);
  CursorEnd(&symbol);
  return apart;
}

void DropCurrency(CurrencyFormatterData* formatter) {
  HostUnlockString(formatter->currency.symbol);
  formatter->currency = CurrencyChoice{false, {}, nullptr, -1};
}

}  // namespace

// The empty tag is the user's own locale, and its name empty. A tag's
// "-u-cu-" currency is chosen as UseCurrency(code, "", -1) would choose it.
HostBoolean currency_formatter::UseLocale(CurrencyFormatterData* formatter, HostString localeName) {
  char tag[kLocaleNameMaxLength];
  char code[4];
  const int32_t length = ReadLocaleTag(localeName, tag, code, formatter->tagMarks);
  if (length < 0) return 0;
  char16_t name[kLocaleNameMaxLength] = {};
  if (length > 0 && !FindNamedLocale(tag, name)) return 0;
  ReleaseCachedState(formatter);
  DropCurrency(formatter);
  for (int32_t i = 0; i < kLocaleNameMaxLength; ++i) formatter->localeName[i] = name[i];
  if (code[0] != '\0') {
    formatter->currency.chosen = true;
    for (int i = 0; i < 4; ++i) formatter->currency.code[i] = code[i];
    formatter->currency.digits = IsoMinorUnits(code);
  }
  return 1;
}

HostBoolean currency_formatter::UseCurrency(CurrencyFormatterData* formatter, HostString currencyCode,
                                            HostString currencySymbol, HostInteger currencyDigits) {
  if (currencyDigits < -1 || currencyDigits > 9) return 0;
  char code[4];
  if (ReadAsciiText(currencyCode, kCodeLetters, code, sizeof code) != 3) return 0;
  for (char& c : code) c = AsciiUpper(c);
  HostString symbol = IsEmptyText(currencySymbol) ? nullptr : currencySymbol;
  if (symbol != nullptr && !SymbolReadsApart(formatter, symbol)) return 0;

  // The new symbol is held before the old one is let go: they may be the
  // same string.
  HostLockString(symbol);
  ReleaseCachedState(formatter);
  DropCurrency(formatter);
  formatter->currency.chosen = true;
  for (int i = 0; i < 4; ++i) formatter->currency.code[i] = code[i];
  formatter->currency.symbol = symbol;
  // -1 asks for the currency's own digits: its minor units where the
  // standard lists the code, else (kept as -1) the locale's.
  formatter->currency.digits = currencyDigits >= 0 ? currencyDigits : IsoMinorUnits(code);
  return 1;
}

HostString currency_formatter::LocaleName(CurrencyFormatterData* formatter) {
  if (formatter->localeName[0] == u'\0') return QueryLocaleName(kUserLocale);
  uint32_t length = 0;
  while (length < kLocaleNameMaxLength && formatter->localeName[length] != u'\0') ++length;
  return HostBuildSystemText(formatter->localeName, length);
}
