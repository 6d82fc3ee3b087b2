#!/usr/bin/env bash
# The release: the 32-bit DLL built twice from clean clones gives the same
# bytes (tools/check-reproducible.sh), and tools/release.sh makes the archive,
# whose contents, checksums and own bytes are checked here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/deps.sh native windows release
tools/check-reproducible.sh win32
tools/release.sh

version="$(tools/version.sh)"
archive="dist/LocalePlugin-$version.zip"
failures=()
check() {  # check NAME COMMAND...: runs it, remembers a failure
  local name="$1"
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures+=("$name"); fi
}
work="$(mktemp -d "${TMPDIR:-/tmp}/locale-release.XXXXXX")"
trap 'rm -rf "$work"' EXIT

listing() {
  local expected got
  expected="win32/LocalePlugin.dll win64/LocalePlugin.dll linux-x86_64/LocalePlugin.so INSTALL.md LICENSE CHANGELOG.md SHA256SUMS"
  got="$(unzip -Z1 "$archive" | tr '\n' ' ')"
  [ "$got" = "$expected " ] || { echo "   holds: $got" >&2; return 1; }
}
check "$archive holds the seven files in order" listing
unzip -q "$archive" -d "$work/unpacked"
check "sha256sum -c inside the archive" bash -c 'cd "$1" && sha256sum -c --strict SHA256SUMS' _ "$work/unpacked"

same_as_built() {
  cmp "$work/unpacked/win32/LocalePlugin.dll" build/win32/plugin/LocalePlugin.dll &&
    cmp "$work/unpacked/win64/LocalePlugin.dll" build/win64/plugin/LocalePlugin.dll &&
    cmp "$work/unpacked/linux-x86_64/LocalePlugin.so" build/native/plugin/LocalePlugin.so
}
check "the archive's libraries are the built ones" same_as_built

# Stripped: no debug sections, a debug link naming the file beside it.
stripped() {  # stripped OBJDUMP FILE
  local sections
  sections="$("$1" -h "$2" | awk '$1 ~ /^[0-9]+$/ {print $2}')"
  ! grep -q '^\.debug' <<<"$sections" || { echo "   $2 has debug sections" >&2; return 1; }
  grep -qx '\.gnu_debuglink' <<<"$sections" || { echo "   $2 has no debug link" >&2; return 1; }
  "$1" -s -j .gnu_debuglink "$2" | grep -q "$(basename "$2" | cut -c1-10)"
}
check "win32 DLL stripped, with a debug link" stripped i686-w64-mingw32-objdump "$work/unpacked/win32/LocalePlugin.dll"
check "win64 DLL stripped, with a debug link" stripped x86_64-w64-mingw32-objdump "$work/unpacked/win64/LocalePlugin.dll"
check "Linux library stripped, with a debug link" stripped objdump "$work/unpacked/linux-x86_64/LocalePlugin.so"
check "CHANGELOG.md has an entry for $version" grep -q "^## \[$version\] - " "$work/unpacked/CHANGELOG.md"
check "INSTALL.md is the README's install guide" grep -q '^## Install$' "$work/unpacked/INSTALL.md"

# The same files give the same archive bytes, whenever it is made.
cp "$archive" "$work/first.zip"
sleep 1
tools/release.sh >/dev/null
check "a second tools/release.sh gives the same archive bytes" cmp "$work/first.zip" "$archive"

if ((${#failures[@]})); then
  echo "release: ${#failures[@]} failed: ${failures[*]}" >&2
  exit 1
fi
echo "release: all passed"
