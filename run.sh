#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the main job on the built-in simulated radio.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)" --target qtrprog
out="$(mktemp -d)"
./build/src/cli/qtrprog --lang en new --model F8 -o "$out/default.dat"
echo "Default F8 image written to $out/default.dat:"
./build/src/cli/qtrprog --lang en show "$out/default.dat"
