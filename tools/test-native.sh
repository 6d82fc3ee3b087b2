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
check "ctest native" ctest --preset native
check "README examples" tools/check-readme.sh

# The checker fails where an example's output is not what the command prints:
# the README's first example passes as it stands and fails with its last
# output line changed.
edited_example_fails() {
  local copy="$checks_tmp/README-example.md" edited="$checks_tmp/README-edited.md"
  awk '/^```console$/ {on = 1} on {print} on && /^```$/ {exit}' README.md >"$copy"
  awk '{lines[NR] = $0} END {for (i = 1; i <= NR; i++) print (i == NR - 1 ? lines[i] " (edited)" : lines[i])}' \
    "$copy" >"$edited"
  tools/check-readme.sh "$copy" || { echo "   the example as written fails" >&2; return 1; }
  if tools/check-readme.sh "$edited"; then
    echo "   the edited example passed" >&2
    return 1
  fi
  echo "result: the first example passes as written and fails edited"
}
check "README checker fails on an edited example" edited_example_fails
finish native
