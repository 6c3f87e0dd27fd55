#!/usr/bin/env python3
"""Checks that only the phase table's application starts and stops the
connection's watchers and enables the connection's controls, and that only
the IP changer runs its two schedules.

Usage: phase_table_owners.py [SRC]   (SRC: the source tree, src/ beside tools/)
Prints each write found outside its owner with its file and line; exits 1
when there is one.
"""

import os
import re
import sys

# The main window's timers of the connection's watchers, by the window's names
# and by the engine's, and the one file that may switch them.
WATCHER_TIMERS = ("Timer2", "dialupcheck", "dialupstatus", "rast12", "statuscheck",
                  "autodialstatus", "datecheck", "announcement", "dialDeadline", "dialWatch",
                  "traffic", "statusReport", "dropWatch", "accountCheck")
WATCHER_OWNER = "core/vpn/PhaseDrive.cpp"
# The IP changer's schedules.
SCHEDULE_TIMERS = ("autochangeline", "onechangetime")
SCHEDULE_OWNER = "core/ipchange/IpChanger.cpp"
# The controls the phase table sets, and the one file that writes them.
CONTROLS = ("btn_conn", "btn_disconn", "IPAddrTxt", "AreaTxt2", "routetype", "rb_pptp",
            "rb_lp2p", "sCheckBox1", "cesu", "linenametxt", "linenamesearch", "addgame",
            "btn_speed", "com_game")
CONTROL_OWNER = "core/ui/MainWindowConnectionView.cpp"
# "connect fastest" follows the offer where the fastest row is known.
FASTEST_OWNER = "core/ui/MainWindowModel.cpp"

SET_ENABLED = re.compile(r"SetEnabled\s*\(")
CONTROL_WRITE = re.compile(r"\b(%s)\.enabled\s*=[^=]" % "|".join(CONTROLS))
# Not the state's declaration ("bool vt1Enabled = true;").
TREE_WRITE = re.compile(r"(?<!bool )\b(vt1Enabled)\s*=[^=]")
FASTEST_WRITE = re.compile(r"\bfastestline2?\.enabled\s*=[^=]")


def sources(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, src).replace(os.sep, "/"), path


def check(src):
    """The writes outside their owners, as "file:line: what" texts."""
    problems = []
    for relative, path in sources(src):
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            code = line.split("//", 1)[0]
            where = "%s:%d: " % (relative, number)
            if SET_ENABLED.search(code):
                for timer in WATCHER_TIMERS:
                    if re.search(r"\b%s\b" % timer, code) and relative != WATCHER_OWNER:
                        problems.append(where + "switches the watcher " + timer)
                for timer in SCHEDULE_TIMERS:
                    if re.search(r"\b%s\b" % timer, code) and relative != SCHEDULE_OWNER:
                        problems.append(where + "switches the schedule " + timer)
                # In the connection engine every timer is a watcher's.
                if relative.startswith("core/vpn/") and relative != WATCHER_OWNER:
                    problems.append(where + "switches a timer in the connection engine")
            control = CONTROL_WRITE.search(code) or TREE_WRITE.search(code)
            if control and relative != CONTROL_OWNER:
                problems.append(where + "enables a connection control: " + control.group(1))
            if FASTEST_WRITE.search(code) and relative != FASTEST_OWNER:
                problems.append(where + "enables connect fastest")
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    src = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "src")
    problems = check(src)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
