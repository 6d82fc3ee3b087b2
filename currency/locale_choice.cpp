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
#include "binding/startup.h"
#include "binding/text_cursor.h"
#include "currency/accessors.h"
#include "currency/currency_formatter.h"
#include "locale/locale_facts.h"
#include "money/amount_characters.h"
#include "money/minor_units.h"

namespace {

constexpr char kTagCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
constexpr char kCodeLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The tag's shape: subtags of one to eight letters or digits joined by "-",
// the first two to eight letters. Only the shape is checked here; whether a
// locale of that name exists is the system's answer.
bool IsTagShaped(const char* tag) {
  int32_t subtag = 0;     // characters of the current subtag
  int32_t index = 0;      // which subtag, from 0
  bool firstLetters = true;
  for (const char* c = tag;; ++c) {
    if (*c == '-' || *c == '\0') {
      if (subtag == 0 || subtag > 8) return false;
      if (index == 0 && (subtag < 2 || !firstLetters)) return false;
      if (*c == '\0') return true;
      ++index;
      subtag = 0;
      continue;
    }
    if (index == 0 && !IsLetter(*c)) firstLetters = false;
    ++subtag;
  }
}

// The caller's tag as an ASCII name with "_" read as "-", into `out`
// (kLocaleNameMaxLength bytes); its length, 0 for the empty text, -1 for a
// text that is no tag.
int32_t ReadTag(HostString text, char* out) {
  if (IsEmptyText(text)) {
    out[0] = '\0';
    return 0;
  }
  const int32_t length = ReadAsciiText(text, kTagCharacters, out, kLocaleNameMaxLength);
  if (length <= 0) return -1;
  for (int32_t i = 0; i < length; ++i)
    if (out[i] == '_') out[i] = '-';
  return IsTagShaped(out) ? length : -1;
}

// The name the system spells a known locale with (LOCALE_SNAME asked by the
// name the caller gave: "de-DE" for "DE_de"), into `name`; the caller's own
// spelling where the system answers none it also knows.
void SystemSpelling(char16_t* name) {
  char16_t spelled[kLocaleNameMaxLength] = {};
  const int32_t written = QueryNamedLocaleUnits(LocaleRef{name}, kItemLocaleName, spelled, kLocaleNameMaxLength);
  if (written <= 1 || written > kLocaleNameMaxLength || spelled[written - 1] != u'\0') return;
  if (gWideEntryPoints.isValidLocaleName(spelled) == 0) return;
  for (int32_t i = 0; i < written; ++i) name[i] = spelled[i];
}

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

HostBoolean currency_formatter::UseLocale(CurrencyFormatterData* formatter, HostString localeName) {
  char tag[kLocaleNameMaxLength];
  const int32_t length = ReadTag(localeName, tag);
  if (length < 0) return 0;
  char16_t name[kLocaleNameMaxLength] = {};
  if (length > 0) {
    // Systems before the name-based calls know no locale by name.
    if (gWideEntryPoints.getLocaleInfoEx == nullptr || gWideEntryPoints.isValidLocaleName == nullptr) return 0;
    for (int32_t i = 0; i <= length; ++i) name[i] = static_cast<char16_t>(tag[i]);
    if (gWideEntryPoints.isValidLocaleName(name) == 0) return 0;
    SystemSpelling(name);
  }
  ReleaseCachedState(formatter);
  DropCurrency(formatter);
  for (int32_t i = 0; i < kLocaleNameMaxLength; ++i) formatter->localeName[i] = name[i];
  return 1;
}

HostBoolean currency_formatter::UseCurrency(CurrencyFormatterData* formatter, HostString currencyCode,
                                            HostString currencySymbol, HostInteger currencyDigits) {
  if (currencyDigits < -1 || currencyDigits > 9) return 0;
  char code[4];
  if (ReadAsciiText(currencyCode, kCodeLetters, code, sizeof code) != 3) return 0;
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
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
