#!/usr/bin/env bash
# Builds Vexadrome with every test, warnings as errors, and runs all tests (the soak label is left
# out; run it with: ctest --test-dir build/test -L soak).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build/test" -DVX_WERROR=ON
ctest --test-dir "$here/build/test" --output-on-failure --parallel "$(nproc)" -LE soak
