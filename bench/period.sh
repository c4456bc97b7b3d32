#!/usr/bin/env bash
# Times a generation run with a period bulletin against the same run without one, side by side,
# and gives the size of the history the period keeps.
#
#   bench/period.sh [REPETITIONS]    default 21; USERS=10000 DAYS=31 PERIOD=30 by default
#
# Builds the release preset (or uses RANKORA_BUILD_DIR), then makes one board of USERS random
# users day after day: `rankora-sampleboard --days d` for d = 1 to DAYS, a fifth of the users
# changing each day, with bulletin 1 set to Period=PERIOD in RANKORA.INI, and runs rankora once
# a day with RANKORA_TODAY set to that day. A second folder holds the same board without
# RANKORA.INI and RANKORA.HIS. Then, night after night, both boards move on a day (untimed) and
# `rankora < /dev/null > /dev/null` is timed in each, alternately: the run with the period reads
# a month of history and stores the next day. Prints the size of RANKORA.HIS and the median
# wall times.
set -euo pipefail
export LC_ALL=C

top="$(cd "$(dirname "$0")/.." && pwd)"
reps="${1:-21}"
users="${USERS:-10000}"
days="${DAYS:-31}"
period="${PERIOD:-30}"

# shellcheck source=bench/common.sh
. "$top/bench/common.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-period-XXXXXX")"
trap 'rm -rf "$work"' EXIT
date_of() { date -u -d "2026-01-01 + $1 days" +%F; }

board="$work/period"
for ((d = 1; d <= days; d++)); do
  "$sampleboard" "$board" --users "$users" --seed 1 --days "$d" >/dev/null
  printf '[Bulletin 1]\r\nPeriod=%s\r\n' "$period" >"$board/RANKORA.INI"
  (cd "$board" && RANKORA_TODAY="$(date_of "$d")" "$rankora" </dev/null >/dev/null)
done
plain="$work/plain"
cp -r "$board" "$plain"
rm -f "$plain/RANKORA.INI" "$plain/RANKORA.HIS"

timed() {
  local t0 t1
  cd "$1"
  t0=$(micros); RANKORA_TODAY="$today" "$rankora" </dev/null >/dev/null; t1=$(micros)
  echo $((t1 - t0))
}
plain_times=()
period_times=()
for ((i = 0; i <= reps; i++)); do
  d=$((days + 1 + i))
  today="$(date_of "$d")"
  "$sampleboard" "$board" --users "$users" --seed 1 --days "$d" >/dev/null
  "$sampleboard" "$plain" --users "$users" --seed 1 --days "$d" >/dev/null
  # Both boards on the disk before the clock starts: a run's flushes would otherwise wait for
  # the 30 MB just written.
  sync
  cat "$board/DATA/USERS.DAT" "$plain/DATA/USERS.DAT" >/dev/null
  p=$(timed "$plain")
  q=$(timed "$board")
  if ((i > 0)); then  # the first night warms up
    plain_times+=("$p")
    period_times+=("$q")
  fi
done
p=$(median "${plain_times[@]}")
q=$(median "${period_times[@]}")
echo "Machine: $(nproc) hardware threads, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$users users, $days days of history, Period=$period, $reps nights of each, alternating"
echo "RANKORA.HIS: $(stat -c %s "$board/RANKORA.HIS") bytes"
awk -v p="$p" -v q="$q" 'BEGIN {
  printf "without a period %8.2f ms\nwith a period    %8.2f ms\nratio            %8.2f\n",
         p / 1000, q / 1000, q / p }'
