// Turns an instance's monetary settings (symbol position, negative form,
// grouping, fraction digits: its locale's, the digits of its chosen currency
// where it chose some) into pattern text.
#include "currency/pattern_synthesis.h"

#include <cstring>

#include "binding/host_text.h"
#include "locale/locale_reader.h"
#include "system/ascii.h"
#include "system/money_forms.h"
#include "system/system.h"

namespace {

// Writes into a fixed buffer and drops whatever would not fit, so no setting
// can push it past its end.
struct PatternWriter {
  char* out;
  uint32_t capacity;
  uint32_t length;

  void Put(char c) {
    if (length < capacity) out[length++] = c;
  }
  void Repeat(char c, int32_t times) {
    for (int32_t i = 0; i < times; ++i) Put(c);
  }
  void Text(const char* text) {
    while (*text != '\0') Put(*text++);
  }
};

// The fraction digits, 0 when they cannot be read.
int32_t FractionDigits(CurrencyFormatterData* formatter) {
  int32_t digits = 0;
  return ReadCurrencyDigits(formatter, &digits) ? digits : 0;
}

// How a LocaleFormatter writes a negative number, by LOCALE_INEGNUMBER.
constexpr const char* kNegativeNumberForms[] = {"(N)", "-N", "- N", "N-", "N -"};
constexpr int32_t kNegativeNumberFormCount =
    static_cast<int32_t>(sizeof kNegativeNumberForms / sizeof kNegativeNumberForms[0]);

// Only the length of the grouping text decides its shape: one character
// reads as "d" (one group of d at the right, no repeat: "#,," and the group's
// places, so the parser's first group is the only one), three as "d;0" (one
// repeated group), five as "d;e;0" (a first group of d, then groups of e).
// Any other length, or a group size that is not a digit, gives no grouping.
void WriteGrouping(CurrencyFormatterData* formatter, PatternWriter* w) {
  char grouping[10] = {};
  const SysLctype item = formatter->numbers ? kItemGrouping : kItemMonGrouping;
  const int32_t written = QueryLocaleBytes(InstanceLocale(formatter), item, grouping, sizeof grouping);
  if (written == 2 || written == 4) {
    if (!AsciiIsDigit(grouping[0])) return;
    const int32_t size = grouping[0] - '0';
    if (size == 0) return;
    w->Text(written == 2 ? "#,," : "#,");
    w->Repeat('#', size - 1);
  } else if (written == 6) {
    if (!AsciiIsDigit(grouping[0]) || !AsciiIsDigit(grouping[2])) return;
    w->Text("#,");
    w->Repeat('#', grouping[2] - '0');
    w->Put(',');
    w->Repeat('#', grouping[0] - '0' - 1);
  }
}

// A form (system/money_forms.h) as a pattern: "$" and "-" as they stand, "N"
// the numeric part.
uint32_t WriteForm(CurrencyFormatterData* formatter, const char* form, int32_t digits, char* out,
                   uint32_t capacity) {
  PatternWriter w{out, capacity, 0};
  for (const char* c = form; *c != '\0'; ++c) {
    if (*c == 'N') {
      w.length += BuildNumericPatternAt(formatter, digits, out + w.length, capacity - w.length);
    } else {
      w.Put(*c);
    }
  }
  return w.length;
}

// A pattern text as a host string tagged ASCII.
HostString BuildPatternText(CurrencyFormatterData* formatter, uint32_t (*build)(CurrencyFormatterData*, char*, uint32_t)) {
  char buffer[kPatternBufferSize];
  const uint32_t length = build(formatter, buffer, sizeof buffer);
  return BuildAsciiText(buffer, length);
}

}  // namespace

bool ReadCurrencyDigits(CurrencyFormatterData* formatter, int32_t* digits) {
  const CurrencyChoice& currency = formatter->currency;
  if (currency.chosen && currency.digits >= 0) {
    *digits = currency.digits;
    return true;
  }
  int32_t number = -1;
  const SysLctype item = formatter->numbers ? kItemDigits : kItemCurrDigits;
  if (!QueryLocaleNumber(InstanceLocale(formatter), item, &number)) return false;
  if (number < 0 || number > static_cast<int32_t>(kMaxFractionDigits)) return false;
  *digits = number;
  return true;
}

uint32_t BuildNumericPattern(CurrencyFormatterData* formatter, char* out, uint32_t capacity) {
  return BuildNumericPatternAt(formatter, FractionDigits(formatter), out, capacity);
}

uint32_t BuildNumericPatternAt(CurrencyFormatterData* formatter, int32_t digits, char* out, uint32_t capacity) {
  PatternWriter w{out, capacity, 0};
  WriteGrouping(formatter, &w);
  w.Put('0');
  if (digits > 0) {
    w.Put('.');
    w.Repeat('0', digits);
  }
  return w.length;
}

uint32_t BuildPositivePattern(CurrencyFormatterData* formatter, char* out, uint32_t capacity) {
  return BuildPositivePatternAt(formatter, FractionDigits(formatter), out, capacity);
}

uint32_t BuildNegativePattern(CurrencyFormatterData* formatter, char* out, uint32_t capacity) {
  return BuildNegativePatternAt(formatter, FractionDigits(formatter), out, capacity);
}

// A failed query or a form no row names gives the numeric part alone; a
// number has no symbol, its positive form is the numeric part.
uint32_t BuildPositivePatternAt(CurrencyFormatterData* formatter, int32_t digits, char* out, uint32_t capacity) {
  int32_t form = -1;
  if (!formatter->numbers) QueryLocaleNumber(InstanceLocale(formatter), kItemPositiveForm, &form);
  const bool known = form >= 0 && form < kPositiveCurrencyFormCount;
  return WriteForm(formatter, known ? kPositiveCurrencyForms[form] : "N", digits, out, capacity);
}

// A failed query or a form no row names gives the empty pattern.
uint32_t BuildNegativePatternAt(CurrencyFormatterData* formatter, int32_t digits, char* out, uint32_t capacity) {
  int32_t form = -1;
  const char* const* forms = formatter->numbers ? kNegativeNumberForms : kNegativeCurrencyForms;
  const int32_t count = formatter->numbers ? kNegativeNumberFormCount : kNegativeCurrencyFormCount;
  QueryLocaleNumber(InstanceLocale(formatter), formatter->numbers ? kItemNegativeNumber : kItemNegativeForm, &form);
  const bool known = form >= 0 && form < count;
  return known ? WriteForm(formatter, forms[form], digits, out, capacity) : 0;
}

bool ReadsLeadingZero(CurrencyFormatterData* formatter) {
  if (!formatter->numbers) return true;
  int32_t leadingZero = 1;
  return !QueryLocaleNumber(InstanceLocale(formatter), kItemLeadingZero, &leadingZero) || leadingZero != 0;
}

HostString BuildPositivePatternText(CurrencyFormatterData* formatter) { return BuildPatternText(formatter, BuildPositivePattern); }
HostString BuildNegativePatternText(CurrencyFormatterData* formatter) { return BuildPatternText(formatter, BuildNegativePattern); }
