#!/usr/bin/env bash
# tools/prerequisites.sh as an ordinary user on a machine that lacks the tools: it installs
# nothing, prints the one apt-get line for exactly what is missing of the set asked for, and
# ends with exit code 1; with the tools there, it says nothing and ends with 0.
set -uo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/tools/prerequisites.sh"
fail() {
  echo "prerequisites-test: $*" >&2
  exit 1
}

# A PATH with a shell and the few commands the checks use, and none of the tools.
bare="$(mktemp -d "${TMPDIR:-/tmp}/rankora-bare-XXXXXX")"
trap 'rm -rf "$bare"' EXIT
for command in bash id locale grep; do ln -s "$(command -v "$command")" "$bare/$command"; done
chmod 755 "$bare"
# The ordinary user runs a copy: the checkout may lie in a folder that only its owner can enter.
mkdir "$bare/tools"
cp "$script" "$bare/tools/prerequisites.sh"
chmod -R a+rX "$bare/tools"
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)

# missing SET: the apt-get line printed for SET, after checking that it is the only one and
# that the exit code is 1.
missing() {
  local err status lines
  err="$("${as_user[@]}" env PATH="$bare" bash "$bare/tools/prerequisites.sh" "$1" 2>&1 >/dev/null)"
  status=$?
  [ "$status" -eq 1 ] || fail "$1: exit code $status, not 1"
  lines="$(grep -c 'apt-get install' <<<"$err")"
  [ "$lines" -eq 1 ] || fail "$1: $lines apt-get lines in: $err"
  grep 'apt-get install' <<<"$err"
}
install_line="  sudo apt-get install --no-install-recommends"
build_line="$(missing build)" || exit 1
[ "$build_line" = "$install_line cmake g++ make" ] || fail "build: '$build_line'"
test_line="$(missing test)" || exit 1
case "$test_line" in
  "$install_line cmake g++ make "*tmux*clang*mandoc*man-db*dpkg-dev*file*lintian*) ;;
  *) fail "test: '$test_line' lacks the build set or a test tool" ;;
esac

# This machine builds the project, so the build set is all there.
out="$(bash "$script" build 2>&1)" || fail "build set on this machine: exit code $?: $out"
[ -z "$out" ] || fail "build set on this machine printed: $out"
echo "prerequisites-test: the missing packages are named in one apt-get line, exit code 1"
