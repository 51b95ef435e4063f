#!/usr/bin/env bash
# Starts or stops an HTTP proxy for the DayTime tests: squid.sh start|stop DIR
# Own configuration on 127.0.0.1:13128: loopback clients only, DayTime ports only (13 and the
# test servers' 10013-10019), no cache, no ICMP pinger, no name server beyond loopback.
set -euo pipefail
action=$1 dir=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/peers-common.sh"
case $action in
start)
  mkdir -p "$dir"
  peer_stop "$dir/squid.run.pid"
  chmod 777 "$dir" # squid writes its logs as its unprivileged user
  cat >"$dir/squid.conf" <<CONF
http_port 127.0.0.1:13128
acl loopback src 127.0.0.0/8
acl daytime_ports port 13 10013-10019
http_access allow loopback daytime_ports
http_access deny all
cache deny all
cache_mem 8 MB
pid_filename $dir/squid.pid
access_log stdio:$dir/access.log
cache_log $dir/cache.log
cache_store_log none
coredump_dir $dir
cache_effective_user proxy
dns_nameservers 127.0.0.1
pinger_enable off
icp_port 0
htcp_port 0
shutdown_lifetime 0 seconds
CONF
  /usr/sbin/squid -N -f "$dir/squid.conf" >"$dir/squid.out" 2>&1 </dev/null &
  echo $! >"$dir/squid.run.pid"
  peer_wait_port 127.0.0.1 13128 "$dir/squid.run.pid" || { cat "$dir/squid.out" "$dir/cache.log" >&2; exit 1; }
  ;;
stop) peer_stop "$dir/squid.run.pid" ;;
esac
