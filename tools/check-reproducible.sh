#!/usr/bin/env bash
# Builds the shipped library twice, from two clean clones of HEAD in two
# temporary folders of different names and depths, and compares the bytes of
# the stripped library and of its debug file. Uncommitted changes are not
# part of the check: commit first.
#
#   tools/check-reproducible.sh [win32|win64|native ...]    default: win32
#
# Only the library target is built (no tests), with at most six jobs, or
# REPRO_JOBS. Exits non-zero when any file differs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
presets=("$@")
((${#presets[@]})) || presets=(win32)
groups=(native)
for preset in "${presets[@]}"; do
  case "$preset" in
    win32 | win64) groups+=(windows) ;;
    native) ;;
    *) echo "check-reproducible.sh: unknown preset $preset" >&2; exit 2 ;;
  esac
done
"$root/tools/deps.sh" "${groups[@]}"
jobs="${REPRO_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}"

work="$(mktemp -d "${TMPDIR:-/tmp}/locale-repro.XXXXXX")"
trap 'rm -rf "$work"' EXIT
clones=("$work/a/LocalePlugin" "$work/second-build/elsewhere/lp")
for clone in "${clones[@]}"; do
  git clone -q --no-hardlinks "$root" "$clone"
  for preset in "${presets[@]}"; do
    echo "-- $preset in $clone"
    (cd "$clone" && cmake --preset "$preset" -DLOCALE_BUILD_TESTS=OFF >/dev/null &&
      cmake --build --preset "$preset" --target localeplugin -j "$jobs" >"$clone/build-$preset.log" 2>&1) ||
      { cat "$clone/build-$preset.log" >&2; exit 1; }
  done
done

status=0
for preset in "${presets[@]}"; do
  case "$preset" in
    native) library=LocalePlugin.so ;;
    *) library=LocalePlugin.dll ;;
  esac
  for file in "$library" "$library.debug"; do
    a="${clones[0]}/build/$preset/plugin/$file"
    b="${clones[1]}/build/$preset/plugin/$file"
    if cmp -s "$a" "$b"; then
      echo "same      $preset/$file  $(sha256sum <"$a" | cut -c1-64)"
    else
      echo "DIFFERENT $preset/$file: $(cmp -l "$a" "$b" 2>/dev/null | wc -l) bytes differ, sizes $(stat -c %s "$a") and $(stat -c %s "$b")"
      status=1
    fi
  done
done
exit $status
