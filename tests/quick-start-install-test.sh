#!/usr/bin/env bash
# The quick start's build is enough to install from: tools/run-sample.sh alone, into a fresh
# build folder, then cmake --install of that build into a prefix and under DESTDIR, each tree
# checked and run on the sample board (install-test.sh).
#   tests/quick-start-install-test.sh SOURCE_DIR VERSION
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source="$(cd "$1" && pwd)" version="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/rankora-quick-start-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

RANKORA_BUILD_DIR="$scratch/build" "$source/tools/run-sample.sh" "$scratch/board" \
  >"$scratch/run-sample.log" 2>&1 || {
  echo "tools/run-sample.sh failed: $(cat "$scratch/run-sample.log")"
  exit 1
}
"$here/install-test.sh" "$scratch/build" "$version"
