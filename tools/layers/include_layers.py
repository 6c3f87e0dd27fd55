#!/usr/bin/env python3
"""Checks which folder of src/ may include which.

Usage: include_layers.py [SRC]   (SRC: the source tree, src/ next to tools/ by default)

Prints each include that goes against the table below, "file:line: A may not
include B (path)", and exits 1 if there is any; a folder missing from the
table is reported too, so a new folder gets its place in it. The core's
folders also may not include an operating system's headers.
"""

import os
import re
import sys

# Each folder and the folders its files may include (a folder may always
# include its own files). Read from the bottom up: core/base knows nothing,
# the ports know the base types, and the window models and the adapters sit on
# top of the core.
ALLOWED = {
    "core/base": [],
    "core/ports": ["core/base"],
    "core/session": ["core/base"],
    "core/l10n": ["core/base", "core/ports", "core/session"],
    "core/settings": ["core/base", "core/ports", "core/session"],
    "core/lines": ["core/base", "core/l10n", "core/session"],
    "core/diagnostics": ["core/base", "core/lines", "core/ports"],
    "core/latency": ["core/base", "core/l10n", "core/lines", "core/ports", "core/session"],
    "core/netconfig": ["core/base", "core/lines", "core/ports", "core/session"],
    "core/protocol": ["core/base", "core/l10n", "core/lines", "core/ports", "core/session",
                      "core/settings"],
    "core/pages": ["core/base", "core/ports", "core/protocol"],
    "core/vpn": ["core/base", "core/l10n", "core/lines", "core/netconfig", "core/ports",
                 "core/protocol", "core/session", "core/settings"],
    "core/health": ["core/base", "core/l10n", "core/latency", "core/lines", "core/ports",
                    "core/session"],
    "core/ipchange": ["core/base", "core/l10n", "core/lines", "core/netconfig", "core/ports",
                      "core/protocol", "core/session", "core/settings", "core/vpn"],
    "core/ui": ["core/base", "core/diagnostics", "core/health", "core/ipchange", "core/l10n",
                "core/latency", "core/lines", "core/netconfig", "core/pages", "core/ports",
                "core/protocol", "core/session", "core/settings", "core/vpn"],
}
CORE = sorted(ALLOWED)
ALLOWED.update({
    "platform": [],
    "platform/sim": CORE + ["platform"],
    "platform/native": CORE + ["platform"],
    "platform/win32": CORE + ["platform"],
    "win32ui": CORE + ["platform", "platform/win32"],
    "app": CORE + ["platform", "platform/sim", "platform/win32", "win32ui"],
})

TOP_FOLDERS = {folder.split("/")[0] for folder in ALLOWED}

# Headers of an operating system, which no folder of the core includes.
OS_HEADER = re.compile(
    r"(windows|winsock2?|ws2tcpip|iphlpapi|iprtrmib|ras|raserror|wininet|winhttp|winreg|shlobj|"
    r"shellapi|commctrl|objbase|unistd|pthread|dlfcn|netdb|fcntl)\.h$|^(sys|arpa|netinet|linux)/",
    re.IGNORECASE)

PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>")


def folder_of(relative):
    """The table's folder of a path below src/ ("core/vpn/X.h" -> "core/vpn")."""
    parts = relative.split("/")
    if parts[0] in ("core", "platform"):
        return "/".join(parts[:2]) if len(parts) > 2 else parts[0]
    return parts[0] if len(parts) > 1 else ""


def resolve(src, relative, included):
    """The path below src/ of an include: written from src/ ("core/base/Text.h")
    or from the including file's folder ("../win32ui/res/ControlIds.h")."""
    if included.split("/")[0] in TOP_FOLDERS:
        return included
    beside = os.path.normpath(os.path.join(os.path.dirname(relative), included))
    return beside.replace(os.sep, "/")


def check(src):
    """Every breach of the table under `src`, as lines to print."""
    problems = []
    unknown = set()
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".c", ".rc")):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            here = folder_of(relative)
            if here not in ALLOWED:
                unknown.add(here)
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = PROJECT_INCLUDE.match(line)
                    if match:
                        included = resolve(src, relative, match.group(1))
                        target = folder_of(included)
                        if target == here:
                            continue
                        if target not in ALLOWED[here]:
                            problems.append(f"{relative}:{number}: {here} may not include {target} "
                                            f"({included})")
                        continue
                    match = SYSTEM_INCLUDE.match(line)
                    if match and here.startswith("core") and OS_HEADER.search(match.group(1)):
                        problems.append(f"{relative}:{number}: {here} may not include the system "
                                        f"header <{match.group(1)}>")
    for folder in sorted(unknown):
        problems.append(f"{folder or '(top)'}: a folder the layer table does not name; "
                        "give it its place in tools/layers/include_layers.py")
    return problems


def main(argv):
    if len(argv) > 2:
        sys.exit(__doc__)
    src = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                       "..", "..", "src")
    problems = check(src)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
