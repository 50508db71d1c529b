#!/usr/bin/env bash
# Whole runs side by side, on listings of three shapes (bench/make_listing's
# 8.3, long and short), each run started by itself through bench/launch (no
# shell between: the kernel's account of that child alone), dirty data
# written back (sync) before every run outside its timing, the contenders
# in a new order every round (shuffled from a fixed seed, so that no
# contender always follows the same one: a run right after a large write
# meets the kernel still busy with it):
#   lstpaths-new    lstpaths into a new output file
#   cat-new         cat writing the same path list into a new file
#   floor-new       bench/io_floor: lstpaths' own reads and writes, no conversion
#   lstpaths-old    lstpaths over an existing output as large as the path list
#   cat-old         cat over such a file
#   mawk            the same conversion by bench/paths.awk, into a new file
#   baseline-new    with BASELINE=other/lstpaths, that build into a new file
# It checks that every path list is identical, then prints for each shape the
# min and median over the rounds of each round's ratios, the peak RSS, the
# threads, and (with valgrind) callgrind's instructions a line on a listing
# of a tenth of the size, which the clock's noise does not touch.
#   bench/compare.sh [SIZE_MB] [ROUNDS] [SHAPES]  (after: cmake --workflow --preset bench)
#   LSTPATHS=other/build/lstpaths bench/compare.sh ...   times another build
#   BASELINE=other/build/lstpaths bench/compare.sh ...   and another beside it
set -euo pipefail
size=${1:-200}
rounds=${2:-15}
shapes=${3:-"8.3 long short"}
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/bench
data=${BENCH_DIR:-$bin/data}
lstpaths=$(realpath "${LSTPATHS:-$bin/lstpaths}")
baseline=${BASELINE:+$(realpath "$BASELINE")}
launch=$bin/bench/launch
[ -x "$lstpaths" ] && [ -x "$bin/bench/make_listing" ] && [ -x "$launch" ] \
  || { echo "build first: cmake --workflow --preset bench" >&2; exit 1; }
for tool in mawk python3; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian: mawk, python3)" >&2; exit 1; }
done

make_data() { # folder size_mb shape
  [ -s "$1/korvex.vdx" ] && [ "$(cat "$1/made" 2>/dev/null)" = "$2 $3" ] && return
  mkdir -p "$1"
  "$bin/bench/make_listing" "$2" 7 "$3" >"$1/korvex.vdx"
  echo "$2 $3" >"$1/made"
}

# run NAME [launch options] COMMAND...: one timed run, its figures appended
# to NAME.times (wall user system peak-KiB).
run() {
  local name=$1; shift
  sync
  "$launch" "$@" >>"$name.times"
}

echo "lstpaths: $lstpaths; $rounds rounds; $(nproc) cores, $(uname -m), $(uname -r)"
for shape in $shapes; do
  dir=$data/$shape
  make_data "$dir" "$size" "$shape"
  make_data "$dir/small" $((size / 10)) "$shape"
  cd "$dir"
  rm -f ./*.lst ./*.times
  "$lstpaths" copy-source.lst
  bytes=$(stat -c %s copy-source.lst)
  cp copy-source.lst lstpaths-old.lst
  cp copy-source.lst cat-old.lst
  contenders=(lstpaths-new cat-new floor-new lstpaths-old cat-old mawk)
  [ -z "$baseline" ] || contenders+=(baseline-new)
  RANDOM=7
  for ((round = 0; round < rounds; round++)); do
    order=("${contenders[@]}")
    for ((i = ${#order[@]} - 1; i > 0; i--)); do
      j=$((RANDOM % (i + 1)))
      who=${order[i]}; order[i]=${order[j]}; order[j]=$who
    done
    for who in "${order[@]}"; do
      case $who in
        lstpaths-new) rm -f lstpaths-new.lst; run "$who" "$lstpaths" lstpaths-new.lst ;;
        cat-new) rm -f cat-new.lst; run "$who" --stdout cat-new.lst cat copy-source.lst ;;
        floor-new) rm -f floor-new.lst; run "$who" "$bin/bench/io_floor" floor-new.lst "$bytes" ;;
        lstpaths-old) run "$who" "$lstpaths" lstpaths-old.lst ;;
        cat-old) run "$who" --stdout cat-old.lst cat copy-source.lst ;;
        mawk) rm -f mawk.lst; run "$who" --stdout mawk.lst env LC_ALL=C mawk -f "$top/bench/paths.awk" korvex.vdx ;;
        baseline-new) rm -f baseline-new.lst; run "$who" "$baseline" baseline-new.lst ;;
      esac
    done
  done
  for out in lstpaths-old.lst mawk.lst cat-new.lst ${baseline:+baseline-new.lst}; do cmp lstpaths-new.lst "$out"; done
  [ "$(stat -c %s floor-new.lst)" = "$bytes" ] || { echo "io_floor wrote $(stat -c %s floor-new.lst) bytes, not $bytes"; exit 1; }

  rm -f threads.lst
  "$lstpaths" threads.lst & pid=$!
  threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo "?")
  wait "$pid"

  # count PROGRAM: callgrind's instructions a line on the small listing.
  count() {
    (cd small && rm -f callgrind.out callgrind.lst \
       && valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$1" callgrind.lst 2>callgrind.log)
    awk -v n="$(wc -l <small/korvex.vdx)" '/^summary:/ { printf "%.1f", $2 / n }' small/callgrind.out
  }
  instructions="" baseline_instructions=""
  if command -v valgrind >/dev/null; then
    instructions=$(count "$lstpaths")
    [ -z "$baseline" ] || baseline_instructions=$(count "$baseline")
  fi

  echo
  echo "shape $shape: listing $(stat -c %s korvex.vdx) bytes, $(wc -l <korvex.vdx) lines; path list $bytes bytes, identical from every contender"
  python3 - "$shape" "$threads" "$instructions" "$baseline_instructions" <<'PY'
import os, statistics, sys
shape, threads, instructions, baseline_instructions = sys.argv[1:5]
# The targets of each shape: new output / I/O floor, existing output / cat,
# instructions a line.
targets = {"8.3": (1.6, 1.25, 38), "long": (1.8, 1.25, 65), "short": (1.8, 1.35, 28)}.get(shape, (1.8, 1.35, 65))
def load(name):
    return [list(map(float, line.split())) for line in open(name + ".times")]
names = ["lstpaths-new", "cat-new", "floor-new", "lstpaths-old", "cat-old", "mawk"]
if os.path.exists("baseline-new.times"):
    names.append("baseline-new")
runs = {n: load(n) for n in names}
print(f"  {'run':14} {'min wall':>9} {'median':>9} {'user':>7} {'system':>7} {'peak KiB':>9}")
for name, rows in runs.items():
    walls = [r[0] for r in rows]
    print(f"  {name:14} {min(walls):9.3f} {statistics.median(walls):9.3f} "
          f"{statistics.median(r[1] for r in rows):7.3f} {statistics.median(r[2] for r in rows):7.3f} "
          f"{max(int(r[3]) for r in rows):9d}")
def ratio(label, a, b, target):
    per_round = [x[0] / y[0] for x, y in zip(runs[a], runs[b])]
    print(f"  {label:34} min {min(per_round):5.2f}  median {statistics.median(per_round):5.2f}   (target {target})")
print("  per-round ratios of wall time:")
ratio("new output / cat", "lstpaths-new", "cat-new", "none: a neighbour")
ratio("new output / I/O floor", "lstpaths-new", "floor-new", f"<= {targets[0]}")
ratio("existing output / cat", "lstpaths-old", "cat-old", f"<= {targets[1]}")
ratio("mawk / lstpaths (new output)", "mawk", "lstpaths-new", ">= 12")
if "baseline-new" in runs:
    ratio("baseline's new output / floor", "baseline-new", "floor-new", "none: the build before")
    ratio("new output / baseline's", "lstpaths-new", "baseline-new", "none: below 1 is faster")
peak = max(int(r[3]) for n in ["lstpaths-new", "lstpaths-old"] for r in runs[n])
print(f"  peak RSS of lstpaths               {peak} KiB (target <= 8192); threads {threads} (target 1)")
if instructions:
    print(f"  instructions a line (callgrind, a tenth of the size)  {instructions} (target <= {targets[2]})"
          + (f"; baseline {baseline_instructions}" if baseline_instructions else ""))
PY
  cd - >/dev/null
done
