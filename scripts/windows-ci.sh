#!/usr/bin/env bash
# CI's Windows stage: the cross build and the portable zip, then every Windows test under Wine
# (tests/windows/run-tests.sh), against the Linux build ./test.sh left in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# The Qt for MinGW is not part of the repository: where a machine has none, the stage says so and
# leaves the rest of CI to run (QTR_REQUIRE_WINDOWS=1 makes it a failure).
if ! (source scripts/windows-env.sh && qtr_find_qt >/dev/null); then
  echo "windows: SKIPPED: no Qt for MinGW on this machine (set QTR_QT_MINGW)" >&2
  [ "${QTR_REQUIRE_WINDOWS:-0}" = 1 ] && exit 1
  exit 0
fi
t=$SECONDS
bash scripts/build-windows.sh
echo "windows: build and zip $((SECONDS - t)) s"
t=$SECONDS
bash tests/windows/run-tests.sh build
echo "windows: tests under Wine $((SECONDS - t)) s"
