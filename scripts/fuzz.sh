#!/usr/bin/env bash
# Runs every fuzz target for SECONDS (default 60) each over its committed corpus (tests/fuzz/corpus/TARGET,
# minimised) and what earlier runs grew (tests/fuzz/grown/TARGET, kept between runs, not committed), one
# after another, in the sanitized clang build (build-asan, made here when missing). A crash is kept in
# tests/fuzz/crashes/ with a .txt beside it that holds the command replaying it; the script then fails.
# With --minimize it fuzzes nothing: it merges grown and committed inputs back into a minimal committed
# corpus per target (libFuzzer -merge=1), to be committed when it grew.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#        scripts/fuzz.sh --minimize [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
minimize=false
if [ "${1:-}" = "--minimize" ]; then
  minimize=true
  shift
  seconds=0
else
  seconds=${1:-60}
  shift || true
fi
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
grown=tests/fuzz/grown
mkdir -p "$crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for target in "${targets[@]}"; do
  program="$build/tests/fuzz/$target"
  mkdir -p "$grown/$target"
  if $minimize; then
    # Every input that adds coverage, from both folders, into a fresh committed corpus.
    fresh=$(mktemp -d)
    "$program" -merge=1 "$fresh" "tests/fuzz/corpus/$target" "$grown/$target" >/dev/null 2>&1
    rm -f "tests/fuzz/corpus/$target"/*
    cp "$fresh"/* "tests/fuzz/corpus/$target"/
    rm -rf "$fresh"
    echo "== $target: $(ls "tests/fuzz/corpus/$target" | wc -l) inputs, $(du -sh "tests/fuzz/corpus/$target" | cut -f1)"
    continue
  fi
  # New inputs go to the local grown folder; the committed corpus is only read.
  work=$(mktemp -d)
  before=$(ls "$crashes")
  echo "== $target: ${seconds} s"
  if ! "$program" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$crashes/$target-" "$grown/$target" "tests/fuzz/corpus/$target" >"$work.log" 2>&1; then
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
$minimize || echo "fuzzing: ${#targets[@]} targets clean"
