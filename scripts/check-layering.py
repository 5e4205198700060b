#!/usr/bin/env python3
"""Checks that every #include "..." of the library's sources points down.

Each folder of the library (one CMake target) may include its own headers,
the public headers ("zvtlhost/...", which name types only) and the headers
of the folders below it: those it links, and theirs in turn. LINKS below is the one list of those
arrows; it follows the DEPS of the folders' CMakeLists.txt. An include of any
other folder of ours (one above, or one beside) is reported as
"FILE:LINE: FOLDER includes TARGET" and the exit status is 1. Includes of
headers outside our folders (the system, the libraries, the generated schema
bindings) are not checked, nor are tests/, testing/ and bench/, which sit on
top of everything.

Usage: check-layering.py [ROOT]   (ROOT: the source tree, default: this one)
"""

import os
import re
import sys

# Folder -> the folders it links directly, bottom layer first.
LINKS = {
    "platform": [],
    "include": [],  # the public headers: they include only each other
    "iolib": ["platform"],
    "printer/core": ["platform"],
    "printer/status": ["printer/core"],
    "printer/media": ["printer/core"],
    "printer/ink": ["printer/core"],
    "printer/maintenance": ["printer/core"],
    "printer/jobs/records": ["printer/media", "printer/core"],
    "printer/jobs": ["printer/jobs/records", "printer/media", "printer/core"],
    "printer/root": ["printer/status", "printer/media", "printer/ink", "printer/maintenance",
                     "printer/jobs", "printer/core"],
    "updaterThread": ["printer/root"],
    "WS/transport": ["printer/root", "platform"],
    "WS/schema": ["printer/root", "platform"],
    "WS/documents": ["WS/schema", "WS/transport"],
    "WS/paper": ["WS/documents", "WS/schema", "WS/transport"],
    "WS/jobs": ["WS/documents", "WS/schema", "WS/transport"],
    "WS/retrieval": ["WS/paper", "WS/jobs", "WS/documents", "WS/schema", "WS/transport",
                     "updaterThread"],
    "vrelkit/Connection": [],
    "rlx": ["updaterThread", "vrelkit/Connection", "printer/root", "printer/core", "platform"],
    "vrelkit/PrinterVrel": ["vrelkit/Connection", "printer/root"],
    "legacy": ["updaterThread", "printer/core", "iolib"],
    "src": ["vrelkit/PrinterVrel", "WS/retrieval", "rlx", "legacy", "updaterThread", "printer/root",
            "platform"],
}

SKIPPED = {"build", "generated", "tests", "testing", "bench", ".git"}
SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(path):
    """The innermost folder of LINKS that holds path, or None."""
    best = None
    for folder in LINKS:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


def below(folder):
    """Every folder that folder may include, itself among them."""
    seen = {folder}
    stack = [folder]
    while stack:
        for link in LINKS[stack.pop()]:
            if link not in seen:
                seen.add(link)
                stack.append(link)
    return seen


def check(root):
    allowed = {folder: below(folder) for folder in LINKS}
    faults = []
    for directory, subdirs, files in os.walk(root):
        relative_dir = os.path.relpath(directory, root)
        if relative_dir == ".":
            subdirs[:] = [d for d in subdirs if d not in SKIPPED and not d.startswith("build-")]
        for name in sorted(files):
            if not SOURCE.search(name):
                continue
            path = os.path.normpath(os.path.join(relative_dir, name))
            source = folder_of(path)
            if source is None:
                continue
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = folder_of(match.group(1))
                    if target is not None and target not in allowed[source]:
                        faults.append("%s:%d: %s includes %s" % (path, number, source, match.group(1)))
    return sorted(faults)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print("layering: %d include(s) point up or sideways; the allowed arrows are LINKS in "
              "scripts/check-layering.py" % len(faults))
        return 1
    print("layering: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
