#!/usr/bin/env bash
# Runs lstpaths, mawk and perl doing the same conversion, and cat copying a
# file as large as the path list, in alternation on the same listing; checks
# that all write identical bytes; prints medians, pair-by-pair ratios and peak
# memory. Then times lstpaths on a listing ten times smaller, for scaling.
#   bench/compare.sh [SIZE_MB] [ROUNDS]      (after: cmake --workflow --preset bench)
set -euo pipefail
size=${1:-200}
rounds=${2:-7}
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/bench
data=${BENCH_DIR:-$bin/data}
lstpaths=$bin/lstpaths
[ -x "$lstpaths" ] && [ -x "$bin/bench/make_listing" ] \
  || { echo "build first: cmake --workflow --preset bench" >&2; exit 1; }
for tool in mawk /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian: mawk, time)" >&2; exit 1; }
done
have_perl=$(command -v perl >/dev/null && echo yes || echo no)

mkdir -p "$data/big" "$data/small"
make_data() { # folder size_mb
  [ -s "$1/korvex.vdx" ] && [ "$(cat "$1/size" 2>/dev/null)" = "$2" ] && return
  "$bin/bench/make_listing" "$2" 1 >"$1/korvex.vdx"
  echo "$2" >"$1/size"
}
make_data "$data/big" "$size"
make_data "$data/small" $((size / 10))
cd "$data/big"
"$lstpaths" paths.lst
cp paths.lst copy-source.lst

# time_run NAME COMMAND...: wall seconds and peak KiB appended to NAME.times.
time_run() {
  local name=$1; shift
  local start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$name.mem" "$@"
  local stop=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$stop" 'BEGIN { print b - a }') $(cat "$name.mem")" >>"$name.times"
}
rm -f ./*.times ../small/*.times
tools=(lstpaths mawk cat)
[ "$have_perl" = yes ] && tools+=(perl)
for ((i = 0; i < rounds; i++)); do
  time_run lstpaths "$lstpaths" paths.lst
  time_run mawk sh -c "LC_ALL=C mawk -f '$top/bench/paths.awk' korvex.vdx >mawk.lst"
  time_run cat sh -c 'cat copy-source.lst >cat.lst'
  [ "$have_perl" = yes ] && time_run perl sh -c "perl '$top/bench/paths.pl' <korvex.vdx >perl.lst"
  (cd ../small && time_run lstpaths "$lstpaths" paths.lst)
done
cmp paths.lst mawk.lst
[ "$have_perl" = yes ] && cmp paths.lst perl.lst
echo "path lists of ${tools[*]/cat/}: identical ($(stat -c %s paths.lst) bytes)"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column_of() { awk -v c="$2" '{ print $c }' "$1"; }
ratio_median() { paste -d' ' "$1" "$2" | awk '{ print $1 / $3 }' | median; }

echo
echo "listing: $(stat -c %s korvex.vdx) bytes, $rounds rounds, $(nproc) cores, $(uname -m)"
printf '%-10s %12s %14s\n' tool "median s" "peak RSS KiB"
for tool in "${tools[@]}"; do
  printf '%-10s %12.3f %14s\n' "$tool" "$(column_of $tool.times 1 | median)" \
    "$(column_of $tool.times 2 | sort -n | tail -1)"
done
echo
echo "pair by pair (median of per-round ratios):"
printf '  lstpaths / cat      %6.2f   (target <= 2)\n' "$(ratio_median lstpaths.times cat.times)"
printf '  mawk / lstpaths     %6.2f   (target >= 8)\n' "$(ratio_median mawk.times lstpaths.times)"
[ "$have_perl" = yes ] && printf '  perl / lstpaths     %6.2f\n' "$(ratio_median perl.times lstpaths.times)"
printf '  10x data / 1x data  %6.2f   (target <= 11; small listing %s bytes, peak %s KiB)\n' \
  "$(ratio_median lstpaths.times ../small/lstpaths.times)" "$(stat -c %s ../small/korvex.vdx)" \
  "$(column_of ../small/lstpaths.times 2 | sort -n | tail -1)"
