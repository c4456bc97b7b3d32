#!/usr/bin/env bash
# Checks an installed Rankora: every file in its place, the licence the MIT one, the installed
# rankora answers --version with the build's version, and on the sample board that the installed
# rankora-sampleboard writes it writes the very bulletins that the build tree's programs write,
# with the sample board's settings and with the installed sample configuration alike; the
# installed rankora-view shows them as the build tree's does.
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

programs="rankora rankora-view rankora-sampleboard"
for file in share/doc/rankora/README.md share/doc/rankora/LICENSE share/doc/rankora/copyright \
  share/doc/rankora/changelog.gz share/doc/rankora/RANKORA.CFG share/doc/rankora/BACK1.BIN \
  $(for program in $programs; do echo "bin/$program share/man/man1/$program.1.gz"; done); do
  [ -f "$prefix/$file" ] || fail "$prefix/$file is missing"
done
grep -q '^MIT License$' "$prefix/share/doc/rankora/LICENSE" || fail "LICENSE is not the MIT licence"
for program in $programs; do
  [ -x "$prefix/bin/$program" ] || fail "$prefix/bin/$program is not executable"
  gzip -t "$prefix/share/man/man1/$program.1.gz" || fail "the page of $program is not gzipped"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-installed-XXXXXX")"
trap 'rm -rf "$work"' EXIT

answer="$(cd "$work" && "$prefix/bin/rankora" --version)"
[ "$answer" = "rankora $version" ] || fail "--version said '$answer', not 'rankora $version'"
[ -z "$(ls -A "$work")" ] || fail "--version left files in the current folder"

# run LABEL BIN_FOLDER [SETTINGS_FOLDER]: the sample board in $work/LABEL made by the
# rankora-sampleboard of BIN_FOLDER, its RANKORA.CFG and BACK1.BIN replaced by those of
# SETTINGS_FOLDER when given, and a generation run by the rankora of BIN_FOLDER.
run() {
  local board="$work/$1"
  "$2/rankora-sampleboard" "$board" >/dev/null || fail "$2/rankora-sampleboard failed"
  [ $# -lt 3 ] || cp "$3/RANKORA.CFG" "$3/BACK1.BIN" "$board/"
  (cd "$board" && "$2/rankora" </dev/null >"$work/$1.out" 2>&1) ||
    fail "$2/rankora in $board: exit code $? $(cat "$work/$1.out")"
}
mkdir "$work/reference-bin"
ln -s "$build/app/rankora" "$build/tools/rankora-sampleboard" "$work/reference-bin/"
run reference "$work/reference-bin"
run installed "$prefix/bin"
run sample-config "$prefix/bin" "$prefix/share/doc/rankora"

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
