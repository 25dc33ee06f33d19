#!/usr/bin/env bash
# Cross-builds the Windows programs and tests (Release, MinGW-w64) in build-win/ and packs the portable
# dist/qtrprog-VERSION-win64.zip. The Qt for MinGW comes from $QTR_QT_MINGW or ../shared/windows/.
# Usage: scripts/build-windows.sh [--no-tests]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh
tests=ON
[ "${1:-}" = --no-tests ] && tests=OFF
bash scripts/install-windows-deps.sh
qtr_find_qt
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD_WIN/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$QT_MINGW/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQTR_BUILD_GUI=ON -DQTR_ALL_EDITIONS=ON -DQTR_BUILD_TESTS=$tests "${launcher[@]}" >/dev/null
cmake --build "$BUILD_WIN/build" --parallel "$(nproc)"
bash scripts/pack-windows.sh "$BUILD_WIN/build"
