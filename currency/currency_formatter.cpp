// Placeholder bodies until the currency formatter lands.
#include "currency/currency_formatter.h"

#include "plugin/host_binding.h"
#include "plugin/registration.h"

// Finds an instance's record through the class definition, while the host-called functions after
// it ignore their arguments and return constants, so none of them reads or changes that record and
// their order does not matter.
CurrencyFormatterData* FormatterData(void* instance) {
  return static_cast<CurrencyFormatterData*>(GetInstanceData(instance, &gCurrencyFormatterClass));
}
void HOST_CALL CurrencyFormatterConstructor(void*) {}
// Nothing to release: the constructor and the methods here store no string in the record.
void HOST_CALL CurrencyFormatterDestructor(void*) {}
// Null counts as empty text and carries no reference for the caller to release.
HostString HOST_CALL CurrencyPositiveCurrencyFormat(void*) { return nullptr; }
HostString HOST_CALL CurrencyNegativeCurrencyFormat(void*) { return nullptr; }
HostString HOST_CALL CurrencyCurrencyCode(void*) { return nullptr; }
HostString HOST_CALL CurrencyCurrencySymbol(void*) { return nullptr; }
HostBoolean HOST_CALL CurrencyPositiveCurrencySymbolLeads(void*) { return 0; }
HostBoolean HOST_CALL CurrencyNegativeCurrencySymbolLeads(void*) { return 0; }
HostString HOST_CALL CurrencyNegativeSign(void*) { return nullptr; }
HostString HOST_CALL CurrencyPositiveSign(void*) { return nullptr; }
HostString HOST_CALL CurrencyDecimalPoint(void*) { return nullptr; }
HostString HOST_CALL CurrencyThousandsSeparator(void*) { return nullptr; }
HostString HOST_CALL CurrencyFormat(void*, double) { return nullptr; }
// Both patterns stay the caller's, neither locked nor released here.
HostString HOST_CALL CurrencyFormatWithPatterns(void*, double, HostString, HostString) { return nullptr; }
