// CurrencyFormatter.Format(value, positiveFormat, negativeFormat) with any
// pattern bytes, in any encoding and of any length, and any double.
//
// Input: amount, two patterns with their encodings. Invariants: no crash or
// sanitizer report; the result is no longer than the pattern used (each
// character of which gives at most one character, the symbol "$" and the sign
// "-" included, or one fraction digit) plus the amount's integer digits, one
// separator per digit, the decimal point and a carried digit; an ASCII
// pattern gives the same text whether the host string holding it is tagged
// ASCII or UTF-16; every host string is released and none misused once the
// instance is gone.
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

// The same text as UTF-16, when the string is ASCII; null otherwise.
HostString AsUtf16(HostString s) {
  std::string_view bytes = host::bytes_of(s);
  if (host::encoding_of(s) == host::kUTF16) return nullptr;
  std::string wide;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return nullptr;
    wide.push_back(c);
    wide.push_back('\0');
  }
  return host::make_string(wide, host::kUTF16);
}

std::string Format3(host::Instance* instance, double amount, HostString positive, HostString negative,
                    int64_t* length) {
  const host::Value args[] = {amount, positive, negative};
  std::optional<host::Value> result = host::call(*g_format3, args, instance);
  if (!result) fuzzing::Fail("Format/3 refused its arguments");
  HostString text = std::get<HostString>(*result);
  *length = host::length_of(text);
  std::string utf8 = host::to_utf8(text);
  host::unlock(text);
  return utf8;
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
  // An empty negative pattern reads as "-" followed by the positive one.
  const int64_t negativeLength = host::length_of(negative);
  const int64_t patternLength =
      amount < 0.0 ? (negativeLength == 0 ? 1 + host::length_of(positive) : negativeLength) : host::length_of(positive);
  fake::clear_counts();
  const int64_t baseline = host::accounting().live;

  host::Instance* instance = host::create_instance(*g_formatter);
  int64_t length = 0;
  const std::string text = Format3(instance, amount, positive, negative, &length);
  const int64_t digits = fuzzing::IntegerDigits(amount);
  const int64_t bound = 2 * patternLength + 2 * digits + 2;
  if (length > bound) {
    fuzzing::Fail("result longer than the pattern and the digits allow:",
                  std::to_string(length) + " > " + std::to_string(bound) + " for " + text);
  }
  HostString used = amount < 0.0 ? negative : positive;
  if (HostString wide = AsUtf16(used)) {
    int64_t ignored = 0;
    const std::string again = amount < 0.0 ? Format3(instance, amount, positive, wide, &ignored)
                                           : Format3(instance, amount, wide, negative, &ignored);
    host::unlock(wide);
    if (again != text) fuzzing::Fail("the UTF-16 pattern formats otherwise:", text + " / " + again);
  }
  host::destroy_instance(instance);
  if (host::accounting().live != baseline) fuzzing::Fail("Format/3 left host strings alive");

  host::unlock(positive);
  host::unlock(negative);
  fuzzing::CheckAccounting();
  return 0;
}
