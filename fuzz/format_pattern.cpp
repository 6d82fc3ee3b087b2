// CurrencyFormatter.Format(value, positiveFormat, negativeFormat) with any
// pattern bytes, in any encoding and of any length, and any double.
//
// Input: amount, two patterns with their encodings. Invariants: no crash or
// sanitizer report; the result is no longer than the pattern used (each
// character of which gives at most one character, the symbol "$" and the sign
// "-" included, or one fraction digit) plus the amount's integer digits, one
// separator per digit, the decimal point and a carried digit; every host
// string is released and none misused once the instance is gone.
#include "fuzz/fuzz_support.h"

namespace {

const host::Class* g_formatter = nullptr;
const host::Method* g_format3 = nullptr;

void Setup() {
  fake::reset();  // U.S. English: symbol "$", separators "," and "."
  fuzzing::StartPlugin();
  g_formatter = host::find_class("CurrencyFormatter");
  bool isInstance = false;
  if (g_formatter != nullptr) g_format3 = host::find_method(*g_formatter, "Format", 3, &isInstance);
  if (g_format3 == nullptr || !isInstance) fuzzing::Fail("CurrencyFormatter.Format/3 is not registered");
}

HostString ConsumePattern(FuzzedDataProvider& in, bool last) {
  static const uint32_t kEncodings[] = {host::kASCII, host::kUTF16, host::kUntagged, host::kUTF8};
  uint32_t encoding = kEncodings[in.ConsumeIntegralInRange<size_t>(0, 3)];
  std::string bytes = last ? in.ConsumeRemainingBytesAsString() : in.ConsumeRandomLengthString();
  if (encoding == host::kUTF16 && bytes.size() % 2 != 0) bytes.pop_back();
  return host::make_string(bytes, encoding);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  FuzzedDataProvider in(data, size);
  const double amount = fuzzing::ConsumeAmount(in);
  HostString positive = ConsumePattern(in, false);
  HostString negative = ConsumePattern(in, true);
  const int64_t patternLength = host::length_of(amount < 0.0 ? negative : positive);
  fake::clear_counts();
  const int64_t baseline = host::accounting().live;

  host::Instance* instance = host::create_instance(*g_formatter);
  const host::Value args[] = {amount, positive, negative};
  std::optional<host::Value> result = host::call(*g_format3, args, instance);
  if (!result) fuzzing::Fail("Format/3 refused its arguments");
  HostString text = std::get<HostString>(*result);
  const int64_t length = host::length_of(text);
  const int64_t digits = fuzzing::IntegerDigits(amount);
  const int64_t bound = 2 * patternLength + 2 * digits + 2;
  if (length > bound) {
    fuzzing::Fail("result longer than the pattern and the digits allow:",
                  std::to_string(length) + " > " + std::to_string(bound) + " for " + host::to_utf8(text));
  }
  host::unlock(text);
  host::destroy_instance(instance);
  if (host::accounting().live != baseline) fuzzing::Fail("Format/3 left host strings alive");

  host::unlock(positive);
  host::unlock(negative);
  fuzzing::CheckAccounting();
  return 0;
}
