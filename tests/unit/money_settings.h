// A locale's monetary settings as the fake system answers them: the user's
// own, or those of a locale known by name.
#pragma once

#include <cstdint>

#include "system/fake.h"
#include "system/locale_items.h"

struct MoneySettings {
  const char* symbol;
  const char* code;
  const char* decimal;
  const char* thousands;
  const char* grouping;
  uint32_t digits;
  uint32_t positiveForm;
  uint32_t negativeForm;
  int32_t negativeSymbolPrecedes = -1;  // -1: left as the fake layer has it
};

// The user's settings.
inline void UseMoneySettings(const MoneySettings& s) {
  fake::set_text(kItemCurrency, s.symbol);
  fake::set_text(kItemIntlSymbol, s.code);
  fake::set_text(kItemMonDecimal, s.decimal);
  fake::set_text(kItemMonThousand, s.thousands);
  fake::set_text(kItemMonGrouping, s.grouping);
  fake::set_number(kItemCurrDigits, s.digits);
  fake::set_number(kItemPositiveForm, s.positiveForm);
  fake::set_number(kItemNegativeForm, s.negativeForm);
  if (s.negativeSymbolPrecedes >= 0)
    fake::set_number(kItemNegSymPrecedes, static_cast<uint32_t>(s.negativeSymbolPrecedes));
}

// A locale the system knows by `name`, with these settings.
inline void AddNamedMoneyLocale(const char* name, const MoneySettings& s) {
  fake::add_named_locale(name);
  fake::set_named_text(name, kItemCurrency, s.symbol);
  fake::set_named_text(name, kItemIntlSymbol, s.code);
  fake::set_named_text(name, kItemMonDecimal, s.decimal);
  fake::set_named_text(name, kItemMonThousand, s.thousands);
  fake::set_named_text(name, kItemMonGrouping, s.grouping);
  fake::set_named_number(name, kItemCurrDigits, s.digits);
  fake::set_named_number(name, kItemPositiveForm, s.positiveForm);
  fake::set_named_number(name, kItemNegativeForm, s.negativeForm);
  if (s.negativeSymbolPrecedes >= 0)
    fake::set_named_number(name, kItemNegSymPrecedes, static_cast<uint32_t>(s.negativeSymbolPrecedes));
}
