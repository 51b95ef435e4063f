#!/usr/bin/env python3
"""SOCKS5 proxies that misbehave after a good UDP ASSOCIATE, for the SNTP client's tests.

Each mode listens on its own port of 127.0.0.1. Every one answers the greeting with 05 00 and
the UDP ASSOCIATE with a relay of its own on 127.0.0.1, which forwards nothing; then:
  11082  closes the control connection at once
  11083  closes the control connection 300 ms later, while the client waits for the reply
  11084  keeps the control connection, and answers the client's datagram with a flood of
         relayed datagrams that are no answer to it (another originate timestamp), for 4 s
         or until the client closes the control connection
"""
import argparse
import select
import socket
import socketserver
import struct
import threading
import time

FLOOD_SECONDS = 4.0


def recv_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise OSError("closed")
        data += chunk
    return data


def flood(control, relay):
    relay.settimeout(5)
    try:
        datagram, client = relay.recvfrom(2048)
    except OSError:
        return
    # The header names the server the client asked for: 00 00 00 03 len name port.
    if len(datagram) < 7 or datagram[3] != 3:
        return
    header = datagram[:7 + datagram[4]]
    packet = header + bytes([0x24, 2, 6, 0xEC]) + bytes(44)
    end = time.monotonic() + FLOOD_SECONDS
    while time.monotonic() < end and not select.select([control], [], [], 0)[0]:
        for _ in range(100):
            try:
                relay.sendto(packet, client)
            except OSError:
                pass


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        sock.settimeout(5)
        relay = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        relay.bind(("127.0.0.1", 0))
        try:
            recv_exact(sock, recv_exact(sock, 2)[1])
            sock.sendall(bytes([5, 0]))
            kind = recv_exact(sock, 4)[3]
            size = {1: 4, 4: 16}.get(kind) or recv_exact(sock, 1)[0]
            recv_exact(sock, size + 2)
            port = relay.getsockname()[1]
            sock.sendall(bytes([5, 0, 0, 1, 127, 0, 0, 1]) + struct.pack("!H", port))
            mode = self.server.mode
            if mode == "close":
                return
            if mode == "close_later":
                time.sleep(0.3)
                return
            flood(sock, relay)
        except OSError:
            pass
        finally:
            relay.close()


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


MODES = {11082: "close", 11083: "close_later", 11084: "flood"}


def main():
    argparse.ArgumentParser().parse_args()
    for port, mode in MODES.items():
        server = Server(("127.0.0.1", port), Handler)
        server.mode = mode
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("ready", flush=True)
    threading.Event().wait()


if __name__ == "__main__":
    main()
