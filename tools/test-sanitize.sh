#!/usr/bin/env bash
# The native unit and end-to-end suites built with AddressSanitizer (leak
# checking included) and UndefinedBehaviorSanitizer. Every report aborts the
# test that hit it (-fno-sanitize-recover=all, halt_on_error=1), so any report
# fails the run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/deps.sh native
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
