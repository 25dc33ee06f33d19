#!/usr/bin/env bash
# Installs the Debian package on this machine and runs the installed programs from their installed
# paths: qtrprog --version, a new and a show, and the desktop program's start-up check; the settings
# go to the user's folder, nothing is written below /usr. Removes the package again with --remove.
# Usage: tests/package/install-check.sh dist/qtrprog_VERSION_amd64.deb [--remove]
set -euo pipefail
deb=$(realpath "$1")
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install --reinstall -y -q --no-install-recommends "$deb" >/dev/null
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="" QT_QPA_PLATFORM=offscreen
cd "$home"
stamp="$home/.installed"; touch "$stamp"; sleep 1
fail() { echo "package: $*" >&2; exit 1; }
version=$(/usr/bin/qtrprog --version) || fail "qtrprog --version failed"
echo "package: $version"
/usr/bin/qtrprog --version -v | grep -q "settings: $home/.config/qtrprog (user folder)" || fail "settings not in ~/.config/qtrprog"
/usr/bin/qtrprog --lang en new --model F8 -o "$home/new.dat"
/usr/bin/qtrprog --lang en show "$home/new.dat" | grep -q "F8" || fail "show did not show the model"
# The installed texts are found in /usr/share/qtrprog: a numbered message comes with its words.
missing=$(/usr/bin/qtrprog --lang en show "$home/missing.dat" 2>&1 || true)
grep -q "\[2011\] The file" <<<"$missing" || fail "the message texts were not found: $missing"
out=$(/usr/bin/qtr20p --startup-check) || fail "qtr20p --startup-check failed: $out"
grep -q "started; settings in $home/.config/qtrprog" <<<"$out" || fail "qtr20p: $out"
echo "package: $out"
[ -f /usr/share/qtrprog/language.sys ] && [ -f /usr/share/applications/qtrprog.desktop ] &&
  [ -f /usr/share/man/man1/qtrprog.1.gz ] || fail "installed files missing"
written=$(find /usr -xdev -newer "$stamp" \( -type f -o -type d \) -print 2>/dev/null | head -5)
[ -z "$written" ] || fail "something was written below /usr: $written"
if [ "${2:-}" = --remove ]; then $SUDO dpkg -r qtrprog >/dev/null; fi
echo "package: installed programs ok"
