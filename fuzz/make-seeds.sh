#!/usr/bin/env bash
# Makes the seed corpus in fuzz/corpus/ from the sample board and a few hand-made cases:
#   fuzz/make-seeds.sh [path of rankora-sampleboard]
# The layouts of the inputs are described in PipelineCheck.h, EditorCheck.h and LineInputCheck.h.
# Run it again only when a layout changes; the seeds are kept in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="${1:-$here/../build/default/tools/rankora-sampleboard}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" "$work/board" >/dev/null
board="$work/board"

le16() { printf "\x$(printf %02x $(($1 & 255)))\x$(printf %02x $(($1 >> 8)))"; }
byte() { printf "\x$(printf %02x "$1")"; }
# poke FILE OFFSET BYTE...: sets bytes of a file in place.
poke() {
  local file=$1 at=$2; shift 2
  for value in "$@"; do byte "$value" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none; at=$((at + 1)); done
}

# The board's files for the in-memory run, all in the current folder: RENEGADE.DAT cut to its two
# (empty) directory strings, USERS.DAT to its first 12 records (ten users).
head -c 82 /dev/zero >"$work/ren"
head -c $((12 * 1567)) "$board/DATA/USERS.DAT" >"$work/users"
cp "$board/RANKORA.CFG" "$work/cfg"
cp "$board/BACK1.BIN" "$work/bin"

# pipeline FILE FLAGS PIECE CFG REN USERS BIN
pipeline() {
  local out="$here/corpus/pipeline/$1"
  { byte "$2"; byte "$3"
    le16 "$(stat -c %s "$4")"; le16 "$(stat -c %s "$5")"; le16 "$(stat -c %s "$6")"
    cat "$4" "$5" "$6" "$7"; } >"$out"
}
mkdir -p "$here/corpus/pipeline" "$here/corpus/editor" "$here/corpus/console"
pipeline sample-board 0 0 "$work/cfg" "$work/ren" "$work/users" "$work/bin"
pipeline sample-board-plain-piecewise $((16 | 128)) 100 "$work/cfg" "$work/ren" "$work/users" "$work/bin"
pipeline sample-board-disk-full 64 0 "$work/cfg" "$work/ren" "$work/users" "$work/bin"
pipeline sample-board-users-read-fails 32 40 "$work/cfg" "$work/ren" "$work/users" "$work/bin"

# Settings beyond their ranges: 255 users per list, header style 255, every bulletin over the
# background at X/Y 255, length bytes of 255, a bulletin named OLD (the old bulletin's name).
cp "$work/cfg" "$work/wild"
poke "$work/wild" 45 255
poke "$work/wild" 46 1 2 3 4 5 6 255
poke "$work/wild" 53 3 79 76 68
poke "$work/wild" 116 254 255 1 128 0 6 170
poke "$work/wild" 123 1 1 1 1 2 255 1
for at in $(seq 130 199); do poke "$work/wild" "$at" 255; done
for s in 1 2 3 4 5 6 7; do poke "$work/wild" $((232 + 31 * s)) 255; done
poke "$work/wild" 480 255 255 255 255 255 255 255
pipeline settings-out-of-range 0 0 "$work/wild" "$work/ren" "$work/users" "$work/bin"
# Two users, so every list is "<Nobody>"; RENEGADE.DAT whole, USERS.DAT cut inside a record.
head -c 7031 /dev/zero >"$work/ren-full"
head -c $((3 * 1567 + 500)) "$board/DATA/USERS.DAT" >"$work/users-cut"
pipeline short-users-file 0 0 "$work/cfg" "$work/ren-full" "$work/users-cut" "$work/bin"
: >"$work/empty"
pipeline no-board-files 14 0 "$work/cfg" "$work/empty" "$work/empty" "$work/empty"

# The sample board in the layouts of the later generations, each RENEGADE.DAT whole with its two
# folders made empty (the run is in the current folder) and USERS.DAT cut to twelve records; and
# a 1.20+ RENEGADE.DAT beside eight classic user records, which are not whole in that layout.
# Each input stays below the 32 KiB that fuzz/run.sh lets the pipeline target grow to.
"$tool" "$work/y2k" --generation y2k >/dev/null
cp "$work/y2k/RENEGADE.DAT" "$work/ren-y2k"
poke "$work/ren-y2k" 0 0
poke "$work/ren-y2k" 41 0
head -c $((12 * 512)) "$work/y2k/DATA/USERS.DAT" >"$work/users-y2k"
pipeline sample-board-y2k 0 0 "$work/cfg" "$work/ren-y2k" "$work/users-y2k" "$work/bin"
pipeline sample-board-y2k-plain $((16 | 128)) 77 "$work/cfg" "$work/ren-y2k" "$work/users-y2k" "$work/bin"
"$tool" "$work/r12" --generation 1.2x >/dev/null
cp "$work/r12/RENEGADE.DAT" "$work/ren-12"
poke "$work/ren-12" 275 0
poke "$work/ren-12" 316 0
head -c $((12 * 562)) "$work/r12/DATA/USERS.DAT" >"$work/users-12"
pipeline sample-board-1.2x 0 0 "$work/cfg" "$work/ren-12" "$work/users-12" "$work/bin"
pipeline sample-board-1.2x-plain 128 0 "$work/cfg" "$work/ren-12" "$work/users-12" "$work/bin"
head -c $((8 * 1567)) "$board/DATA/USERS.DAT" >"$work/users-classic-8"
pipeline users-of-another-generation 128 0 "$work/cfg" "$work/ren-12" "$work/users-classic-8" "$work/bin"

# editor FILE FLAGS CFG KEYS
editor() {
  { byte "$2"; le16 "$(stat -c %s "$3")"; cat "$3"; printf '%b' "$4"; } >"$here/corpus/editor/$1"
}
editor sample-quit 0 "$work/cfg" ''
editor sample-bulletin-dialog 0 "$work/cfg" 'sq1yag\rb3\r4\r50\r60\rback\rbul\r'
editor sample-sub-bulletin 0 "$work/cfg" 'sg5\rTop G\r\x1b\x08sa300\r\rq'
editor sample-global 0 "$work/cfg" 'gc:\\bbs\\renegade.dat\r11\r$1f\r-1\r256\r7 x\r'
editor wild-settings 0 "$work/wild" '3n\r'
editor no-config 1 "$work/empty" '2y\rhbul\r'
editor read-only 4 "$work/cfg" '2y\rhbul\r'
editor disk-full 8 "$work/cfg" '2y\rhbul\r'

# console FILE FLAGS COLUMN ROW ATTRIBUTE KEYS (column and row are stored plus 8)
console() {
  { byte "$2"; byte $(($3 + 8)); byte $(($4 + 8)); byte "$5"; printf '%b' "$6"; } \
    >"$here/corpus/console/$1"
}
console line-plain 0 1 1 7 'hello\x08\x08p\x1bagain\r'
console numbers-full-screen $((128 | 127)) 70 24 30 '\r  \r$1F\r-2147483648\r2147483648 x\r+7\r300\r'
console wrap-and-erase 128 75 12 15 'abcdefghij\x08\x08\x08\x7f\r'
console off-screen 128 0 40 7 'x\r'

# view: the text of a bulletin after its "@7", that of an ANSI file after its ESC "[" (both as
# the sample board's run writes them), a screen image, and codes at their edges.
bin="$(cd "$(dirname "$tool")/.." && pwd)"
(cd "$board" && "$bin/app/rankora" </dev/null >/dev/null)
mkdir -p "$here/corpus/view"
tail -c +3 "$board/MISC/TOPKB.MSG" >"$here/corpus/view/sample-bulletin"
"$bin/view/rankora-view" --title TOPKB --ans "$work/topkb.ans" "$board/MISC/TOPKB.MSG"
sed -i 's/20[0-9]\{6\}/20260101/' "$work/topkb.ans"
tail -c +3 "$work/topkb.ans" >"$here/corpus/view/sample-ansi"
cp "$board/BACK1.BIN" "$here/corpus/view/sample-screen"
printf '|7|07|0A7|300|255|\r\r\n\n\x1b[5;80Hx\x1b[0;1;5;31;42m|\x1a' >"$here/corpus/view/codes-at-edges"
