#!/usr/bin/env bash
# Times complete generation runs on big boards against the plain sequential read of the same
# USERS.DAT, the natural limit of a run that reads the file once.
#
#   bench/run.sh [REPETITIONS]          default 7; SIZES="10000 100000" bench/run.sh for others
#
# Builds the release preset, writes boards of 10,000, 100,000 and 1,000,000 random users (all
# seven bulletins active, 21 users in every list) into a temporary folder, and for each size
# times `rankora < /dev/null > /dev/null` (standard output not a terminal: no start-up screen)
# and `cat USERS.DAT > /dev/null`, alternating the two after one warm-up run of each so the page
# cache holds the file. Prints the median wall times, their ratio and Rankora's peak resident
# memory as /usr/bin/time -v reports it. Needs GNU time (Debian: apt-get install time) and
# about 1.6 GB of free space for the largest board. RANKORA_BUILD_DIR=folder uses the binaries
# of an existing build (app/rankora, tools/rankora-sampleboard below it) instead.
set -euo pipefail
export LC_ALL=C  # EPOCHREALTIME with a decimal point

top="$(cd "$(dirname "$0")/.." && pwd)"
reps="${1:-7}"
sizes="${SIZES:-10000 100000 1000000}"
if [ ! -x /usr/bin/time ]; then
  echo "bench/run.sh: /usr/bin/time (GNU time) is missing; on Debian: apt-get install time" >&2
  exit 1
fi

build="${RANKORA_BUILD_DIR:-}"
if [ -z "$build" ]; then
  echo "Building the release preset..."
  (cd "$top" && cmake --preset default >/dev/null &&
     cmake --build --preset default --target rankora rankora-sampleboard >/dev/null)
  build="$top/build/default"
fi
rankora="$build/app/rankora"
sampleboard="$build/tools/rankora-sampleboard"

work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

micros() { local t=$EPOCHREALTIME; echo $((10#${t/./})); }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'),"\
     "$(free -g | awk '/^Mem:/ { print $2 }') GiB, $(uname -sr)"
echo "Repetitions: $reps, alternating; times are medians of wall time"
echo
printf '%10s %12s %12s %12s %8s %14s\n' users USERS.DAT cat rankora ratio "peak RSS"

for n in $sizes; do
  board="$work/$n"
  "$sampleboard" "$board" --users "$n" --seed 1 >/dev/null
  cd "$board"
  users_dat="DATA/USERS.DAT"
  bytes=$(stat -c %s "$users_dat")

  # Warm-up: both read the file once, and the run must succeed with all seven bulletins.
  cat "$users_dat" >/dev/null
  "$rankora" </dev/null >/dev/null
  written=$(find MISC -name '*.MSG' | wc -l)
  if [ "$written" -ne 7 ]; then
    echo "bench/run.sh: the run on $n users wrote $written bulletins, not 7" >&2
    exit 1
  fi

  cat_times=()
  run_times=()
  for ((i = 0; i < reps; i++)); do
    t0=$(micros); cat "$users_dat" >/dev/null; t1=$(micros)
    cat_times+=($((t1 - t0)))
    t0=$(micros); "$rankora" </dev/null >/dev/null; t1=$(micros)
    run_times+=($((t1 - t0)))
  done
  cat_median=$(median "${cat_times[@]}")
  run_median=$(median "${run_times[@]}")
  rss_kb=$(/usr/bin/time -v "$rankora" </dev/null 2>&1 >/dev/null |
           awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')

  awk -v n="$n" -v bytes="$bytes" -v c="$cat_median" -v r="$run_median" -v rss="$rss_kb" 'BEGIN {
    printf "%10d %9.1f MB %9.2f ms %9.2f ms %8.2f %10.2f MiB\n",
           n, bytes / 1e6, c / 1000, r / 1000, r / c, rss / 1024 }'
  cd "$work"
  rm -rf "$board"
done
