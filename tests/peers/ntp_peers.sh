#!/usr/bin/env bash
# NTP servers (chronyd) on loopback addresses, port 123, for the SNTP tests and benchmarks.
#   ntp_peers.sh start DIR ADDR=KIND ...   KIND: a clock offset for libfaketime ("0", "+10s",
#                                          "-2.5s") or "unsynced" (no local reference: the
#                                          server answers leap indicator 3, stratum 0)
#   ntp_peers.sh stop DIR                  stops every server started in DIR, by pid
# chronyd always runs with -x: it must never steer this machine's clock.
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?folder}
shift 2
faketime_lib=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n1 || true)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/peers-common.sh"

stop_all() { peer_stop_all "$dir"/chrony-*.pid; }

case $cmd in
start)
  mkdir -p "$dir"
  stop_all
  for entry in "$@"; do
    addr=${entry%%=*}
    kind=${entry#*=}
    case $addr in 127.*) ;; *) echo "not a loopback address: $addr" >&2; exit 1 ;; esac
    conf="$dir/chrony-$addr.conf"
    {
      echo "port 123"
      echo "bindaddress $addr"
      echo "allow 127.0.0.0/8"
      echo "cmdport 0"
      [ "$kind" = unsynced ] || echo "local stratum 8"
      echo "pidfile $dir/chrony-$addr.pid"
      echo "driftfile $dir/chrony-$addr.drift"
    } >"$conf"
    if [ "$kind" = unsynced ] || [ "$kind" = 0 ]; then
      chronyd -x -u root -f "$conf" -l "$dir/chrony-$addr.log"
    else
      [ -n "$faketime_lib" ] || { echo "libfaketime missing" >&2; exit 1; }
      FAKETIME="$kind" LD_PRELOAD="$faketime_lib" \
        chronyd -x -u root -f "$conf" -l "$dir/chrony-$addr.log"
    fi
  done
  # Ready when every server has written its pid file and answers on its address.
  for entry in "$@"; do
    addr=${entry%%=*}
    for _ in $(seq 100); do
      [ -s "$dir/chrony-$addr.pid" ] && ss -Hlun "src $addr:123" | grep -q . && break
      sleep 0.1
    done
    ss -Hlun "src $addr:123" | grep -q . || { echo "chronyd on $addr did not start" >&2; cat "$dir/chrony-$addr.log" >&2 || true; exit 1; }
  done
  ;;
stop)
  stop_all
  ;;
*)
  echo "usage: $0 start|stop DIR [ADDR=KIND...]" >&2
  exit 2
  ;;
esac
