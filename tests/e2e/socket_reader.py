# SPDX-License-Identifier: GPL-2.0-or-later
# The bytes of a socket, read as far as asked, for the test servers
# (cups_proxy.py, fake_ipp_server.py).


class Closed(Exception):
    pass


class Reader:
    """A socket's bytes, read as far as asked; what was read beyond is
    kept for the next ask."""

    def __init__(self, sock):
        self.sock = sock
        self.buffer = b""

    def fill(self):
        data = self.sock.recv(65536)
        if not data:
            raise Closed()
        self.buffer += data

    def until(self, marker):
        while marker not in self.buffer:
            self.fill()
        end = self.buffer.index(marker) + len(marker)
        part, self.buffer = self.buffer[:end], self.buffer[end:]
        return part

    def exactly(self, n):
        while len(self.buffer) < n:
            self.fill()
        part, self.buffer = self.buffer[:n], self.buffer[n:]
        return part
