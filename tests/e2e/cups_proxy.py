#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# A proxy between the meter and a private print server, on Unix sockets,
# that fails the server at one request: the K-th HTTP request it sees
# (counted over all connections, from 1) is
#   stall  held: neither it nor anything after it on that connection is
#          passed on, and the connection stays open
#   drop   answered by closing the connection at once
#   stop   passed on after the server was stopped (SIGSTOP), so that it and
#          every later request wait for a server that does not answer
# Every request is logged as "N METHOD PATH OPERATION" (the IPP operation
# in hex), one line each, to the log file.
#
#   cups_proxy.py LISTEN_SOCKET SERVER_SOCKET K MODE SERVER_PID LOG
import os
import signal
import socket
import sys
import threading

from socket_reader import Closed, Reader

listen_path, server_path, at, mode, server_pid, log_path = sys.argv[1:7]
at = int(at)
count = 0
count_lock = threading.Lock()
log = open(log_path, "a", buffering=1)


def pump(source, target):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            target.sendall(data)
    except OSError:
        pass
    for s in (target,):
        try:
            s.shutdown(socket.SHUT_WR)
        except OSError:
            pass


def body(reader, headers, forward):
    """Passes on one request's body; returns its first four bytes."""
    lower = headers.lower()
    first = b""
    if b"transfer-encoding: chunked" in lower:
        while True:
            size_line = reader.until(b"\r\n")
            forward(size_line)
            size = int(size_line.split(b";")[0], 16)
            if size == 0:
                forward(reader.until(b"\r\n"))
                return first
            chunk = reader.exactly(size + 2)
            if len(first) < 4:
                first += chunk[: 4 - len(first)]
            forward(chunk)
    for line in lower.split(b"\r\n"):
        if line.startswith(b"content-length:"):
            data = reader.exactly(int(line.split(b":")[1]))
            forward(data)
            return data[:4]
    return first


def serve(client):
    global count
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.connect(server_path)
    threading.Thread(target=pump, args=(server, client), daemon=True).start()
    reader = Reader(client)
    held = False

    def forward(data):
        if not held:
            server.sendall(data)

    try:
        while True:
            headers = reader.until(b"\r\n\r\n")
            with count_lock:
                count += 1
                number = count
            request_line = headers.split(b"\r\n")[0].decode(errors="replace")
            if number == at and mode == "drop":
                log.write(f"{number} {request_line} dropped\n")
                client.shutdown(socket.SHUT_RDWR)
                client.close()
                server.close()
                return
            if number == at and mode == "stall":
                held = True
            if number == at and mode == "stop":
                os.kill(int(server_pid), signal.SIGSTOP)
            forward(headers)
            # The operation is known only once the body begins: logged after.
            start = body(reader, headers, forward)
            operation = start[2:4].hex() if len(start) >= 4 else "-"
            log.write(f"{number} {request_line} {operation}{' held' if held else ''}\n")
    except (Closed, OSError):
        pass
    for s in (client, server):
        try:
            s.close()
        except OSError:
            pass


listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(listen_path)
listener.listen(16)
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
