#!/usr/bin/env bash
# The DOS zip of the release holds a lstpaths.com of this version (the DOS
# build's test dos.package checks the zip's layout and texts).
source "$(dirname "$0")/common.sh"
(cd "$work" && cmake -E tar xf "$files/LSTPATHS.ZIP")
[ -f "$work/BIN/LSTPATHS.COM" ] || fail "no BIN/LSTPATHS.COM in the DOS zip"
strings "$work/BIN/LSTPATHS.COM" | grep -x "lstpaths $version" >/dev/null || fail "no version in LSTPATHS.COM"
echo "the DOS zip's LSTPATHS.COM is lstpaths $version"
