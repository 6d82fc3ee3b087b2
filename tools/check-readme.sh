#!/usr/bin/env bash
# Runs the README's examples and compares what they print with what the
# README shows.
#
#   tools/check-readme.sh [--windows] [FILE]      FILE: README.md by default
#
# An example is a line starting with "$ " inside a ```console block (one
# indented in a list item too, its lines read without that indentation), with
# any lines ending in "\" that continue it; the lines after it, up to the next
# "$ " line or the end of the block, are its output (stdout and stderr
# together, as a terminal shows them). Without --windows every example whose
# command has no --windows is run natively; with --windows only the examples
# that run under Wine (a command with --windows) are run.
#
# Each command runs through bash in the project's root with no locale
# variables set (LANG, LANGUAGE, LC_*) and TZ=UTC, so that only what the
# example itself sets counts. Its exit status is not compared (an example of
# an error shows the message, and exits 2).
#
# The marker: "…" (U+2026) in an output line stands for any text within that
# line, none included, for what depends on the machine, such as a path:
#   plug-in 1.2.0 (…/build/native/plugin/LocalePlugin.so)
#
# Prints one line per failing example ("README.md:LINE: differs: ...") with
# the difference, then a count ("result: ...", which the test scripts show);
# exits non-zero when an example differs or none was found.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
windows=0
if [ "${1:-}" = "--windows" ]; then
  windows=1
  shift
fi
readme="$(realpath "${1:-$root/README.md}")"
cd "$root"

marker='…'
# A line of the README's output against a line printed: equal, or where the
# expected line holds the marker, the same text around any text.
line_matches() {  # line_matches EXPECTED GOT
  local expected="$1" got="$2" pattern="" part rest
  [[ $expected == *"$marker"* ]] || { [ "$expected" = "$got" ]; return; }
  rest="$expected"
  while :; do
    part="${rest%%"$marker"*}"
    # Glob characters in the literal parts are taken literally.
    part="${part//\\/\\\\}"
    part="${part//\*/\\*}"
    part="${part//\?/\\?}"
    part="${part//\[/\\[}"
    pattern+="$part"
    [[ $rest == *"$marker"* ]] || break
    pattern+="*"
    rest="${rest#*"$marker"}"
  done
  # shellcheck disable=SC2053  # the pattern is meant to be a glob
  [[ $got == $pattern ]]
}

output="$(mktemp "${TMPDIR:-/tmp}/check-readme.XXXXXX")"
trap 'rm -f "$output"' EXIT
checked=0
skipped=0
failed=0
differing=()
run_example() {  # run_example LINE COMMAND EXPECTED
  local line="$1" command="$2" expected="$3" got uses_wine=0
  [[ $command =~ (^|[[:space:]])--windows([[:space:]]|$) ]] && uses_wine=1
  if ((uses_wine != windows)); then
    skipped=$((skipped + 1))
    return
  fi
  checked=$((checked + 1))
  # Into a file, not a pipe: a Wine server the command starts may hold a
  # pipe open long after the command.
  env -u LANG -u LANGUAGE -u LC_ALL -u LC_CTYPE -u LC_NUMERIC -u LC_TIME -u LC_COLLATE \
    -u LC_MONETARY -u LC_MESSAGES -u LC_PAPER -u LC_NAME -u LC_ADDRESS -u LC_TELEPHONE \
    -u LC_MEASUREMENT -u LC_IDENTIFICATION TZ=UTC bash -c "$command" >"$output" 2>&1 </dev/null
  got="$(cat "$output")"
  local -a want have
  mapfile -t want <<<"$expected"
  mapfile -t have <<<"$got"
  local same=1 i
  if ((${#want[@]} != ${#have[@]})); then
    same=0
  else
    for i in "${!want[@]}"; do line_matches "${want[$i]}" "${have[$i]}" || { same=0; break; }; done
  fi
  ((same)) && return
  failed=$((failed + 1))
  differing+=("${readme##*/}:$line")
  echo "${readme##*/}:$line: differs: \$ ${command%%$'\n'*}"
  diff <(printf '%s\n' "${want[@]}") <(printf '%s\n' "${have[@]}") | sed -n 's/^[<>].*/   &/p'
  echo "   (< the README, > what the command printed)"
}

in_block=0
command=""
command_line=0
expected=""
have_expected=0
continued=0
flush() {
  if [ -n "$command" ]; then run_example "$command_line" "$command" "$expected"; fi
  command=""
  expected=""
  have_expected=0
}
number=0
indent=""
while IFS= read -r text || [ -n "$text" ]; do
  number=$((number + 1))
  if ((!in_block)); then
    if [[ $text =~ ^(\ *)'```console'$ ]]; then
      in_block=1
      indent="${BASH_REMATCH[1]}"
    fi
    continue
  fi
  text="${text#"$indent"}"
  if [[ $text == '```' ]]; then
    flush
    in_block=0
    continue
  fi
  if ((continued)); then
    command+=$'\n'"$text"
    [[ $text == *\\ ]] || continued=0
    continue
  fi
  if [[ $text == '$ '* ]]; then
    flush
    command="${text#\$ }"
    command_line=$number
    [[ $text == *\\ ]] && continued=1
    continue
  fi
  if ((have_expected)); then expected+=$'\n'"$text"; else expected="$text"; have_expected=1; fi
done <"$readme"

if ((windows)); then
  echo "result: $checked examples run under Wine, $failed differ${differing[*]:+ (${differing[*]})}; $skipped native ones not run here"
else
  echo "result: $checked examples run natively, $failed differ${differing[*]:+ (${differing[*]})}; $skipped under Wine not run here"
fi
((checked > 0 && failed == 0))
