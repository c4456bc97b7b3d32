#!/usr/bin/env bash
# The Windows delivery: cpack in the windows build makes rankora-<version>-windows-x64.zip holding
# exactly rankora.exe, rankora-sampleboard.exe and README.txt (the README with CR LF line ends),
# and both programs need no DLL beyond those Windows itself has.
#   windows-zip.sh WINDOWS_BUILD VERSION SOURCE_DIR
set -euo pipefail
build="$(realpath "$1")"
version="$2"
source="$(realpath "$3")"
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
[ "$names" = "./README.txt ./rankora-sampleboard.exe ./rankora.exe " ] || fail "the zip holds: $names"

[ "$(sed 's/$/\r/' "$source/README.md")" = "$(cat "$work/unpacked/README.txt")" ] ||
  fail "README.txt is not README.md with CR LF line ends"

# Windows' own DLLs only: no libstdc++, libgcc or winpthread beside the .exe.
for exe in rankora.exe rankora-sampleboard.exe; do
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
