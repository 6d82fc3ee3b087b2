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

// Whether the caller's text of `length` characters starts with `word` (a
// word of none never does).
bool StartsWith(HostString text, int32_t length, HostString word) {
  const int32_t wordLength = HostLen(word);
  if (wordLength <= 0 || wordLength > length) return false;
  HostString start = HostMid(text, 1, wordLength);
  const bool same = start != nullptr && HostStringsEqual(start, word);
  HostUnlockString(start);
  return same;
}

// Whether a symbol reads apart from the amount it stands beside: it holds
// no character that reads as part of an amount (a digit of any script, a
// sign, a parenthesis, a control character), and it does not start with the
// instance's decimal point or thousands separator, which would read as the
// end of a number written before it (in "1,234.kr" the point is the
// number's, and "kr" no symbol). Elsewhere in the symbol they read as its
// own ("kr.", "Fr.", "B/.").
// A character that cannot be read refuses it.
bool SymbolReadsApart(void* instance, HostString symbol) {
  const int32_t length = HostLen(symbol);
  if (StartsWith(symbol, length, CachedDecimalPoint(instance)) ||
      StartsWith(symbol, length, CachedThousandsSeparator(instance))) {
    return false;
  }
  AmountCharacterStrings marks;
  AmountCharactersStart(&marks);
  bool apart = true;
  for (int32_t i = 1; apart && i <= length; ++i) {
    HostString ch = HostMid(symbol, i, 1);
    apart = ch != nullptr && !IsAmountCharacter(&marks, ch);
    HostUnlockString(ch);
  }
  AmountCharactersRelease(&marks);
  return apart;
}

void DropCurrency(CurrencyFormatterData* data) {
  HostUnlockString(data->currency.symbol);
  data->currency = CurrencyChoice{false, {}, nullptr, -1};
}

}  // namespace

HostBoolean HOST_CALL currency_formatter::UseLocale(void* instance, HostString localeName) {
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
  CurrencyFormatterData* data = FormatterData(instance);
  ReleaseCachedState(data);
  DropCurrency(data);
  for (int32_t i = 0; i < kLocaleNameMaxLength; ++i) data->localeName[i] = name[i];
  return 1;
}

HostBoolean HOST_CALL currency_formatter::UseCurrency(void* instance, HostString currencyCode,
                                                      HostString currencySymbol, HostInteger currencyDigits) {
  if (currencyDigits < -1 || currencyDigits > 9) return 0;
  char code[4];
  if (ReadAsciiText(currencyCode, kCodeLetters, code, sizeof code) != 3) return 0;
  for (char& c : code)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  HostString symbol = IsEmptyText(currencySymbol) ? nullptr : currencySymbol;
  if (symbol != nullptr && !SymbolReadsApart(instance, symbol)) return 0;

  CurrencyFormatterData* data = FormatterData(instance);
  // The new symbol is held before the old one is let go: they may be the
  // same string.
  HostLockString(symbol);
  ReleaseCachedState(data);
  DropCurrency(data);
  data->currency.chosen = true;
  for (int i = 0; i < 4; ++i) data->currency.code[i] = code[i];
  data->currency.symbol = symbol;
  // -1 asks for the currency's own digits: its minor units where the
  // standard lists the code, else (kept as -1) the locale's.
  data->currency.digits = currencyDigits >= 0 ? currencyDigits : IsoMinorUnits(code);
  return 1;
}

HostString HOST_CALL currency_formatter::LocaleName(void* instance) {
  const CurrencyFormatterData* data = FormatterData(instance);
  if (data->localeName[0] == u'\0') return QueryLocaleName(kUserLocale);
  uint32_t length = 0;
  while (length < kLocaleNameMaxLength && data->localeName[length] != u'\0') ++length;
  return HostBuildSystemText(data->localeName, length);
}
