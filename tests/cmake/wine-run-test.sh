#!/usr/bin/env bash
# Tests cmake/wine-run.sh: status, output and input pass through unchanged, the program starts
# unrandomised with Wine's errors on, a stop reaches it, and only a failure without output gets
# the report, which names the desktop and what of it lives. A shell stands in for Wine where Wine itself does not matter.
#   wine-run-test.sh SOURCE_DIR
set -uo pipefail
src=$1
run=$src/cmake/wine-run.sh
dir=$(mktemp -d /tmp/wine-run-test.XXXXXX)
xvfb=
cleanup() {
  WINEPREFIX=$dir/0/prefix /usr/lib/wine/wineserver -k >/dev/null 2>&1
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# One run through the launcher with a shell as Wine: CODE, the input, the status, the exact
# output, and whether the report follows.
printf 'in\0put\n' >"$dir/input"
cases=(
  'printf "a\0b\nc"'                 ''             0   'a\0b\nc'  no
  'cat'                               "$dir/input"   0   'in\0put\n' no
  'exit 0'                            ''             0   ''         no
  'echo failed; exit 1'               ''             1   'failed\n' no
  'printf "\0"; exit 2'               ''             2   '\0'       no
  'echo only here >&2; exit 7'        ''             7   ''         yes
  'exit 1'                            ''             1   ''         yes
  'kill -KILL $$'                     ''             137 ''         yes
)
for ((i = 0; i < ${#cases[@]}; i += 5)); do
  code=${cases[i]} input=${cases[i + 1]:-/dev/null} want=${cases[i + 2]}
  printf "${cases[i + 3]}" >"$dir/want"
  WINE64=/bin/bash "$run" -c "$code" <"$input" >"$dir/out" 2>"$dir/err"
  status=$?
  [ "$status" = "$want" ] || fail "$code: status $status, not $want"
  cmp -s "$dir/out" "$dir/want" || fail "$code: output $(od -c "$dir/out" | head -n 2)"
  if grep -q '^wine-run.sh: ' "$dir/err"; then reported=yes; else reported=no; fi
  [ "$reported" = "${cases[i + 4]}" ] || fail "$code: report $reported: $(cat "$dir/err")"
done
# The program's own error output comes first and unchanged.
WINE64=/bin/bash "$run" -c 'echo only here >&2; exit 7' </dev/null >/dev/null 2>"$dir/err"
[ "$(head -n 1 "$dir/err")" = "only here" ] || fail "error output: $(cat "$dir/err")"
grep -q 'status 137 is also what a kill with signal 9 leaves' < <(
  WINE64=/bin/bash "$run" -c 'kill -KILL $$' </dev/null 2>&1) || fail "no word of the signal"
# A megabyte passes whole.
size=$(WINE64=/bin/bash "$run" -c 'head -c 1048576 /dev/zero' </dev/null | wc -c)
[ "$size" -eq 1048576 ] || fail "a megabyte came out as $size bytes"

# The program starts without address-space randomisation, whether its caller has it or not
# (see unrandomise in scripts/wine-state.sh); where the system refuses that, the run goes on
# randomised (tests/scripts/unrandomise-test.sh).
if [ -z "${ORVIX_RANDOMISED:-}" ] && setarch -R true 2>/dev/null; then
  for caller in "" "setarch -R"; do
    personality=$($caller env WINE64=/bin/bash "$run" -c 'cat /proc/self/personality' </dev/null)
    (((0x$personality & 0x0040000) != 0)) || fail "randomised under \"$caller\": $personality"
  done
fi

# Wine's errors get through the quiet default; any other choice of the caller stays.
for debug in "" -all "-all,err+all" "+relay,-all" "-all,warn+seh"; do
  want=$debug
  [ -n "$want" ] && [ "$want" != -all ] || want=-all,err+all
  got=$(WINEDEBUG=$debug WINE64=/bin/bash "$run" -c 'echo "$WINEDEBUG"' </dev/null)
  [ "$got" = "$want" ] || fail "WINEDEBUG \"$debug\" came through as \"$got\""
done

# A stop of the launcher (a script's kill of its pid) ends the program and reports nothing.
WINE64=/bin/bash "$run" -c 'echo $$ >"$0"; exec sleep 60' "$dir/program.pid" \
  </dev/null >/dev/null 2>"$dir/err" &
launcher=$!
for _ in $(seq 100); do [ -s "$dir/program.pid" ] && break; sleep 0.1; done
kill "$launcher"
wait "$launcher"
status=$?
[ "$status" -eq 143 ] || fail "stopped launcher: status $status"
! kill -0 "$(cat "$dir/program.pid")" 2>/dev/null || fail "the program outlived the launcher's stop"
[ ! -s "$dir/err" ] || fail "a stop was reported: $(cat "$dir/err")"

# A desktop of a pool (slot 0, as scripts/test.sh lays it out) with a real X server and Wine
# server.
desktop=$dir/0
mkdir -p "$desktop/prefix"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$desktop/display.new" </dev/null \
  >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$desktop/display.new" ] && break; sleep 0.1; done
echo ":$(tr -d '[:space:]' <"$desktop/display.new")" >"$desktop/display"
source "$src/scripts/wine-state.sh"
export WINEPREFIX=$desktop/prefix
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
wine_note_servers "$xvfb"
read -r server _ <"$desktop/prefix/servers.pid"
[ -n "$server" ] || fail "no pid of the Wine server"
unset WINEPREFIX
silent() {
  ORVIX_DESKTOPS=$dir CTEST_RESOURCE_GROUP_0_DESKTOPS=id:0,slots:1 WINEPREFIX=/elsewhere \
    WINE64=/bin/bash "$run" -c 'exit 3' </dev/null 2>&1
}
report=$(silent)
for line in '^wine-run.sh: -c exit 3$' 'ended with status 3 after [0-9]+\.[0-9]{3} s without a byte' \
  "desktop: slot 0, WINEPREFIX=$desktop/prefix, DISPLAY=$(cat "$desktop/display")\$" \
  "Wine server: pid $server, .* alive at the program's start and is alive now; it holds" \
  "its processes now: .*wineserver[^ ]*\($server\)" \
  "X server: pid $xvfb, .* alive at the program's start and is alive now; 0 clients .* takes a new one: yes"; do
  grep -qE "$line" <<<"$report" || fail "no \"$line\" in: $report"
done
# The servers gone: the next report says so.
WINEPREFIX=$desktop/prefix /usr/lib/wine/wineserver -k >/dev/null 2>&1
WINEPREFIX=$desktop/prefix /usr/lib/wine/wineserver -w >/dev/null 2>&1
kill "$xvfb"
wait "$xvfb" 2>/dev/null
report=$(silent)
for line in "Wine server: pid $server, .* gone at the program's start and is gone now; none holds" \
  "X server: pid $xvfb, .* gone at the program's start and is gone now;"; do
  grep -qE "$line" <<<"$report" || fail "no \"$line\" in: $report"
done

[ "$failures" -eq 0 ] && echo "all passed"
exit $((failures > 0))
