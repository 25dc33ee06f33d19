#!/usr/bin/env bash
# Pictures made without a display, in each language: the main window of the README
# (docs/screenshot-zh.png, docs/screenshot-en.png, and on small screens docs/screenshot-800x600-*.png
# and docs/screenshot-scale150-*.png), the user manual's pictures (docs/help/*/img)
# and the README's windows: the main form, the channel dialog and the three service windows.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" >/dev/null
else
  cmake -S . -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target qtr_screenshot --parallel 2
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p docs
shot() {
  # The offscreen platform reports what it cannot do; that is no news here.
  "$build/src/gui/qtr_screenshot" "$@" 2> >(grep -v 'This plugin does not support' >&2)
}
shot --lang zh -o docs/screenshot-zh.png
shot --lang en -o docs/screenshot-en.png
# Small screens: 800 x 600, and 1366 x 768 at scale 1.5; the status bar shows in both.
for lang in zh en; do
  shot --lang "$lang" --screen 800x600@1 -o "docs/screenshot-800x600-$lang.png"
  shot --lang "$lang" --screen 1366x768@1.5 -o "docs/screenshot-scale150-$lang.png"
done
shot --lang zh --manual docs/help/zh/img
shot --lang en --manual docs/help/en/img
# The main form with a full channel table and the channel edit dialog; the three service windows: test
# mode, test frequencies, batch write of test data.
shot --lang zh --windows docs
shot --lang en --windows docs
