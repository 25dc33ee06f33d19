#!/usr/bin/env bash
# Builds everything (desktop, tests, fuzz targets) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan, and runs the whole test suite there. Every process writes
# its sanitizer reports to a folder; any report fails the run, also one from a child process whose
# exit code a test took for an expected failure.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQTR_BUILD_GUI=ON \
  -DQTR_SANITIZE=address,undefined -DQTR_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
reports=$(mktemp -d)
export ASAN_OPTIONS="log_path=$reports/asan:detect_leaks=1"
export UBSAN_OPTIONS="log_path=$reports/ubsan:print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
status=0
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" || status=$?
if [ -n "$(ls -A "$reports")" ]; then
  for report in "$reports"/*; do
    echo "== $report"
    head -60 "$report"
  done
  echo "sanitizer reports: $(ls "$reports" | wc -l)"
  status=1
fi
rm -rf "$reports"
exit $status
