// Named locales: tags to locale objects, the last few kept (see
// posix_named_locale.h).
//
// Plug-in code: no exceptions, no allocation besides newlocale's and
// duplocale's, silent failure.
#include "system/posix_named_locale.h"

#include <langinfo.h>
#include <pthread.h>

#include <cstring>
#include <initializer_list>

#include "system/ascii.h"
#include "system/locale_items.h"
#include "system/posix_locale_name.h"

namespace {

struct NamedLocale {
  char tag[kLocaleNameMaxLength];  // as asked for; empty: unused
  locale_t object;
};

NamedLocale gNamedLocales[kPosixNamedLocales];
int gNextNamedLocale = 0;
pthread_mutex_t gNamedLocaleLock = PTHREAD_MUTEX_INITIALIZER;

// Whether `made`, of a name with a modifier, is that locale and not the one
// without the modifier: where no locale of the name with it is installed,
// glibc's newlocale answers the one without ("sr_ME.UTF-8@latin" is the
// Cyrillic sr_ME), which is another locale. A locale of its own differs from
// the one without in its title or in its script, which the first month's and
// day's names show.
bool IsTheModifiedLocale(const char* name, locale_t made) {
  const char* at = std::strchr(name, '@');
  if (at == nullptr) return true;
  char plainName[kPosixLocaleNameSize];
  const size_t length = static_cast<size_t>(at - name);
  std::memcpy(plainName, name, length);
  plainName[length] = '\0';
  const locale_t plain = newlocale(LC_ALL_MASK, plainName, static_cast<locale_t>(0));
  if (plain == static_cast<locale_t>(0)) return true;
  bool other = false;
  for (const nl_item item : {static_cast<nl_item>(_NL_IDENTIFICATION_TITLE), static_cast<nl_item>(MON_1),
                             static_cast<nl_item>(DAY_1)})
    other = other || std::strcmp(nl_langinfo_l(item, made), nl_langinfo_l(item, plain)) != 0;
  freelocale(plain);
  return other;
}

// The first name of the tag newlocale knows, as a new object, else
// `alsoName`'s; null when it knows none.
locale_t MakeNamedLocale(const char* tag, const char* alsoName) {
  char name[kPosixLocaleNameSize];
  for (int index = 0; PosixLocaleNameOfTag(tag, index, name, sizeof name); ++index) {
    const locale_t made = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (made == static_cast<locale_t>(0)) continue;
    if (IsTheModifiedLocale(name, made)) return made;
    freelocale(made);
  }
  if (alsoName == nullptr || alsoName[0] == '\0') return static_cast<locale_t>(0);
  return newlocale(LC_ALL_MASK, alsoName, static_cast<locale_t>(0));
}

// The kept object of `tag`, made and kept on first use. Called with the lock
// held.
locale_t KeptNamedLocale(const char* tag, const char* alsoName) {
  for (const NamedLocale& kept : gNamedLocales)
    if (kept.tag[0] != '\0' && AsciiSameIgnoringCase(kept.tag, tag)) return kept.object;
  const locale_t made = MakeNamedLocale(tag, alsoName);
  if (made == static_cast<locale_t>(0)) return made;
  NamedLocale& slot = gNamedLocales[gNextNamedLocale];
  gNextNamedLocale = (gNextNamedLocale + 1) % kPosixNamedLocales;
  if (slot.tag[0] != '\0') freelocale(slot.object);
  std::strcpy(slot.tag, tag);
  slot.object = made;
  return made;
}

}  // namespace

locale_t PosixOpenNamedLocale(const char* tag, const char* alsoName) {
  if (tag == nullptr || tag[0] == '\0' || std::strlen(tag) >= sizeof gNamedLocales[0].tag)
    return static_cast<locale_t>(0);
  pthread_mutex_lock(&gNamedLocaleLock);
  const locale_t kept = KeptNamedLocale(tag, alsoName);
  const locale_t copy = kept != static_cast<locale_t>(0) ? duplocale(kept) : kept;
  pthread_mutex_unlock(&gNamedLocaleLock);
  return copy;
}
