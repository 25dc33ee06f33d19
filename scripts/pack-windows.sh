#!/usr/bin/env bash
# Packs the portable zip from a Windows build: dist/qtrprog-VERSION-win64.zip holding one folder
# qtrprog-VERSION-win64/ with the programs, packaging/windows/runtime-files.txt's DLLs and plugins,
# qt.conf, language.sys, Qt's Chinese translation, README and licence notes. Checks on the way that
# every DLL a packed file imports is packed or part of Windows.
# Usage: scripts/pack-windows.sh BUILD_DIR   (QT_MINGW set, or found as build-windows.sh does)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
source scripts/windows-env.sh
[ -n "${QT_MINGW:-}" ] || qtr_find_qt
version=$(sed -n 's/^#define QTR_VERSION_TEXT "\(.*\)"/\1/p;s/.*kVersion = "\(.*\)";/\1/p' "$build/generated/core/app/version.h")
name="qtrprog-$version-win64"
stage="$build/zip/$name"
rm -rf "$build/zip" && mkdir -p "$stage/translations"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
gcc_dll_dir=/usr/lib/gcc/x86_64-w64-mingw32/$(basename "$gcc_dir")
[ -f "$gcc_dll_dir/libstdc++-6.dll" ] || gcc_dll_dir=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
while read -r from path; do
  case "$from" in ''|'#'*) continue ;; esac
  case "$from" in
    qt) src="$QT_MINGW/$path"; dest="$stage/${path#bin/}"; dest="${dest/\/plugins\//\/}" ;;
    gcc) src="$gcc_dll_dir/$path"; dest="$stage/$path" ;;
    mingw) src="/usr/x86_64-w64-mingw32/lib/$path"; dest="$stage/$path" ;;
    *) echo "pack: unknown source '$from' in runtime-files.txt" >&2; exit 1 ;;
  esac
  [ -f "$src" ] || { echo "pack: missing $src" >&2; exit 1; }
  mkdir -p "$(dirname "$dest")" && cp "$src" "$dest"
done < packaging/windows/runtime-files.txt
# The desktop editions the build made, and qtrprog.
for exe in "$build"/src/gui/*.exe "$build/src/cli/qtrprog.exe"; do
  case "$(basename "$exe")" in qtr_screenshot.exe|draw_icons.exe) continue ;; esac
  cp "$exe" "$stage/"
done
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe
cp packaging/windows/qt.conf res/language.sys "$stage/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"
sed 's/$/\r/' README.md > "$stage/README.txt"
# Every DLL a packed program or DLL imports is in the zip or belongs to Windows.
missing=0
system_dll='^(kernel32|user32|gdi32|gdiplus|advapi32|shell32|ole32|oleaut32|comdlg32|comctl32|winspool|ws2_32|netapi32|userenv|version|winmm|imm32|dwmapi|uxtheme|shlwapi|setupapi|mpr|crypt32|secur32|dnsapi|iphlpapi|authz|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|dcomp|wtsapi32|msvcrt|ntdll|bcrypt|ncrypt|api-ms-win-.*|shcore|opengl32|glu32|dxcore|wininet|winhttp|rpcrt4|oleacc|powrprof|cfgmgr32|usp10|msimg32|propsys|runtimeobject|synchronization|d3dcompiler_47)\.(dll|drv)$'
while IFS= read -r -d '' f; do
  while read -r dll; do
    lower=${dll,,}
    [[ $lower =~ $system_dll ]] && continue
    if [ ! -f "$stage/$dll" ]; then echo "pack: $(basename "$f") needs $dll, which is not packed" >&2; missing=1; fi
  done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$stage" \( -name '*.exe' -o -name '*.dll' \) -print0)
[ $missing = 0 ] || exit 1
# The hardening MinGW allows: address-space randomisation with high entropy, no code from data pages,
# and stack canaries in the programs.
for exe in "$stage"/*.exe; do
  head=$(x86_64-w64-mingw32-objdump -p "$exe")
  for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    grep -q "$flag" <<<"$head" || { echo "pack: $(basename "$exe") lacks $flag" >&2; missing=1; }
  done
  grep -q "__stack_chk_fail" <<<"$head" || { echo "pack: $(basename "$exe") has no stack protector" >&2; missing=1; }
done
[ $missing = 0 ] || exit 1
mkdir -p dist
rm -f "dist/$name.zip"
(cd "$build/zip" && zip -qr -9 "$OLDPWD/dist/$name.zip" "$name")
echo "windows: dist/$name.zip ($(du -h "dist/$name.zip" | cut -f1))"
