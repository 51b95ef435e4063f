#!/usr/bin/env python3
"""Plain TCP clients against our own DayTime server: daytime_plain_client.py PORT

From 127.0.0.1 (allowed), once listening only and once sending a line first, the answer must be
CR LF + a NIST line + LF whose moment (MJD, time, less msADV) is within 20 ms of this machine's
clock on arrival, and arrive within 50 ms of the connect. From 127.0.0.2 (not allowed) nothing may arrive and the connection must close
at once. Exit code 0 when all holds."""
import socket
import sys
import time

port = int(sys.argv[1])


def ask(source, request):
    s = socket.socket()
    s.settimeout(5)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    start = time.time()
    if request:
        s.sendall(request)
    data, arrival = b"", None
    while True:
        chunk = s.recv(1024)
        if not chunk:
            break
        if arrival is None:
            arrival = time.time()
        data += chunk
    s.close()
    return data, arrival, time.time() - start


def moment(line):
    tokens = line.split()
    mjd, hms, advance = int(tokens[0]), tokens[2], float(tokens[6])
    h, m, sec = (int(x) for x in hms.split(":"))
    assert tokens[7] == "UTC(NIST)" and tokens[8] == "*", line
    return (mjd - 40587) * 86400 + h * 3600 + m * 60 + sec - advance / 1000


failures = 0
for request in (b"", b"\r\n"):
    start = time.time()
    data, arrival, _ = ask("127.0.0.1", request)
    text = data.decode("ascii")
    ok = text.startswith("\r\n") and text.endswith("\n") and arrival is not None
    error_ms = (moment(text) - arrival) * 1000 if ok else float("nan")
    first_ms = (arrival - start) * 1000 if ok else float("nan")
    ok = ok and abs(error_ms) < 20 and first_ms < 50
    print("request %r: %r, line - arrival %.2f ms, first byte after %.1f ms: %s" % (
        request, text, error_ms, first_ms, "ok" if ok else "FAILED"))
    failures += not ok

data, _, closed = ask("127.0.0.2", b"")
ok = data == b"" and closed < 0.3
print("refused client: %r, closed after %.0f ms: %s" % (data, closed * 1000, "ok" if ok else "FAILED"))
failures += not ok
sys.exit(1 if failures else 0)
