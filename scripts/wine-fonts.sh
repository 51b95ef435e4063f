#!/usr/bin/env bash
# Gives a fresh Wine prefix the fonts its windows draw with: Wine's own faces (without them
# Tahoma and MS Shell Dlg fall back to another face and dialog texts come out wrong), with
# Tahoma's regular, bold, italic and bold italic faces made from Wine's, which Wine draws as GDI
# measures them, whole and with Hebrew letters (scripts/wine-tahoma.py says why), and DejaVu Sans
# (fonts-dejavu-core) as the face of title bars, menus, status bars and message boxes.
#   wine-fonts.sh WINE64 LOG [faces]   (WINEPREFIX set, the Wine server up; "faces" leaves the
#                                      system's faces as Wine has them)
set -euo pipefail
wine64=${1:?wine64}
log=${2:-/dev/null}
dejavu=/usr/share/fonts/truetype/dejavu
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
for file in /usr/share/wine/fonts/*.ttf; do
  case ${file##*/} in
  tahoma.ttf | tahomabd.ttf) ;;
  *) cp "$file" "$fonts/" ;;
  esac
done
/usr/bin/python3 "$(dirname "$0")/wine-tahoma.py" /usr/share/wine/fonts "$dejavu" "$fonts" \
  >>"$log" 2>&1 || { echo "wine-fonts.sh: could not make Tahoma (see $log)" >&2; exit 1; }
[ "${3:-}" != faces ] || exit 0
# LOGFONTW records: 8 points at 96 dpi (height -11), the default charset, face "DejaVu Sans".
face=440065006a006100560075002000530061006e0073$(printf '0%.0s' {1..86})
normal=f5ffffff000000000000000000000000900100000000000100000000$face
bold=f5ffffff000000000000000000000000bc0200000000000100000000$face
key='HKCU\Control Panel\Desktop\WindowMetrics'
for entry in CaptionFont:$bold SmCaptionFont:$normal MenuFont:$normal StatusFont:$normal \
  MessageFont:$normal; do
  "$wine64" reg add "$key" /v "${entry%%:*}" /t REG_BINARY /d "${entry#*:}" /f \
    </dev/null >>"$log" 2>&1
done
