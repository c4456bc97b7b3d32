#!/usr/bin/env bash
# The Windows program under wine in a real terminal (tmux, 80x25; wine's console draws into it),
# against the Linux build in the same terminal: the editor's main menu stands in the same cells,
# bulletin 2 switched off and Q save the same RANKORA.CFG, and Ctrl-C ends the editor with exit
# code 130 saving nothing; a generation run and a refusal leave the same screen; Ctrl-C in a
# long generation run ends it with 130, the editor's Q waits for that run on screen, a second run
# that waited for its lock while its USERS.DAT was cut is refused, and a third one then writes
# the bulletins.
#   terminal-under-tmux.sh WINE_RUNNER WINDOWS_BUILD LINUX_BUILD
# Exit code 77 (skipped) without tmux or without the Linux build.
set -euo pipefail
read -r -a wine <<<"$1"
windows="$(realpath "$2")"
linux="$(realpath -m "$3")"
if ! command -v tmux >/dev/null 2>&1; then
  echo "skipped: tmux is not installed"
  exit 77
fi
if [ ! -x "$linux/app/rankora" ] || [ ! -x "$linux/tools/rankora-sampleboard" ]; then
  echo "skipped: no Linux build in $linux (cmake --workflow --preset default makes it)"
  exit 77
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-tmux-XXXXXX")"
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL [$side]: $*"
  failures=$((failures + 1))
}

"$linux/tools/rankora-sampleboard" "$work/board" >/dev/null

# start NAME FOLDER COMMAND...: a session of its own running the command in the folder (after the
# shell text in $prelude, if any); its exit code goes to NAME.exit-code.
start() {
  local name="$1" folder="$2"
  shift 2
  # Ctrl-C goes to the terminal's whole job: the shell that records the exit code ignores it.
  local command="trap '' INT; cd $(printf '%q' "$folder") && ${prelude-}"
  for word in "$@"; do command+=" $(printf '%q' "$word")"; done
  command+="; echo \$? > $(printf '%q' "$work/$name.exit-code"); sleep 60"
  tmux -u -S "$socket" new-session -d -s "$name" -x 80 -y 25 "$command"
}
screen() { tmux -S "$socket" capture-pane -p -t "$1"; }
# wait_for NAME TEXT: up to 30 s for the text to show in the window.
wait_for() {
  for _ in $(seq 300); do
    screen "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "'$2' never showed; the screen was:"
  screen "$1"
  return 1
}
# wait_exit NAME: up to 30 s for the program of session NAME to end; prints its exit code.
wait_exit() {
  for _ in $(seq 300); do
    [ -s "$work/$1.exit-code" ] && { cat "$work/$1.exit-code"; return 0; }
    sleep 0.1
  done
  echo "none"
}
keys() { tmux -S "$socket" send-keys -t "$1" "${@:2}"; }

declare -A menu=() saved=() finished=() refused=()
for side in linux windows; do
  if [ "$side" = linux ]; then program=("$linux/app/rankora"); else program=("${wine[@]}" "$windows/app/rankora.exe"); fi

  # Bulletin 2 off, then Q: saved.
  folder="$work/$side-quit"
  cp -r "$work/board" "$folder"
  start "$side-quit" "$folder" "${program[@]}" /C
  if wait_for "$side-quit" "Enter your choice"; then
    menu[$side]="$(screen "$side-quit")"
    keys "$side-quit" 2
    wait_for "$side-quit" "Activate this Bulletin" || true
    keys "$side-quit" C-l  # draws again, and is no answer
    keys "$side-quit" n
    wait_for "$side-quit" "[2]  No" || true
    keys "$side-quit" q
  fi
  code="$(wait_exit "$side-quit")"
  [ "$code" = 0 ] || fail "Q ended with exit code $code, not 0"
  saved[$side]="$folder/RANKORA.CFG"
  cmp -s "$folder/RANKORA.CFG" "$work/board/RANKORA.CFG" && fail "Q saved no change"

  # The same change, then Ctrl-C: nothing saved.
  folder="$work/$side-interrupt"
  cp -r "$work/board" "$folder"
  start "$side-interrupt" "$folder" "${program[@]}" /C
  if wait_for "$side-interrupt" "Enter your choice"; then
    keys "$side-interrupt" 2
    wait_for "$side-interrupt" "Activate this Bulletin" || true
    keys "$side-interrupt" n
    wait_for "$side-interrupt" "[2]  No" || true
    keys "$side-interrupt" C-c
  fi
  code="$(wait_exit "$side-interrupt")"
  [ "$code" = 130 ] || fail "Ctrl-C ended with exit code $code, not 130"
  cmp -s "$folder/RANKORA.CFG" "$work/board/RANKORA.CFG" || fail "Ctrl-C changed RANKORA.CFG"
  [ "$(ls "$folder")" = "$(ls "$work/board")" ] || fail "Ctrl-C left files: $(ls "$folder")"

  # A generation run: the start-up screen with the completion line.
  folder="$work/$side-generation"
  cp -r "$work/board" "$folder"
  start "$side-generation" "$folder" "${program[@]}"
  wait_for "$side-generation" "OutPut Completed" && finished[$side]="$(screen "$side-generation")"
  code="$(wait_exit "$side-generation")"
  [ "$code" = 0 ] || fail "the generation run ended with exit code $code, not 0"

  # Ctrl-C while a long run reads its users: a sparse USERS.DAT of 8 million records (12 GB that
  # take no room on the disk) keeps it reading for seconds. A second run and the editor's Q,
  # started meanwhile, wait for the first one's lock on RANKORA.CFG until Ctrl-C has ended it.
  folder="$work/$side-generation-interrupt"
  cp -r "$work/board" "$folder"
  size="$(stat -c %s "$folder/DATA/USERS.DAT")"
  truncate -s $((1567 * 8000000)) "$folder/DATA/USERS.DAT"
  # One thread reads it, so that it is still reading when the editor below has waited for it.
  prelude="RANKORA_SCAN_THREADS=1" start "$side-generation-interrupt" "$folder" "${program[@]}"
  if wait_for "$side-generation-interrupt" "Processing Please Wait"; then
    start "$side-generation-waiting" "$folder" "${program[@]}"
    # Q in the editor meanwhile says that it waits for the run, and saves once Ctrl-C has ended
    # it. (Esc, which ends the wait, is not tried here: wine's console in a terminal holds a lone
    # Esc back as the start of a sequence.)
    start "$side-editor-waiting" "$folder" "${program[@]}" /C
    if wait_for "$side-editor-waiting" "Enter your choice"; then
      keys "$side-editor-waiting" q
      wait_for "$side-editor-waiting" "Waiting for a run of Rankora to finish" || true
    fi
    sleep 1.5
    # It waits before it draws anything.
    screen "$side-generation-waiting" | grep -q "Processing Please Wait" &&
      fail "a second run did not wait for the first one's lock"
    keys "$side-generation-interrupt" C-c
  fi
  code="$(wait_exit "$side-generation-interrupt")"
  [ "$code" = 130 ] || fail "Ctrl-C in a generation run ended with exit code $code, not 130"
  # USERS.DAT is cut back to the sample board's while the second run waits, with the file open:
  # it is refused and writes nothing. A third run then takes the lock that Ctrl-C let go of.
  truncate -s "$size" "$folder/DATA/USERS.DAT"
  code="$(wait_exit "$side-editor-waiting")"
  [ "$code" = 0 ] || fail "the editor that waited for the run ended with exit code $code, not 0"
  code="$(wait_exit "$side-generation-waiting")"
  [ "$code" = 1 ] || fail "the run whose USERS.DAT was cut ended with exit code $code, not 1"
  wait_for "$side-generation-waiting" "USERS.DAT changed while it was read" || true
  [ -z "$(ls -A "$folder/MISC")" ] || fail "the refused run wrote $(ls -A "$folder/MISC")"
  start "$side-generation-after" "$folder" "${program[@]}"
  code="$(wait_exit "$side-generation-after")"
  [ "$code" = 0 ] || fail "the third run ended with exit code $code, not 0"
  # Seven bulletins, each a .MSG, a .ANS and a .ASC.
  [ "$(ls "$folder/MISC" | wc -l)" = 21 ] || fail "the third run wrote $(ls "$folder/MISC")"

  # A refusal: the message at the cursor, after what the terminal showed, and nothing cleared.
  folder="$work/$side-refusal"
  cp -r "$work/board" "$folder"
  prelude="echo first; echo second;" start "$side-refusal" "$folder" "${program[@]}" /X
  code="$(wait_exit "$side-refusal")"
  [ "$code" = 1 ] || fail "the refusal ended with exit code $code, not 1"
  wait_for "$side-refusal" "Option NOT recognized" && refused[$side]="$(screen "$side-refusal")"
done

side=both
if [ "${menu[linux]-}" != "${menu[windows]-}" ]; then
  fail "the main menus differ"
  diff <(echo "${menu[linux]-}") <(echo "${menu[windows]-}") || true
fi
cmp "${saved[linux]}" "${saved[windows]}" || fail "the saved RANKORA.CFG files differ"
if [ "${finished[linux]-}" != "${finished[windows]-}" ]; then
  fail "the screens after a generation run differ"
  diff <(echo "${finished[linux]-}") <(echo "${finished[windows]-}") || true
fi
if [ "${refused[linux]-}" != "${refused[windows]-}" ]; then
  fail "the screens after a refusal differ"
  diff <(echo "${refused[linux]-}") <(echo "${refused[windows]-}") || true
fi
[ "$failures" = 0 ] &&
  echo "ok: same main menu, same RANKORA.CFG after Q, same screen after a run and a refusal, Ctrl-C 130 in the editor and in a run, saving nothing, the run lock, the editor waiting for a run, a USERS.DAT cut while a run waits"
exit $((failures > 0))
