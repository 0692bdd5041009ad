#!/usr/bin/env bash
# Sets up, builds everything (tests and benchmarks) with all cores, and runs the test suites.
# Extra arguments go to ctest, e.g. scripts/test.sh -L engine
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
JOBS=$(nproc)
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$JOBS" --timeout 300 "$@"
