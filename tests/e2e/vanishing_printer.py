#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""A printer device that goes away in the middle of a job.

vanishing_printer.py FIFO COUNT OUT READY: opens the FIFO as its only
reader, shrinks the pipe to one page and fills it with filler but for
COUNT bytes, and creates READY. Once the program has written those COUNT
bytes and waits for room, it copies them to OUT and closes the FIFO: the
program's next byte finds no reader.
"""
import ctypes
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
# Reading would make room that the program fills before the FIFO is
# closed; tee copies what is waiting without taking it, so the device can
# vanish with the program still blocked.
libc = ctypes.CDLL(None, use_errno=True)
copy_read, copy_write = os.pipe()
fcntl.fcntl(copy_write, fcntl.F_SETPIPE_SZ, size)
if libc.tee(fd, copy_write, size, 0) != size:
    sys.exit(f"tee failed: {os.strerror(ctypes.get_errno())}")
os.close(fd)
os.close(copy_write)
data = b""
while len(data) < size:
    data += os.read(copy_read, size - len(data))
with open(out, "wb") as f:
    f.write(data[filler:])
