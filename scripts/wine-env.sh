# Sourced by the scripts that run Windows programs: a throw-away Wine prefix with its own
# X server, a persistent wineserver, and clean-up on exit. Sets WINEPREFIX and DISPLAY.
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINE64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
export WINEPREFIX=${ORVIX_WINEPREFIX:-$(mktemp -d /tmp/orvix-wine.XXXXXX)}
_wine_log="$WINEPREFIX.log"

# ORVIX_DPI=N: the desktop's pixels per inch (96 to 240; 120 is 125 % scaling, 144 is 150 %), on
# a screen that holds the program's windows at that size.
_dpi=${ORVIX_DPI:-96}
if ! [[ $_dpi =~ ^[0-9]+$ ]] || ((_dpi < 96 || _dpi > 240)); then
  echo "ORVIX_DPI must be a number from 96 to 240, not '$_dpi'" >&2
  exit 2
fi
_screen=1024x768
((_dpi <= 96)) || _screen=1920x1080
((_dpi <= 144)) || _screen=2560x1600

# Xvfb picks a free display itself, so parallel runs never collide.
_dispfile=$(mktemp /tmp/orvix-display.XXXXXX)
Xvfb -displayfd 3 -screen 0 "${_screen}x24" -nolisten tcp 3>"$_dispfile" >"$_wine_log" 2>&1 &
_xvfb_pid=$!
for _ in $(seq 100); do [ -s "$_dispfile" ] && break; sleep 0.1; done
export DISPLAY=":$(tr -d '[:space:]' <"$_dispfile")"
rm -f "$_dispfile"

wine_cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  kill "$_xvfb_pid" >/dev/null 2>&1 || true
  if [ -z "${ORVIX_WINEPREFIX:-}" ]; then rm -rf "$WINEPREFIX" "$_wine_log"; fi
}
trap wine_cleanup EXIT


# Every Wine process inherits these descriptors: keep them off the caller's pipes.
"$WINESERVER" -p </dev/null >>"$_wine_log" 2>&1
# For cmake/wine-run.sh, which tells whether these servers lived when a program died.
source "$(dirname "${BASH_SOURCE[0]}")/wine-state.sh"
wine_note_servers "$_xvfb_pid"
# Plain wineboot creates the fresh prefix; "-i" on top of that would start a second
# services.exe, and clients of the service manager would then reach either one at random.
"$WINE64" wineboot </dev/null >>"$_wine_log" 2>&1
if ((_dpi != 96)); then
  # The user's setting and the one the display driver reads; a new Wine server reads both.
  for _key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
    "$WINE64" reg add "$_key" /v LogPixels /t REG_DWORD /d "$_dpi" /f </dev/null >>"$_wine_log" 2>&1
  done
  "$WINESERVER" -k >/dev/null 2>&1 || true
  "$WINESERVER" -w >/dev/null 2>&1 || true
  "$WINESERVER" -p </dev/null >>"$_wine_log" 2>&1
  wine_note_servers "$_xvfb_pid"
fi
"$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
  </dev/null >>"$_wine_log" 2>&1
bash "$(dirname "${BASH_SOURCE[0]}")/wine-fonts.sh" "$WINE64" "$_wine_log"

# One process that holds the Wine desktop for the whole run (see tests/programs).
if [ -n "${ORVIX_DESKTOP_KEEPER:-}" ] && [ -e "$ORVIX_DESKTOP_KEEPER" ]; then
  "$WINE64" "$ORVIX_DESKTOP_KEEPER" </dev/null >>"$_wine_log" 2>&1 &
  sleep 1
fi
