#!/usr/bin/env python3
"""NIST-format DayTime server for the tests, with a clock offset and failure modes.

Every mode listens on its own port of one loopback address:
  13    the line, then close ("*" in the first packet)
  1301  the line without its on-time marker "*", then close
  1302  eight tokens ("UTC(NIST)*" joined), then close
  1303  close without a word
  1304  the line in small pieces with pauses
  1305  the line only after 3 s
  1306  an HTTP/0.9 relay: takes "GET http://host:port/ HTTP/1.0", answers with the raw
        answer of that DayTime server (loopback targets only), no status line
  1307  10 MB without "*", as fast as the client takes them, then close
  1308  a relay like 1306 that puts a status line and 60 KB of headers before the answer,
        in pieces, the empty line that ends them cut in two
  1309  the line one byte at a time, each its own packet
"""
import argparse
import re
import socket
import socketserver
import threading
import time


def nist_line(offset):
    t = time.time() + offset
    whole = int(t)
    if t > whole:
        whole += 1
    advance = round((whole - t) * 1000, 1)
    if advance >= 1000:
        whole -= 1
        advance = 0.0
    tm = time.gmtime(whole)
    mjd = whole // 86400 + 40587
    return "%d %02d-%02d-%02d %02d:%02d:%02d 00 0 0 %.1f UTC(NIST) *" % (
        mjd, tm.tm_year % 100, tm.tm_mon, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
        advance)


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        mode = self.server.mode
        offset = self.server.offset
        sock = self.request
        try:
            if mode == "normal":
                sock.sendall(("\r\n" + nist_line(offset) + "\n").encode())
            elif mode == "nostar":
                sock.sendall(("\r\n" + nist_line(offset)[:-2] + "\n").encode())
            elif mode == "eight":
                sock.sendall(("\r\n" + nist_line(offset)[:-2] + "*\n").encode())
            elif mode == "silent":
                pass
            elif mode == "split":
                data = ("\r\n" + nist_line(offset) + "\n").encode()
                for i in range(0, len(data), 9):
                    sock.sendall(data[i:i + 9])
                    time.sleep(0.05)
            elif mode == "slow":
                time.sleep(3)
                sock.sendall(("\r\n" + nist_line(offset) + "\n").encode())
            elif mode == "relay":
                self.relay(sock)
            elif mode == "flood":
                chunk = b"x" * 65536
                for _ in range(10 * 16):
                    sock.sendall(chunk)
            elif mode == "longheader":
                self.relay(sock, long_header=True)
            elif mode == "trickle":
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                for byte in ("\r\n" + nist_line(offset) + "\n").encode():
                    sock.sendall(bytes([byte]))
                    time.sleep(0.005)
        except OSError:
            pass

    def relay(self, sock, long_header=False):
        sock.settimeout(3)
        request = b""
        while b"\r\n\r\n" not in request and len(request) < 4096:
            chunk = sock.recv(1024)
            if not chunk:
                return
            request += chunk
        m = re.match(rb"GET http://(127\.\d+\.\d+\.\d+):(\d+)/ HTTP/1\.0\r\n\r\n$", request)
        if not m:
            sock.sendall(b"HTTP/1.0 400 Bad Request\r\n\r\n")
            return
        upstream = socket.create_connection((m.group(1).decode(), int(m.group(2))), timeout=3)
        if long_header:
            head = b"HTTP/1.1 200 OK\r\n" + b"".join(
                b"X-Padding-%04d: %s\r\n" % (i, b"p" * 100) for i in range(500)) + b"\r"
            for i in range(0, len(head), 1000):
                sock.sendall(head[i:i + 1000])
            sock.sendall(b"\n")
        with upstream:
            while True:
                chunk = upstream.recv(1024)
                if not chunk:
                    break
                sock.sendall(chunk)


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


MODES = {13: "normal", 1301: "nostar", 1302: "eight", 1303: "silent", 1304: "split",
         1305: "slow", 1306: "relay", 1307: "flood", 1308: "longheader", 1309: "trickle"}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", default="127.0.0.14")
    parser.add_argument("--offset", type=float, default=0.0, help="seconds added to the clock")
    args = parser.parse_args()
    servers = []
    for port, mode in MODES.items():
        server = Server((args.address, port), Handler)
        server.mode = mode
        server.offset = args.offset
        servers.append(server)
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("ready", flush=True)
    threading.Event().wait()


if __name__ == "__main__":
    main()
