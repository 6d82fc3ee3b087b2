// What the accessors keep, as the other files of the class read it.
#pragma once

#include "binding/host_types.h"
#include "currency/formatter_data.h"

// The instance's cached decimal point and thousands separator (CachedText),
// filled on first use as the accessors fill them but not locked: the instance
// keeps the only reference, so the caller uses them within the call and never
// releases them.
HostString CachedDecimalPoint(CurrencyFormatterData* formatter);
HostString CachedThousandsSeparator(CurrencyFormatterData* formatter);
// The same for the symbol and the negative sign a pattern's "$" and "-"
// stand for.
HostString CachedCurrencySymbol(CurrencyFormatterData* formatter);
HostString CachedNegativeSign(CurrencyFormatterData* formatter);
