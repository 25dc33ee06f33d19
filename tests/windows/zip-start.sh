#!/usr/bin/env bash
# Unpacks the portable zip into a fresh folder and starts every program in it under Wine with only
# what the zip holds: qtrprog --version and a show, and each desktop edition's --startup-check. A DLL
# or plugin missing from packaging/windows/runtime-files.txt makes a program fail here.
# Usage: tests/windows/zip-start.sh dist/qtrprog-VERSION-win64.zip
set -euo pipefail
zip=$(realpath "$1")
cd "$(dirname "$0")/../.."
source scripts/windows-env.sh
qtr_wine_prefix
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
dir=$(echo "$work"/qtrprog-*-win64)
# Nothing of the build or of Qt on the search path: Wine's own folders only.
export WINEPATH="" QT_PLUGIN_PATH="" QT_QPA_PLATFORM=offscreen
failed=0
check() {  # NAME EXPECTED-TEXT COMMAND...
  local name=$1 want=$2; shift 2
  local out rc=0
  out=$(cd "$dir" && timeout 120 "$WINE" "$@" 2>&1) || rc=$?
  if [ $rc -ne 0 ] || ! grep -q -- "$want" <<<"$out"; then
    echo "zip-start: $name FAILED (exit $rc): $out" >&2; failed=1
  else
    echo "zip-start: $name ok"
  fi
}
check "qtrprog --version" "qtrprog" ./qtrprog.exe --version
check "qtrprog new" "" ./qtrprog.exe --lang en new --model F8 -o start.dat
check "qtrprog show" "F8" ./qtrprog.exe --lang en show start.dat
for exe in "$dir"/*.exe; do
  name=$(basename "$exe" .exe)
  [ "$name" = qtrprog ] && continue
  # Wine passes no QT_* variable on: the offscreen platform of the zip is named on the command line.
  check "$name --startup-check" "started; settings in" "./$name.exe" --startup-check -platform offscreen
done
exit $failed
