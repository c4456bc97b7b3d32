#!/usr/bin/env bash
# cmake --install of a build into a temporary prefix, and again with DESTDIR under another
# prefix; each installed tree is then checked and run on the sample board (installed-check.sh).
#   tests/install-test.sh BUILD_DIR VERSION
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)" version="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/rankora-install-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
"$here/installed-check.sh" "$scratch/prefix" "$build" "$version"

DESTDIR="$scratch/root" cmake --install "$build" --prefix /opt/rankora >/dev/null
"$here/installed-check.sh" "$scratch/root/opt/rankora" "$build" "$version"
