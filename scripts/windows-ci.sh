#!/usr/bin/env bash
# CI's Windows stage: the cross build and the portable zip, then every Windows test under Wine
# (tests/windows/run-tests.sh), against the Linux build ./test.sh left in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
t=$SECONDS
bash scripts/build-windows.sh
echo "windows: build and zip $((SECONDS - t)) s"
t=$SECONDS
bash tests/windows/run-tests.sh build
echo "windows: tests under Wine $((SECONDS - t)) s"
