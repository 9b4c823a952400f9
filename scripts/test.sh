#!/usr/bin/env bash
# Installs what is missing, then builds twice (normal, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
export WHISKERBOP_DATA_DIR="$(mktemp -d)"
trap 'rm -rf "$WHISKERBOP_DATA_DIR"' EXIT

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWB_SANITIZE=OFF -DWB_BUILD_TESTS=ON -DWB_BUILD_BENCH=ON >/dev/null
ninja -C build
ctest --test-dir build -j "$jobs" --output-on-failure

echo "== sanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWB_SANITIZE=ON -DWB_BUILD_TESTS=ON -DWB_BUILD_BENCH=OFF >/dev/null
ninja -C build-asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure
