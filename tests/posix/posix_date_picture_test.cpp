// strftime formats as Windows date and time pictures: the translation on its
// own, and through the system layer for every locale installed, where the
// picture read back must give the C library's own format.
#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "system/posix_date_picture.h"
#include "system/system.h"
#include "tests/installed_locales.h"

namespace {

std::optional<std::string> Picture(const char* format, PosixTimeFormats formats = {"%m/%d/%y", "%H:%M:%S", ""},
                                   size_t size = 256) {
  std::vector<char> out(size, '!');
  const bool ok = PosixDatePicture(format, formats, out.data(), size);
  EXPECT_EQ(std::strlen(out.data()) < size, true);
  if (!ok) {
    EXPECT_STREQ(out.data(), "") << "a failed translation leaves the empty string";
    return std::nullopt;
  }
  return std::string(out.data());
}

TEST(PosixDatePicture, TranslatesEachConversion) {
  const struct {
    const char* format;
    const char* picture;
  } cases[] = {
      {"%d.%m.%Y", "dd.MM.yyyy"},
      {"%e/%-m/%y", "d/M/yy"},
      {"%-d %b %Y", "d MMM yyyy"},
      {"%h", "MMM"},
      {"%A, %B %d", "dddd, MMMM dd"},
      {"%a", "ddd"},
      {"%H:%M:%S", "HH:mm:ss"},
      {"%k:%-M:%-S", "H:m:s"},
      {"%-H", "H"},
      {"%I %p", "hh tt"},
      {"%l", "h"},
      {"%-I", "h"},
      {"%D", "MM/dd/yy"},
      {"%F", "yyyy-MM-dd"},
      {"%R", "HH:mm"},
      {"%T", "HH:mm:ss"},
      {"%x", "MM/dd/yy"},  // D_FMT
      {"%X", "HH:mm:ss"},  // T_FMT
      {"%r", "hh:mm:ss tt"},  // an empty T_FMT_AMPM is strftime's "%I:%M:%S %p"
      {"100%%", "100%"},
      {"", ""},
      {"%H%M", "HHmm"},  // different letters may touch
      // Literal text with letters or quotes is quoted, a quote doubled.
      {"%a, %Y.eko %bren %da", "ddd, yyyy'.eko 'MMM'ren 'dd'a'"},
      {"%Ie%M", "hh'e'mm"},
      {"kl. %H", "'kl. 'HH"},
      {"%H'%M", "HH''''mm"},
      {"%Y年%m月%d日", "yyyy年MM月dd日"},  // letters, but not ASCII ones
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(Picture(c.format), std::optional<std::string>(c.picture));
  }
  EXPECT_EQ(Picture("%r", {"", "", "%l:%M %p"}), std::optional<std::string>("h:mm tt"));
}

TEST(PosixDatePicture, NeverAWrongPicture) {
  const char* const untranslatable[] = {
      "%Z %I:%M:%S %p",  // no time zone in a picture
      "%H:%M %z", "%d/%m/%Ey", "%Od", "%OH", "%C%y", "%P", "%_d", "%0e", "%-y", "%-b", "%n", "%t",
      "%c", "%j", "%U", "%G", "%s", "%u", "%d%",  // a lone % at the end
      "%d%e",   // "ddd" would read as the day's name
      "%A%d",   // "dddddd"
      "%m%B",   // "MMMMMM"
      "%I%l",   // "hhh"
      "%x",     // D_FMT below is itself %x: it never ends
  };
  for (const char* format : untranslatable) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Picture(format, {"%x", "%X", "%r"}), std::nullopt);
  }
  // Too long for the buffer: nothing, not a cut picture.
  EXPECT_EQ(Picture("%d.%m.%Y", {}, 10), std::nullopt);
  EXPECT_EQ(Picture("%d.%m.%Y", {}, 11), std::optional<std::string>("dd.MM.yyyy"));
  EXPECT_EQ(Picture(nullptr), std::optional<std::string>(""));
}

// ---- every installed locale ----------------------------------------------------

// The format with every composite conversion written out and each
// conversion in one spelling (%e and %-e as %-d, %k as %-H, %l as %-I, %h as
// %b); `known` turns false at any conversion outside the picture table and
// `clash` true where two conversions of one picture letter touch.
struct Normalized {
  std::string format;
  bool known = true;
  bool clash = false;
};

char PictureLetter(const std::string& conversion) {
  const char c = conversion.back();
  switch (c) {
    case 'd': case 'a': case 'A': return 'd';
    case 'm': case 'b': case 'B': return 'M';
    case 'y': case 'Y': return 'y';
    case 'H': return 'H';
    case 'I': return 'h';
    case 'M': return 'm';
    case 'S': return 's';
    case 'p': return 't';
    default: return 0;
  }
}

void Normalize(const std::string& format, const PosixTimeFormats& formats, int depth, Normalized* out,
               char* lastLetter) {
  if (depth > 4) {
    out->known = false;
    return;
  }
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out->format += format[i];
      *lastLetter = 0;
      continue;
    }
    std::string conversion = "%";
    if (i + 1 < format.size() && format[i + 1] == '-') conversion += format[++i];
    if (i + 1 >= format.size()) {
      out->known = false;
      return;
    }
    conversion += format[++i];
    const std::string spelled[][2] = {{"%e", "%-d"}, {"%-e", "%-d"}, {"%k", "%-H"}, {"%-k", "%-H"},
                                      {"%l", "%-I"}, {"%-l", "%-I"}, {"%h", "%b"}};
    for (const auto& s : spelled)
      if (conversion == s[0]) conversion = s[1];
    const char* expansion = nullptr;
    if (conversion == "%D") expansion = "%m/%d/%y";
    if (conversion == "%F") expansion = "%Y-%m-%d";
    if (conversion == "%R") expansion = "%H:%M";
    if (conversion == "%T") expansion = "%H:%M:%S";
    if (conversion == "%x") expansion = formats.dateFormat;
    if (conversion == "%X") expansion = formats.timeFormat;
    if (conversion == "%r") expansion = formats.timeFormatAmPm[0] != '\0' ? formats.timeFormatAmPm : "%I:%M:%S %p";
    if (expansion != nullptr) {
      Normalize(expansion, formats, depth + 1, out, lastLetter);
      continue;
    }
    if (conversion == "%%") {
      out->format += "%%";
      *lastLetter = 0;
      continue;
    }
    const std::string table = " %d %-d %m %-m %y %Y %b %B %a %A %H %-H %I %-I %M %-M %S %-S %p ";
    if (table.find(" " + conversion + " ") == std::string::npos) out->known = false;
    const char letter = PictureLetter(conversion);
    if (letter != 0 && letter == *lastLetter) out->clash = true;
    *lastLetter = letter;
    out->format += conversion;
  }
}

// The picture read back as a strftime format, the way Windows reads a
// picture: runs of one letter, text in quotes literal ('' a quote inside).
// A letter run the table does not write gives nullopt.
std::optional<std::string> BackToStrftime(const std::string& picture) {
  std::string out;
  for (size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {
      for (++i; i < picture.size(); ++i) {
        if (picture[i] == '\'') {
          if (i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';
            ++i;
            continue;
          }
          break;
        }
        out += picture[i] == '%' ? std::string("%%") : std::string(1, picture[i]);
      }
      ++i;  // the closing quote
      continue;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter) {
      out += c == '%' ? std::string("%%") : std::string(1, c);
      ++i;
      continue;
    }
    size_t n = 1;
    while (i + n < picture.size() && picture[i + n] == c) ++n;
    const struct {
      char letter;
      size_t count;
      const char* conversion;
    } runs[] = {{'d', 1, "%-d"}, {'d', 2, "%d"},  {'d', 3, "%a"},  {'d', 4, "%A"},  {'M', 1, "%-m"},
                {'M', 2, "%m"},  {'M', 3, "%b"},  {'M', 4, "%B"},  {'y', 2, "%y"},  {'y', 4, "%Y"},
                {'H', 1, "%-H"}, {'H', 2, "%H"},  {'h', 1, "%-I"}, {'h', 2, "%I"},  {'m', 1, "%-M"},
                {'m', 2, "%M"},  {'s', 1, "%-S"}, {'s', 2, "%S"},  {'t', 2, "%p"}};
    const char* conversion = nullptr;
    for (const auto& r : runs)
      if (r.letter == c && r.count == n) conversion = r.conversion;
    if (conversion == nullptr) return std::nullopt;
    out += conversion;
    i += n;
  }
  return out;
}

std::string Ansi(SysLctype item) {
  char buffer[512];
  const int32_t r = SysGetLocaleInfoA(kLocaleUserDefault, item, buffer, sizeof buffer);
  return r > 0 ? std::string(buffer, static_cast<size_t>(r - 1)) : std::string("<failed>");
}

TEST(PosixDatePicture, EveryInstalledLocaleReadsBackToItsOwnFormat) {
  const std::vector<std::string> locales = InstalledLocales();
  ASSERT_GT(locales.size(), 100u) << "Debian's locales-all is expected";
  int translated = 0, empty = 0;
  for (const std::string& name : locales) {
    locale_t locale = newlocale(LC_ALL_MASK, name.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) continue;  // listed but unusable
    const locale_t previous = uselocale(locale);
    const PosixTimeFormats formats{nl_langinfo(D_FMT), nl_langinfo(T_FMT), nl_langinfo(T_FMT_AMPM)};
    const struct {
      SysLctype item;
      const char* format;
    } items[] = {{kItemShortDate, formats.dateFormat}, {kItemTimeFormat, formats.timeFormat}};
    for (const auto& item : items) {
      SCOPED_TRACE(name + " \"" + item.format + "\"");
      Normalized expected;
      char lastLetter = 0;
      Normalize(item.format, formats, 0, &expected, &lastLetter);
      const std::string picture = Ansi(item.item);
      if (!expected.known || expected.clash) {
        EXPECT_EQ(picture, "") << "a conversion the picture cannot say";
        ++empty;
        continue;
      }
      EXPECT_EQ(BackToStrftime(picture), std::optional<std::string>(expected.format)) << "picture " << picture;
      ++translated;
    }
    uselocale(previous);
    freelocale(locale);
  }
  // Most locales translate; some (time zones in T_FMT, alternative digits)
  // cannot.
  EXPECT_GT(translated, empty);
  EXPECT_GT(empty, 0);
}

// Through both calls, with the text of the locale's own codeset.
TEST(PosixDatePicture, LayerAnswersInTheLocaleText) {
  const struct {
    const char* locale;
    SysLctype item;
    const char16_t* wide;
  } cases[] = {
      {"de_DE.UTF-8", kItemShortDate, u"dd.MM.yyyy"},
      {"de_DE.UTF-8", kItemTimeFormat, u"HH:mm:ss"},
      {"en_US.UTF-8", kItemShortDate, u"MM/dd/yyyy"},
      {"en_US.UTF-8", kItemTimeFormat, u"hh:mm:ss tt"},  // %r by T_FMT_AMPM
      {"ja_JP.UTF-8", kItemShortDate, u"yyyy年MM月dd日"},
      {"ja_JP.UTF-8", kItemTimeFormat, u"HH時mm分ss秒"},
      {"zh_TW.UTF-8", kItemShortDate, u"yyyy年MM月dd日"},
      {"fr_CH.UTF-8", kItemShortDate, u"dd. MM. yy"},
      {"eu_ES.UTF-8", kItemShortDate, u"ddd, yyyy'.eko 'MMM'ren 'dd'a'"},
      {"zh_TW", kItemShortDate, u"yyyy年MM月dd日"},        // Big5
      {"ja_JP.eucjp", kItemTimeFormat, u"HH時mm分ss秒"},  // EUC-JP
      {"ar_BH.UTF-8", kItemTimeFormat, u""},  // "%Z %I:%M:%S %p"
      {"C", kItemShortDate, u"MM/dd/yy"},
      {"C", kItemTimeFormat, u"HH:mm:ss"},
      {"de_DE.UTF-8", kItemLongDate, u""},  // the C library has none
      {"C", kItemLongDate, u""},
  };
  SysModule kernel = SysLoadLibraryA("kernel32");
  auto wide = reinterpret_cast<SysGetLocaleInfoWFn>(SysGetProcAddress(kernel, "GetLocaleInfoW"));
  ASSERT_NE(wide, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " item " + std::to_string(c.item));
    ASSERT_NE(setlocale(LC_ALL, c.locale), nullptr) << "not installed";
    char16_t buffer[128];
    const int32_t r = wide(kLocaleUserDefault, c.item, buffer, 128);
    ASSERT_GT(r, 0);
    EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(r - 1)), c.wide);
  }
  setlocale(LC_ALL, "C");
}

}  // namespace
