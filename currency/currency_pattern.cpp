// A read pattern's strings let go (currency_pattern.h).
#include "currency/currency_pattern.h"

#include "binding/host_binding.h"

// Releases the three strings a pattern owns and nulls them, so that a repeated call cannot release
// them twice.
void ReleaseCurrencyPattern(CurrencyPattern* pattern) {
  HostUnlockString(pattern->suffix);
  HostUnlockString(pattern->prefix);
  HostUnlockString(pattern->fractionFormat);
  pattern->suffix = nullptr;
  pattern->prefix = nullptr;
  pattern->fractionFormat = nullptr;
  pattern->valid = false;
}
