#!/usr/bin/env bash
# Whole-process comparison on the same listing, one tool after another in
# every round, both ways a user meets it:
#   new output       the output file does not exist before the run
#   existing output  the output file exists, as large as the path list
# lstpaths against cat writing the same bytes, mawk and perl doing the same
# conversion; checks that all path lists are identical; prints medians, the
# pair-by-pair ratios against their targets, peak memory, threads, the time
# on a listing ten times smaller, for scaling, the user time a line, the
# system time of a run into /dev/null against cat's reading of the listing,
# and (with valgrind) the instructions a line, which the clock's noise does
# not touch.
#   bench/compare.sh [SIZE_MB] [ROUNDS]      (after: cmake --workflow --preset bench)
set -euo pipefail
size=${1:-200}
rounds=${2:-7}
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$top/build/bench
data=${BENCH_DIR:-$bin/data}
lstpaths=${LSTPATHS:-$bin/lstpaths}  # LSTPATHS=other/build/lstpaths compares another build
[ -x "$lstpaths" ] && [ -x "$bin/bench/make_listing" ] \
  || { echo "build first: cmake --workflow --preset bench" >&2; exit 1; }
for tool in mawk python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian: mawk, python3, time)" >&2; exit 1; }
done
have_perl=$(command -v perl >/dev/null && echo yes || echo no)

mkdir -p "$data/big" "$data/small"
make_data() { # folder size_mb
  [ -s "$1/korvex.vdx" ] && [ "$(cat "$1/size" 2>/dev/null)" = "$2" ] && return
  "$bin/bench/make_listing" "$2" 7 >"$1/korvex.vdx"
  echo "$2" >"$1/size"
}
make_data "$data/big" "$size"
make_data "$data/small" $((size / 10))
cd "$data/big"
rm -f ./*.lst ./*.times ../small/*.times ../small/*.lst
"$lstpaths" copy-source.lst

# time_run NAME COMMAND...: wall seconds, peak KiB, user and system seconds
# appended to NAME.times: the times from the kernel's account of the child
# processes (getrusage, to the microsecond; /usr/bin/time gives hundredths),
# the peak from /usr/bin/time (a forked python's own pages would count in
# getrusage's).
time_run() {
  local name=$1; shift
  python3 - "$name.mem" "$@" >>"$name.times" <<'PY'
import resource, subprocess, sys, time
# The account of children survives exec: a python started through a wrapper
# script (pyenv's shim, say) already holds the wrapper's children in it.
# Only the growth over the run is this run's.
before = resource.getrusage(resource.RUSAGE_CHILDREN)
start = time.perf_counter()
subprocess.run(["/usr/bin/time", "-f", "%M", "-o", sys.argv[1]] + sys.argv[2:], check=True)
wall = time.perf_counter() - start
after = resource.getrusage(resource.RUSAGE_CHILDREN)
user = after.ru_utime - before.ru_utime
system = after.ru_stime - before.ru_stime
peak = open(sys.argv[1]).read().split()[-1]
print(f"{wall:.6f} {peak} {user:.6f} {system:.6f}")
PY
}
# user_of_runs NAME COUNT OUTPUT COMMAND...: the mean user and system seconds
# of COUNT runs, OUTPUT removed before each, appended to NAME.times. The
# kernel here may split a run's time into user and system by sampling at its
# clock tick (4 ms at 250 Hz), which leaves a run of a few ticks, such as
# one on the small listing, with a user time of 0 to 3 ticks: many runs
# together give it as many ticks as one run on the big listing has.
user_of_runs() {
  local name=$1; shift
  python3 - "$@" >>"$name.times" <<'PY'
import os, resource, subprocess, sys
count, output, command = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
user = system = 0.0
for _ in range(count):
    if os.path.exists(output):
        os.remove(output)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    user += after.ru_utime - before.ru_utime
    system += after.ru_stime - before.ru_stime
print(f"{user / count:.6f} {system / count:.6f}")
PY
}
# Files written over stay from round to round; new ones are removed first,
# outside the timing.
cp copy-source.lst lstpaths-old.lst
cp copy-source.lst cat-old.lst
tools=(lstpaths-new cat-new lstpaths-old cat-old mawk)
[ "$have_perl" = yes ] && tools+=(perl)
for ((i = 0; i < rounds; i++)); do
  rm -f lstpaths-new.lst cat-new.lst mawk.lst perl.lst ../small/lstpaths-new.lst
  sync
  time_run lstpaths-new "$lstpaths" lstpaths-new.lst
  time_run cat-new sh -c 'cat copy-source.lst >cat-new.lst'
  time_run lstpaths-old "$lstpaths" lstpaths-old.lst
  time_run cat-old sh -c 'cat copy-source.lst >cat-old.lst'
  time_run mawk sh -c "LC_ALL=C mawk -f '$top/bench/paths.awk' korvex.vdx >mawk.lst"
  [ "$have_perl" = yes ] && time_run perl sh -c "perl '$top/bench/paths.pl' <korvex.vdx >perl.lst"
  (cd ../small && time_run lstpaths-new "$lstpaths" lstpaths-new.lst)
  (cd ../small && user_of_runs lstpaths-user 10 lstpaths-new.lst "$lstpaths" lstpaths-new.lst)
  time_run lstpaths-null "$lstpaths" /dev/null
  time_run cat-null sh -c 'cat korvex.vdx >/dev/null'
done
for out in lstpaths-old.lst mawk.lst cat-new.lst; do cmp lstpaths-new.lst "$out"; done
[ "$have_perl" = yes ] && cmp lstpaths-new.lst perl.lst
echo "path lists of lstpaths (new and existing output), mawk${have_perl/yes/, perl}: identical ($(stat -c %s lstpaths-new.lst) bytes)"

# Threads, sampled while a run is under way.
rm -f threads.lst
"$lstpaths" threads.lst & pid=$!
threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo "?")
wait "$pid"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column_of() { awk -v c="$2" '{ print $c }' "$1"; }
ratio_median() { paste -d' ' <(column_of "$1" 1) <(column_of "$2" 1) | awk '{ print $1 / $2 }' | median; }
peak() { column_of "$1" 2 | sort -n | tail -1; }

echo
echo "listing: $(stat -c %s korvex.vdx) bytes, $rounds rounds, $(nproc) cores, $(uname -m)"
printf '%-14s %10s %14s\n' run "median s" "peak RSS KiB"
for tool in "${tools[@]}"; do
  printf '%-14s %10.3f %14s\n' "$tool" "$(column_of $tool.times 1 | median)" "$(peak $tool.times)"
done
echo
echo "pair by pair (median of per-round ratios):"
printf '  new output:      lstpaths / cat   %6.2f   (target <= 1.5)\n' \
  "$(ratio_median lstpaths-new.times cat-new.times)"
printf '  existing output: lstpaths / cat   %6.2f   (target <= 1.25)\n' \
  "$(ratio_median lstpaths-old.times cat-old.times)"
printf '  mawk / lstpaths (new output)      %6.2f   (target >= 12)\n' \
  "$(ratio_median mawk.times lstpaths-new.times)"
[ "$have_perl" = yes ] && printf '  perl / lstpaths (new output)      %6.2f\n' \
  "$(ratio_median perl.times lstpaths-new.times)"
printf '  10x data / 1x data (new output)   %6.2f   (target <= 11; small listing %s bytes)\n' \
  "$(ratio_median lstpaths-new.times ../small/lstpaths-new.times)" "$(stat -c %s ../small/korvex.vdx)"
printf '  peak RSS of lstpaths              %6s KiB (target <= 8192; small listing %s KiB)\n' \
  "$(cat lstpaths-new.times lstpaths-old.times | column_of /dev/stdin 2 | sort -n | tail -1)" \
  "$(peak ../small/lstpaths-new.times)"
printf '  threads of lstpaths               %6s     (target 1)\n' "$threads"
lines=$(wc -l <korvex.vdx)
small_lines=$(wc -l <../small/korvex.vdx)
printf '  user time a line (new output)     %6.2f ns (target <= 5.5; %s lines)\n' \
  "$(column_of lstpaths-new.times 3 | median | awk -v n="$lines" '{ print $1 / n * 1e9 }')" "$lines"
printf '  10x data / 1x data, user time     %6.2f   (target <= 11; the small listing'"'"'s as the mean of 10 runs)\n' \
  "$(paste -d' ' <(column_of lstpaths-new.times 3) <(column_of ../small/lstpaths-user.times 1) \
     | awk '{ print $1 / $2 }' | median)"
printf '  system time into /dev/null / cat korvex.vdx >/dev/null  %6.2f   (target <= 2; %.3f s / %.3f s)\n' \
  "$(paste -d' ' <(column_of lstpaths-null.times 4) <(column_of cat-null.times 4) \
     | awk '{ print $1 / $2 }' | median)" \
  "$(column_of lstpaths-null.times 4 | median)" "$(column_of cat-null.times 4 | median)"
for tool in lstpaths-new lstpaths-old lstpaths-null; do
  printf '  %-14s user %.3f s, system %.3f s (medians; spread of wall %.3f to %.3f s)\n' "$tool" \
    "$(column_of $tool.times 3 | median)" "$(column_of $tool.times 4 | median)" \
    "$(column_of $tool.times 1 | sort -g | head -1)" "$(column_of $tool.times 1 | sort -g | tail -1)"
done
# Instructions, counted by callgrind on the small listing: the same count for
# the same build and listing, whatever else the machine does.
if command -v valgrind >/dev/null; then
  (cd ../small && rm -f callgrind.out && valgrind --tool=callgrind --callgrind-out-file=callgrind.out \
     "$lstpaths" callgrind.lst 2>callgrind.log)
  instructions=$(awk '/^summary:/ { print $2 }' ../small/callgrind.out)
  printf '  instructions a line (callgrind)   %6.1f   (target <= 50; %s instructions, %s lines)\n' \
    "$(awk -v i="$instructions" -v n="$small_lines" 'BEGIN { print i / n }')" "$instructions" "$small_lines"
else
  echo "  instructions a line: valgrind not found"
fi
