#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Fails when the hosts stop sharing one loop, or a room mixes systems.

- The waits are decided in one place: of all sources in src/, only the host
  loop (platform/host/host_loop.cpp) calls nextWait or sleepStep (the
  frame pacer, which defines them, aside); a window system only takes
  events, sleeps and paints.
- No folder of src/platform holds both a source that includes a CUPS header
  and one that includes windows.h: each system's printing and host code
  lives in a room of its own.
"""
import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1])
failures = []
loop = "platform/host/host_loop.cpp"
pacer = {"platform/common/frame_pacer.cpp", "platform/common/frame_pacer.h"}
call = re.compile(r"\b(nextWait|sleepStep)\s*\(")
cups = re.compile(r'^\s*#\s*include\s*<cups/', re.M)
win32 = re.compile(r'^\s*#\s*include\s*<windows\.h>', re.M)

systems = {}  # folder -> the systems its sources include
for path in sorted(src.rglob("*")):
    if path.suffix not in (".cpp", ".h"):
        continue
    name = path.relative_to(src).as_posix()
    text = path.read_text(errors="replace")
    code = re.sub(r"//[^\n]*", "", text)
    if name != loop and name not in pacer and call.search(code):
        failures.append(f"src/{name}: decides a wait (nextWait/sleepStep) outside {loop}")
    found = systems.setdefault(path.parent.relative_to(src).as_posix(), set())
    if cups.search(text):
        found.add("CUPS")
    if win32.search(text):
        found.add("Win32")
for folder, found in sorted(systems.items()):
    if found == {"CUPS", "Win32"}:
        failures.append(f"src/{folder}: holds both CUPS and Win32 sources")

for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
