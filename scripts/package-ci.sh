#!/usr/bin/env bash
# CI's package stage: the .deb from ./test.sh's build, lintian without errors, then installed on this
# machine and run from the installed paths.
set -euo pipefail
cd "$(dirname "$0")/.."
t=$SECONDS
bash scripts/build-deb.sh build
bash tests/package/install-check.sh "$(ls -t dist/qtrprog_*_amd64.deb | head -1)"
echo "package: $((SECONDS - t)) s"
