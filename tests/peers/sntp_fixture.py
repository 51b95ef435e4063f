#!/usr/bin/env python3
"""SNTP server fixture for the replies no real server sends.

    sntp_fixture.py start DIR   serves the cases below on 127.0.0.21 and up, port 123
    sntp_fixture.py stop DIR    stops it by pid

Every "bad, then good" case first sends a bad reply whose clock is 1000 s ahead and 50 ms
later a good reply with the true time: a client that takes the bad one reports about
-1000 s, a client that ignores it reports about 0. The kiss-o'-death cases send a refusal
(stratum 0, a code in the reference id) that a client must heed only when it comes from the
server it asked, as an answer to its request.
"""
import os
import select
import signal
import socket
import struct
import subprocess
import sys
import time

NTP_EPOCH_OFFSET = 2208988800
BAD_OFFSET = 1000.0

# address -> case; the tests name the same addresses.
CASES = {
    "127.0.0.21": "silent",
    "127.0.0.22": "spoofed_port",
    "127.0.0.23": "short",
    "127.0.0.24": "wrong_originate",
    "127.0.0.25": "zero_transmit",
    "127.0.0.26": "kiss_of_death",
    "127.0.0.27": "leap_unsynced",
    "127.0.0.28": "mode_client",
    "127.0.0.29": "version_0",
    "127.0.0.30": "version_5",
    "127.0.0.31": "stratum_16",
    "127.0.0.32": "two_good",
    "127.0.0.33": "long_good",
    "127.0.0.34": "bad_only_kiss",
    "127.0.0.35": "kiss_rstr",
    "127.0.0.36": "kiss_spoofed_port",
    "127.0.0.37": "kiss_wrong_originate",
    "127.0.0.38": "stratum0_address",
}


def ntp_now(offset=0.0):
    t = time.time() + offset + NTP_EPOCH_OFFSET
    sec = int(t)
    frac = int((t - sec) * 2**32) & 0xFFFFFFFF
    return struct.pack("!II", sec, frac)


def reply(request, offset=0.0, li=0, version=4, mode=4, stratum=2, originate=None,
          transmit=None, received=None, refid=b"FIXT"):
    rx = ntp_now(offset) if received is None else received
    head = struct.pack("!BBbb", (li << 6) | (version << 3) | mode, stratum, 6, -20)
    head += struct.pack("!II", 0, 0) + refid
    orig = request[40:48] if originate is None else originate
    tx = ntp_now(offset) if transmit is None else transmit
    return head + rx + orig + rx + tx  # reference time = receive time


def serve(folder):
    socks = {}
    for addr, case in CASES.items():
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        s.bind((addr, 123))
        socks[s] = case
    # Replies that must not count come from a second socket with another port.
    side = {}
    for s in socks:
        o = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        o.bind((s.getsockname()[0], 0))
        side[s] = o
    with open(os.path.join(folder, "sntp_fixture.ready"), "w") as f:
        f.write("ready\n")
    pending = []  # (due, socket, data, peer)
    while True:
        now = time.monotonic()
        timeout = max(0.0, min((p[0] for p in pending), default=now + 1.0) - now)
        readable, _, _ = select.select(list(socks), [], [], timeout)
        for s in readable:
            data, peer = s.recvfrom(2048)
            received = ntp_now()
            if len(data) < 48:
                continue
            case = socks[s]
            good = lambda: reply(data)
            bad = None
            out = s
            if case == "silent":
                continue
            if case == "spoofed_port":
                bad, out = reply(data, BAD_OFFSET), side[s]
            elif case == "short":
                bad = reply(data, BAD_OFFSET)[:47]
            elif case == "wrong_originate":
                orig = bytearray(data[40:48])
                orig[7] ^= 1
                bad = reply(data, BAD_OFFSET, originate=bytes(orig))
            elif case == "zero_transmit":
                bad = reply(data, BAD_OFFSET, transmit=bytes(8))
            elif case == "kiss_of_death":
                bad = reply(data, BAD_OFFSET, stratum=0, refid=b"RATE")
            elif case == "bad_only_kiss":
                bad = reply(data, BAD_OFFSET, stratum=0, refid=b"DENY")
            elif case == "kiss_rstr":  # as servers send it: leap 3, no time in it
                bad = reply(data, li=3, stratum=0, refid=b"RSTR", transmit=bytes(8))
            elif case == "kiss_spoofed_port":
                bad, out = reply(data, BAD_OFFSET, stratum=0, refid=b"DENY"), side[s]
            elif case == "kiss_wrong_originate":
                orig = bytearray(data[40:48])
                orig[7] ^= 1
                bad = reply(data, BAD_OFFSET, stratum=0, refid=b"DENY", originate=bytes(orig))
            elif case == "stratum0_address":
                bad = reply(data, BAD_OFFSET, stratum=0, refid=bytes([127, 0, 0, 1]))
            elif case == "leap_unsynced":
                bad = reply(data, BAD_OFFSET, li=3)
            elif case == "mode_client":
                bad = reply(data, BAD_OFFSET, mode=3)
            elif case == "version_0":
                bad = reply(data, BAD_OFFSET, version=0)
            elif case == "version_5":
                bad = reply(data, BAD_OFFSET, version=5)
            elif case == "stratum_16":
                bad = reply(data, BAD_OFFSET, stratum=16)
            elif case == "two_good":
                s.sendto(good(), peer)
                s.sendto(reply(data, BAD_OFFSET), peer)
                continue
            elif case == "long_good":
                s.sendto(good() + bytes(20), peer)
                continue
            out.sendto(bad, peer)
            if case not in ("bad_only_kiss", "kiss_rstr"):
                pending.append((time.monotonic() + 0.05, s, data, peer, received))
        now = time.monotonic()
        for p in [p for p in pending if p[0] <= now]:
            pending.remove(p)
            p[1].sendto(reply(p[2], received=p[4]), p[3])


def main():
    cmd, folder = sys.argv[1], sys.argv[2]
    pidfile = os.path.join(folder, "sntp_fixture.pid")
    ready = os.path.join(folder, "sntp_fixture.ready")
    if cmd == "serve":
        serve(folder)
    elif cmd == "start":
        os.makedirs(folder, exist_ok=True)
        stop(pidfile)
        if os.path.exists(ready):
            os.remove(ready)
        log = open(os.path.join(folder, "sntp_fixture.log"), "w")
        p = subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", folder],
                             stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                             start_new_session=True)
        with open(pidfile, "w") as f:
            f.write(str(p.pid))
        for _ in range(100):
            if os.path.exists(ready) or p.poll() is not None:
                break
            time.sleep(0.05)
        if not os.path.exists(ready):
            log.close()
            with open(os.path.join(folder, "sntp_fixture.log")) as f:
                sys.stderr.write(f.read())
            stop(pidfile)
            sys.exit("sntp fixture did not start")
    elif cmd == "stop":
        stop(pidfile)
    else:
        sys.exit("usage: sntp_fixture.py start|stop DIR")


def stop(pidfile):
    try:
        with open(pidfile) as f:
            pid = int(f.read().strip())
    except (OSError, ValueError):
        return
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    for _ in range(50):
        if not alive(pid):
            break
        time.sleep(0.05)
    os.remove(pidfile)


def alive(pid):
    """Running and not yet a zombie (an orphan may wait a while to be reaped)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


if __name__ == "__main__":
    main()
