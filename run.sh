#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the main job on the built-in simulated radio:
# the desktop program with its port set to "sim", or, without a display, the same job with qtrprog.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQTR_BUILD_GUI=ON >/dev/null
cmake --build build --parallel "$(nproc)" --target qtr20p qtrprog
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
work="$PWD/out/run"
mkdir -p "$work"
cp -f res/language.sys "$work/language.sys"
[ -f "$work/system.ini" ] || printf '[computer]\ncom=sim\n' > "$work/system.ini"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting qtr20p in $work with the built-in simulated radio (port sim)."
  cd "$work"
  exec "$OLDPWD/build/src/gui/qtr20p"
fi
echo "No display: running the same job headless with qtrprog on the built-in simulated radio."
q() { ./build/src/cli/qtrprog --lang en --dir "$work" "$@"; }
set -x
q ident --port sim
q read --port sim -o "$work/radio.dat"
q show "$work/radio.dat"
q write --port sim "$work/radio.dat"
q print "$work/radio.dat" -o "$work/radio.pdf"
