# How Wine runs here and the state of a Wine prefix's servers. Sourced by scripts/test.sh,
# scripts/screenshots.sh, scripts/desktop.sh and cmake/wine-run.sh, which run Wine unrandomised
# (unrandomise); by scripts/desktop.sh and scripts/wine-env.sh, which note the pids of the
# prefix's Wine server and X server in PREFIX/servers.pid (wine_note_servers); and by
# cmake/wine-run.sh, which reports a program that failed without a byte of output (wine_report).

# unrandomised: this shell, and so every process it starts, runs without address-space
# randomisation. Debian's wine64 comes without Wine's preloader, which keeps the low addresses
# free for Wine; a kernel that places the heap anywhere in a gigabyte after wine64 (as here) now
# and then puts it over 0x7ffe0000, where Wine maps the shared user data, and the program ends
# at once with status 1 ("failed to map the shared user data", hidden by WINEDEBUG=-all): about
# one start in 5,000. Unrandomised, the heap starts right after wine64, far below that page.
unrandomised() {
  local p=
  read -r p </proc/self/personality && (((0x$p & 0x0040000) != 0))
}

# unrandomise COMMAND...: unless this shell runs unrandomised already, replaces it by COMMAND run
# so (a script passes itself: unrandomise bash "$0" "$@"). Where the system refuses (a
# container's seccomp profile refuses the personality: "Operation not permitted"), it returns
# and the caller goes on randomised: one line says so, once for the whole run, since the
# processes it starts learn of the refusal from ORVIX_RANDOMISED.
unrandomise() {
  local refusal
  ! unrandomised || return 0
  [ -z "${ORVIX_RANDOMISED:-}" ] || return 0
  refusal=$(setarch -R true 2>&1) && exec setarch -R "$@"
  export ORVIX_RANDOMISED=1
  echo "Address randomisation stays on, this system refuses to turn it off" \
    "(${refusal//$'\n'/ }): Wine may now and then fail to start a program." >&2
}

# wine_server_pid PREFIX: the pid of the Wine server that holds the prefix's lock.
wine_server_pid() {
  local dir name= dev= ino=
  # Debian's Wine keeps the name of the server's folder in TMPDIR in PREFIX/wineserver (no
  # line end).
  if [ -r "$1/wineserver" ] && { read -r name <"$1/wineserver" || [ -n "$name" ]; }; then
    dir="${TMPDIR:-/tmp}/$name"
  else
    dir="/tmp/.wine-$(id -u)"
  fi
  read -r dev ino < <(stat -c '%d %i' "$1" 2>/dev/null) || return 1
  ino=$(stat -c %i "$dir/server-$(printf '%x-%x' "$dev" "$ino")/lock" 2>/dev/null) || return 1
  # The server holds a POSIX lock on that file as long as it runs.
  awk -v ino="$ino" '$2 == "POSIX" { n = split($6, id, ":"); if (id[n] == ino) { print $5; f = 1; exit } }
    END { exit !f }' /proc/locks
}

# x_server_pid DISPLAY: the pid of the local X server that listens for DISPLAY. An X server
# started with -displayfd leaves no lock file: it is the process that holds the listening socket.
x_server_pid() {
  local n=${1#*:} inodes inode pid comm dirs=()
  n=${n%%.*}
  inodes=$(awk -v n="$n" '$6 == "01" && ($8 == "/tmp/.X11-unix/X" n || $8 == "@/tmp/.X11-unix/X" n) {
    print $7 }' /proc/net/unix)
  for pid in /proc/[0-9]*; do
    read -r comm 2>/dev/null <"$pid/comm" || continue
    case $comm in X*) dirs+=("$pid/fd") ;; esac
  done
  for inode in $inodes; do
    pid=$(find "${dirs[@]}" -lname "socket:\[$inode\]" 2>/dev/null | head -n 1 | cut -d/ -f3)
    [ -z "$pid" ] || { echo "$pid"; return 0; }
  done
  return 1
}

# wine_note_servers X_PID: notes the pids of the Wine server of WINEPREFIX and of its X server.
wine_note_servers() {
  echo "$(wine_server_pid "$WINEPREFIX") $1" >"$WINEPREFIX/servers.pid"
}

# running PID: the process runs (a zombie has ended).
running() {
  local stat=
  [ -n "$1" ] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# alive_or_gone PID
alive_or_gone() {
  if running "$1"; then echo alive; else echo gone; fi
}

# wine_report COMMAND STATUS STARTED SLOT SERVER_PID SERVER_AT_START X_PID X_AT_START
# What can be seen of a program that failed without output: how long it ran (STARTED is the
# launcher's EPOCHREALTIME at the start), where, and what of its desktop lived at the start (the
# noted pids and "alive" or "gone" as the launcher saw them) and lives now. WINEPREFIX and
# DISPLAY are those of the program.
wine_report() {
  local command=$1 status=$2 slot=${4:-none} server=$5 server_start=$6 x=$7 x_start=$8
  local now=$EPOCHREALTIME us holder= line n clients answers pids pid exe
  # The radix of EPOCHREALTIME follows the locale.
  us=$((${now//[.,]/} - ${3//[.,]/}))
  printf 'wine-run.sh: %s\n' "$command"
  printf '  ended with status %s after %d.%03d s without a byte on standard output\n' \
    "$status" $((us / 1000000)) $((us / 1000 % 1000))
  [ "$status" -le 128 ] || printf '  (status %s is also what a kill with signal %s leaves)\n' \
    "$status" $((status - 128))
  echo "  desktop: slot $slot, WINEPREFIX=${WINEPREFIX:-}, DISPLAY=${DISPLAY:-}"

  line="  Wine server:"
  if [ -n "$server" ]; then
    line+=" pid $server, noted at the desktop's start, was $server_start at the program's start"
    line+=" and is $(alive_or_gone "$server") now;"
  fi
  if holder=$(wine_server_pid "${WINEPREFIX:-$HOME/.wine}"); then
    if [ "$holder" = "$server" ]; then
      line+=" it holds the prefix"
    else
      line+=" pid $holder holds the prefix now (since $(ps -o lstart= -p "$holder"))"
    fi
  else
    line+=" none holds the prefix now"
  fi
  echo "$line"
  # Every Wine process that runs in the prefix: the desktop keeper, explorer.exe, services.exe...
  pids=$(grep -lzxF "WINEPREFIX=${WINEPREFIX:-}" /proc/[0-9]*/environ 2>/dev/null |
    cut -d/ -f3 | sort -n) || true
  line="  its processes now:"
  for pid in $pids; do
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
    case $exe in */wine*) line+=" $(cat "/proc/$pid/comm" 2>/dev/null)($pid)" ;; esac
  done
  echo "$line"

  if [ -n "${DISPLAY:-}" ]; then
    n=${DISPLAY#*:}
    n=${n%%.*}
    # Each X client is one connected socket on the server's side of /tmp/.X11-unix/Xn.
    clients=$(awk -v n="$n" '$6 == "03" && ($8 == "/tmp/.X11-unix/X" n || $8 == "@/tmp/.X11-unix/X" n)' \
      /proc/net/unix | wc -l)
    answers=no
    timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1 && answers=yes
    if [ -n "$x" ]; then
      line="  X server: pid $x, noted at the desktop's start, was $x_start at the program's start"
      line+=" and is $(alive_or_gone "$x") now;"
    elif x=$(x_server_pid "$DISPLAY"); then
      line="  X server: pid $x listens;"
    else
      line="  X server: none listens;"
    fi
    echo "$line $clients clients connected; takes a new one: $answers"
  fi
  echo "  machine: load $(cut -d' ' -f1-4 /proc/loadavg)," \
    "$(awk '/^MemAvailable/ { print int($2 / 1024) }' /proc/meminfo) MB of memory available"
}
