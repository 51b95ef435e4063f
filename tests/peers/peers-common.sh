# Shared by the peer scripts: wait for a listening port, stop peers by their pid files.

# peer_wait_port ADDRESS PORT PIDFILE: up to 10 s until the port accepts connections.
peer_wait_port() {
  local i
  for i in $(seq 100); do
    if ! kill -0 "$(cat "$3")" 2>/dev/null; then
      echo "peer of $3 ended early" >&2
      return 1
    fi
    if /usr/bin/python3 -c "import socket,sys; socket.create_connection(('$1',$2),0.2).close()" \
      2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  echo "nothing listens on $1:$2" >&2
  return 1
}

# peer_stop PIDFILE: TERM, then KILL after 5 s; removes the pid file.
peer_stop() {
  local pid i
  [ -f "$1" ] || return 0
  pid=$(cat "$1")
  rm -f "$1"
  kill "$pid" 2>/dev/null || return 0
  for i in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

# peer_alive PID: running and not yet a zombie (an orphan may wait a while to be reaped).
peer_alive() {
  local state
  state=$(sed -n 's/^.*) \([A-Z]\).*$/\1/p' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# peer_stop_all PIDFILE...: TERM to each, waits up to 5 s for it to end; removes the pid files.
peer_stop_all() {
  local pidfile pid
  for pidfile in "$@"; do
    [ -e "$pidfile" ] || continue
    pid=$(cat "$pidfile" 2>/dev/null || true)
    if [ -n "$pid" ] && peer_alive "$pid"; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do peer_alive "$pid" || break; sleep 0.1; done
    fi
    rm -f "$pidfile"
  done
}
