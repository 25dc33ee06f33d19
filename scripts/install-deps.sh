#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian's archive. Idempotent.
set -euo pipefail
# clang-format: the layout check of .ci/run. locales: the sources the number tests build a de_DE locale from, in a temporary folder.
# qt6-translations-l10n: Qt's own texts (Yes, No, file and print dialogs) in Chinese.
# clang, libclang-rt-14-dev, llvm: the sanitized build, libFuzzer and readable sanitizer stacks; binutils: readelf.
pkgs=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libgl-dev libqt6opengl6-dev
      libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
      fonts-wqy-microhei qt6-translations-l10n poppler-utils locales clang-format
      clang libclang-rt-14-dev llvm binutils)
# Other scripts name their own packages: scripts/install-deps.sh PACKAGE...
[ $# -gt 0 ] && pkgs=("$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
