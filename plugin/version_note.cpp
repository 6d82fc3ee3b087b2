// The library's version and system layer as an ELF note (owner
// "LocalePlugin", type 1 the version, type 2 the system layer), so that a
// program can tell which release a LocalePlugin.so file is without loading
// it: `readelf -p .note.LocalePlugin LocalePlugin.so` shows it, and the harness's --version
// reads it. It adds no symbol, so the only export stays REALPluginMain.
#include "locale_version.h"

#ifndef LOCALE_SYSTEM_LAYER
#error "LOCALE_SYSTEM_LAYER names the system layer linked into the library"
#endif

// Each note: name size, descriptor size, type, the name and the descriptor,
// each padded to four bytes.
#define LOCALE_NOTE(type, text)            \
  ".balign 4\n"                            \
  ".long 2f - 1f\n"                        \
  ".long 4f - 3f\n"                        \
  ".long " #type "\n"                      \
  "1: .asciz \"LocalePlugin\"\n"           \
  "2: .balign 4\n"                         \
  "3: .asciz \"" text "\"\n"               \
  "4: .balign 4\n"

asm(".pushsection .note.LocalePlugin, \"a\", @note\n"
    LOCALE_NOTE(1, LOCALE_VERSION)
    LOCALE_NOTE(2, LOCALE_SYSTEM_LAYER)
    ".popsection\n");
