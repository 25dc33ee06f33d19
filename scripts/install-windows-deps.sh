#!/usr/bin/env bash
# Installs what the Windows cross build and its tests under Wine need, from Debian's archive. Idempotent.
# g++-mingw-w64-x86-64-posix: the cross compiler (posix threads, as the Qt for MinGW was built);
# wine64: runs the programs and tests (/usr/lib/wine/wine64; the wrapper package "wine" is not needed);
# googletest: its sources, built with the cross compiler; zip/unzip: the portable archive;
# qt6-base-dev-tools: moc, rcc and uic for the cross build; qt6-translations-l10n: Qt's Chinese texts;
# fonts-dejavu-core and fonts-wqy-microhei: the fonts the desktop tests measure texts with under Wine.
exec bash "$(dirname "$0")/install-deps.sh" g++-mingw-w64-x86-64-posix wine64 googletest zip unzip \
  qt6-base-dev-tools qt6-translations-l10n fonts-dejavu-core fonts-wqy-microhei nlohmann-json3-dev cmake ninja-build python3
