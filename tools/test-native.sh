#!/usr/bin/env bash
# Native Linux build: unit tests on the fake layer, end-to-end tests on the
# posix layer, the posix layer against the C library, and the sweep of every
# locale `locale -a` lists (tests/e2e/locale_sweep_e2e_test.cpp); then every
# example of the README run natively (tools/check-readme.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/checks.sh
tools/deps.sh native
check "build native" build_preset native
# The floors of the plug-in as the compiler holds them: a lower floor, or a
# class beside another, including a header it may not see fails to build.
check "floors: each library sees its own folder and the floors below it links" tools/check-layers.sh build/native
check "ctest native" ctest --preset native
# ctest gives each test a process of its own; the unit tests hold in one
# process too, every test after the others in the same host and heap.
check "unit tests in one process" build/native/tests/unit_tests --gtest_brief=1
check "README examples" tools/check-readme.sh
# The behaviour snapshot: two runs of one locale alike, a changed byte reported.
check "behaviour snapshot deterministic" tools/behaviour-snapshot.sh --self-check build/native

# The checker fails where an example's output is not what the command prints:
# the README's first example passes as it stands and fails with its last
# output line changed, also indented as in a list item.
edited_example_fails() {
  local copy="$checks_tmp/README-example.md" edited="$checks_tmp/README-edited.md" indent
  awk '/^```console$/ {on = 1} on {print} on && /^```$/ {exit}' README.md >"$copy"
  for indent in "" "  "; do
    sed -i "s/^/$indent/" "$copy"
    awk '{lines[NR] = $0} END {for (i = 1; i <= NR; i++) print (i == NR - 1 ? lines[i] " (edited)" : lines[i])}' \
      "$copy" >"$edited"
    tools/check-readme.sh "$copy" || { echo "   the example as written fails (indented by '$indent')" >&2; return 1; }
    if tools/check-readme.sh "$edited"; then
      echo "   the edited example passed (indented by '$indent')" >&2
      return 1
    fi
  done
  echo "result: the first example passes as written and fails edited, indented or not"
}
check "README checker fails on an edited example" edited_example_fails

# The README's tables of the methods list what the plug-in registers, in the
# host's order: each table's declarations, under its class, are the lines
# ./run --list prints.
methods_as_readme_says() {
  local listed documented
  listed="$(./run --list)" || return 1
  documented="$(awk '
    /^## / { on = ($0 == "## The methods"); next }
    !on { next }
    /^### / { on = 0; next }
    /^Global methods:/ { print "Global methods"; next }
    /^`[A-Za-z]+`, class-level methods/ { c = $1; gsub(/[`,]/, "", c); print c " (class methods)"; next }
    /^`[A-Za-z]+`, instance methods/ { c = $1; gsub(/[`,]/, "", c); print c " (instance methods)"; next }
    /^\| `/ { split($0, cells, "|"); k = split(cells[2], parts, "`"); for (i = 2; i <= k; i += 2) print "  " parts[i] }
  ' README.md)"
  diff <(printf '%s\n' "$documented") <(printf '%s\n' "$listed") >&2 ||
    { echo "   (< the README, > ./run --list)" >&2; return 1; }
  echo "result: $(grep -c '^  ' <<<"$listed") declarations as the README lists them"
}
check "README tables of the methods are what the plug-in registers" methods_as_readme_says

# The README's layout, the road of a call and where a change goes name files
# and functions: every file named there (a path with a "/") exists, and each
# function or table a row of the road names is in that row's file.
layout_as_readme_says() {
  local section paths path row file name status=0 files=0 functions=0
  section="$(awk '/^## / {on = ($0 == "## Layout")} on' README.md)"
  paths="$(grep -o '`[^`]*`' <<<"$section" | tr -d '`' | grep '/' | grep -E '^[A-Za-z0-9_./-]+$' | sort -u)"
  while read -r path; do
    files=$((files + 1))
    [ -e "$path" ] || { echo "   the README names $path, which is not there" >&2; status=1; }
  done <<<"$paths"
  while IFS= read -r row; do
    file="$(awk -F'|' '{print $3}' <<<"$row" | tr -d '` ')"
    for name in $(awk -F'|' '{print $4}' <<<"$row" | grep -o '`[^`]*`' | tr -d '`'); do
      functions=$((functions + 1))
      grep -qw -- "${name##*::}" "$file" 2>/dev/null ||
        { echo "   the README's road puts ${name} in $file, which does not have it" >&2; status=1; }
    done
  done < <(awk '/^### / {on = ($0 == "### The road of a call")} /^## / && !/^## Layout/ {on = 0} on' README.md |
    grep -E '^\| [^|]+ \| `[^`]+` \| ')
  ((files > 20 && functions > 20)) || { echo "   only $files files and $functions functions found" >&2; status=1; }
  ((status == 0)) && echo "result: $files files and $functions functions as the README names them"
  return "$status"
}
check "README layout, road and changes name files and functions that exist" layout_as_readme_says

# The session fuzz model's tables are the README's, written out: the room
# of each text (fuzz/session_expect.h's kRoom, from "Room for each text") and
# the forms of the user's own format (fuzz/session_model.h's kPositiveForms
# and kNegativeForms, from "The user's own format").
model_tables_as_readme_says() {
  local readme model status=0
  readme="$(awk '
    /^### / { room = ($0 == "### Room for each text"); forms = ($0 == "### The user'"'"'s own format"); next }
    /^## / { room = forms = 0 }
    room && /^\| `/ {
      split($0, cells, "|"); c = cells[2]; gsub(/[` ]/, "", c); n = cells[4]; gsub(/ /, "", n)
      k = split(cells[3], parts, "`"); for (i = 2; i <= k; i += 2) print "room " c "." parts[i] " " n
    }
    forms && /^\| [0-9]+ \|/ {
      split($0, cells, "|"); n = cells[2]; gsub(/ /, "", n)
      if (split(cells[3], p, "`") == 3) print "positive " n " " p[2]
      if (split(cells[4], q, "`") == 3) print "negative " n " " q[2]
    }' README.md | sort)"
  model="$({
    sed -n '/^constexpr RoomRow kRoom\[\] = {/,/^};/p' fuzz/session_expect.h |
      grep -oE '\{"[^"]+", [0-9]+\}' | sed -E 's/^\{"([^"]+)", ([0-9]+)\}$/room \1 \2/'
    for sign in positive negative; do
      local table=kPositiveForms
      [ "$sign" = negative ] && table=kNegativeForms
      awk -v start="constexpr std::string_view $table[] = {" 'index($0, start) == 1 {on = 1} on {print} on && /};/ {exit}' \
        fuzz/session_model.h | sed 's/^.*= {//' |
        grep -oE '"[^"]*"' | awk -v sign="$sign" '{ print sign " " NR - 1 " " substr($0, 2, length($0) - 2) }'
    done
  } | sort)"
  diff <(printf '%s\n' "$readme") <(printf '%s\n' "$model") >&2 ||
    { echo "   (< the README, > the fuzz model)" >&2; status=1; }
  local rooms forms
  rooms="$(grep -c '^room ' <<<"$readme")" forms="$(grep -cE '^(positive|negative) ' <<<"$readme")"
  ((rooms >= 20 && forms == 21)) || { echo "   only $rooms rooms and $forms forms found in the README" >&2; status=1; }
  ((status == 0)) && echo "result: $rooms rooms and $forms forms as the README gives them"
  return "$status"
}
check "the fuzz model's rooms and forms are the README's" model_tables_as_readme_says

# ./run as people run it: one warning line for a locale that cannot be set
# (bash, which runs ./run, adds none), paths relative to the folder ./run is
# started in, a line of ./run's own when the harness is killed (none for
# SIGPIPE) or ./run is, and the log of a build that fails.
root="$PWD"
work="$root/build/run-checks"
rm -rf "$work"
mkdir -p "$work"
expect() {  # expect WHAT GOT WANTED
  [ "$2" = "$3" ] || { printf '   %s: got   %q\n   %s: wanted %q\n' "$1" "$2" "$1" "$3" >&2; return 1; }
}
locale_warning() {
  local status=0
  env -u LANG LC_ALL=xx_YY.UTF-8 ./run 'LocaleInfo.MonthName(3)' >"$work/out" 2>"$work/err" || status=$?
  expect status "$status" 0 && expect stdout "$(cat "$work/out")" March &&
    expect stderr "$(cat "$work/err")" "harness: cannot set the locale xx_YY.UTF-8 (LC_ALL); using the C locale instead"
}
check "./run: a locale that cannot be set gets one warning line" locale_warning
relative_paths() {
  mkdir -p "$work/folder"
  printf 'LocaleInfo.MonthName(4)\r\n' >"$work/folder/calls.txt"
  expect stdout "$(cd "$work/folder" && LC_ALL=en_US.UTF-8 "$root/run" --calls calls.txt \
    --plugin ../../native/plugin/LocalePlugin.so)" April
}
check "./run: --calls FILE and --plugin PATH relative to the folder it is started in" relative_paths
closed_output() {  # a reader that stops: SIGPIPE ends the harness, and nothing is said
  local status
  printf 'CurrencyFormatter.Format(1, "0%*s", "-0")\n' 300000 '' >"$work/big.txt"
  ./run --calls "$work/big.txt" 2>"$work/err" | head -c 1 >/dev/null
  status="${PIPESTATUS[0]}"
  expect status "$status" 141 && expect stderr "$(cat "$work/err")" ""
}
check "./run: a closed output ends the harness without a word" closed_output
failed_build() {  # a build that fails: its log on stderr, and where it is
  local status=0
  mkdir -p "$work/bin"
  printf '#!/bin/sh\necho "planted build failure"\nexit 1\n' >"$work/bin/cmake"
  chmod +x "$work/bin/cmake"
  PATH="$work/bin:$PATH" ./run GetSystemEncoding >"$work/out" 2>"$work/err" || status=$?
  expect status "$status" 1 && expect stdout "$(cat "$work/out")" "" &&
    expect stderr "$(cat "$work/err")" "$(printf '%s\n' "planted build failure" \
      "run: building the native harness and plug-in failed (log: build/run-build.log)")"
}
check "./run: a build that fails shows its log and where it is" failed_build
# Starts ./run on calls read from an empty pipe, where the harness waits
# until something stops it; sets run (./run's pid) and harness (the harness's,
# empty when it did not appear within ten seconds).
run_on_empty_pipe() {
  local tries=0
  rm -f "$work/fifo"
  mkfifo "$work/fifo"
  ./run --calls "$work/fifo" >"$work/out" 2>"$work/err" &
  run=$!
  harness=""
  while [ -z "$harness" ] && ((tries++ < 100)); do
    sleep 0.1
    harness="$(pgrep -f -- "--plugin .* --calls $work/fifo" | head -1 || true)"
  done
}
killed_harness() {
  local status=0 run harness
  run_on_empty_pipe
  [ -n "$harness" ] && [ "$(ps -o comm= -p "$harness")" = harness ] && kill -KILL "$harness"
  wait "$run" || status=$?
  expect status "$status" 137 && expect stderr "$(cat "$work/err")" "run: the harness was killed by signal 9 (KILL)"
}
check "./run: a harness killed by a signal gets a line" killed_harness
stopped_run() {  # SIGTERM to ./run reaches the harness waiting on the pipe, and ./run says it stopped
  local status=0 run harness tries=0
  run_on_empty_pipe
  kill -TERM "$run"
  while kill -0 "$run" 2>/dev/null && ((tries++ < 50)); do sleep 0.1; done
  if kill -0 "$run" 2>/dev/null; then
    echo "   ./run still waits for the harness" >&2
    [ -z "$harness" ] || kill -KILL "$harness"
    wait "$run" || true
    return 1
  fi
  wait "$run" || status=$?
  expect status "$status" 143 && expect stderr "$(cat "$work/err")" "run: stopped by SIGTERM" &&
    { [ -z "$harness" ] || ! kill -0 "$harness" 2>/dev/null || { echo "   the harness still runs" >&2; kill -KILL "$harness"; false; }; }
}
check "./run: a signal to ./run stops the harness too" stopped_run
rm -rf "$work"
finish native
