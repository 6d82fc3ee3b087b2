// The facts of a locale, each read by the one reader (locale_reader.h).
#include "locale/locale_facts.h"

namespace {

// The system's documented maximum for each item, in characters with the
// terminator.
enum : int32_t {
  kLocaleNameCapacity = kLocaleNameMaxLength,
  kCodeCapacity = 9,
};

}  // namespace

HostString QueryLocaleName(LocaleRef locale) {
  HostString name = QueryLocaleText(locale, kItemLocaleName, kLocaleNameCapacity);
  if (name != nullptr) return name;
  return QueryLocaleTextPair(locale, kItemLanguageCode, kItemCountryCode, kCodeCapacity);
}
