#!/usr/bin/env bash
# The release: the 32-bit DLL built twice from clean clones gives the same
# bytes (tools/check-reproducible.sh); tools/release.sh, run as the first
# command in a fresh clone of HEAD, makes the same archives as here; and the
# archives' contents, checksums and bytes, and what INSTALL.md and the README
# state about them (files, requirements, the glibc floor, versions, sizes),
# are checked against the built files; REFERENCE.md against the README it is
# made from and the declarations the archived library registers. The clone is of what is committed:
# commit first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source tools/checks.sh
tools/deps.sh native windows release
work="$(mktemp -d "${TMPDIR:-/tmp}/locale-release.XXXXXX")"
on_exit 'rm -rf "$work"'

version="$(tools/version.sh)"
archive="dist/LocalePlugin-$version.zip"
debug_archive="dist/LocalePlugin-$version-debug.zip"

check "the 32-bit DLL's bytes reproduced from two clean clones" tools/check-reproducible.sh win32
check "tools/release.sh" tools/release.sh
[ -f "$archive" ] && [ -f "$debug_archive" ] || finish release

# The first command in a fresh clone: no build/, nothing configured.
fresh_clone_release() {
  local clone="$work/fresh/LocalePlugin"
  git clone -q --no-hardlinks "$root" "$clone" || return 1
  (cd "$clone" && tools/release.sh) || return 1
  cmp "$clone/$archive" "$archive" || { echo "   $archive differs from the fresh clone's" >&2; return 1; }
  cmp "$clone/$debug_archive" "$debug_archive" || { echo "   $debug_archive differs from the fresh clone's" >&2; return 1; }
  echo "result: both archives the same bytes as here"
}
check "tools/release.sh as the first command in a fresh clone" fresh_clone_release

listing() {  # listing ARCHIVE FILE...: the archive holds these files, in this order
  local zip="$1" got
  shift
  got="$(unzip -Z1 "$zip" | tr '\n' ' ')"
  [ "$got" = "$* " ] || { echo "   holds: $got" >&2; return 1; }
}
check "$archive holds the eight files in order" listing "$archive" win32/LocalePlugin.dll win64/LocalePlugin.dll \
  linux-x86_64/LocalePlugin.so INSTALL.md REFERENCE.md LICENSE CHANGELOG.md SHA256SUMS
check "$debug_archive holds the three debug files and their sums" listing "$debug_archive" \
  win32/LocalePlugin.dll.debug win64/LocalePlugin.dll.debug linux-x86_64/LocalePlugin.so.debug SHA256SUMS
unzip -q "$archive" -d "$work/unpacked"
unzip -q "$debug_archive" -d "$work/debug"
sums() { (cd "$1" && sha256sum -c --strict SHA256SUMS); }
check "sha256sum -c inside the archive" sums "$work/unpacked"
check "sha256sum -c inside the debug archive" sums "$work/debug"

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

install="$work/unpacked/INSTALL.md"
install_is_readme_section() {
  diff <(tail -n +3 "$install") <(awk '/^## / {on = ($0 == "## Install")} on' README.md)
}
check "INSTALL.md is the README's Install section" install_is_readme_section

# The glibc floor: the newest GLIBC_ symbol version the library asks for is
# the one the README and INSTALL.md state, in each "glibc X or later" and each
# "newer than `GLIBC_X`".
glibc_floor_as_stated() {
  local needed file stated status=0
  needed="$(objdump -T "$work/unpacked/linux-x86_64/LocalePlugin.so" | grep -o 'GLIBC_[0-9][0-9.]*' |
    sed 's/^GLIBC_//' | sort -uV | tail -n 1)"
  [ -n "$needed" ] || { echo "   objdump -T shows no GLIBC_ version" >&2; return 1; }
  for file in README.md "$install"; do
    stated="$(tr -s ' \n' '  ' <"$file" | grep -oE 'glibc [0-9][0-9.]*[0-9] or later|newer than `GLIBC_[0-9][0-9.]*[0-9]`' |
      grep -oE '[0-9][0-9.]*[0-9]' | sort -u)"
    if [ "$(grep -c . <<<"$stated")" -lt 1 ] || [ "$stated" != "$needed" ]; then
      echo "   ${file##*/} states glibc '$(tr '\n' ' ' <<<"$stated")', the library needs GLIBC_$needed" >&2
      status=1
    fi
    if [ "$file" = "$install" ]; then
      for phrase in "glibc $needed or later" "newer than \`GLIBC_$needed\`"; do
        tr -s ' \n' '  ' <"$file" | grep -qF "$phrase" || { echo "   INSTALL.md does not say: $phrase" >&2; status=1; }
      done
    fi
  done
  echo "result: the library needs GLIBC_$needed"
  return $status
}
check "the glibc floor is the one the README and INSTALL.md state" glibc_floor_as_stated

# INSTALL.md and REFERENCE.md are read where only the archive is: every file
# each names is in one of the two archives (or one of the system libraries
# below, or the archives themselves), and it names no folder or command of
# the source tree but in the examples marked as the test harness's (a line
# "*Through the test harness:*" and the code block after it).
self_contained() {  # self_contained FILE
  local file="$1" allowed names name status=0 text
  allowed="$( (unzip -Z1 "$archive"; unzip -Z1 "$debug_archive") | sed 'p; s|.*/||'
    echo "${archive##*/}"
    echo "${debug_archive##*/}"
    printf '%s\n' KERNEL32.dll ADVAPI32.dll msvcrt.dll Secur32.dll libc.so.6 libm.so.6)"
  names="$(tr '\\' '/' <"$file" |
    grep -oE '[A-Za-z0-9_./-]*[A-Za-z0-9_-]\.(dll|so|so\.[0-9]+|md|zip|sh|cpp|h|exe|debug|txt|json|log|rc|cmake|in)\b' |
    sort -u)"
  while read -r name; do
    [ -n "$name" ] || continue
    grep -qixF "$name" <<<"$allowed" || { echo "   ${file##*/} names $name, which is not in the archives" >&2; status=1; }
  done <<<"$names"
  text="$(awk '/^ *\*Through the test harness:\*$/ {marked = 1; next}
    marked && /^ *```/ {inside = !inside; if (!inside) marked = 0; next}
    !inside' "$file")"
  local entry
  while read -r entry; do
    if [ -d "$entry" ]; then
      grep -qE "(^|[^A-Za-z0-9_.-])$entry/" <<<"$text" && { echo "   ${file##*/} names the folder $entry/ of the source tree" >&2; status=1; }
    else
      grep -qF "./$entry" <<<"$text" && { echo "   ${file##*/} names ./$entry of the source tree" >&2; status=1; }
    fi
  done < <(git ls-files | cut -d/ -f1 | sort -u)
  echo "result: $(grep -c . <<<"$names") file names"
  return $status
}
check "INSTALL.md names only files of the archives" self_contained "$install"

# The headings a Markdown file's links can lead to, one anchor a line.
anchors() {
  awk '/^ *```/ {fence = !fence; next} !fence && /^#+ / {
    h = $0; sub(/^#+ +/, "", h); h = tolower(h); gsub(/[^a-z0-9 _-]/, "", h); gsub(/ /, "-", h); print h }' "$1"
}
# Every link leads to a web page, a heading of the same file, or a file of
# the archive beside it (and a heading there).
links_stay_in_the_archive() {  # links_stay_in_the_archive FILE
  local file="$1" target path anchor status=0 count=0
  while read -r target; do
    [ -n "$target" ] || continue
    count=$((count + 1))
    [[ $target == http://* || $target == https://* ]] && continue
    path="${target%%#*}"
    anchor="${target#"$path"}"
    anchor="${anchor#\#}"
    [ -n "$path" ] || path="${file##*/}"
    if [ ! -f "$work/unpacked/$path" ]; then
      echo "   ${file##*/} links to $target, which is not in the archive" >&2
      status=1
    elif [ -n "$anchor" ] && ! grep -qxF "$anchor" <<<"$(anchors "$work/unpacked/$path")"; then
      echo "   ${file##*/} links to $target, a heading $path does not have" >&2
      status=1
    fi
  done < <(grep -oE '\]\([^)]*\)' "$file" | sed 's/^](//; s/)$//')
  echo "result: $count links"
  return $status
}
check "INSTALL.md links only within the archive" links_stay_in_the_archive "$install"

# INSTALL.md is all a user has of the release: it gives both archives, and
# speaks neither of one archive nor of sources the archives do not hold.
install_names_both_archives() {
  local text status=0 name said
  text="$(tr -s ' \n' '  ' <"$install")"
  grep -qF "comes as two archives" <<<"$text" || { echo "   INSTALL.md does not say: comes as two archives" >&2; status=1; }
  for name in "${archive##*/}" "${debug_archive##*/}"; do
    grep -qF "\`$name\`" <<<"$text" || { echo "   INSTALL.md does not name $name" >&2; status=1; }
  done
  said="$(grep -oiE "[^.:]*(one archive|sources)[^.:]*" <<<"$text" || true)"
  [ -z "$said" ] || { echo "   INSTALL.md says: $said" >&2; status=1; }
  return $status
}
check "INSTALL.md names both archives and no sources" install_names_both_archives

install_states_requirements() {
  local text status=0 phrase
  text="$(tr -s ' \n' '  ' <"$install")"
  for phrase in "### Requirements" "Version 2006.0 or later" "Windows NT 4.0" "XP x64" "glibc" "locale -a"; do
    grep -qF "$phrase" <<<"$text" || { echo "   INSTALL.md does not say: $phrase" >&2; status=1; }
  done
  return $status
}
check "INSTALL.md states the requirements and the host version 2006.0" install_states_requirements

# The versions INSTALL.md states: the DLLs' four-number fields read
# $version.0, the text fields and the .so's note $version, and no other
# version of the plug-in appears.
install_versions() {
  local stated other status=0
  stated="$(grep -oE '\b[0-9]+\.[0-9]+\.[0-9]+(\.[0-9]+)?\b' "$install" | sort -u)"
  other="$(grep -vxF -e "$version" -e "$version.0" <<<"$stated" || true)"
  [ -z "$other" ] || { echo "   INSTALL.md names other versions: $(tr '\n' ' ' <<<"$other")" >&2; status=1; }
  grep -qF "\`$version.0\`" "$install" || { echo "   INSTALL.md does not give the four-number version $version.0" >&2; status=1; }
  local note
  note="$(readelf -p .note.LocalePlugin "$work/unpacked/linux-x86_64/LocalePlugin.so")"
  grep -qE "\] +$version\$" <<<"$note" && grep -qE '\] +posix$' <<<"$note" ||
    { echo "   readelf -p .note.LocalePlugin does not print $version and posix:" >&2; echo "$note" >&2; status=1; }
  return $status
}
check "INSTALL.md states version $version as the files carry it" install_versions

reference="$work/unpacked/REFERENCE.md"
reference_is_readme_sections() {
  diff <(tools/reference.sh) "$reference"
}
check "REFERENCE.md is what tools/reference.sh makes of the README" reference_is_readme_sections
check "REFERENCE.md names only files of the archives" self_contained "$reference"
check "REFERENCE.md links only within the archive" links_stay_in_the_archive "$reference"

# Every declaration the archived library registers (its --list through the
# harness), under its class, is in the reference, in backquotes as the
# README's tables give it.
reference_declarations() {
  local listed declaration status=0
  listed="$(./run --plugin "$work/unpacked/linux-x86_64/LocalePlugin.so" --list)" || return 1
  while read -r declaration; do
    grep -qF "\`$declaration\`" "$reference" || { echo "   REFERENCE.md lacks $declaration" >&2; status=1; }
  done < <(sed -n 's/^  //p' <<<"$listed")
  echo "result: $(grep -c '^  ' <<<"$listed") declarations"
  return $status
}
check "REFERENCE.md holds every declaration the library registers" reference_declarations

# The reference states the version in its heading, and no other.
reference_version() {
  local other
  [ "$(head -n 1 "$reference")" = "# LocalePlugin $version reference" ] ||
    { echo "   its first line: $(head -n 1 "$reference")" >&2; return 1; }
  other="$(grep -oE 'LocalePlugin [0-9]+\.[0-9]+[0-9.]*' "$reference" | grep -vxF "LocalePlugin $version" || true)"
  [ -z "$other" ] || { echo "   REFERENCE.md names $(tr '\n' ' ' <<<"$other")" >&2; return 1; }
}
check "REFERENCE.md states version $version" reference_version

# A class table added to the README's methods is in the reference as it
# stands, with no change to tools/reference.sh.
reference_takes_new_tables() {
  local planted="$work/README-planted.md"
  awk '/^### Pattern language$/ {
      print "`PlantedFormatter`, instance methods:"; print ""
      print "| Declaration | Answer |"; print "|---|---|"
      print "| `PlantedMethod(planted as Integer) as String` | a planted row |"; print "" }
    {print}' README.md >"$planted"
  tools/reference.sh "$planted" >"$work/REFERENCE-planted.md" || return 1
  grep -qF '| `PlantedMethod(planted as Integer) as String` | a planted row |' "$work/REFERENCE-planted.md" ||
    { echo "   the planted table is not in the reference" >&2; return 1; }
}
check "REFERENCE.md takes a class table added to The methods" reference_takes_new_tables

# The sizes table of the README (and INSTALL.md), against the files.
sizes_as_stated() {
  local name status=0 row want
  for name in win32/LocalePlugin.dll win64/LocalePlugin.dll linux-x86_64/LocalePlugin.so; do
    row="$(grep -F "| \`$name\` |" README.md | grep 'bytes' || true)"
    want="| \`$name\` | $(stat -c %s "$work/unpacked/$name" | sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta') bytes | $(stat -c %s "$work/debug/$name.debug" | sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta') bytes |"
    [ "$row" = "$want" ] || { echo "   the README has: $row" >&2; echo "   the files give: $want" >&2; status=1; }
  done
  return $status
}
check "the README's sizes are the files' sizes" sizes_as_stated

# The same files give the same archive bytes, whenever it is made.
same_bytes_again() {
  cp "$archive" "$work/first.zip"
  sleep 1
  tools/release.sh >/dev/null && cmp "$work/first.zip" "$archive"
}
check "a second tools/release.sh gives the same archive bytes" same_bytes_again
finish release
