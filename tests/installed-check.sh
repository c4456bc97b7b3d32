#!/usr/bin/env bash
# Checks an installed Rankora: every file in its place, the installed rankora answers --version
# with the build's version, and on the sample board it writes the very bulletins that the build
# tree's rankora writes, with the sample board's settings and with the installed sample
# configuration alike; the installed rankora-view shows them as the build tree's does.
#
#   tests/installed-check.sh PREFIX BUILD_DIR VERSION
#
# PREFIX is where the tree was put (with DESTDIR in front, if one was used); BUILD_DIR the build
# it came from (its rankora and sample-board tool are the reference).
set -euo pipefail
prefix="$(cd "$1" && pwd)" build="$(cd "$2" && pwd)" version="$3"
fail() {
  echo "installed-check: $*" >&2
  exit 1
}

for file in bin/rankora bin/rankora-view share/man/man1/rankora.1.gz \
  share/man/man1/rankora-view.1.gz share/doc/rankora/README.md \
  share/doc/rankora/copyright share/doc/rankora/changelog.gz share/doc/rankora/RANKORA.CFG \
  share/doc/rankora/BACK1.BIN; do
  [ -f "$prefix/$file" ] || fail "$prefix/$file is missing"
done
for program in rankora rankora-view; do
  [ -x "$prefix/bin/$program" ] || fail "$prefix/bin/$program is not executable"
  gzip -t "$prefix/share/man/man1/$program.1.gz" || fail "the page of $program is not gzipped"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-installed-XXXXXX")"
trap 'rm -rf "$work"' EXIT

answer="$(cd "$work" && "$prefix/bin/rankora" --version)"
[ "$answer" = "rankora $version" ] || fail "--version said '$answer', not 'rankora $version'"
[ -z "$(ls -A "$work")" ] || fail "--version left files in the current folder"

# run LABEL BINARY [SETTINGS_FOLDER]: the sample board in $work/LABEL, its RANKORA.CFG and
# BACK1.BIN replaced by those of SETTINGS_FOLDER when given, and a generation run by BINARY.
run() {
  local board="$work/$1"
  "$build/tools/rankora-sampleboard" "$board" >/dev/null
  [ $# -lt 3 ] || cp "$3/RANKORA.CFG" "$3/BACK1.BIN" "$board/"
  (cd "$board" && "$2" </dev/null >"$work/$1.out" 2>&1) ||
    fail "$2 in $board: exit code $? $(cat "$work/$1.out")"
}
run reference "$build/app/rankora"
run installed "$prefix/bin/rankora"
run sample-config "$prefix/bin/rankora" "$prefix/share/doc/rankora"

count="$(find "$work/reference/MISC" -name '*.MSG' | wc -l)"
[ "$count" -eq 7 ] || fail "the reference run wrote $count bulletins, not 7"
for board in installed sample-config; do
  diff -r "$work/reference/MISC" "$work/$board/MISC" >/dev/null ||
    fail "the bulletins of the $board run differ from the build tree's"
done
shown() { "$1" --text "$work"/reference/MISC/*.MSG >"$2" || fail "$1 --text failed"; }
shown "$build/view/rankora-view" "$work/shown.reference"
shown "$prefix/bin/rankora-view" "$work/shown.installed"
[ -s "$work/shown.reference" ] || fail "rankora-view showed nothing"
cmp -s "$work/shown.reference" "$work/shown.installed" ||
  fail "the installed rankora-view shows the bulletins otherwise than the build tree's"
echo "installed-check: $prefix is complete; its rankora $version wrote the $count sample" \
  "bulletins, and its rankora-view shows them"
