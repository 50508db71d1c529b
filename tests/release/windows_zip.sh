#!/usr/bin/env bash
# The Windows zip as a user unpacks it: its lstpaths.exe under wine, its
# README.txt in CR LF.
source "$(dirname "$0")/common.sh"
(cd "$work" && cmake -E tar xf "$files/lstpaths-${version}-win64.zip")
win=$work/lstpaths-${version}-win64
for file in lstpaths.exe README.txt LICENSE.txt; do
  [ -f "$win/$file" ] || fail "no $file in the Windows zip"
done
grep -q $'\r$' "$win/README.txt" || fail "README.txt is not in CR LF"
check_program "$win/lstpaths.exe" wine
echo "the Windows zip's lstpaths.exe converts the example under wine"
