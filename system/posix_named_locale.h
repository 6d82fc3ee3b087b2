// Named locales for the name-based locale calls (GetLocaleInfoEx,
// IsValidLocaleName): a BCP 47 tag to a locale object of the installed
// locale it stands for, the first of PosixLocaleNameOfTag's names that
// newlocale knows. The process's locale is never changed.
#pragma once

#include <locale.h>

// A locale object of the locale `tag` (ASCII, compared without case) stands
// for, owned by the caller, who frees it with freelocale; where no installed
// locale has one of the tag's names, that of the C library name `alsoName`
// (null: none); null where there is neither.
//
// Making a locale object takes newlocale hundreds of microseconds the first
// time, and tens each time after, so the last kPosixNamedLocales made are
// kept (more than a program serving its customers in turn goes through, so
// that 16 locales in rotation cost what 2 do), in a small table under
// a lock of its own (the lock of the text converters is another), and the
// caller gets a copy (duplocale, well under a microsecond): a kept object is
// never used outside the lock, so the oldest can make room at any time. An
// object made by `alsoName` is kept under the tag as well. Tags that stand
// for no installed locale are not kept; the kept objects live until the
// process ends. (glibc's newlocale also leaks its copy of LOCPATH, where
// that is set, at every call, which is one more reason to make few.)
locale_t PosixOpenNamedLocale(const char* tag, const char* alsoName = nullptr);

constexpr int kPosixNamedLocales = 256;
