#!/usr/bin/env bash
# Sets up, builds everything (tests and benchmarks) with all cores, and runs the test suites.
# Extra arguments go to ctest, e.g. scripts/test.sh -L engine
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
JOBS=$(nproc)
# CI keeps line tables only (-g1): backtraces and sanitizer reports still name file and line,
# while compiling and linking a clean build costs less on a small machine.
CONFIG=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ -n "${CI:-}" ]; then
  CONFIG+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
fi
# Ninja starts the next compile the moment a job ends and keeps every core busy; a build
# folder made earlier with another generator keeps that one.
if command -v ninja >/dev/null 2>&1 && [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  CONFIG+=(-G Ninja)
fi
cmake -S . -B "$BUILD_DIR" "${CONFIG[@]}" >/dev/null
cmake --build "$BUILD_DIR" --parallel "$JOBS"
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$JOBS" --timeout 300 "$@"
