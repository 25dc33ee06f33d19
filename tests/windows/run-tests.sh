#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: the unit tests (with the Windows code paths), the desktop
# tests on the offscreen platform, the portable zip's start-up check, and qtrprog.exe's read, write
# and verify over a Wine COM port against the Linux qtrsim --pace on a pseudo-terminal.
# Usage: tests/windows/run-tests.sh [LINUX_BUILD_DIR]   (default build/, as ./test.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows-env.sh
linux_build=$(realpath "${1:-build}")
win_build="$BUILD_WIN/build"
qtrsim="$linux_build/src/sim/qtrsim"
qtrprog="$linux_build/src/cli/qtrprog"
for f in "$qtrsim" "$qtrprog" "$win_build/src/cli/qtrprog.exe"; do
  [ -x "$f" ] || { echo "windows tests: $f is missing (run ./test.sh and scripts/build-windows.sh first)" >&2; exit 1; }
done
qtr_wine_prefix
qtr_find_qt
# The programs of the build tree find the Qt and MinGW DLLs and Qt's plugins through Wine's path.
gcc_dll_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:$QT_MINGW/bin;Z:$gcc_dll_dir;Z:/usr/x86_64-w64-mingw32/lib"
export QT_PLUGIN_PATH="Z:$QT_MINGW/plugins"
export QT_QPA_PLATFORM=offscreen
# Qt's Chinese texts where the build tree's programs look for them (the zip carries its own copy).
if [ -w "$QT_MINGW" ]; then
  mkdir -p "$QT_MINGW/translations" && cp -u /usr/share/qt6/translations/qtbase_zh_CN.qm "$QT_MINGW/translations/"
fi
# The offscreen platform reads its fonts from Qt's lib/fonts (Wine drops QT_QPA_FONTDIR with every QT_
# variable); the desktop tests measure their texts against the same fonts as on Linux.
if [ -w "$QT_MINGW/lib" ]; then
  mkdir -p "$QT_MINGW/lib/fonts"
  ln -sf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$QT_MINGW/lib/fonts/"
else
  echo "windows tests: $QT_MINGW/lib is read-only: no fonts for the desktop tests under Wine" >&2
fi
work=$(mktemp -d)
sim_pid=
stop_sim() {
  [ -n "$sim_pid" ] || return 0
  kill -TERM "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=
}
trap 'stop_sim; rm -rf "$work"' EXIT
# Starts qtrsim with the arguments and maps its pseudo-terminal to COM5 in the Wine prefix.
start_sim() {
  coproc SIM { exec "$qtrsim" "$@" 2>"$work/sim.err"; }
  sim_pid=$SIM_PID
  local device
  read -r -t 10 device <&"${SIM[0]}" || { echo "windows tests: qtrsim did not start" >&2; cat "$work/sim.err" >&2; exit 1; }
  ln -sfn "$device" "$WINEPREFIX/dosdevices/com5"
}

start=$SECONDS
# The unit and desktop tests; a mapped COM5 lets the port test check "in use".
start_sim --model F8
QTR_TEST_COM=COM5 ctest --test-dir "$win_build" --output-on-failure --timeout 600 -j 2
stop_sim
echo "windows tests: ctest under Wine $((SECONDS - start)) s"

zip=$(ls -t dist/qtrprog-*-win64.zip | head -1)
bash tests/windows/zip-start.sh "$zip"

# End to end: the exact image through a Wine COM port at the radio's own pace.
t=$SECONDS
# The Wine server takes the radio's pseudo-terminal as its own terminal, and when the radio closes it the
# server dumps every object it holds onto the output it was started with. Once the server of the tests
# above has ended, start one here with a log of its own, so that this output stays readable.
/usr/lib/wine/wineserver -w 2>/dev/null || true
/usr/lib/wine/wineserver -p30 >"$work/wineserver.log" 2>&1 || true
exe="$win_build/src/cli/qtrprog.exe"
# A hang (a reply the port never hands over) fails the run instead of stalling it.
win() { (cd "$work" && timeout 300 "$WINE" "$exe" --lang en --dir . "$@"); }
"$qtrprog" new --model F8 -o "$work/seed.dat"
# Values no list offers, in the first channel and the options.
python3 - "$work/seed.dat" "$work/radio.dat" "$work/mine.dat" <<'PY'
import sys
seed = open(sys.argv[1], newline='').read()
def poke(text, address, value):
    i = 2 * address
    return text[:i] + value + text[i + 2:]
open(sys.argv[2], 'w', newline='').write(poke(poke(seed, 0x0138, 'A5'), 0x0013, '7E'))
open(sys.argv[3], 'w', newline='').write(poke(poke(seed, 0x0139, '5A'), 0x0148, 'C3'))
PY
start_sim --model F8 --pace --image "$work/radio.dat" --save "$work/saved.dat"
win read --port COM5 -o read.dat
diff <("$qtrprog" show --json "$work/radio.dat") <("$qtrprog" show --json "$work/read.dat")
win write --port COM5 mine.dat --verify --yes
stop_sim
# A write leaves the radio's own settings as they were: the radio must hold exactly what the Linux
# qtrprog leaves in the same radio.
start_sim --model F8 --pace --image "$work/radio.dat" --save "$work/linux.dat"
"$qtrprog" --lang en --dir "$work" write --port "$(readlink "$WINEPREFIX/dosdevices/com5")" "$work/mine.dat" --verify --yes
stop_sim
cmp "$work/saved.dat" "$work/linux.dat"
! cmp -s "$work/saved.dat" "$work/radio.dat"
echo "windows tests: read, write and verify over COM5 give the exact image ($((SECONDS - t)) s)"

# Ctrl-C: Wine turns SIGINT into the console's Ctrl-C event; the write stops between frames with 130.
t=$SECONDS
start_sim --model F8 --pace -v --image "$work/radio.dat"
(cd "$work" && exec "$WINE" "$exe" --lang en --dir . write --port COM5 mine.dat --yes >"$work/int.out" 2>"$work/int.err") &
writer=$!
# Once the radio has taken the first written blocks (frames "R:57..." in its log).
for _ in $(seq 300); do [ "$(grep -c '^R:57' "$work/sim.err" || true)" -ge 3 ] && break; sleep 0.1; done
kill -INT "$writer"
rc=0
wait "$writer" || rc=$?
stop_sim
if [ $rc -ne 130 ] || ! grep -q "\[3031\]" "$work/int.err"; then
  echo "windows tests: Ctrl-C gave exit $rc: $(cat "$work/int.err")" >&2
  exit 1
fi
echo "windows tests: Ctrl-C stops qtrprog.exe between frames with 130 ($((SECONDS - t)) s)"
