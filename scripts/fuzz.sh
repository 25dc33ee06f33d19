#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) each over its seed corpus, one after another, in the
# sanitized clang build (build-asan, made here when missing). A crash is kept in tests/fuzz/crashes/
# with a .txt beside it that holds the command replaying it; the script then fails.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${QTR_FUZZ_BUILD:-build-asan}
if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQTR_BUILD_GUI=ON \
    -DQTR_SANITIZE=address,undefined -DQTR_FUZZ=ON >/dev/null
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

crashes=tests/fuzz/crashes
mkdir -p "$crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for target in "${targets[@]}"; do
  program="$build/tests/fuzz/$target"
  # New inputs go to a scratch corpus; the committed seeds are only read.
  work=$(mktemp -d)
  before=$(ls "$crashes")
  echo "== $target: ${seconds} s"
  if ! "$program" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$crashes/$target-" "$work" "tests/fuzz/corpus/$target" >"$work.log" 2>&1; then
    failed+=("$target")
    grep -E 'check failed|ERROR|runtime error|SUMMARY' "$work.log" | head -5 || true
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$work.log" || true
  for crash in $(comm -13 <(echo "$before") <(ls "$crashes")); do
    echo "$program $crashes/$crash" >"$crashes/$crash.txt"
    echo "kept $crashes/$crash; replay: $program $crashes/$crash"
  done
  rm -rf "$work" "$work.log"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found crashes in: ${failed[*]}"
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets clean"
