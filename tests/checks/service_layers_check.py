#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Fails when a service includes the header of a service it does not link.

Each folder below src/services is one service; its CMakeLists.txt names the
libraries it builds and what they link. A file may include the headers of
its own folder and of the folders whose libraries its library links,
directly or through others. A .cpp file is judged by the library it is
built into, a header by every library of its folder. services/services.h,
the whole of a run's state, is for the meter, main and the tests only.
"""
import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1])
services = src / "services"

folder_of = {}   # library -> folder below src/services
links = {}       # library -> libraries it links
sources = {}     # library -> its source file names
for cmake in sorted(services.glob("*/CMakeLists.txt")):
    folder = cmake.parent.name
    text = re.sub(r"#[^\n]*", "", cmake.read_text())
    for name, body in re.findall(r"add_library\(\s*(\S+)\s+([^)]*)\)", text):
        folder_of[name] = folder
        sources[name] = set(body.split()) - {"STATIC", "SHARED", "OBJECT", "INTERFACE"}
    for name, body in re.findall(r"target_link_libraries\(\s*(\S+)\s+([^)]*)\)", text):
        links.setdefault(name, set()).update(body.split())


def reachable(library):
    seen, todo = set(), [library]
    while todo:
        for linked in links.get(todo.pop(), ()):
            if linked not in seen:
                seen.add(linked)
                todo.append(linked)
    return seen


def folders_reached(libraries):
    reached = set()
    for library in libraries:
        reached |= {folder_of[l] for l in reachable(library) if l in folder_of}
    return reached


include = re.compile(r'^\s*#\s*include\s*"services/([^"]+)"', re.M)
failures = []
for path in sorted(services.rglob("*")):
    if path.suffix not in (".h", ".cpp") or path.parent == services:
        continue
    folder = path.parent.relative_to(services).parts[0]
    own = [l for l, f in folder_of.items() if f == folder]
    if path.suffix == ".cpp":
        own = [l for l in own if path.name in sources[l]] or own
    allowed = folders_reached(own) | {folder}
    for target in include.findall(path.read_text()):
        parts = target.split("/")
        if len(parts) == 1:
            failures.append(f"{path.relative_to(src)}: includes services/{target}, every service's state")
        elif parts[0] not in allowed:
            failures.append(f"{path.relative_to(src)}: includes services/{target}, "
                            f"but {' '.join(own)} does not link the {parts[0]} service")

if failures:
    print("service headers that cross the links:", file=sys.stderr)
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
