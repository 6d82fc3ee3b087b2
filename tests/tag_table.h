// The tags customers send, as CurrencyFormatter.UseLocale answers them on
// every platform: the answer and, where it is True, the LocaleName that
// follows. The native end-to-end suite runs it over glibc's locales and the
// Windows suite over Wine's, both from this one table, so that a tag the two
// read differently fails one of them. A tag only one system has the data
// for says which (`only`); README.md lists those tags and why.
#pragma once

enum class TagData { Both, LinuxOnly, WindowsOnly };

struct TagCase {
  const char* tag;
  bool answer;             // where the data is
  const char* localeName;  // after True
  TagData only;
};

inline constexpr TagCase kTagTable[] = {
    // Case and "_".
    {"de-DE", true, "de-DE", TagData::Both},
    {"DE_de", true, "de-DE", TagData::Both},
    {"pt-br", true, "pt-BR", TagData::Both},
    // A language alone: the locale Windows resolves it to.
    {"de", true, "de-DE", TagData::Both},
    {"pt", true, "pt-BR", TagData::Both},
    {"ja", true, "ja-JP", TagData::Both},
    {"zh", true, "zh-CN", TagData::Both},
    {"en", true, "en-US", TagData::Both},
    {"es", true, "es-ES", TagData::Both},
    {"ar", true, "ar-SA", TagData::Both},
    {"sw", true, "sw-KE", TagData::Both},
    {"sr", true, "sr-Latn-RS", TagData::Both},
    {"uz", true, "uz-Latn-UZ", TagData::Both},
    {"eo", true, "eo", TagData::Both},
    // A script that goes without saying is dropped; one that tells locales
    // apart is kept, and a region whose locales it tells apart gets
    // Windows' choice.
    {"en-Latn-US", true, "en-US", TagData::Both},
    {"zh-Hant-TW", true, "zh-TW", TagData::Both},
    {"zh-Hans-CN", true, "zh-CN", TagData::Both},
    {"zh-Hant-HK", true, "zh-HK", TagData::Both},
    {"zh-Hant", true, "zh-HK", TagData::Both},
    {"zh-Hans", true, "zh-CN", TagData::Both},
    {"en-Latn", true, "en-US", TagData::Both},
    {"sr-Cyrl", true, "sr-Cyrl-RS", TagData::Both},
    {"pa-Guru-IN", true, "pa-IN", TagData::Both},
    {"sr-Latn-RS", true, "sr-Latn-RS", TagData::Both},
    {"sr-Cyrl-RS", true, "sr-Cyrl-RS", TagData::Both},
    {"sr-RS", true, "sr-Latn-RS", TagData::Both},
    {"sr-Cyrl-ME", true, "sr-Cyrl-ME", TagData::Both},
    {"uz-Latn-UZ", true, "uz-Latn-UZ", TagData::Both},
    {"uz-Cyrl-UZ", true, "uz-Cyrl-UZ", TagData::Both},
    {"uz-UZ", true, "uz-Latn-UZ", TagData::Both},
    {"az-Latn-AZ", true, "az-Latn-AZ", TagData::Both},
    {"bs-Latn-BA", true, "bs-Latn-BA", TagData::Both},
    {"ha-NG", true, "ha-Latn-NG", TagData::Both},
    {"ks-Deva-IN", true, "ks-Deva-IN", TagData::Both},
    {"ks-IN", true, "ks-Arab-IN", TagData::Both},
    {"pa-Arab-PK", true, "pa-Arab-PK", TagData::Both},
    {"tg-TJ", true, "tg-Cyrl-TJ", TagData::Both},
    // Retired codes.
    {"iw-IL", true, "he-IL", TagData::Both},
    {"in-ID", true, "id-ID", TagData::Both},
    {"no", true, "nb-NO", TagData::Both},
    {"no-NO", true, "nb-NO", TagData::Both},
    {"mo-RO", true, "ro-RO", TagData::Both},
    {"tl-PH", true, "fil-PH", TagData::Both},
    // Variants.
    {"ca-ES-valencia", true, "ca-ES-valencia", TagData::Both},
    // Extensions: the currency is applied, anything else refused.
    {"de-DE-u-cu-usd", true, "de-DE", TagData::Both},
    {"de-DE-u-ca-gregory", false, "", TagData::Both},
    {"de-DE-x-private", false, "", TagData::Both},
    {"x-private", false, "", TagData::Both},
    {"en-US-POSIX", false, "", TagData::Both},
    {"xx-YY", false, "", TagData::Both},
    // One system's data.
    {"es-419", true, "es-419", TagData::WindowsOnly},
    {"en-001", true, "en-001", TagData::WindowsOnly},
    {"yi", true, "yi-001", TagData::WindowsOnly},
    {"ji", true, "yi-001", TagData::WindowsOnly},
    {"zh-Hans-HK", true, "zh-Hans-HK", TagData::WindowsOnly},
    {"zh-MO", true, "zh-MO", TagData::WindowsOnly},
    {"mn-Mong-CN", true, "mn-Mong-CN", TagData::WindowsOnly},
    {"sr-Latn-ME", true, "sr-Latn-ME", TagData::WindowsOnly},
    {"sd-Arab-PK", true, "sd-Arab-PK", TagData::WindowsOnly},
    {"jw-ID", true, "jv-Latn-ID", TagData::WindowsOnly},
    {"iu-CA", true, "iu-Latn-CA", TagData::WindowsOnly},
    {"iu-Cans-CA", true, "iu-Cans-CA", TagData::Both},
    {"be-Latn-BY", true, "be-Latn-BY", TagData::LinuxOnly},
    {"tt-Latn-RU", true, "tt-Latn-RU", TagData::LinuxOnly},
    {"sd-Arab-IN", true, "sd-Arab-IN", TagData::LinuxOnly},
    {"nan-Latn-TW", true, "nan-Latn-TW", TagData::LinuxOnly},
    {"li", true, "li-NL", TagData::LinuxOnly},
};
