#!/usr/bin/env bash
# Builds the programs and everything an install takes (cmake --install works after it), makes
# the sample board in a fresh folder, runs a generation run on it, lists the bulletins and their
# display files written and shows the first one as a caller sees it.
# Usage: tools/run-sample.sh [FOLDER]
# What the build needs is installed first when missing (tools/prerequisites.sh). The build goes
# to build/default, or to RANKORA_BUILD_DIR when that is set.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/prerequisites.sh" build
bin="${RANKORA_BUILD_DIR:-$top/build/default}"
cmake --preset default -S "$top" -B "$bin" >/dev/null
cmake --build "$bin" --target installable --parallel 8 >/dev/null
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
