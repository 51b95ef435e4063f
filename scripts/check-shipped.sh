#!/usr/bin/env bash
# Checks the shipped folder: both programs, the server list, the licence and the language
# template, no DLL beside them, and programs that import only DLLs every Windows has.
#   check-shipped.sh FOLDER OBJDUMP
set -euo pipefail
dir=${1:?folder}
objdump=${2:?objdump}
rc=0
for file in orvix.exe tarnovel.exe TimeSync.dat license.txt Default.lng; do
  [ -s "$dir/$file" ] || { echo "missing or empty: $file"; rc=1; }
done
extra=$(find "$dir" -maxdepth 1 -iname '*.dll')
[ -z "$extra" ] || { echo "DLL beside the programs: $extra"; rc=1; }
system='^(advapi32|comctl32|comdlg32|crypt32|gdi32|kernel32|msvcrt|ole32|oleaut32|shell32|user32|version|ws2_32|shlwapi|rasapi32|winmm|uxtheme|msimg32|winspool\.drv|imm32|netapi32|iphlpapi|secur32|userenv|wininet|urlmon|gdiplus|windowscodecs|dwmapi|psapi|bcrypt|ntdll)(\.dll)?$'
for exe in "$dir"/*.exe; do
  while read -r dll; do
    lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
    [[ $lower =~ $system ]] || { echo "$(basename "$exe") imports $dll"; rc=1; }
  done < <("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
# The service holds no window code: it imports none of the window libraries.
if [ -s "$dir/tarnovel.exe" ] &&
  "$objdump" -p "$dir/tarnovel.exe" | grep -qiE 'DLL Name: (comctl32|comdlg32|uxtheme)\.dll'; then
  echo "tarnovel.exe imports a window library"
  rc=1
fi
[ "$rc" -ne 0 ] || echo "shipped folder complete: $(ls "$dir" | tr '\n' ' ')"
exit "$rc"
