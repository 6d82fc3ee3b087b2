#!/usr/bin/env bash
# Installs what a build needs, only what is missing: `tools/deps.sh native
# [windows] [fuzz] [coverage] [bench] [release]`. Safe to run again; needs root on a fresh machine.
set -euo pipefail

need=()
want() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed' || need+=("$1"); }

for group in "$@"; do
  case "$group" in
    # locales: the sources and character maps localedef builds a locale from,
    # for the test of a user's locale installed in one codeset only.
    # libicu-dev: the tests compare data the plug-in carries with ICU's.
    native) for p in cmake ninja-build g++ libgtest-dev libgmock-dev locales-all locales libicu-dev; do want "$p"; done ;;
    bench) for p in libbenchmark-dev libicu-dev valgrind; do want "$p"; done ;;
    fuzz) for p in clang libclang-rt-14-dev; do want "$p"; done
      # The 32-bit C and C++ libraries clang -m32 links against.
      for p in libc6-dev-i386 lib32gcc-12-dev lib32stdc++-12-dev; do want "$p"; done ;;
    coverage) for p in clang llvm-14; do want "$p"; done ;;
    release) for p in zip unzip; do want "$p"; done ;;
    windows) for p in g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest wine wine64 wine32:i386 tzdata; do want "$p"; done ;;
    *) echo "deps.sh: unknown group $group" >&2; exit 2 ;;
  esac
done

if ((${#need[@]})); then
  echo "installing: ${need[*]}" >&2
  if printf '%s\n' "${need[@]}" | grep -q ':i386$' && ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq "${need[@]}" >&2
fi
