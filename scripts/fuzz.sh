#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang 16 into build-fuzz/ (only the libraries they
# link, under AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for a bounded time from
# its committed seeds in fuzz/corpus/<name>/. A crash, a sanitizer report, an input that runs longer
# than the timeout or memory past the bounds fails the run; the input is kept in build-fuzz/artifacts/.
# Expects what scripts/install-deps.sh installs.
#
#   bash scripts/fuzz.sh                     every harness, FUZZ_SECONDS (30) each, FUZZ_JOBS at once
#   bash scripts/fuzz.sh xls zip             those harnesses
#   bash scripts/fuzz.sh --replay xls FILE…  runs the files (a reproducer) through one harness
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-$(($(nproc) > 1 ? $(nproc) / 2 : 1))}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DTARVIK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target fuzzers

export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$(pwd)/fuzz/lsan.supp"
# Per input: 10 s is a hang, 2 GB resident or one allocation over 512 MB is memory past the bound.
bounds=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536)

if [ "${1:-}" = "--replay" ]; then
  name=$2
  shift 2
  mkdir -p build-fuzz/runs/replay
  TMPDIR=$(cd build-fuzz/runs/replay && pwd) build-fuzz/fuzzers/"${name}"_fuzzer "${bounds[@]}" "$@"
  exit
fi

names=("$@")
[ ${#names[@]} -gt 0 ] || mapfile -t names < build-fuzz/fuzzers/list.txt
mkdir -p build-fuzz/artifacts

fuzz_one() {
  local name=$1 work=build-fuzz/runs/$1
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/tmp" fuzz/corpus/"$name"
  # New inputs go to the run's own corpus folder; the committed seeds are only read.
  if TMPDIR=$(cd "$work/tmp" && pwd) build-fuzz/fuzzers/"${name}"_fuzzer "$work/corpus" fuzz/corpus/"$name" \
    "${bounds[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix=build-fuzz/artifacts/"$name"- >"$work/log" 2>&1; then
    echo "fuzz: $name passed ($(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$work/log" | grep -o '[0-9]*$') inputs)"
  else
    echo "fuzz: $name FAILED (log $work/log)"
    grep -E -A30 "ERROR: |runtime error|Test unit written" "$work/log" | head -60
    return 1
  fi
}
failed=0
running=0
pids=()
for name in "${names[@]}"; do
  fuzz_one "$name" &
  pids+=($!)
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a harness failed; replay its input with: bash scripts/fuzz.sh --replay NAME build-fuzz/artifacts/NAME-…"
  exit 1
fi
echo "fuzz: all ${#names[@]} harnesses ran clean"
