#!/usr/bin/env bash
# Pictures of the main window in each language, made without a display: docs/screenshot-zh.png
# and docs/screenshot-en.png, and of the other windows the README shows.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" >/dev/null
else
  cmake -S . -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target qtr_screenshot gui_edit_test gui_service_test --parallel 2
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p docs
shot() {
  # The offscreen platform reports what it cannot do; that is no news here.
  "$build/src/gui/qtr_screenshot" "$@" 2> >(grep -v 'This plugin does not support' >&2)
}
shot --lang zh --menu 1 -o docs/screenshot-zh.png
shot --lang en --menu 0 -o docs/screenshot-en.png
# The main form with a full channel table and the channel edit dialog, in both languages.
QTR_SCREENSHOT_DIR="$PWD/docs" "$build/tests/gui/gui_edit_test" 2> >(grep -v 'This plugin does not support' >&2) >/dev/null
echo "wrote docs/main-form-*.png and docs/channel-dialog-*.png"
# The three service windows: test mode, test frequencies, batch write of test data.
QTR_SCREENSHOT_DIR="$PWD/docs" "$build/tests/gui/gui_service_test" 2> >(grep -v 'This plugin does not support' >&2) >/dev/null
echo "wrote docs/test-mode-*.png, docs/test-frequencies-*.png and docs/test-data-*.png"
