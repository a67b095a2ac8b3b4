#!/usr/bin/env bash
# A second build under AddressSanitizer and UndefinedBehaviorSanitizer, running every test; the
# first report fails the run. Expects what scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# How many times slower than the plain build the tests run: it scales CTest's timeouts and the
# tests' own waits alike.
slowdown=4
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DTARVIK_TEST_TIMEOUT_SCALE=$slowdown -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-sanitize -j "$(nproc)"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=0:strict_string_checks=1:detect_stack_use_after_return=1"
export TARVIK_TEST_SLOWDOWN=$slowdown
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)"
