# Sourced by the Windows scripts: finds the Qt for MinGW, unpacks it once into the build folder, and
# sets up Wine. Sets QT_MINGW (the unpacked qt6-mingw folder), WINE, WINEPREFIX, BUILD_WIN.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_WIN=${BUILD_WIN:-$root/build-win}
WINE=${WINE:-/usr/lib/wine/wine64}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$BUILD_WIN/wineprefix}

# The Qt archive or folder: $QTR_QT_MINGW, else ../shared/windows/ beside the repository, or beside
# the main checkout when this is a git worktree or a clone placed elsewhere.
qtr_find_qt() {
  local candidates=()
  if [ -n "${QTR_QT_MINGW:-}" ]; then
    candidates=("$QTR_QT_MINGW")
  else
    local common
    common=$(git -C "$root" rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)
    for base in "$root/.." "${common:+$common/../..}"; do
      [ -n "$base" ] || continue
      candidates+=("$base/shared/windows/qt6.4.2-mingw-x86_64.tar.xz" "$base/shared/windows/qt6-mingw")
    done
  fi
  local c
  for c in "${candidates[@]}"; do
    if [ -d "$c" ] && [ -x "$c/bin/qt-cmake" ]; then QT_MINGW=$(cd "$c" && pwd); return 0; fi
    if [ -d "$c/qt6-mingw" ] && [ -x "$c/qt6-mingw/bin/qt-cmake" ]; then QT_MINGW=$(cd "$c/qt6-mingw" && pwd); return 0; fi
    if [ -f "$c" ]; then
      local stamp="$BUILD_WIN/qt/.unpacked-from"
      local id; id="$(realpath "$c") $(stat -c '%s %Y' "$c")"
      if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$id" ]; then
        echo "windows: unpacking $c"
        rm -rf "$BUILD_WIN/qt"; mkdir -p "$BUILD_WIN/qt"
        tar xJf "$c" -C "$BUILD_WIN/qt"
        echo "$id" > "$stamp"
      fi
      QT_MINGW="$BUILD_WIN/qt/qt6-mingw"; return 0
    fi
  done
  echo "windows: the Qt for MinGW was not found. Set QTR_QT_MINGW to qt6.4.2-mingw-x86_64.tar.xz or to its" >&2
  echo "unpacked qt6-mingw folder (looked in: ${candidates[*]:-nothing})." >&2
  return 1
}

# A Wine prefix of our own, made once (wineboot takes a while the first time).
qtr_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot --init >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w 2>/dev/null || true
  fi
}
