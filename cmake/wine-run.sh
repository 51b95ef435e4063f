#!/bin/bash
# Runs a Windows program under 64-bit Wine for CTest, without address-space randomisation. The
# caller (scripts/test.sh) sets WINEPREFIX, DISPLAY and the other Wine variables; defaults keep
# a manual run quiet but for Wine's errors.
# Exit status, standard output and standard error pass through as they are. A program that
# fails without a byte on standard output (Wine failed, or the process died before its first
# line) also gets a report on standard error: status, time, desktop, and whether the desktop's
# Wine server and X server were alive (scripts/wine-state.sh). Nothing else would say why.
# Plain bash, not through env: every process costs milliseconds on each of many starts.
# Wine's own errors are let through the quiet default: a whole test run brings a handful (from
# tests that feed damaged pictures or set the clock), and they are all Wine says when a program
# cannot start.
[ "${WINEDEBUG:--all}" != -all ] || WINEDEBUG=-all,err+all
: "${WINEDLLOVERRIDES:=mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d}"
export WINEDEBUG WINEDLLOVERRIDES
# A test that CTest gave a desktop of the pool (CTEST_RESOURCE_GROUP_0_DESKTOPS is "id:N,slots:1")
# runs on that desktop: scripts/test.sh made it under ORVIX_DESKTOPS/N (scripts/desktop.sh).
slot=
if [ -n "${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}" ] && [ -n "${ORVIX_DESKTOPS:-}" ]; then
  slot=${CTEST_RESOURCE_GROUP_0_DESKTOPS#id:}
  slot=${slot%%,*}
  WINEPREFIX="$ORVIX_DESKTOPS/$slot/prefix"
  ORVIX_DISPLAY_FILE="$ORVIX_DESKTOPS/$slot/display"
  export WINEPREFIX
fi
# Tests with a Wine prefix of their own have an X server of their own too: its display is in the
# file this names (scripts/desktop.sh writes it).
if [ -n "${ORVIX_DISPLAY_FILE:-}" ] && [ -s "$ORVIX_DISPLAY_FILE" ]; then
  read -r DISPLAY <"$ORVIX_DISPLAY_FILE"
  export DISPLAY
fi
source "${BASH_SOURCE[0]%/*}/../scripts/wine-state.sh"
# Wine without address-space randomisation (see unrandomise); scripts/test.sh runs everything so.
unrandomise "$BASH" "$0" "$@"
wine=("${WINE64:-/usr/lib/wine/wine64}")
# At a terminal the output is in sight (and keeps its colours): Wine takes this process over.
[ -t 1 ] && exec "${wine[@]}" "$@"

# What lived at the start: the prefix's Wine server and X server as scripts/desktop.sh noted them.
started=$EPOCHREALTIME
server_pid= x_pid=
read -r server_pid x_pid 2>/dev/null <"${WINEPREFIX:-$HOME/.wine}/servers.pid"
# Without a subshell: each process costs milliseconds.
server_at_start=gone x_at_start=gone
! running "$server_pid" || server_at_start=alive
! running "$x_pid" || x_at_start=alive

# Passes standard input on unchanged; fails when there was none.
relay() {
  local LC_ALL=C byte
  IFS= read -r -d '' -n 1 byte || return 1
  if [ -n "$byte" ]; then printf '%s' "$byte"; else printf '\0'; fi
  exec cat
}

# Whoever stops the launcher (a script's kill of its pid, Ctrl+C) means the program.
stopped= wine_pid=
forward() {
  stopped=$1
  [ -z "$wine_pid" ] || kill -s "$1" "$wine_pid" 2>/dev/null
}
for signal in TERM INT HUP; do trap "forward $signal" "$signal"; done
exec {out}> >(relay)
relay_pid=$!
# Explicit stdin: a background command would otherwise read /dev/null.
"${wine[@]}" "$@" <&0 >&"$out" {out}>&- &
wine_pid=$!
exec {out}>&-
[ -z "$stopped" ] || kill -s "$stopped" "$wine_pid" 2>/dev/null
status=
while [ -z "$status" ] || kill -0 "$wine_pid" 2>/dev/null; do
  wait "$wine_pid"
  status=$?
done
wait "$relay_pid" && exit "$status"
if [ "$status" -ne 0 ] && [ -z "$stopped" ]; then
  wine_report "$*" "$status" "$started" "$slot" "$server_pid" "$server_at_start" "$x_pid" \
    "$x_at_start" >&2
fi
exit "$status"
