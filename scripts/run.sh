#!/usr/bin/env bash
# Installs what is missing, builds and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWB_BUILD_TESTS=OFF -DWB_BUILD_BENCH=OFF >/dev/null
ninja -C build whiskerbop
exec ./build/app/whiskerbop "$@"
