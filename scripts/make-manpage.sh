#!/usr/bin/env bash
# Makes the manual page qtrprog.1.gz from the program's own help text (qtrprog --help).
# Usage: make-manpage.sh QTRPROG VERSION OUTPUT.1.gz
set -euo pipefail
qtrprog=$1 version=$2 out=$3
help=$("$qtrprog" --help)
esc() { sed -e 's/\\/\\e/g' -e 's/^\./\\\&./' -e "s/^'/\\\\\&'/" -e 's/-/\\-/g'; }
{
  echo ".TH QTRPROG 1 \"\" \"qtrprog $version\" \"User Commands\""
  echo ".SH NAME"
  echo "qtrprog \\- read, edit and write the configuration of hand-held two-way radios"
  echo ".SH SYNOPSIS"
  echo ".nf"
  sed -n '1,/^$/p' <<<"$help" | sed 's/^usage: //' | esc
  echo ".fi"
  echo ".SH DESCRIPTION"
  echo "The command line of the qtrprog desktop programmer (\\fBqtr20p\\fR): it reads a radio over a"
  echo "serial port into a parameter file, writes and verifies one, and shows, compares, prints and"
  echo "converts parameter files. The port \\fBsim\\fR is a built-in simulated radio."
  echo ".SH COMMANDS AND OPTIONS"
  echo ".nf"
  sed '1,/^$/d' <<<"$help" | esc
  echo ".fi"
  echo ".SH FILES"
  echo "\\fI~/.config/qtrprog/system.ini\\fR (settings of the installed program; \\fB\\-\\-dir\\fR names another folder),"
  echo "\\fI/usr/share/qtrprog/language.sys\\fR (the texts)."
  echo ".SH NOTES"
  echo "Serial ports belong to the group \\fBdialout\\fR: add yourself with \\fBadduser \$USER dialout\\fR."
} | gzip -9n > "$out"
