#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Its own build directory, so that the test command's settings are never changed by it.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWB_BUILD_TESTS=OFF -DWB_BUILD_BENCH=OFF >/dev/null
ninja -C build-run whiskerbop
exec ./build-run/app/whiskerbop "$@"
