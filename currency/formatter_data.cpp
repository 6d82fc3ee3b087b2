// The per-instance record of a CurrencyFormatter: what it keeps, and the
// constructor and destructor the host calls around each instance's life.
#include "currency/formatter_data.h"

#include <cstring>

#include "binding/host_binding.h"
#include "currency/currency_formatter.h"

LocaleRef InstanceLocale(const CurrencyFormatterData* formatter) {
  return formatter->localeName[0] != u'\0' ? LocaleRef{formatter->localeName} : kUserLocale;
}

// Every string field null (not yet obtained), both patterns not parsed, the
// user's own locale and currency.
void currency_formatter::Constructor(CurrencyFormatterData* formatter) {
  std::memset(formatter, 0, sizeof(CurrencyFormatterData));
  formatter->currency.digits = -1;
}

HostString CachedText(CurrencyFormatterData* formatter, HostString* field,
                      HostString (*build)(CurrencyFormatterData* formatter)) {
  if (*field == nullptr) *field = build(formatter);
  return *field;
}

HostString LockedCachedText(CurrencyFormatterData* formatter, HostString* field,
                            HostString (*build)(CurrencyFormatterData* formatter)) {
  HostString text = CachedText(formatter, field, build);
  HostLockString(text);
  return text;
}

void ReleaseCachedState(CurrencyFormatterData* formatter) {
  HostString* fields[] = {&formatter->positiveFormat, &formatter->negativeFormat, &formatter->positiveSign,
                          &formatter->negativeSign,   &formatter->decimalPoint,   &formatter->currencySymbol,
                          &formatter->thousandsSeparator};
  for (HostString* field : fields) {
    HostUnlockString(*field);
    *field = nullptr;
  }
  if (formatter->negativePattern.valid) ReleaseCurrencyPattern(&formatter->negativePattern);
  if (formatter->positivePattern.valid) ReleaseCurrencyPattern(&formatter->positivePattern);
  CallerPatterns& caller = formatter->callerPatterns;
  if (caller.forNegative.valid) ReleaseCurrencyPattern(&caller.forNegative);
  if (caller.forPositive.valid) ReleaseCurrencyPattern(&caller.forPositive);
  HostUnlockString(caller.positive);
  HostUnlockString(caller.negative);
  caller.positive = nullptr;
  caller.negative = nullptr;
}

namespace {

// Releases `count` kept strings (the host ignores null ones).
void ReleaseKept(HostString* strings, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    HostUnlockString(strings[k]);
    strings[k] = nullptr;
  }
}

}  // namespace

// Releases every cached string (the host ignores null ones), every parsed
// pattern, the mark strings and the chosen currency's symbol.
void currency_formatter::Destructor(CurrencyFormatterData* formatter) {
  ReleaseCachedState(formatter);
  ReleaseKept(formatter->patternMarks, kPatternMarkCount);
  ReleaseKept(formatter->parseMarks, kParseMarkCount);
  ReleaseKept(formatter->standInMarks, kStandInCount);
  ReleaseKept(formatter->letterMarks, kLetterCount);
  ReleaseKept(formatter->tagMarks, kTagCharacterCount);
  HostUnlockString(formatter->currency.symbol);
  formatter->currency.symbol = nullptr;
}
