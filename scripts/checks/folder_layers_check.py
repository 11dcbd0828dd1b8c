#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Fails when the folders of src/services and src/platform stop being rooms
on floors.

Each folder below src/services and src/platform, at any depth, builds exactly
one library (its CMakeLists.txt): a room, whose files are those directly in
it; a room inside another (platform/printing/cups) is a room of its own. A
file may include the headers of its own room, of the face (the headers
directly in src/platform), and of the rooms whose libraries its room's
library links, directly or through others. The
folders' includes, as arrows, run one way: no folder reaches itself again.
services/services.h, the whole of a run's state, is for the meter, main and
the tests only, and the services see the platform only through its face.
"""
import pathlib
import re
import sys

src = pathlib.Path(sys.argv[1])
failures = []

library_of = {}  # "services/screen", "platform/printing/cups" -> its library
links = {}       # library -> the libraries it links
for top in ("services", "platform"):
    for folder in sorted(p for p in (src / top).rglob("*") if p.is_dir()):
        name = folder.relative_to(src).as_posix()
        cmake = folder / "CMakeLists.txt"
        text = re.sub(r"#[^\n]*", "", cmake.read_text()) if cmake.exists() else ""
        built = re.findall(r"add_library\(\s*(\S+)", text)
        if len(built) != 1:
            failures.append(f"src/{name}: builds {len(built)} libraries, not one")
            continue
        library_of[name] = built[0]
        for target, body in re.findall(r"target_link_libraries\(\s*(\S+)\s+([^)]*)\)", text):
            links.setdefault(target, set()).update(body.split())
folder_of = {library: folder for folder, library in library_of.items()}


def reachable(library):
    seen, todo = set(), [library]
    while todo:
        for linked in links.get(todo.pop(), ()):
            if linked not in seen:
                seen.add(linked)
                todo.append(linked)
    return {folder_of[l] for l in seen if l in folder_of}


def room_of(header):
    """The room a header lies in: its deepest folder that is a room."""
    folder = header.rsplit("/", 1)[0]
    while folder not in library_of and folder.count("/") > 1:
        folder = folder.rsplit("/", 1)[0]
    return folder


include = re.compile(r'^\s*#\s*include\s*"((?:services|platform)/[^"]+)"', re.M)
arrows = {folder: set() for folder in library_of}
for folder in library_of:
    allowed = reachable(library_of[folder]) | {folder}
    for path in sorted((src / folder).iterdir()):
        if path.suffix not in (".h", ".cpp"):
            continue
        for target in include.findall(path.read_text()):
            parts = target.split("/")
            where = path.relative_to(src)
            if len(parts) == 2:
                if parts[0] == "services":
                    failures.append(f"{where}: includes {target}, every service's state")
                continue  # the platform's face
            other = room_of(target)
            if folder.startswith("services/") and other.startswith("platform/"):
                failures.append(f"{where}: includes {target}; services see only the platform's face")
            elif other not in allowed:
                failures.append(f"{where}: includes {target}, but {library_of[folder]} does not link "
                                f"{library_of.get(other, other)}")
            if other != folder:
                arrows[folder].add(other)


def cycle_from(start):
    path, todo = [], [(start, iter(sorted(arrows.get(start, ()))))]
    on_path = {start}
    path.append(start)
    while todo:
        folder, children = todo[-1]
        child = next(children, None)
        if child is None:
            todo.pop()
            on_path.discard(path.pop())
        elif child == start:
            return path + [start]
        elif child not in on_path and child in arrows:
            on_path.add(child)
            path.append(child)
            todo.append((child, iter(sorted(arrows[child]))))
    return None


for folder in sorted(arrows):
    cycle = cycle_from(folder)
    if cycle:
        failures.append("an arrow runs back up: " + " -> ".join(cycle))
        break

if failures:
    print("folders that are not one library on one floor:", file=sys.stderr)
    print("\n".join(failures), file=sys.stderr)
    sys.exit(1)
