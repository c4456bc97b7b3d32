#!/usr/bin/env bash
# Runs a Windows program under wine in a prefix of its own: cmake/wine.sh PREFIX PROGRAM [ARGS...]
# The prefix is made on first use (once, even when tests start many programs at the same time),
# so the tests share no state with the user's own ~/.wine. The program's exit code is passed on.
set -euo pipefail
prefix="$(realpath -m "$1")"
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win64
# No window ever: console programs need none, and a first start asks no questions (Mono and
# Gecko, which only .NET and web pages need, are not offered).
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.rankora-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.rankora-ready" ]; then
      wineboot --init >/dev/null 2>&1 || true
      wineserver --wait || true
      touch "$prefix/.rankora-ready"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
