#!/usr/bin/env bash
# Makes docs/sample-bulletin.png, the README's picture: the sample board's TOPKB bulletin, exported
# as a web page by rankora-view and drawn by headless Chromium; and beside it the page's text,
# as rankora-view --text gives it (docs/sample-bulletin.txt), which a test compares with the
# bulletin of the day, so that the picture cannot go stale unnoticed.
#   docs/make-picture.sh [output, default docs/sample-bulletin.png; the text beside it, as .txt]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$top/docs/sample-bulletin.png}"
text="${out%.png}.txt"
cmake --preset default -S "$top" >/dev/null
cmake --build --preset default --target rankora rankora-sampleboard rankora-view >/dev/null
bin="$top/build/default"
work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-picture-XXXXXX")"
trap 'rm -rf "$work"' EXIT
"$bin/tools/rankora-sampleboard" "$work/board" >/dev/null
(cd "$work/board" && "$bin/app/rankora" </dev/null >/dev/null)
"$bin/view/rankora-view" --title "Top uploaders and downloaders" --html "$work/page.html" \
  "$work/board/MISC/TOPKB.MSG"
"$bin/view/rankora-view" --text "$work/board/MISC/TOPKB.MSG" >"$text"
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)  # the browser's sandbox refuses to run as root
chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/profile" "${sandbox[@]}" \
  --hide-scrollbars --force-device-scale-factor=1 --force-color-profile=srgb \
  --window-size=995,632 --screenshot="$out" "file://$work/page.html" >/dev/null 2>&1
echo "wrote $out and $text"
