// C library locale names as BCP 47 tags and as LCIDs, names no locale has
// included.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "system/posix_locale_name.h"

namespace {

std::string Tag(const char* name, PosixTagPart part = PosixTagPart::Whole, size_t size = 32) {
  char out[64];
  std::memset(out, '!', sizeof out);
  PosixLocaleTag(name, part, out, size);
  return out;
}

TEST(PosixLocaleName, TagsAndParts) {
  const struct {
    const char* name;
    const char* whole;
    const char* language;
    const char* territory;
  } cases[] = {
      {"de_DE.UTF-8", "de-DE", "de", "DE"},
      {"de_DE.UTF-8@euro", "de-DE", "de", "DE"},
      {"sr_RS.UTF-8@latin", "sr-Latn-RS", "sr", "RS"},
      {"aa_ER@saaho", "aa-ER-saaho", "aa", "ER"},
      {"tt_RU@iqtelif", "tt-Latn-RU", "tt", "RU"},
      {"es_419.UTF-8", "es-419", "es", "419"},
      {"EN_us", "en-US", "en", "US"},
      {"de_DE@unheard", "de-DE", "de", "DE"},
      {"yue", "yue", "yue", ""},
      {"C", "", "", ""},
      {"POSIX", "", "", ""},
      {"C.UTF-8", "", "", ""},
      {"", "", "", ""},
      {"mylocale", "", "", ""},     // not a language code
      {"d_DE", "", "", ""},
      {"de_DEU", "", "", ""},       // not a territory
      {"de_4", "", "", ""},
      {"de_DE junk", "", "", ""},
      {"de-DE", "", "", ""},        // already a tag: not a C library name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Tag(c.name), c.whole);
    EXPECT_EQ(Tag(c.name, PosixTagPart::Language), c.language);
    EXPECT_EQ(Tag(c.name, PosixTagPart::Territory), c.territory);
  }
  EXPECT_EQ(Tag(nullptr), "");
}

TEST(PosixLocaleName, TooSmallABufferGivesNothing) {
  EXPECT_EQ(Tag("ca_ES@valencia", PosixTagPart::Whole, 15), "ca-ES-valencia");
  EXPECT_EQ(Tag("ca_ES@valencia", PosixTagPart::Whole, 14), "");
  EXPECT_EQ(Tag("de_DE", PosixTagPart::Language, 1), "");
}

TEST(PosixLocaleName, Lcids) {
  const struct {
    const char* name;
    uint32_t lcid;
  } cases[] = {
      {"de_CH.UTF-8@euro", 0x0807},  // language and territory, codeset and modifier dropped
      {"de_LI", 0x1407},
      {"de_BE.UTF-8", 0x0407},  // a territory the table lacks: the language's primary one
      {"nb_NO.ISO-8859-1", 0x0414},
      {"af_ZA.UTF-8", 0x1000},  // a language the table lacks
      {"C", 0x0409},
      {"POSIX", 0x0409},
      {"C.UTF-8", 0x0409},
      {"", 0x0409},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PosixLocaleLcid(c.name), c.lcid);
  }
  EXPECT_EQ(PosixLocaleLcid(nullptr), 0x0409u);
}

}  // namespace
