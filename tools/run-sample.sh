#!/usr/bin/env bash
# Builds rankora and the sample-board tool, makes the sample board in a fresh folder, runs a
# generation run on it and lists the bulletins written. Usage: tools/run-sample.sh [FOLDER]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cmake --preset default -S "$top" >/dev/null
cmake --build --preset default --target rankora rankora-sampleboard >/dev/null
bin="$top/build/default"
board="${1:-$(mktemp -d "${TMPDIR:-/tmp}/rankora-sample-XXXXXX")}"
mkdir -p "$board"
"$bin/tools/rankora-sampleboard" "$board"
cd "$board"
status=0
"$bin/app/rankora" || status=$?
echo
echo "Sample board: $board (exit code $status)"
find "$board" -name '*.MSG' -printf '  %P  %s bytes\n' | sort
exit "$status"
