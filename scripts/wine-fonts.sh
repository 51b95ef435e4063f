#!/usr/bin/env bash
# Gives a fresh Wine prefix the fonts its windows draw with: Wine's own faces (without them
# Tahoma and MS Shell Dlg fall back to another face and dialog texts come out wrong), and DejaVu
# Sans (fonts-dejavu-core) as the face of title bars, menus, status bars and message boxes.
# Wine's Tahoma has no Hebrew letters and Wine does not link another face behind it, so with
# Tahoma there every Hebrew title and message-box button is a row of empty boxes.
#   wine-fonts.sh WINE64 LOG     (WINEPREFIX set, the Wine server up)
set -euo pipefail
wine64=${1:?wine64}
log=${2:-/dev/null}
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
[ -e /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ] || exit 0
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
