#!/usr/bin/env bash
# Makes dist/qtrprog_VERSION_amd64.deb from the Linux build of ./test.sh (build/, built again only
# where it is out of date) and checks it with lintian: no errors.
# Usage: scripts/build-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
# dpkg-dev: dpkg-shlibdeps for the library dependencies; lintian: the package check.
bash scripts/install-deps.sh dpkg-dev lintian gzip
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQTR_BUILD_GUI=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB -B "$PWD/deb" >/dev/null)
mkdir -p dist
deb=$(ls -t "$build"/deb/qtrprog_*_amd64.deb | head -1)
cp "$deb" dist/
deb="dist/$(basename "$deb")"
echo "deb: $deb"
dpkg-deb -I "$deb" | sed -n 's/^ \(Depends\|Recommends\):/  \1:/p'
# lintian: errors fail; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
