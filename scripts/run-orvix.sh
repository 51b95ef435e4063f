#!/usr/bin/env bash
# Installs what is missing, builds, and starts orvix under Wine. With a display (DISPLAY set)
# the window shows there. Without one, orvix runs on a private X server: the script takes a
# picture of the screen once the window is up, says where it is and how to look at the live
# screen, and ends orvix when you press Ctrl+C. Arguments go to orvix (for example -tray).
# The settings stay in the Wine prefix between runs (WINEPREFIX, else ~/.wine with a display
# and build/run-prefix without).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" x86_64
# The shipped folder: both programs, the server list, the licence and the language template.
exe="$root/build/x86_64/shipped/orvix.exe"

if [ -n "${DISPLAY:-}" ]; then
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  exec /usr/lib/wine/wine64 "$exe" "$@"
fi

export ORVIX_WINEPREFIX=${WINEPREFIX:-$root/build/run-prefix}
mkdir -p "$ORVIX_WINEPREFIX"
echo "No display: starting a private X server and a Wine prefix in $ORVIX_WINEPREFIX..."
source "$root/scripts/wine-env.sh"
"$WINE64" "$exe" "$@" </dev/null &
orvix=$!

picture="$root/build/orvix-screen.png"
sleep 8
if kill -0 "$orvix" 2>/dev/null; then
  xwd -root -display "$DISPLAY" -silent | convert-im6.q16 xwd:- "$picture" 2>/dev/null || true
fi
cat <<EOF

orvix runs on the private X server $DISPLAY (this machine has no display).
To see it:
  - a picture of the screen as it is now:  $picture
  - take another:  xwd -root -display $DISPLAY -silent | convert xwd:- screen.png
  - watch and use it live:  x11vnc -display $DISPLAY -localhost  (then a VNC viewer on
    localhost:5900; x11vnc is not installed by this script)
  - or run this script from a desktop session, where the window shows on your screen.
Press Ctrl+C to end orvix and the X server.
EOF
wait "$orvix" || true
