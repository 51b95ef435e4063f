#!/usr/bin/env bash
# SOCKS5 proxies (danted) with UDP ASSOCIATE on loopback, for the SNTP tests and benchmarks.
#   socks_peers.sh start DIR   127.0.0.1:11080 without authentication,
#                              127.0.0.1:11081 with user name/password (test user below)
#   socks_peers.sh stop DIR    stops both by pid and removes the test user
# Dante checks user name and password against the system's accounts, so the run creates a
# locked-down user of its own (no shell, no home) and removes it again.
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?folder}
user=${ORVIX_SOCKS_USER:-orvixsocks}
password=${ORVIX_SOCKS_PASSWORD:-Pw-4-socks}

here=$(cd "$(dirname "$0")" && pwd)
. "$here/peers-common.sh"

stop_all() { peer_stop_all "$dir"/danted-*.pid; }

write_conf() { # name port method
  cat >"$dir/danted-$1.conf" <<CONF
logoutput: $dir/danted-$1.log
internal: 127.0.0.1 port = $2
external: 127.0.0.1
clientmethod: none
socksmethod: $3
user.privileged: root
user.unprivileged: nobody
client pass {
  from: 127.0.0.0/8 to: 0.0.0.0/0
}
socks pass {
  from: 127.0.0.0/8 to: 127.0.0.0/8
  command: connect udpassociate udpreply bind bindreply
  log: error
}
CONF
}

case $cmd in
start)
  mkdir -p "$dir"
  stop_all
  if ! id "$user" >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  fi
  echo "$user:$password" | chpasswd
  write_conf open 11080 none
  write_conf auth 11081 username
  for name in open auth; do
    danted -D -f "$dir/danted-$name.conf" -p "$dir/danted-$name.pid"
  done
  for port in 11080 11081; do
    for _ in $(seq 100); do ss -Hltn "src 127.0.0.1:$port" | grep -q . && break; sleep 0.1; done
    ss -Hltn "src 127.0.0.1:$port" | grep -q . || { echo "danted on port $port did not start" >&2; exit 1; }
  done
  ;;
stop)
  stop_all
  if id "$user" >/dev/null 2>&1; then userdel "$user" 2>/dev/null || true; fi
  ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac
