#!/usr/bin/env bash
# The delivery checks on a finished build (default build/default): the manual pages lint clean,
# CPack makes the .deb and the .tar.gz, lintian finds no error in the .deb, its control fields
# are right, and each package unpacked into a scratch root (the .deb with dpkg -x) holds a
# rankora that runs the sample board and a rankora-view that shows it
# (tests/installed-check.sh), and pages that man -l reads; and tools/run-sample.sh alone, in a
# fresh build folder, makes a build that installs (tests/quick-start-install-test.sh).
#   tools/check-package.sh [BUILD_DIR]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build/default}" && pwd)"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
fail() {
  echo "check-package: $*" >&2
  exit 1
}
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

echo "== manual pages"
for page in "$build"/man/*.1; do
  lint="$(mandoc -T lint -W all "$page" 2>&1)" || true
  [ -z "$lint" ] || fail "mandoc -T lint: $lint"
  lint="$(groff -ww -z -man "$page" 2>&1)" || true
  [ -z "$lint" ] || fail "groff -ww: $lint"
  echo "$(basename "$page"): lint clean"
done

echo "== packages"
rm -rf "$build/packages"
(cd "$build" && cpack -B "$build/packages" >"$build/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$build/cpack.log")"
deb="$build/packages/rankora_${version}_$(dpkg --print-architecture).deb"
tgz="$build/packages/rankora-${version}-linux-x86_64.tar.gz"
[ -f "$deb" ] || fail "$deb was not made"
[ -f "$tgz" ] || fail "$tgz was not made"

status=0
report="$(lintian --fail-on error "$deb" 2>&1)" || status=$?
grep -v '^running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || fail "lintian reports errors in $deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = rankora ] || fail "the package is named '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package version is '$(field Version)'"
case "$(field Depends)" in
  *libc6*) ;;
  *) fail "Depends '$(field Depends)' was not computed from the binary" ;;
esac
[ -n "$(field Description)" ] || fail "the package has no description"
echo "$(basename "$deb"): lintian clean of errors; Depends: $(field Depends)"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/rankora-package-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/deb"
"$top/tests/installed-check.sh" "$scratch/deb/usr" "$build" "$version"
for program in rankora rankora-view rankora-sampleboard; do
  page="$scratch/deb/usr/share/man/man1/$program.1.gz"
  shown="$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err")" ||
    fail "man -l $page failed"
  [ ! -s "$scratch/man.err" ] || fail "man -l $page: $(cat "$scratch/man.err")"
  grep -q "^ *$program - " <<<"$shown" || fail "man -l $page shows no NAME line"
  echo "man -l reads $program(1): $(wc -l <<<"$shown") lines"
done

mkdir "$scratch/tgz"
tar -xzf "$tgz" -C "$scratch/tgz"
"$top/tests/installed-check.sh" "$scratch/tgz/rankora-${version}-linux-x86_64" "$build" "$version"
diff <(cd "$scratch/deb/usr" && find . -type f | sort) \
  <(cd "$scratch/tgz/rankora-${version}-linux-x86_64" && find . -type f | sort) ||
  fail "the .deb and the .tar.gz hold different files"

echo "== the install from the quick start's build alone"
"$top/tests/quick-start-install-test.sh" "$top" "$version"

echo "check-package: $(basename "$deb") and $(basename "$tgz") are good"
