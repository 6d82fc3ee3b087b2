#!/usr/bin/env bash
# Native Linux build: unit tests on the fake layer, end-to-end tests on the
# posix layer, the posix layer against the C library, and the sweep of every
# locale `locale -a` lists (tests/e2e/locale_sweep_e2e_test.cpp).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native
