#!/usr/bin/env bash
# Builds rankora and the sample-board tool, makes the sample board in a fresh folder, runs a
# generation run on it, lists the bulletins and their display files written and shows the first
# one as a caller sees it.
# Usage: tools/run-sample.sh [FOLDER]
# What the build needs is installed first when missing (tools/prerequisites.sh).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/prerequisites.sh" build
cmake --preset default -S "$top" >/dev/null
cmake --build --preset default --target rankora rankora-sampleboard rankora-view >/dev/null
bin="$top/build/default"
board="${1:-$(mktemp -d "${TMPDIR:-/tmp}/rankora-sample-XXXXXX")}"
mkdir -p "$board"
"$bin/tools/rankora-sampleboard" "$board"
cd "$board"
status=0
"$bin/app/rankora" || status=$?
echo
echo "Sample board: $board (exit code $status)"
find "$board/MISC" \( -name '*.MSG' -o -name '*.ANS' -o -name '*.ASC' \) -printf '  MISC/%P  %s bytes\n' |
  sort
first="$board/MISC/TOPUL.MSG"
if [ -f "$first" ]; then
  echo
  echo "The first bulletin, MISC/TOPUL.MSG, as callers see it:"
  "$bin/view/rankora-view" "$first"
fi
exit "$status"
