#!/usr/bin/env bash
# The Windows delivery: cpack in the windows build makes rankora-<version>-windows-x64.zip holding
# exactly the three programs, the sample board's RANKORA.CFG and BACK1.BIN, README.txt (the
# Windows sysop's text) and LICENSE.txt, the two texts with CR LF line ends; the programs need
# no DLL beyond those Windows itself has.
#   windows-zip.sh WINDOWS_BUILD VERSION SOURCE_DIR [LINUX_BUILD]
set -euo pipefail
build="$(realpath "$1")"
version="$2"
source="$(realpath "$3")"
linux="${4:-}"
work="$(mktemp -d "${TMPDIR:-/tmp}/rankora-zip-XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null)
zip="$work/out/rankora-$version-windows-x64.zip"
[ -f "$zip" ] || { echo "FAIL: no $zip; made: $(ls "$work/out")"; exit 1; }
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
names="$(cd "$work/unpacked" && find . -type f | sort | tr '\n' ' ')"
expected="./BACK1.BIN ./LICENSE.txt ./RANKORA.CFG ./README.txt ./rankora-sampleboard.exe"
expected="$expected ./rankora-view.exe ./rankora.exe "
[ "$names" = "$expected" ] || fail "the zip holds: $names"

# text SOURCE NAME: NAME in the zip is SOURCE with CR LF line ends.
text() {
  [ "$(sed 's/$/\r/' "$source/$1")" = "$(cat "$work/unpacked/$2")" ] ||
    fail "$2 is not $1 with CR LF line ends"
}
text packaging/README-windows.txt README.txt
text LICENSE LICENSE.txt
grep -q '^MIT License' "$work/unpacked/LICENSE.txt" || fail "LICENSE.txt is not the MIT licence"
# Written for Windows: its commands name the programs as .exe and its paths have backslashes.
for words in 'rankora.exe /C' 'C:\RANKORA' 'schtasks' 'rankora-view.exe'; do
  grep -qF "$words" "$work/unpacked/README.txt" || fail "README.txt never says $words"
done
! grep -qE '/usr|/srv|\.sh\b|build/default' "$work/unpacked/README.txt" ||
  fail "README.txt speaks of Linux: $(grep -E '/usr|/srv|\.sh\b|build/default' "$work/unpacked/README.txt")"

# The sample board's settings, as the Linux build's sample-board tool writes them (the Windows
# build's own when there is no Linux build).
reference="$build/sample-config"
[ -z "$linux" ] || [ ! -d "$linux/sample-config" ] || reference="$linux/sample-config"
for file in RANKORA.CFG BACK1.BIN; do
  cmp -s "$reference/$file" "$work/unpacked/$file" || fail "$file is not that of $reference"
done
[ "$(stat -c %s "$work/unpacked/RANKORA.CFG")" = 487 ] || fail "RANKORA.CFG is not 487 bytes"
[ "$(stat -c %s "$work/unpacked/BACK1.BIN")" = 4000 ] || fail "BACK1.BIN is not 4000 bytes"

# Windows' own DLLs only: no libstdc++, libgcc or winpthread beside the .exe.
for exe in rankora.exe rankora-view.exe rankora-sampleboard.exe; do
  dlls="$(x86_64-w64-mingw32-objdump -p "$work/unpacked/$exe" | sed -n 's/^\s*DLL Name: //p' |
    tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')"
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | api-ms-win-*) ;;
      *) fail "$exe needs $dll" ;;
    esac
  done
done
[ "$failures" = 0 ] && echo "ok: $(basename "$zip"): $names"
exit $((failures > 0))
