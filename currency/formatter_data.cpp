// The per-instance record of a CurrencyFormatter, and the constructor and
// destructor the host calls around each instance's life.
#include <cstring>

#include "binding/host_binding.h"
#include "currency/currency_formatter.h"
#include "currency/registration.h"

CurrencyFormatterData* FormatterData(void* instance) {
  return static_cast<CurrencyFormatterData*>(GetInstanceData(instance, &gCurrencyFormatterClass));
}

LocaleRef InstanceLocale(void* instance) {
  const CurrencyFormatterData* data = FormatterData(instance);
  return data->localeName[0] != u'\0' ? LocaleRef{data->localeName} : kUserLocale;
}

// Every string field null (not yet obtained), both patterns not parsed, the
// user's own locale and currency.
void HOST_CALL currency_formatter::Constructor(void* instance) {
  CurrencyFormatterData* data = FormatterData(instance);
  std::memset(data, 0, sizeof(CurrencyFormatterData));
  data->currency.digits = -1;
}

void ReleaseCachedState(CurrencyFormatterData* data) {
  HostString* fields[] = {&data->positiveFormat, &data->negativeFormat, &data->positiveSign,
                          &data->negativeSign,   &data->decimalPoint,   &data->currencySymbol,
                          &data->thousandsSeparator};
  for (HostString* field : fields) {
    HostUnlockString(*field);
    *field = nullptr;
  }
  if (data->negativePattern.valid) ReleaseCurrencyPattern(&data->negativePattern);
  if (data->positivePattern.valid) ReleaseCurrencyPattern(&data->positivePattern);
}

HostString CachedText(void* instance, HostString* field, HostString (*build)(void* instance)) {
  if (*field == nullptr) *field = build(instance);
  return *field;
}

HostString LockedCachedText(void* instance, HostString* field, HostString (*build)(void* instance)) {
  HostString text = CachedText(instance, field, build);
  HostLockString(text);
  return text;
}

// Releases every cached string (the host ignores null ones), every parsed
// pattern, the mark strings and the chosen currency's symbol.
void HOST_CALL currency_formatter::Destructor(void* instance) {
  CurrencyFormatterData* data = FormatterData(instance);
  ReleaseCachedState(data);
  for (HostString& mark : data->patternMarks) {
    HostUnlockString(mark);
    mark = nullptr;
  }
  for (HostString& mark : data->parseMarks) {
    HostUnlockString(mark);
    mark = nullptr;
  }
  HostUnlockString(data->currency.symbol);
  data->currency.symbol = nullptr;
}
