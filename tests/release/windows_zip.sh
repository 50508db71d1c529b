#!/usr/bin/env bash
# The Windows zips as a user unpacks them: each lstpaths.exe, of its width,
# under wine, its README.txt in CR LF, naming its own zip.
source "$(dirname "$0")/common.sh"
for bits in 64 32; do
  name=lstpaths-${version}-win$bits
  (cd "$work" && cmake -E tar xf "$files/$name.zip")
  win=$work/$name
  for file in lstpaths.exe README.txt LICENSE.txt; do
    [ -f "$win/$file" ] || fail "no $file in $name.zip"
  done
  grep -q $'\r$' "$win/README.txt" || fail "$name/README.txt is not in CR LF"
  grep -q "tar -xf $name.zip" "$win/README.txt" || fail "$name/README.txt does not name its zip"
  kind=$(file -b "$win/lstpaths.exe")
  case $bits in
    64) [[ $kind == "PE32+ executable"*x86-64* ]] ;;
    32) [[ $kind == "PE32 executable"*"Intel 80386"* ]] ;;
  esac || fail "$name/lstpaths.exe is $kind"
  check_program "$win/lstpaths.exe" wine
  echo "$name.zip's lstpaths.exe ($kind) converts the example under wine"
done
