#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for the given time, then prints executions, crashes and exit status per target:
#
#   fuzz/run.sh [seconds per target, default 60] [target ...]   (targets: pipeline editor console view history)
#
# FUZZ_JOBS=n runs n fuzzing processes per target side by side on one shared corpus (default 1).
# The working corpus grows in build/fuzz/corpus/<target>, seeded from fuzz/corpus/<target>;
# a failing input is saved in build/fuzz/artifacts/<target>/ (replay it with
# build/fuzz/<target>_fuzz FILE, then commit it under fuzz/regressions/<target>/).
# Exits 0 only when every target ran clean.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$root/build/fuzz"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(pipeline editor console view history)
jobs="${FUZZ_JOBS:-1}"

compiler="${CXX_FUZZ:-$(command -v clang++ || command -v clang++-14 || true)}"
if [ -z "$compiler" ]; then
  echo "run.sh: clang++ is needed (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$compiler" >/dev/null || exit 2
cmake --build "$build" -j "$(nproc)" >/dev/null || { cmake --build "$build"; exit 2; }

max_len() {
  case "$1" in
    pipeline) echo 32768 ;;
    editor) echo 4096 ;;
    view) echo 8192 ;;
    history) echo 8192 ;;
    *) echo 1024 ;;
  esac
}

status=0
summary=()
for target in "${targets[@]}"; do
  binary="$build/${target}_fuzz"
  [ -x "$binary" ] || { echo "run.sh: no target $target" >&2; exit 2; }
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  logs="$build/logs/$target"
  mkdir -p "$corpus" "$artifacts" "$logs"
  cp -n "$here/corpus/$target"/* "$corpus"/ 2>/dev/null || true
  rm -f "$logs"/*.log
  before=$(find "$artifacts" -type f | wc -l)
  options=(-max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10
           -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/")
  echo "== $target: $seconds s, $jobs process(es)"
  if [ "$jobs" -gt 1 ]; then
    (cd "$logs" && "$binary" "${options[@]}" -jobs="$jobs" -workers="$jobs" "$corpus" \
      >/dev/null 2>&1)
    code=$?
  else
    "$binary" "${options[@]}" "$corpus" >"$logs/fuzz-0.log" 2>&1
    code=$?
  fi
  executions=$(cat "$logs"/*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
               awk '{ total += $1 } END { print total + 0 }')
  leaks=$(cat "$logs"/*.log | grep -c "ERROR: LeakSanitizer" || true)
  reports=$(cat "$logs"/*.log | grep -cE "ERROR: AddressSanitizer|runtime error:|check failed" || true)
  crashes=$(( $(find "$artifacts" -type f | wc -l) - before ))
  [ "$code" -eq 0 ] && [ "$crashes" -eq 0 ] || status=1
  line="$target: $executions executions, $crashes crashes, $reports sanitizer/check reports, $leaks leaks, exit status $code"
  echo "$line"
  summary+=("$line")
  if [ "$crashes" -gt 0 ]; then
    grep -hE "check failed|ERROR:|runtime error:|SUMMARY" "$logs"/*.log | head -5
    find "$artifacts" -type f -newer "$logs" | head -5
  fi
done
echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$status"
