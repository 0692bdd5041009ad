#!/usr/bin/env bash
# Builds and runs the tests under the sanitizers, each in a build folder of its own:
#   build-asan  AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer, every suite
#   build-tsan  ThreadSanitizer, the suites whose code runs threads (engine, framework; not the
#               end-to-end checks, which run the whole program)
# Any report fails the run; the only ones silenced are those of outside libraries' own code,
# listed with their reasons in scripts/sanitizers/: the Mesa GL driver's allocations still held
# at exit (LeakSanitizer; libraries are kept loaded to the end so that the driver can be named),
# D-Bus's connection buffer that SDL opens under an X display (LeakSanitizer),
# FFmpeg's decoder threads and the test servers' prebuilt HTTP library (ThreadSanitizer).
# Usage: scripts/sanitize.sh [asan|tsan|all] [extra ctest arguments]   (default: all)
# JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
WHICH=${1:-all}
[ $# -gt 0 ] && shift
JOBS=${JOBS:-$(nproc)}
scripts/setup.sh

GENERATOR=()
if command -v ninja >/dev/null; then GENERATOR=(-G Ninja); fi
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

configure() {  # folder, sanitizer flags
  local flags="$2 -fno-omit-frame-pointer"
  cmake -S . -B "$1" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${LAUNCHER[@]}" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$2" "-DCMAKE_SHARED_LINKER_FLAGS=$2" >/dev/null
}

status=0
if [ "$WHICH" = asan ] || [ "$WHICH" = all ]; then
  configure build-asan "-fsanitize=address,undefined -fno-sanitize-recover=undefined"
  cmake --build build-asan --parallel "$JOBS"
  # Libraries stay loaded to the end (see scripts/sanitizers/keep_libraries_loaded.c), so the
  # leak check at exit still sees the GL driver; the sanitizer runtime need not come first then.
  cc -shared -fPIC -O1 -o build-asan/keep_libraries_loaded.so scripts/sanitizers/keep_libraries_loaded.c
  export LD_PRELOAD="$ROOT/build-asan/keep_libraries_loaded.so"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:strict_string_checks=1:verify_asan_link_order=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitizers/lsan.supp:print_suppressions=0"
  (cd build-asan && ctest --output-on-failure --parallel "$JOBS" --timeout 900 "$@") || status=1
  unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS LD_PRELOAD
fi
if [ "$WHICH" = tsan ] || [ "$WHICH" = all ]; then
  configure build-tsan "-fsanitize=thread"
  cmake --build build-tsan --parallel "$JOBS" --target engine_tests framework_tests
  export TSAN_OPTIONS="suppressions=$ROOT/scripts/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1:print_suppressions=0"
  (cd build-tsan && ctest --output-on-failure --parallel "$JOBS" --timeout 900 -L 'engine|framework' -LE e2e "$@") || status=1
fi
exit $status
