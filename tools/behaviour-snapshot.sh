#!/usr/bin/env bash
# Snapshots of everything a caller of the plug-in sees, for changes that must
# change none of it (a refactor): take one before, one after, compare.
#
#   tools/behaviour-snapshot.sh [-j N] [--own-programs] DIR [REVISION]
#   tools/behaviour-snapshot.sh --compare [--without-traffic] [--lines N] [--files N] DIR1 DIR2
#   tools/behaviour-snapshot.sh --self-check [BUILD]
#
# A snapshot is a folder of text files, one per setting:
#   probe/    the plug-in in the stand-in host (tools/snapshot/probe.cpp):
#             every registered declaration, and every registered method
#             called over fixed tables of arguments, alone and in sequences
#             on instances, each answer with its bytes, tag and the host's
#             string accounting; under every locale `locale -a` lists
#             (LC_ALL), a dozen mixed settings (one locale for LANG, others
#             for single categories, a Latin-1 category beside UTF-8 ones,
#             locales that are not installed), several time zones, the
#             boundary locales (tools/snapshot/boundary-locales.sh); then
#             each host entry withheld in turn, older host versions, and
#             every installed locale's tag given to UseLocale
#   system/   the Linux system layer (tools/snapshot/system_dump.cpp):
#             every locale item 0 to 0x101F of GetLocaleInfoA, the wide
#             call and the name-based calls, under each flag combination and
#             capacity; the time zone, names, libraries; under the same
#             settings; and the scripted layer's defaults (fake-layer.txt)
#   host/     the stand-in host's string entries, seeded random sequences
#             (tools/snapshot/host_sequence.cpp)
# and snapshot.info, which says what was snapshotted and is not compared.
# Each file is compressed with gzip: zcat, zgrep and zless read them.
#
# DIR is made (it must not exist, or be empty). Without REVISION the working
# tree is built, in build/snapshot; with it, REVISION is checked out into a
# throwaway worktree under /tmp and built there. Either way the snapshot
# programs are the ones of this script's own tree, built over that tree's
# plug-in, host and system layer, so two snapshots differ only where the
# product does; --own-programs takes REVISION's own tools/snapshot instead,
# for a revision whose host the programs of today no longer build against.
# -j: parallel jobs, 6 by default.
#
# Every setting runs with an environment of its own (env -i: PATH, the
# locale variables and TZ of the setting, nothing else). The time zones all
# keep one offset all year, or daylight time all year, so no answer follows
# the date, except under CET-1CEST and with TZ unset (the system's zone,
# which may have rules): there LocationGMTDelta and LocationDlsFlag are left
# out (--clock-dependent), and the system layer's standard-or-daylight
# result is printed as such.
#
# --compare prints the files only one folder has, and for each file that
# differs its first differing lines (--lines, 6 by default; --files: details
# for that many files, 40 by default, the others by name), each long line
# shown around its first difference. --without-traffic leaves out the
# "traffic" parts: how many host strings and entry calls the plug-in used,
# which a change may alter without any answer changing. Exit status 0 when
# the folders are the same, 1 when they differ, 2 on a usage error.
#
# --self-check runs one locale's probe, the system dumps and one host
# sequence twice and compares them (they must not differ), then changes one
# byte in a copy (that must be reported). BUILD: a build folder that holds
# the programs (build/native, or a snapshot build); by default build/snapshot,
# built first.
set -euo pipefail
script="$(realpath "${BASH_SOURCE[0]}")"
root="$(cd "$(dirname "$script")/.." && pwd)"

usage() {
  sed -n '4,6p' "$script" | sed 's/^# *//' >&2
  exit 2
}
die() {
  echo "behaviour-snapshot.sh: $*" >&2
  exit 2
}

# ---- one job: runs inside xargs ---------------------------------------------------

# run_one OUT BIN PLUGIN LOCPATH "KIND<TAB>NAME<TAB>ENV<TAB>ARGS"
#   KIND probe: snapshot_probe under ENV (with ARGS) into OUT/probe/NAME.txt
#   KIND both: that, and snapshot_posix under ENV into OUT/system/NAME.txt
#   KIND fake: snapshot_fake into OUT/system/NAME.txt
#   KIND host: snapshot_host ARGS into OUT/host/NAME.txt
# Each file ends with the program's exit status and whatever it wrote to
# stderr (the paths of the build replaced by PLUGIN and BUILD), and is
# compressed (gzip -n: the same text gives the same bytes).
run_one() {
  local out="$1" bin="$2" plugin="$3" locpath="$4" kind name envs args
  IFS=$'\t' read -r kind name envs args <<<"$5"
  local -a environment=(PATH=/usr/bin:/bin)
  local word
  for word in $envs; do
    [ "$word" = "-" ] || environment+=("${word//@LOCPATH@/$locpath}")
  done
  local -a extra=()
  [ -z "$args" ] || [ "$args" = "-" ] || IFS='|' read -r -a extra <<<"$args"
  run() {  # run FILE PROGRAM ARGS...
    local file="$1" status=0
    shift
    env -i "${environment[@]}" "$@" >"$file" 2>"$file.err" || status=$?
    echo "exit status $status" >>"$file"
    sed -e "s|$plugin|PLUGIN|g" -e "s|$bin|BUILD|g" "$file.err" >>"$file"
    rm -f "$file.err"
    gzip -n -f "$file"
  }
  case "$kind" in
    probe | both)
      run "$out/probe/$name.txt" "$bin/snapshot_probe" --plugin "$plugin" "${extra[@]}"
      [ "$kind" = probe ] || run "$out/system/$name.txt" "$bin/snapshot_posix"
      ;;
    fake) run "$out/system/$name.txt" "$bin/snapshot_fake" ;;
    host) run "$out/host/$name.txt" "$bin/snapshot_host" "${extra[@]}" ;;
  esac
}

if [ "${1:-}" = "--run-one" ]; then
  shift
  run_one "$@"
  exit 0
fi

# ---- what is snapshotted -------------------------------------------------------------

# Settings, one a line: KIND<TAB>NAME<TAB>ENV<TAB>ARGS, ENV's words
# separated by spaces, ARGS's by "|" ("-" for none), @LOCPATH@ the boundary
# locales' folder.
settings() {
  local name
  while IFS= read -r name; do
    printf 'both\tlocale-%s\tLC_ALL=%s TZ=UTC\t-\n' "$name" "$name"
  done < <(locale -a)
  # Mixed settings: categories from different locales and codesets, LANG
  # alone, a category alone, LC_ALL over the others, locales not installed.
  cat <<'EOF'
both	mixed-lang-only	LANG=de_DE.UTF-8 TZ=UTC	-
both	mixed-lc-time-only	LC_TIME=ja_JP.UTF-8 TZ=UTC	-
both	mixed-latin1-monetary-beside-utf8	LANG=en_US.UTF-8 LC_MONETARY=de_DE TZ=UTC	-
both	mixed-four-locales	LANG=en_US.UTF-8 LC_MONETARY=de_CH.UTF-8 LC_TIME=fr_FR.UTF-8 LC_NUMERIC=hi_IN TZ=UTC	-
both	mixed-koi8r-ctype	LANG=ru_RU.UTF-8 LC_CTYPE=ru_RU.koi8r TZ=UTC	-
both	mixed-eucjp-time-gb18030-monetary	LANG=C.UTF-8 LC_TIME=ja_JP.eucjp LC_MONETARY=zh_CN.gb18030 LC_NUMERIC=ar_SA TZ=UTC	-
both	mixed-big5-time-euckr-monetary	LANG=zh_TW.UTF-8 LC_TIME=zh_TW.big5 LC_MONETARY=ko_KR.euckr TZ=UTC	-
both	mixed-turkish-ctype	LANG=en_US.UTF-8 LC_CTYPE=tr_TR.UTF-8 LC_MONETARY=tr_TR TZ=UTC	-
both	mixed-greek-latin7-monetary	LANG=el_GR.UTF-8 LC_MONETARY=el_GR TZ=UTC	-
both	mixed-lc-all-over-the-rest	LC_ALL=de_DE.UTF-8 LANG=fr_FR.UTF-8 LC_MONETARY=ja_JP.UTF-8 TZ=UTC	-
both	mixed-posix-beside-en-in	LANG=POSIX LC_MONETARY=en_IN LC_MEASUREMENT=de_DE.UTF-8 TZ=UTC	-
both	mixed-c-utf8-beside-en-us	LANG=C.UTF-8 LC_MONETARY=en_US.UTF-8 LC_TIME=en_GB.UTF-8 TZ=UTC	-
both	mixed-language-variable	LANGUAGE=fr:de LANG=en_GB.UTF-8 TZ=UTC	-
both	mixed-not-installed	LANG=xx_YY.UTF-8 TZ=UTC	-
both	mixed-one-category-not-installed	LANG=en_US.UTF-8 LC_TIME=xx_YY.UTF-8 TZ=UTC	-
both	mixed-nothing-set	TZ=UTC	-
EOF
  # Time zones, each of one offset all year (or daylight time all year),
  # but for the one with rules and the system's own (TZ unset), which may
  # have rules: their date-dependent answers are left out.
  cat <<'EOF'
both	tz-phoenix	LC_ALL=en_US.UTF-8 TZ=America/Phoenix	-
both	tz-kolkata	LC_ALL=hi_IN TZ=Asia/Kolkata	-
both	tz-kathmandu	LC_ALL=en_US.UTF-8 TZ=Asia/Kathmandu	-
both	tz-kiritimati	LC_ALL=en_US.UTF-8 TZ=Pacific/Kiritimati	-
both	tz-plus-0330-numeric-name	LC_ALL=fa_IR TZ=<+0330>-3:30	-
both	tz-daylight-all-year	LC_ALL=en_US.UTF-8 TZ=EST5EDT,0/0,J365/25	-
both	tz-long-name	LC_ALL=en_US.UTF-8 TZ=<ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ>-1	-
both	tz-unknown-zone	LC_ALL=en_US.UTF-8 TZ=Nowhere/Zone	-
both	tz-empty	LC_ALL=en_US.UTF-8 TZ=	-
both	tz-unset	LC_ALL=en_US.UTF-8	--clock-dependent|LocaleInfo.LocationGMTDelta|--clock-dependent|LocaleInfo.LocationDlsFlag
both	tz-with-rules	LC_ALL=de_DE.UTF-8 TZ=CET-1CEST,M3.5.0,M10.5.0/3	--clock-dependent|LocaleInfo.LocationGMTDelta|--clock-dependent|LocaleInfo.LocationDlsFlag
EOF
  # The boundary locales, alone and mixed with installed ones.
  cat <<'EOF'
both	boundary-en-zz-utf8	LOCPATH=@LOCPATH@ LC_ALL=en_ZZ.UTF-8 TZ=UTC	-
both	boundary-en-zy-utf8	LOCPATH=@LOCPATH@ LC_ALL=en_ZY.UTF-8 TZ=UTC	-
both	boundary-en-zz-latin1	LOCPATH=@LOCPATH@ LC_ALL=en_ZZ.ISO-8859-1 TZ=UTC	-
both	boundary-mixed	LOCPATH=@LOCPATH@ LANG=de_DE.UTF-8 LC_TIME=en_ZY.UTF-8 LC_MONETARY=en_ZZ.ISO-8859-1 TZ=UTC	-
EOF
  # The host: versions before and at the first with classes, none reported.
  printf 'probe\thost-version-2005.9\tLC_ALL=en_US.UTF-8 TZ=UTC\t--host-version|2005.9\n'
  printf 'probe\thost-version-2006\tLC_ALL=en_US.UTF-8 TZ=UTC\t--host-version|2006\n'
  printf 'probe\thost-version-withheld\tLC_ALL=en_US.UTF-8 TZ=UTC\t--host-version|none\n'
  printf 'fake\tfake-layer\t-\t-\n'
  local seed
  for seed in 1 2 3 4 5 6 7 8; do printf 'host\tseed-%s\t-\t%s|3000\n' "$seed" "$seed"; done
}

# Each host entry and each host global method withheld in turn; names are
# read from the built host, so the list follows it.
withheld_settings() {
  local bin="$1" name slug
  while IFS= read -r name; do
    slug="$(tr -c 'A-Za-z0-9\n' '-' <<<"${name%%(*}")"
    [[ $name == *"("* ]] && slug="global-$slug"
    printf 'probe\twithheld-%s\tLC_ALL=en_US.UTF-8 TZ=UTC\t--withhold|%s\n' "$slug" "$name"
  done < <("$bin/snapshot_probe" --entry-names)
}

# ---- building ------------------------------------------------------------------------

# build_programs TREE BUILD [PROGRAMS]: configures and builds the snapshot
# programs of PROGRAMS (this tree's by default) over TREE's product into
# BUILD; the log is BUILD.log.
build_programs() {
  local tree="$1" build="$2" log="$2.log" programs="${3:-$root}"
  mkdir -p "$build"
  [ -f "$programs/tools/snapshot/CMakeLists.txt" ] || die "$programs has no tools/snapshot"
  if ! { cmake -S "$programs/tools/snapshot" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLOCALE_TREE="$tree" && cmake --build "$build" -j "${SNAPSHOT_BUILD_JOBS:-6}"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    die "building the snapshot programs over $tree failed (log: $log)"
  fi
}

# The folder of the programs and the plug-in inside BUILD, in either layout.
programs_in() {
  if [ -x "$1/snapshot_probe" ]; then echo "$1"; elif [ -x "$1/tools/snapshot/snapshot_probe" ]; then echo "$1/tools/snapshot"; else return 1; fi
}
plugin_in() {  # the shipped library, wherever the tree's build puts it
  local found
  found="$(find "$1" -name LocalePlugin.so -type f -not -path '*/CMakeFiles/*' | awk '{print length, $0}' | sort -n | head -n 1 | cut -d' ' -f2-)"
  [ -n "$found" ] && echo "$found"
}

boundary_locales() {
  local dir="$root/build/snapshot-locales"
  mkdir -p "$dir"
  # Two snapshots at once compile them once.
  flock "$dir/.lock" "$root/tools/snapshot/boundary-locales.sh" "$dir" >&2
  echo "$dir"
}

# ---- a snapshot ------------------------------------------------------------------------

snapshot() {
  local jobs=6 own=0
  while [ $# -gt 0 ]; do
    case "$1" in
      --own-programs) own=1; shift ;;
      -j) jobs="${2:?}"; shift 2 ;;
      -j*) jobs="${1#-j}"; shift ;;
      -*) usage ;;
      *) break ;;
    esac
  done
  [ $# -ge 1 ] && [ $# -le 2 ] || usage
  local out="$1" rev="${2:-}" tree build tmp="" started
  started=$(date +%s)
  if [ -e "$out" ] && [ -n "$(ls -A "$out")" ]; then die "$out exists and is not empty"; fi
  mkdir -p "$out/probe" "$out/system" "$out/host"
  out="$(realpath "$out")"
  if [ -n "$rev" ]; then
    local commit
    commit="$(git -C "$root" rev-parse --verify "$rev^{commit}")" || die "no revision $rev"
    tmp="$(mktemp -d /tmp/behaviour-snapshot.XXXXXX)"
    # shellcheck disable=SC2064  # the paths are fixed now
    trap "git -C '$root' worktree remove --force '$tmp/tree' >/dev/null 2>&1 || true; rm -rf '$tmp'" EXIT
    git -C "$root" worktree add --detach --quiet "$tmp/tree" "$commit"
    tree="$tmp/tree" build="$tmp/build"
    echo "building $rev ($commit) in $tmp" >&2
  else
    tree="$root" build="$root/build/snapshot"
    echo "building the working tree in $build" >&2
  fi
  if ((own)); then build_programs "$tree" "$build" "$tree"; else build_programs "$tree" "$build"; fi
  local bin plugin locpath
  bin="$(programs_in "$build")" plugin="$(plugin_in "$build")"
  locpath="$(boundary_locales)"

  local list="$out/.settings"
  { settings; withheld_settings "$bin"; } >"$list"
  echo "running $(wc -l <"$list") settings, $jobs at a time" >&2
  tr '\n' '\0' <"$list" | xargs -0 -n 1 -P "$jobs" "$script" --run-one "$out" "$bin" "$plugin" "$locpath"

  # Every installed locale's tag, as LocaleName answers it under that
  # locale, given to UseLocale in a U.S. session.
  zcat "$out"/probe/locale-*.txt.gz | sed -n 's/^LocaleInfo\.LocaleName() = u"\([A-Za-z0-9-]*\)" .*/\1/p' | sort -u >"$out/.tags"
  printf 'probe\tuse-every-tag\tLC_ALL=en_US.UTF-8 TZ=UTC\t--setter-strings|%s\n' "$out/.tags" >"$out/.settings-tags"
  "$script" --run-one "$out" "$bin" "$plugin" "$locpath" "$(cat "$out/.settings-tags")"

  local revision state
  revision="$(git -C "$tree" rev-parse HEAD)"
  state="$(git -C "$tree" status --porcelain --untracked-files=no | wc -l) files changed from it"
  [ -n "$rev" ] && state="checked out clean"
  {
    echo "snapshot of: ${rev:-the working tree} ($revision, $state)"
    echo "taken: $(date -u +%Y-%m-%dT%H:%M:%SZ) in $(($(date +%s) - started)) s, $jobs jobs"
    echo "settings: $(wc -l <"$list"), tags given to UseLocale: $(wc -l <"$out/.tags")"
    echo "files: $(find "$out" -type f -name '*.txt.gz' | wc -l), $(du -sh --exclude=snapshot.info "$out" | cut -f1) compressed, $(zcat "$out"/*/*.txt.gz | wc -c) bytes of text"
  } >"$out/snapshot.info"
  rm -f "$out/.settings" "$out/.settings-tags" "$out/.tags"
  local crashed
  crashed="$(zgrep -L '^exit status 0$' "$out"/*/*.txt.gz || true)"
  cat "$out/snapshot.info" >&2
  [ -z "$crashed" ] || { echo "programs that did not exit 0 (the status is in the snapshot):" >&2; echo "$crashed" >&2; }
}

# ---- comparing -------------------------------------------------------------------------

# The lines of a diff -U0 shown around their first difference: each removed
# line beside the added line in its place.
show_differences() {  # show_differences LIMIT < diff output
  awk -v limit="$1" '
    function cut(s, from) { return (from > 1 ? "…" : "") substr(s, from, 240) (length(s) > from + 239 ? "…" : "") }
    function flush(   i, n, col, from) {
      n = (nold > nnew ? nold : nnew)
      for (i = 1; i <= n && shown < limit; i++) {
        if (i <= nold && i <= nnew) {
          for (col = 1; col <= length(old[i]) && substr(old[i], col, 1) == substr(new[i], col, 1); col++) ;
          from = col > 80 ? col - 60 : 1
          print "    - " cut(old[i], from); print "    + " cut(new[i], from)
        } else if (i <= nold) print "    - " cut(old[i], 1)
        else print "    + " cut(new[i], 1)
        shown++
      }
      nold = nnew = 0
    }
    /^(---|\+\+\+) / { next }
    /^@@/ { flush(); if (shown < limit) print "  " $0; next }
    /^-/ { old[++nold] = substr($0, 2); next }
    /^\+/ { new[++nnew] = substr($0, 2); next }
    END { flush() }'
}

text_of() {  # the text of a snapshot file, without its traffic when $traffic is 0
  if ((traffic)); then zcat "$1"; else zcat "$1" | sed -e '/^traffic /d' -e 's/ ; traffic .*$//'; fi
}

compare() {
  local traffic=1 lines=6 files=40
  while [ $# -gt 0 ]; do
    case "$1" in
      --without-traffic) traffic=0; shift ;;
      --lines) lines="${2:?}"; shift 2 ;;
      --files) files="${2:?}"; shift 2 ;;
      -*) usage ;;
      *) break ;;
    esac
  done
  [ $# -eq 2 ] || usage
  [ -d "$1" ] && [ -d "$2" ] || die "both folders must exist"
  local a b f differ=0 only=0 same=0 detailed=0 key
  local -A first_with=() same_as=()
  local -a order=()
  a="$(realpath "$1")" b="$(realpath "$2")"
  local listed
  listed="$(cd "$a" && find . -type f -name '*.txt.gz'; cd "$b" && find . -type f -name '*.txt.gz')"
  while IFS= read -r f; do
    f="${f#./}"
    if [ ! -f "$a/$f" ] || [ ! -f "$b/$f" ]; then
      echo "only in $([ -f "$a/$f" ] && echo "$a" || echo "$b"): $f"
      only=$((only + 1))
      continue
    fi
    if cmp -s "$a/$f" "$b/$f"; then
      same=$((same + 1))
      continue
    fi
    # The same text can be compressed to other bytes (another gzip).
    if cmp -s <(text_of "$a/$f") <(text_of "$b/$f"); then
      same=$((same + 1))
      continue
    fi
    differ=$((differ + 1))
    local d key
    d="$(diff -U0 --label "$a/$f" --label "$b/$f" <(text_of "$a/$f") <(text_of "$b/$f") || true)"
    # A change usually shows alike under many settings: each difference in
    # full once, and the other files with the same one by name at the end.
    key="$(grep -v -e '^@@' -e '^--- ' -e '^+++ ' <<<"$d" | md5sum | cut -d' ' -f1)"
    if [ -n "${first_with[$key]:-}" ]; then
      same_as[$key]+=" $f"
      continue
    fi
    first_with[$key]="$f"
    order+=("$key")
    if ((detailed >= files)); then
      echo "differs: $f"
      continue
    fi
    detailed=$((detailed + 1))
    # Less the --- and +++ lines of the labels.
    echo "differs: $f ($(($(grep -c '^-' <<<"$d") - 1)) lines removed, $(($(grep -c '^+' <<<"$d") - 1)) added; first ones:)"
    show_differences "$lines" <<<"$d"
  done < <(sort -u <<<"$listed")
  local names n
  for key in "${order[@]}"; do
    [ -n "${same_as[$key]:-}" ] || continue
    read -r -a names <<<"${same_as[$key]}"
    n=${#names[@]}
    echo "differs as ${first_with[$key]} does: $n more: ${names[*]:0:6}$( ((n > 6)) && echo " …")"
  done
  echo "result: $((same + differ + only)) files, $differ differ (${#order[@]} different differences), $only only in one folder$( ((traffic)) || echo ', traffic left out')"
  ((differ == 0 && only == 0))
}

# ---- the self-check --------------------------------------------------------------------

self_check() {
  local build="${1:-}" bin plugin work status=0
  if [ -z "$build" ]; then
    build="$root/build/snapshot"
    build_programs "$root" "$build"
  fi
  bin="$(programs_in "$build")" || die "no snapshot programs in $build"
  plugin="$(plugin_in "$build")" || die "no plug-in in $build"
  work="$(mktemp -d /tmp/behaviour-snapshot-check.XXXXXX)"
  # shellcheck disable=SC2064
  trap "rm -rf '$work'" EXIT
  local run
  for run in one two; do
    mkdir -p "$work/$run/probe" "$work/$run/system" "$work/$run/host"
    printf '%s\n' $'both\tlocale-en_US.UTF-8\tLC_ALL=en_US.UTF-8 TZ=UTC\t-' $'both\tlocale-de_DE\tLC_ALL=de_DE TZ=UTC\t-' \
      $'fake\tfake-layer\t-\t-' $'host\tseed-1\t-\t1|3000' | tr '\n' '\0' |
      xargs -0 -n 1 -P 6 "$script" --run-one "$work/$run" "$bin" "$plugin" /nonexistent
  done
  if ! compare "$work/one" "$work/two" >"$work/same.txt"; then
    cat "$work/same.txt"
    echo "two runs of the same build differ"
    return 1
  fi
  # A one-byte change in an answer must be reported.
  local changed="$work/two/probe/locale-en_US.UTF-8.txt.gz"
  zcat "$changed" | sed '0,/^LocaleInfo.MonthName(3) = u"March"/s//LocaleInfo.MonthName(3) = u"Marcg"/' | gzip -n >"$changed.new"
  mv "$changed.new" "$changed"
  if compare "$work/one" "$work/two" >"$work/changed.txt" || ! grep -q 'Marcg' "$work/changed.txt"; then
    cat "$work/changed.txt"
    echo "a changed answer went unreported"
    return 1
  fi
  echo "result: two runs alike ($(zcat "$work"/one/*/*.txt.gz | wc -l) lines), a changed byte reported"
  return "$status"
}

case "${1:-}" in
  --compare) shift; compare "$@" ;;
  --self-check) shift; self_check "$@" ;;
  "" | -h | --help) usage ;;
  *) snapshot "$@" ;;
esac
