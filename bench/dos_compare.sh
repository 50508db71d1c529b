#!/usr/bin/env bash
# lstpaths.com against the least a DOS program that writes the same path list
# must do: copying that path list with 2 KiB DOS reads and writes. Both run
# one after the other in one DOSBox start at a fixed number of emulated
# instructions per millisecond, timed by the BIOS clock inside the emulated
# PC, so the figures are emulated time, the same whatever the host's speed.
#   bench/dos_compare.sh [SIZE_MB] [CYCLES]   (after: cmake --workflow --preset dos-bench)
# LSTPATHS_COM=other/lstpaths.com times another build.
set -euo pipefail
size=${1:-3}
cycles=${2:-50000}
top=$(cd "$(dirname "$0")/.." && pwd)
dos=$top/build/dos-bench
lstpaths=${LSTPATHS_COM:-$dos/lstpaths.com}
for file in "$lstpaths" "$dos/bench/dos/copy_file.com" "$dos/bench/dos/ticks.com"; do
  [ -f "$file" ] || { echo "build first: cmake --workflow --preset dos-bench ($file)" >&2; exit 1; }
done
command -v dosbox >/dev/null || { echo "needs dosbox" >&2; exit 1; }

work=${BENCH_DIR:-$dos/bench/dos_compare}
rm -rf "$work" && mkdir -p "$work/c"
cp "$lstpaths" "$work/c/LSTPATHS.COM"
cp "$dos/bench/dos/copy_file.com" "$work/c/COPYFILE.COM"
cp "$dos/bench/dos/ticks.com" "$work/c/TICKS.COM"
# The benchmark's own listing where it is built, else the tests' generator
# of the DOS build (the same generator, the same seed).
if [ -x "$top/build/bench/bench/make_listing" ]; then
  "$top/build/bench/bench/make_listing" "$size" 7 >"$work/c/KORVEX.VDX"
elif [ -x "$top/build/dos/tests/make_test_listing" ]; then
  "$top/build/dos/tests/make_test_listing" "$size" 7 "$work/c/KORVEX.VDX" "$work/c/PATHS.LST"
else
  echo "needs build/bench (cmake --workflow --preset bench) or build/dos for the listing" >&2; exit 1
fi
perl "$top/bench/paths.pl" <"$work/c/KORVEX.VDX" >"$work/c/PATHS.LST"

printf '@ECHO OFF\r\nTICKS > T0.TXT\r\nLSTPATHS OUT.LST\r\nTICKS > T1.TXT\r\nCOPYFILE PATHS.LST COPY.LST\r\nTICKS > T2.TXT\r\nEXIT\r\n' \
  >"$work/c/RUN.BAT"
cat >"$work/dosbox.conf" <<EOF
[sdl]
fullscreen=false
[dosbox]
memsize=16
[cpu]
core=normal
cycles=fixed $cycles
[mixer]
nosound=true
[dos]
xms=false
ems=false
umb=false
[autoexec]
EOF
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work" \
   dosbox -conf dosbox.conf -c "mount c \"$work/c\"" -c "c:" -c "RUN.BAT" >dosbox.log 2>&1)

cmp "$work/c/OUT.LST" "$work/c/PATHS.LST" || { echo "lstpaths.com wrote another path list" >&2; exit 1; }
cmp "$work/c/COPY.LST" "$work/c/PATHS.LST" || { echo "the copy differs" >&2; exit 1; }
ticks() { tr -d '\r\n' <"$work/c/$1"; }
t0=$(ticks T0.TXT) t1=$(ticks T1.TXT) t2=$(ticks T2.TXT)
awk -v a="$t0" -v b="$t1" -v c="$t2" -v lines="$(wc -l <"$work/c/KORVEX.VDX")" \
    -v in_bytes="$(wc -c <"$work/c/KORVEX.VDX")" -v out_bytes="$(wc -c <"$work/c/PATHS.LST")" \
    -v cycles="$cycles" 'BEGIN {
  convert = (b - a) / 18.2065; copy = (c - b) / 18.2065
  printf "listing: %d bytes, %d lines; path list %d bytes; DOSBox cycles=fixed %d\n", in_bytes, lines, out_bytes, cycles
  printf "lstpaths.com                     %6.2f s emulated\n", convert
  printf "copy of the path list (2 KiB)    %6.2f s emulated\n", copy
  printf "lstpaths / copy                  %6.2f   (target <= 1.1)\n", convert / copy
}'
