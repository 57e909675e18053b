#!/usr/bin/env bash
# Builds Vexadrome in Release and starts the game. Extra arguments go to the game.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build/release" -DVX_BUILD_TESTS=OFF -DVX_BUILD_BENCH=OFF
exec "$here/build/release/app/vexadrome" "$@"
