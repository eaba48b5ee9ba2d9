#!/usr/bin/env bash
# Runs every suite under ASan+UBSan and the threaded suites under TSan.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
bash scripts/setup.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan.supp"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$BUILD_JOBS"
ctest --preset asan -j"$(nproc)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"$BUILD_JOBS" --target threaded_tests
ctest --preset tsan -j"$(nproc)"
