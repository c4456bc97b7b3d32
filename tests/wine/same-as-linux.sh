#!/usr/bin/env bash
# The Windows program under wine against the Linux build, case by case: both make the sample
# board, then both run the same command on their own copy of it. Every file they leave must be
# byte-identical, the exit codes equal, and the plain account the same text (CR LF line ends on
# Windows, "\" in the paths it names).
#   same-as-linux.sh WINE_RUNNER WINDOWS_BUILD LINUX_BUILD
# WINE_RUNNER runs a .exe (cmake/wine.sh with its prefix). Exit code 77 (skipped) when the Linux
# build has not been made.
set -euo pipefail
read -r -a wine <<<"$1"
windows="$(realpath "$2")"
linux="$(realpath -m "$3")"
if [ ! -x "$linux/app/rankora" ] || [ ! -x "$linux/tools/rankora-sampleboard" ]; then
  echo "skipped: no Linux build in $linux (cmake --workflow --preset default makes it)"
  exit 77
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-wine-XXXXXX")"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL [$case]: $*"
  failures=$((failures + 1))
}
# "ok" for a case that added no failure.
passed() {
  [ "$failures" = "$1" ] && echo "ok [$case] exit code $2"
  return 0
}

# The boards: the sample-board tool of each build must write the same bytes.
"$linux/tools/rankora-sampleboard" "$work/board-linux" >/dev/null
"${wine[@]}" "$windows/tools/rankora-sampleboard.exe" "$work/board-windows" >/dev/null
case="sample board"
diff -r "$work/board-linux" "$work/board-windows" >/dev/null || fail "the two tools made different boards"

# Temporary files a killed save or run leaves (a run removes those of the settings and the
# bulletins, a save those of the settings), and files of other names that stay.
leftovers=".RANKORA.CFG.tmp1A2B3C .RANKORA.XY.tmp7 .RANKORA.CFG.old MISC/.TOPUL.MSG.tmp00AB12"
leftovers+=" MISC/.TOPUL.ANS.tmp2 MISC/.TOPUL.MSG.old MISC/.OTHER.MSG.tmp1"
# name | what is done to the board first | parameter | keys on standard input
cases=(
  "generation|:||"
  "generation twice, old bulletins replaced|run_once||"
  "bulletin folder missing|rm -r MISC||"
  "RENEGADE.DAT missing|rm RENEGADE.DAT||"
  "USERS.DAT missing|rm DATA/USERS.DAT||"
  "unknown option|:|/X|"
  "editor: bulletin 2 off, saved|:|/C|2nq"
  "editor: bulletin 1 over BACK1 with A and G|:|/C|1yag\\rb3\\r4\\r50\\r60\\rback\\rbul\\rQ"
  "editor: keys end before Q|:|/C|2n"
  "editor: an arrow, F1 and a UTF-8 letter at the main menu|:|/C|\\x1b[A\\xc3\\xa9\\x1bOP2nq"
  "editor: read-only RANKORA.CFG|chmod a-w RANKORA.CFG|/C|2nq"
  "first run without RANKORA.CFG|rm RANKORA.CFG|/X|q"
  "editor: RANKORA.CFG a link into another folder|mkdir keep; mv RANKORA.CFG keep; ln -s keep/RANKORA.CFG RANKORA.CFG|/C|2nq"
  "a bulletin that is a link|run_once; mkdir pub; mv MISC/TOPUL.MSG pub; ln -s ../pub/TOPUL.MSG MISC/TOPUL.MSG||"
  "two bulletins written to one file|edit '2yb\\rhtopul\\rq'||"
  "leftovers of killed saves and runs|touch $leftovers||"
  "editor: leftovers of a killed save|touch $leftovers|/C|q"
  "generation from a pipe without RANKORA.CFG|rm RANKORA.CFG||"
  "USERS.DAT shorter than two records|head -c 100 DATA/USERS.DAT > short; mv short DATA/USERS.DAT||"
  "a bulletin folder stored in code page 437 and made in UTF-8|store_musc||"
  # Settings folders outside code page 437, as user folders are: the case's name is the folder.
  "Łódź, generation twice|run_once||"
  "Пётр, editor saved twice|edit 2nq|/C|2nq"
)

# An account as both builds must give it: the settings folder each was run in as <folder>, the
# time of the run as <time>, and "/" in the host paths it names as "\" ("MISC/X.MSG" on Linux is
# "MISC\X.MSG" on Windows).
account() {
  local text
  text="$(cat "$1"; printf x)"  # every line end kept
  text="${text%x}"
  text="${text//"$2"/<folder>}"
  printf '%s' "$text" |
    sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}/<time>/; s|/|\\|g'
}

links() { (cd "$1" && find . -type l -printf '%p -> %l\n' | sort); }

# Setups.
run_once() { "${run[@]}" >/dev/null 2>&1 </dev/null || true; }
# The editor of the side, given keys.
edit() { printf '%b' "$1" | "${run[@]}" /C >/dev/null 2>&1 || true; }
# RENEGADE.DAT with its bulletin folder (offset 41, a short string) set to the given name.
put_bulletin_folder() {
  { printf "\\x$(printf '%02x' "${#1}")"; printf '%s' "$1"; } |
    dd of=RENEGADE.DAT bs=1 seek=41 conv=notrunc status=none
}
# The bulletin folder stored as the board stores MÜSC (0x9A is Ü in code page 437), and the
# folder made as a sysop makes it today, in UTF-8.
store_musc() {
  printf '\005M\232SC\\' | dd of=RENEGADE.DAT bs=1 seek=41 conv=notrunc status=none
  mv MISC MÜSC
}

for entry in "${cases[@]}"; do
  IFS='|' read -r case setup parameter keys <<<"$entry"
  before=$failures
  declare -A code=()
  for side in linux windows; do
    folder="$work/$case/$side"
    mkdir -p "$folder"
    cp -r "$work/board-linux/." "$folder"
    if [ "$side" = linux ]; then
      run=("$linux/app/rankora")
    else
      run=("${wine[@]}" "$windows/app/rankora.exe")
    fi
    [ -n "$parameter" ] && run+=("$parameter")
    (cd "$folder" && eval "$setup")
    set +e
    (cd "$folder" && printf '%b' "$keys" | "${run[@]}" >"$work/$case/$side.out" 2>"$work/$case/$side.err")
    code[$side]=$?
    set -e
  done
  [ "${code[linux]}" = "${code[windows]}" ] ||
    fail "exit code ${code[linux]} on Linux, ${code[windows]} on Windows"
  diff -r "$work/$case/linux" "$work/$case/windows" >"$work/$case/files.diff" ||
    fail "the files differ: $(head -c 300 "$work/$case/files.diff")"
  # A link stays a link: the file it leads to is the one replaced.
  [ "$(links "$work/$case/linux")" = "$(links "$work/$case/windows")" ] ||
    fail "the links differ: Linux $(links "$work/$case/linux"), Windows $(links "$work/$case/windows")"
  for stream in out err; do
    expected="$(account "$work/$case/linux.$stream" "$work/$case/linux" | sed 's/$/\r/')"
    actual="$(account "$work/$case/windows.$stream" "Z:${work//\//\\}\\$case\\windows")"
    [ "$expected" = "$actual" ] ||
      fail "standard $stream differs: Linux '$(cat "$work/$case/linux.$stream")', Windows '$(cat "$work/$case/windows.$stream")'"
  done
  passed "$before" "${code[linux]}"
done
# Windows alone: a name Windows takes as a device is each bulletin's failure, and nothing is
# written anywhere (on Linux "NUL\" is a folder like any other).
case="a device name as bulletin folder"
before=$failures
folder="$work/device"
cp -r "$work/board-linux" "$folder"
(cd "$folder" && put_bulletin_folder 'NUL\')
set +e
(cd "$folder" && "${wine[@]}" "$windows/app/rankora.exe" >"$work/device.out" 2>&1 </dev/null)
status=$?
set -e
[ "$status" = 2 ] || fail "exit code $status, not 2"
[ "$(grep -c 'NUL is a device name on Windows' "$work/device.out")" = 7 ] ||
  fail "not every bulletin reported the device name: $(cat "$work/device.out")"
cp "$work/board-linux/RENEGADE.DAT" "$folder/RENEGADE.DAT"
diff -r "$work/board-linux" "$folder" >/dev/null || fail "files were written"
passed "$before" "$status"

exit $((failures > 0))
