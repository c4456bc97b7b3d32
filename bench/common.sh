# What the benchmark scripts share; sourced with `top` set to the checkout. Sets rankora and
# sampleboard to the binaries of RANKORA_BUILD_DIR, or of the release preset, built first, and
# defines micros (the wall clock in microseconds) and median (of its arguments).
build="${RANKORA_BUILD_DIR:-}"
if [ -z "$build" ]; then
  echo "Building the release preset..."
  (cd "$top" && cmake --preset default >/dev/null &&
     cmake --build --preset default --target rankora rankora-sampleboard >/dev/null)
  build="$top/build/default"
fi
build="$(cd "$build" && pwd)"
rankora="$build/app/rankora"
sampleboard="$build/tools/rankora-sampleboard"

micros() { local t=$EPOCHREALTIME; echo $((10#${t/./})); }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
