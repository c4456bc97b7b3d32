#!/usr/bin/env bash
# The Debian packages that building and testing Rankora need, each with the check that says it
# is present. Missing ones are installed with apt-get when run as root; otherwise the one
# apt-get line that installs them is printed and the exit code is 1.
#
#   tools/prerequisites.sh [build|test]
#
# build: what building rankora and the sample board needs (tools/run-sample.sh).
# test:  that and everything the whole test command uses (tools/test.sh, the default).
#
# A new prerequisite is one line below: `need SET PACKAGE CHECK...`, where CHECK is a command
# that succeeds when the package is present.
set -uo pipefail

set_wanted="${1:-test}"
case "$set_wanted" in
  build | test) ;;
  *)
    echo "usage: tools/prerequisites.sh [build|test]" >&2
    exit 2
    ;;
esac

declare -a packages=() checks=()
need() {
  local set="$1" package="$2"
  shift 2
  [ "$set" = build ] || [ "$set_wanted" = test ] || return 0
  packages+=("$package")
  checks+=("$(printf '%q ' "$@")")
}
have_files() { compgen -G "$1" >/dev/null; }  # the glob names at least one file
have_locale() { locale -a 2>/dev/null | grep -qix "$1"; }

need build cmake               command -v cmake
need build g++                 command -v g++
need build make                command -v make
need build libgtest-dev        test -f /usr/include/gtest/gtest.h
need build libgmock-dev        test -f /usr/include/gmock/gmock.h
need build zlib1g-dev          test -f /usr/include/zlib.h
need test  tmux                command -v tmux
need test  util-linux          command -v setpriv
need test  locales             have_locale 'c\.utf-\?8'
need test  clang               command -v clang++
need test  libclang-rt-14-dev  have_files '/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
need test  mandoc              command -v mandoc
need test  man-db              command -v man
need test  dpkg-dev            command -v dpkg-shlibdeps
need test  file                command -v file
need test  lintian             command -v lintian
need test  chromium            command -v chromium
need test  fonts-dejavu-core   test -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
# The Windows build: the cross compiler, GoogleTest's sources for it, and wine to run its tests.
need test  g++-mingw-w64-x86-64-posix  command -v x86_64-w64-mingw32-g++-posix
need test  googletest          test -f /usr/src/googletest/CMakeLists.txt
need test  wine64              test -x /usr/lib/wine/wine64
need test  wine                command -v wine

missing() {
  local i
  for i in "${!packages[@]}"; do
    eval "${checks[$i]}" >/dev/null 2>&1 || echo "${packages[$i]}"
  done
}

mapfile -t absent < <(missing)
[ ${#absent[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing prerequisites (${absent[*]}); install them with:" >&2
  echo "  sudo apt-get install --no-install-recommends ${absent[*]}" >&2
  exit 1
fi

echo "Installing: ${absent[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq && apt-get install -y -qq --no-install-recommends "${absent[@]}" || exit 1
mapfile -t absent < <(missing)
if [ ${#absent[@]} -gt 0 ]; then
  echo "Still missing after apt-get: ${absent[*]}" >&2
  exit 1
fi
