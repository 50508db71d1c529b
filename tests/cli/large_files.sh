#!/usr/bin/env bash
# A path list and a listing past 2 GiB, for 32-bit builds above all, whose
# file offsets must be 64 bits wide: a 140 MB listing of short names under a
# long prefix gives a path list of 2,275,000,000 bytes; that path list with
# one name line added is a listing of as many bytes, whose one path stands at
# its end.
#   tests/cli/large_files.sh LSTPATHS SCRATCH_FOLDER     (the folder is removed)
set -euo pipefail
lstpaths=$(realpath "$1")
scratch=$2
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
prefix="C:\\$(printf 'D%.0s' {1..57})"
perl -e 'my ($p) = @ARGV; print "$p\r\n"; my $c = "AB\r\n" x 1000000; print $c for 1 .. 35' "$prefix" >korvex.vdx
"$lstpaths" out.lst
size=$(stat -c %s out.lst)
[ "$size" = 2275000000 ] || { echo "path list of $size bytes, not 2275000000"; exit 1; }
[ "$(tail -c 65 out.lst)" = "$(printf '%s\\AB\r\n' "$prefix")" ] || { echo "the path list's last line is wrong"; exit 1; }
mv out.lst korvex.vdx
printf 'LAST.TXT\r\n' >>korvex.vdx
"$lstpaths" out.lst
[ "$(cat out.lst)" = "$(printf '%s\\AB\\LAST.TXT\r\n' "$prefix")" ] || { echo "the listing past 2 GiB gave: $(head -c 200 out.lst)"; exit 1; }
echo "a path list and a listing of over 2 GiB, converted whole by $1"
