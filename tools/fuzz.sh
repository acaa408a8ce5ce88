#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang in build-fuzz/ and runs
# each in turn, for a time or for a number of runs:
#
#   bash tools/fuzz.sh [--time SECONDS | --runs N] [NAME...]
#
# NAME is a target without its fuzz_ prefix (atcmddecode, prepasscsv, ...); by
# default all of them, for 60 seconds each. Inputs that reach new code are kept
# in build-fuzz/corpus/NAME/ and seed the next run. A crash, a sanitizer report,
# a broken check, a leak, an input slower than 10 s or one that takes too much
# memory fails the target and leaves the input in build-fuzz/findings/NAME/;
# replay it with build-fuzz/tests/fuzz/fuzz_NAME FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=60)
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) limit=(-max_total_time="$2"); shift 2 ;;
    # A fixed seed as well, so that the same runs replay alike.
    --runs) limit=(-runs="$2" -seed=1); shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    -*) echo "Unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for source in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    names+=("${name#fuzz_}")
  done
fi

build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVYX_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target vyx_fuzzers

passed=0
failed=0
for name in "${names[@]}"; do
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  log="$build/fuzz_$name.log"
  mkdir -p "$corpus" "$findings"
  # AddressSanitizer's quarantine alone takes the process near 1 GB within
  # minutes; an input that asks for half a gigabyte at once is a finding.
  options=("${limit[@]}" -timeout=10 -rss_limit_mb=4096 -malloc_limit_mb=512 -print_final_stats=1
           -artifact_prefix="$findings/")
  if [ -f "tests/fuzz/$name.dict" ]; then options+=(-dict="tests/fuzz/$name.dict"); fi

  # New inputs go to the first directory; the seeds in the tree stay as they are.
  if "$build/tests/fuzz/fuzz_$name" "${options[@]}" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    passed=$((passed + 1))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$name: ${runs:-?} runs, corpus of $(ls "$corpus" | wc -l) inputs, nothing found"
  else
    failed=$((failed + 1))
    tail -n 60 "$log"
    echo "fuzz_$name: FAILED, input in $findings/ (whole output in $log)"
  fi
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
