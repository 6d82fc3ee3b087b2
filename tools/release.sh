#!/usr/bin/env bash
# The release archive: builds the three shipped libraries (stripped, see
# plugin/CMakeLists.txt) and packs
#   dist/LocalePlugin-<version>.zip        win32/LocalePlugin.dll, win64/LocalePlugin.dll,
#                                          linux-x86_64/LocalePlugin.so, INSTALL.md,
#                                          REFERENCE.md, LICENSE, CHANGELOG.md, SHA256SUMS
#                                          (of the seven others)
#   dist/LocalePlugin-<version>-debug.zip  the libraries' debug files, for reading crash reports,
#                                          and SHA256SUMS (of the three)
# The archives' bytes depend only on the files: a fixed order, every time set
# to SOURCE_DATE_EPOCH (default: the time of the HEAD commit) in UTC, fixed
# modes, no extra fields. INSTALL.md is the README's "Install" section,
# REFERENCE.md the method reference tools/reference.sh makes of the README.
# Works as the first command in a fresh clone; each build's log is kept in
# build/release-<preset>.log. Prints the sizes as rows of the README's table.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
tools/deps.sh native windows release
version="$(tools/version.sh)"
epoch="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
mkdir -p build

declare -A folder=([win32]=win32 [win64]=win64 [native]=linux-x86_64)
declare -A library=([win32]=LocalePlugin.dll [win64]=LocalePlugin.dll [native]=LocalePlugin.so)
for preset in win32 win64 native; do
  { [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"; cmake --build --preset "$preset" --target localeplugin; } \
    >"build/release-$preset.log" 2>&1 || { cat "build/release-$preset.log" >&2; exit 1; }
done

stage="build/release"
rm -rf "$stage"
mkdir -p "$stage/files" "$stage/debug" dist
files=()
debug=()
for preset in win32 win64 native; do
  name="${folder[$preset]}/${library[$preset]}"
  mkdir -p "$stage/files/${folder[$preset]}" "$stage/debug/${folder[$preset]}"
  cp "build/$preset/plugin/${library[$preset]}" "$stage/files/$name"
  cp "build/$preset/plugin/${library[$preset]}.debug" "$stage/debug/$name.debug"
  files+=("$name")
  debug+=("$name.debug")
done
{
  echo "# LocalePlugin $version"
  echo
  awk '/^## / {on = ($0 == "## Install")} on' README.md
} >"$stage/files/INSTALL.md"
tools/reference.sh >"$stage/files/REFERENCE.md"
cp LICENSE CHANGELOG.md "$stage/files/"
files+=(INSTALL.md REFERENCE.md LICENSE CHANGELOG.md)
(cd "$stage/files" && sha256sum "${files[@]}" >SHA256SUMS)
files+=(SHA256SUMS)
(cd "$stage/debug" && sha256sum "${debug[@]}" >SHA256SUMS)
debug+=(SHA256SUMS)

pack() {  # pack FOLDER ARCHIVE FILE...: the files in this order, times and modes fixed
  local folder="$1" archive="$2"
  shift 2
  find "$folder" -type f -exec chmod 0644 {} + -o -type d -exec chmod 0755 {} +
  find "$folder" -exec touch -h -d "@$epoch" {} +
  rm -f "$archive"
  (cd "$folder" && TZ=UTC zip -q -X -D -9 "$root/$archive" "$@")
}
pack "$stage/files" "dist/LocalePlugin-$version.zip" "${files[@]}"
pack "$stage/debug" "dist/LocalePlugin-$version-debug.zip" "${debug[@]}"
# The sizes, as the README's table shows them.
bytes() { echo "$(stat -c %s "$1" | sed -e ':a' -e 's/\B[0-9]\{3\}\>/,&/' -e 'ta') bytes"; }
for name in "${files[@]:0:3}"; do
  echo "| \`$name\` | $(bytes "$stage/files/$name") | $(bytes "$stage/debug/$name.debug") |"
done
for archive in "dist/LocalePlugin-$version.zip" "dist/LocalePlugin-$version-debug.zip"; do
  echo "$(sha256sum "$archive" | cut -c1-64)  $archive ($(stat -c %s "$archive") bytes)"
done
