#!/usr/bin/env python3
"""A printer device that goes away in the middle of a job.

vanishing_printer.py FIFO COUNT OUT READY: opens the FIFO as its only
reader, shrinks the pipe to one page and fills it with filler but for
COUNT bytes, and creates READY. Once the program has written those COUNT
bytes and waits for room, it takes them, writes them to OUT and closes the
FIFO: the program's next byte finds no reader.
"""
import fcntl
import os
import sys
import termios
import time
import struct

fifo, count, out, ready = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
# Read and write: the open does not wait for a writer, and the filler can go in.
fd = os.open(fifo, os.O_RDWR | os.O_NONBLOCK)
size = fcntl.fcntl(fd, fcntl.F_SETPIPE_SZ, 4096)
filler = size - count
os.write(fd, b"\0" * filler)
open(ready, "w").close()


def waiting():
    return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]


deadline = time.monotonic() + 60
while waiting() < size:
    if time.monotonic() > deadline:
        sys.exit("the program never filled the pipe")
    time.sleep(0.01)
data = b""
while len(data) < size:
    data += os.read(fd, size - len(data))
os.close(fd)
with open(out, "wb") as f:
    f.write(data[filler:])
