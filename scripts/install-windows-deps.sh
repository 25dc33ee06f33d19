#!/usr/bin/env bash
# Installs what the Windows cross build and its tests under Wine need, from Debian's archive. Idempotent.
set -euo pipefail
# g++-mingw-w64-x86-64-posix: the cross compiler (posix threads, as the Qt for MinGW was built);
# wine64: runs the programs and tests; googletest: its sources, built with the cross compiler;
# zip: the portable archive; qt6-base-dev-tools: moc, rcc, uic for the cross build.
pkgs=(g++-mingw-w64-x86-64-posix wine64 googletest zip unzip qt6-base-dev-tools qt6-translations-l10n
      nlohmann-json3-dev cmake ninja-build)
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
