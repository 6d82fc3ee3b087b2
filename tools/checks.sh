# The checks of the test scripts (sourced by tools/test-*.sh).
#
#   check NAME COMMAND...   runs COMMAND; prints its output, then one
#                           line: "ok   NAME" or "FAIL NAME", with what it
#                           counted (see below), and a failure is remembered
#   build_preset PRESET [TARGET...]
#                           configures and builds a preset; fails on a
#                           compiler, linker or CMake warning too
#   finish CONFIGURATION    the last line, "CONFIGURATION: all N passed" or the
#                           failures; exits non-zero after a failure
#
# What a check counts, from its command's output: GoogleTest's "[  PASSED  ]"
# and "[  SKIPPED ]" lines, ctest's total and label summary, and any line
# "result: TEXT" the command prints itself. A failure names the failed tests
# GoogleTest or ctest lists. ./test prints only the ok and FAIL lines (and
# where each FAIL stands in the configuration's log).

checks_passed=0
failures=()
# Things to do on the way out, in the order given: on_exit COMMAND.
exit_hooks=()
on_exit() { exit_hooks+=("$1"); }
run_exit_hooks() {
  local hook
  for hook in "${exit_hooks[@]}"; do eval "$hook"; done
}
trap run_exit_hooks EXIT
checks_tmp="$(mktemp -d "${TMPDIR:-/tmp}/locale-checks.XXXXXX")"
on_exit 'rm -rf "$checks_tmp"'

# What the output of a check counted, as text after the check's name.
counted() {  # counted OUTPUT_FILE PASSED(0|1)
  local out="$1.text" ok="$2" text="" line labels failed
  tr -d '\r' <"$1" >"$out"  # the Windows programs' lines end in CR LF
  # ctest: "100% tests passed, 0 tests failed out of 810" and, with labels,
  # "unit     =   5.63 sec*proc (241 tests)".
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -n 1)"
  if [ -n "$line" ]; then
    local total="${line##* }" bad
    bad="$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")"
    labels="$(awk '/^Label Time Summary:/ {on = 1; next} on && /^[A-Za-z0-9_-]+ +=/ {
        n = $0; sub(/.*\(/, "", n); sub(/ tests?\).*/, "", n); printf "%s%s %s", sep, $1, n; sep = ", "; next }
      on {on = 0}' "$out")"
    text="$((total - bad)) of $total tests passed${labels:+ ($labels)}"
    failed="$(awk '/^The following tests FAILED:/ {on = 1; next} on && /^[[:space:]]+[0-9]+ - / {
        sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \(.*/, ""); printf "%s%s", sep, $0; sep = ", "; next } on {on = 0}' "$out")"
    [ -n "$failed" ] && text+="; failed: $failed"
  fi
  # GoogleTest run directly: "[  PASSED  ] 241 tests." and "[  SKIPPED ] 3 tests, listed below:".
  line="$(grep -E '^\[  PASSED  \] [0-9]+ tests?' "$out" | tail -n 1)"
  if [ -z "$text" ] && [ -n "$line" ]; then
    text="$(sed -E 's/^\[  PASSED  \] ([0-9]+) tests?.*/\1/' <<<"$line") tests passed"
    line="$(grep -E '^\[  SKIPPED \] [0-9]+ tests?' "$out" | tail -n 1)"
    [ -n "$line" ] && text+=", $(sed -E 's/^\[  SKIPPED \] ([0-9]+) tests?.*/\1/' <<<"$line") skipped"
  fi
  if ((!ok)) && ! grep -q '^The following tests FAILED:' "$out"; then
    failed="$(grep -E '^\[  FAILED  \] [A-Za-z_][A-Za-z0-9_/.]*' "$out" | sed -E 's/^\[  FAILED  \] ([^ ,]+).*/\1/' | sort -u |
      head -n 8 | paste -sd ' ')"
    [ -n "$failed" ] && text="${text:+$text; }failed: $failed"
  fi
  line="$(grep -E '^result: ' "$out" | tail -n 1)"
  [ -n "$line" ] && text="${text:+$text; }${line#result: }"
  printf '%s' "$text"
}

check() {  # check NAME COMMAND...
  local name="$1" out="$checks_tmp/out" status text
  shift
  # The output is kept for counting, then shown. Not through a pipe: a
  # process the command leaves behind (a Wine server) could hold it open. In
  # an if, errexit stays off inside the command, as checks expect.
  if { "$@"; } >"$out" 2>&1 </dev/null; then status=0; else status=1; fi
  cat "$out"
  text="$(counted "$out" $((status == 0)))"
  if ((status == 0)); then
    echo "ok   $name${text:+: $text}"
    checks_passed=$((checks_passed + 1))
  else
    echo "FAIL $name${text:+: $text}"
    failures+=("$name")
  fi
}

build_preset() {  # build_preset PRESET [TARGET...]: configure and build, no warning allowed
  local preset="$1" out="$checks_tmp/build-$1" warnings
  shift
  local targets=()
  (($#)) && targets=(--target "$@")
  { cmake --preset "$preset" && cmake --build --preset "$preset" "${targets[@]}"; } >"$out" 2>&1
  local status=$?
  cat "$out"
  ((status == 0)) || return $status
  warnings="$(grep -Eci 'warning[:[]|CMake Warning' "$out")"
  echo "result: $(grep -Ec '^\[[0-9]+/[0-9]+\]' "$out") build steps, $warnings warnings"
  ((warnings == 0))
}

finish() {  # finish CONFIGURATION
  if ((${#failures[@]})); then
    echo "$1: ${#failures[@]} of $((checks_passed + ${#failures[@]})) checks failed: ${failures[*]}" >&2
    exit 1
  fi
  echo "$1: all $checks_passed checks passed"
}
