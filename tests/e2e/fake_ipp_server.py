#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
# A print server on a Unix socket that answers as told, for the faults a
# real server cannot be made to show. Every request is read whole (length
# or chunks); the documents' bytes are appended to OUTPUT, and each
# request is logged as "OPERATION(hex)" to OUTPUT.log. Normal answers:
# the printer "Fake" is known and the default, Create-Job makes job 7,
# Send-Document and Cancel-Job succeed. FAULT applies to the first request
# of operation AT (hex, such as 0005 for Create-Job):
#   continue   "100 Continue" every 50 ms, without end
#   endless    a well-formed IPP answer, chunked, one attribute more every
#              50 ms, without end
#   headbyte   one byte of an answer's head every 50 ms, without end
#   401 401n 403 426 500 301
#              that HTTP status (401n: Negotiate); the connection stays
#   nojob      Create-Job answered "successful-ok" without a job id
#   escape     an IPP refusal whose status-message holds escape sequences
#              and runs to 1000 characters
# and these to every answer:
#   chunked    every answer in chunks
#   close      every answer with "Connection: close", then closed
#
#   fake_ipp_server.py SOCKET OUTPUT FAULT AT
import os
import socket
import struct
import sys
import threading
import time

from socket_reader import Closed, Reader

path, output, fault, at = sys.argv[1:5]
at = int(at, 16)
faulted = False
lock = threading.Lock()


def attribute(tag, name, value):
    if isinstance(value, int):
        value = struct.pack(">i", value)
    elif isinstance(value, str):
        value = value.encode()
    return bytes([tag]) + struct.pack(">H", len(name)) + name.encode() + struct.pack(">H", len(value)) + value


def ipp_answer(status, request_id, extra=b""):
    head = struct.pack(">BBHI", 2, 0, status, request_id) + b"\x01"
    head += attribute(0x47, "attributes-charset", "utf-8") + attribute(0x48, "attributes-natural-language", "en")
    return head + extra


def job_group():
    return b"\x02" + attribute(0x21, "job-id", 7) + attribute(0x23, "job-state", 3)


def read_request(reader):
    headers = reader.until(b"\r\n\r\n").lower()
    if b"transfer-encoding: chunked" in headers:
        body = b""
        while True:
            size = int(reader.until(b"\r\n").split(b";")[0], 16)
            if size == 0:
                reader.until(b"\r\n")
                return body
            body += reader.exactly(size + 2)[:-2]
    for line in headers.split(b"\r\n"):
        if line.startswith(b"content-length:"):
            return reader.exactly(int(line.split(b":")[1]))
    return b""


def document_of(body):
    """The bytes after the request's attributes."""
    i = 8
    while i < len(body):
        tag = body[i]
        i += 1
        if tag == 0x03:
            return body[i:]
        if tag < 0x10:
            continue
        name_length = struct.unpack(">H", body[i:i + 2])[0]
        i += 2 + name_length
        value_length = struct.unpack(">H", body[i:i + 2])[0]
        i += 2 + value_length
    return b""


def send_http(client, status, reason, body, fields=b""):
    close = fault == "close"
    head = f"HTTP/1.1 {status} {reason}\r\n".encode() + fields
    if close:
        head += b"Connection: close\r\n"
    if fault == "chunked":
        middle = len(body) // 2
        data = b"".join(b"%x\r\n%s\r\n" % (len(part), part) for part in (body[:middle], body[middle:]) if part)
        client.sendall(head + b"Transfer-Encoding: chunked\r\n\r\n" + data + b"0\r\n\r\n")
    else:
        client.sendall(head + b"Content-Length: %d\r\n\r\n" % len(body) + body)
    return close


def without_end(client, pieces):
    try:
        for piece in pieces:
            client.sendall(piece)
            time.sleep(0.05)
    except OSError:
        pass


def endless_attributes(request_id):
    yield b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
    first = ipp_answer(0, request_id, b"\x04")
    yield b"%x\r\n%s\r\n" % (len(first), first)
    n = 0
    while True:
        n += 1
        piece = attribute(0x41, f"x-more-{n}", "a")
        yield b"%x\r\n%s\r\n" % (len(piece), piece)


def answer(client, operation, request_id):
    """Answers one request; False when the connection is to end."""
    global faulted
    with lock:
        hit = operation == at and not faulted
        if hit:
            faulted = True
    now = fault if hit else None
    if now == "continue":
        without_end(client, iter(lambda: b"HTTP/1.1 100 Continue\r\n\r\n", None))
        return False
    if now == "endless":
        without_end(client, endless_attributes(request_id))
        return False
    if now == "headbyte":
        without_end(client, (bytes([b]) for b in b"HTTP/1.1 200 OK\r\nX-Slow: " + b"a" * 1000000))
        return False
    refusals = {"401": (401, "Unauthorized", b"WWW-Authenticate: Basic realm=\"CUPS\"\r\n"),
                "401n": (401, "Unauthorized", b"WWW-Authenticate: Negotiate\r\n"),
                "403": (403, "Forbidden", b""), "426": (426, "Upgrade Required", b"Upgrade: TLS/1.2,HTTP/1.1\r\n"),
                "500": (500, "Internal Server Error", b""), "301": (301, "Moved Permanently", b"Location: /x\r\n")}
    if now in refusals:
        status, reason, fields = refusals[now]
        return not send_http(client, status, reason, b"<html>" + reason.encode() + b"</html>", fields)
    if now == "escape":
        message = "\x1b]0;owned\x07\x1b[2J\x1b[31mrot" + "x" * 1000
        body = ipp_answer(0x0404, request_id, attribute(0x41, "status-message", message)) + b"\x03"
        return not send_http(client, 200, "OK", body, b"Content-Type: application/ipp\r\n")
    if operation in (0x000b, 0x4001):
        extra = b"\x04" + attribute(0x42, "printer-name", "Fake")
    elif operation == 0x0005:
        extra = b"" if now == "nojob" else job_group()
    elif operation == 0x0006:
        extra = job_group()
    else:
        extra = b""
    body = ipp_answer(0, request_id, extra) + b"\x03"
    return not send_http(client, 200, "OK", body, b"Content-Type: application/ipp\r\n")


def serve(client):
    reader = Reader(client)
    try:
        while True:
            body = read_request(reader)
            operation, request_id = struct.unpack(">HI", body[2:8])
            with open(output + ".log", "a") as log:
                log.write(f"{operation:04x}\n")
            if operation == 0x0006:
                with open(output, "ab") as out:
                    out.write(document_of(body))
            if not answer(client, operation, request_id):
                break
    except (Closed, OSError, struct.error):
        pass
    client.close()


listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind(path)
listener.listen(16)
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
