// The per-instance record of a CurrencyFormatter, and the constructor and
// destructor the host calls around each instance's life.
#include <cstring>

#include "currency/currency_formatter.h"
#include "plugin/host_binding.h"
#include "plugin/registration.h"

CurrencyFormatterData* FormatterData(void* instance) {
  return static_cast<CurrencyFormatterData*>(GetInstanceData(instance, &gCurrencyFormatterClass));
}

// Every string field null (not yet obtained) and both patterns not parsed.
void HOST_CALL currency_formatter::Constructor(void* instance) {
  std::memset(FormatterData(instance), 0, sizeof(CurrencyFormatterData));
}

// Releases every cached string (the host ignores null ones) and every parsed
// pattern.
void HOST_CALL currency_formatter::Destructor(void* instance) {
  CurrencyFormatterData* data = FormatterData(instance);
  HostString* fields[] = {&data->positiveFormat, &data->negativeFormat, &data->positiveSign,
                          &data->negativeSign,   &data->decimalPoint,   &data->currencySymbol,
                          &data->thousandsSeparator};
  for (HostString* field : fields) {
    HostUnlockString(*field);
    *field = nullptr;
  }
  for (HostString& mark : data->patternMarks) {
    HostUnlockString(mark);
    mark = nullptr;
  }
  for (HostString& mark : data->parseMarks) {
    HostUnlockString(mark);
    mark = nullptr;
  }
  if (data->negativePattern.valid) ReleaseCurrencyPattern(&data->negativePattern);
  if (data->positivePattern.valid) ReleaseCurrencyPattern(&data->positivePattern);
}
