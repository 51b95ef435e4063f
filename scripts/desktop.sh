#!/usr/bin/env bash
# A desktop for tests: a Wine prefix with its own registry, service manager, data folders,
# foreground, focus, keyboard and clipboard, and an X server of its own, so that nothing a test
# does there reaches a test on another desktop. scripts/test.sh makes one per test slot; the
# end-to-end tests have one of their own.
#   desktop.sh start DIR KEEPER   makes DIR/prefix, starts its X server (display in DIR/display),
#                                 Wine server and desktop keeper
#   desktop.sh stop DIR           ends every process of the prefix and its X server, removes it
set -euo pipefail
# Every Wine process of the desktop starts without address-space randomisation.
source "$(dirname "$0")/wine-state.sh"
unrandomise bash "$0" "$@"
cmd=${1:?start|stop}
dir=${2:?folder}
export WINEPREFIX="$dir/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
WINE64=${WINE64:-/usr/lib/wine/wine64}
WINESERVER=/usr/lib/wine/wineserver
log="$dir/wine.log"

stop() {
  if [ -d "$WINEPREFIX" ]; then
    if [ -s "$dir/display" ]; then DISPLAY=$(cat "$dir/display"); export DISPLAY; fi
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
  if [ -s "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" >/dev/null 2>&1 || true
  fi
  rm -f "$dir/xvfb.pid" "$dir/display"
}

case $cmd in
start)
  keeper=${3:?desktop keeper}
  mkdir -p "$dir"
  stop
  mkdir -p "$WINEPREFIX"
  # Xvfb picks a free display itself.
  displayfile="$dir/display.new"
  rm -f "$displayfile"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" </dev/null \
    >>"$log" 2>&1 &
  echo $! >"$dir/xvfb.pid"
  for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
  [ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
  DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
  export DISPLAY
  echo "$DISPLAY" >"$dir/display"
  rm -f "$displayfile"
  # Every Wine process inherits these descriptors: keep them off CTest's pipes.
  "$WINESERVER" -p </dev/null >>"$log" 2>&1
  # For cmake/wine-run.sh, which tells whether these servers lived when a program died.
  wine_note_servers "$(cat "$dir/xvfb.pid")"
  "$WINE64" wineboot </dev/null >>"$log" 2>&1
  "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
    </dev/null >>"$log" 2>&1
  bash "$(dirname "$0")/wine-fonts.sh" "$WINE64" "$log" faces
  # The keeper only saves each test program the desktop's start-up: nothing waits for it.
  "$WINE64" "$keeper" </dev/null >>"$log" 2>&1 &
  ;;
stop)
  stop
  ;;
*)
  echo "usage: $0 start DIR KEEPER | stop DIR" >&2
  exit 2
  ;;
esac
