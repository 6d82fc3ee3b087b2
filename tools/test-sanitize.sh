#!/usr/bin/env bash
# The native unit and end-to-end suites built with AddressSanitizer (leak
# checking included) and UndefinedBehaviorSanitizer. Every report aborts the
# test that hit it (-fno-sanitize-recover=all, halt_on_error=1), so any report
# fails the run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source tools/checks.sh
tools/deps.sh native
check "build sanitize" build_preset sanitize
check "ctest sanitize" ctest --preset sanitize
finish sanitize
