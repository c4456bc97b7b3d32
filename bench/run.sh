#!/usr/bin/env bash
# Times complete generation runs on big boards against the plain sequential read of the same
# USERS.DAT, the natural limit of a run that reads the file once.
#
#   bench/run.sh [REPETITIONS]          default 7; SIZES="10000 100000" bench/run.sh for others
#
# Builds the release preset, writes boards of 10,000, 100,000 and 1,000,000 random users (all
# seven bulletins active, 21 users in every list) into a temporary folder, and for each size
# times `rankora < /dev/null > /dev/null` (standard output not a terminal: no start-up screen)
# and `cat USERS.DAT > /dev/null`, in rows of:
#   warm  the file in the page cache (one warm-up run of each first), rankora on the threads it
#         chooses itself and, forced through RANKORA_SCAN_THREADS (a seam for tests and
#         benchmarks only), on 2 threads, the figure of a small machine;
#   cold  the file dropped from the page cache before every single run with
#         posix_fadvise(POSIX_FADV_DONTNEED) (GNU dd's iflag=nocache), where the machine allows it.
# The runs of a size alternate. Prints the median wall times, their ratio and Rankora's peak
# resident memory as /usr/bin/time -v reports it. Needs GNU time (Debian: apt-get install time)
# and about 1.6 GB of free space for the largest board. RANKORA_BUILD_DIR=folder uses the
# binaries of an existing build (app/rankora, tools/rankora-sampleboard below it) instead.
set -euo pipefail
export LC_ALL=C  # EPOCHREALTIME with a decimal point

top="$(cd "$(dirname "$0")/.." && pwd)"
reps="${1:-7}"
sizes="${SIZES:-10000 100000 1000000}"
if [ ! -x /usr/bin/time ]; then
  echo "bench/run.sh: /usr/bin/time (GNU time) is missing; on Debian: apt-get install time" >&2
  exit 1
fi

# shellcheck source=bench/common.sh
. "$top/bench/common.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Drops the file's pages from the page cache; fails where the system does not allow it.
drop() { dd if="$1" iflag=nocache count=0 status=none 2>/dev/null; }
# The threads rankora chooses itself (ScanWorkersFor): one per 8 MiB of USERS.DAT, at most 8
# and the hardware threads.
auto_threads() {
  local t=$(($1 / (8 * 1024 * 1024))) cores
  cores=$(nproc)
  ((t > 8)) && t=8
  ((t > cores)) && t=$cores
  ((t < 1)) && t=1
  echo "$t"
}
# One timed command, in microseconds; the cold ones start from a file out of the cache.
timed() {
  local cache=$1 t0 t1
  shift
  [ "$cache" = cold ] && drop "$users_dat"
  t0=$(micros); "$@" </dev/null >/dev/null; t1=$(micros)
  echo $((t1 - t0))
}
rankora_on() { RANKORA_SCAN_THREADS="$1" "$rankora"; }
rss_on() {
  RANKORA_SCAN_THREADS="$1" /usr/bin/time -v "$rankora" </dev/null 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }'
}

echo "Machine: $(nproc) hardware threads, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 |
     sed 's/^ //'), $(free -g | awk '/^Mem:/ { print $2 }') GiB, $(uname -sr)"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Repetitions: $reps, alternating; times are medians of wall time"
echo
printf '%10s %11s %5s %8s %11s %11s %7s %10s\n' users USERS.DAT cache threads cat rankora ratio \
       "peak RSS"

for n in $sizes; do
  board="$work/$n"
  "$sampleboard" "$board" --users "$n" --seed 1 >/dev/null
  cd "$board"
  users_dat="DATA/USERS.DAT"
  bytes=$(stat -c %s "$users_dat")
  auto=$(auto_threads "$bytes")
  caches="warm"
  drop "$users_dat" && caches="warm cold"

  # Warm-up: both read the file once, and the run must succeed with all seven bulletins.
  cat "$users_dat" >/dev/null
  "$rankora" </dev/null >/dev/null
  written=$(find MISC -name '*.MSG' | wc -l)
  if [ "$written" -ne 7 ]; then
    echo "bench/run.sh: the run on $n users wrote $written bulletins, not 7" >&2
    exit 1
  fi

  counts="$auto"
  [ "$auto" != 2 ] && counts="$auto 2"
  for cache in $caches; do
    cat_times=()
    declare -A run_times=()
    for ((i = 0; i < reps; i++)); do
      cat_times+=("$(timed "$cache" cat "$users_dat")")
      for threads in $counts; do
        run_times[$threads]+=" $(timed "$cache" rankora_on "$threads")"
      done
    done
    cat_median=$(median "${cat_times[@]}")
    for threads in $counts; do
      # shellcheck disable=SC2086  # the list of times
      run_median=$(median ${run_times[$threads]})
      rss_kb=$(rss_on "$threads")
      awk -v n="$n" -v bytes="$bytes" -v cache="$cache" -v t="$threads" -v c="$cat_median" \
          -v r="$run_median" -v rss="$rss_kb" 'BEGIN {
        printf "%10d %8.1f MB %5s %8s %8.2f ms %8.2f ms %7.2f %6.2f MiB\n",
               n, bytes / 1e6, cache, t, c / 1000, r / 1000, r / c, rss / 1024 }'
    done
    unset run_times
  done
  cd "$work"
  rm -rf "$board"
done
echo
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
