#!/usr/bin/env python3
"""Checks the include-layer check on small fixture source trees.

Usage: include_layers_test.py [--xml REPORT]   (REPORT: a JUnit report of these checks)
"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "test-summary"))
import include_layers  # noqa: E402
from junit_report import run_checks  # noqa: E402


class FixtureTree:
    """A source tree in a temporary folder: {path below src/: file text}."""

    def __init__(self, files):
        self.temp = tempfile.TemporaryDirectory()
        for path, text in files.items():
            full = os.path.join(self.temp.name, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)

    def problems(self):
        return include_layers.check(self.temp.name)

    def close(self):
        self.temp.cleanup()


# A tree that keeps to the layers: each folder includes only what lies below it.
SOUND = {
    "core/base/Text.h": "#pragma once\n#include <string>\n",
    "core/ports/HttpPort.h": '#include "core/base/Text.h"\n',
    "core/session/Session.h": '#include "core/base/Text.h"\n',
    "core/vpn/Engine.h": '#include "core/ports/HttpPort.h"\n#include "core/vpn/Scope.h"\n',
    "core/vpn/Scope.h": '#include "core/session/Session.h"\n',
    "core/ui/Model.h": '#include "core/vpn/Engine.h"\n',
    "platform/win32/Win32Http.cpp": '#include <windows.h>\n#include "core/ports/HttpPort.h"\n',
    "win32ui/res/Dialogs.rc": '#include "ControlIds.h"\n',
    "win32ui/res/ControlIds.h": "#define IDC_X 1\n",
    "app/dezor.rc": '#include "../win32ui/res/ControlIds.h"\n',
}


class IncludeLayersTest(unittest.TestCase):
    def problems_of(self, changes):
        tree = FixtureTree({**SOUND, **changes})
        try:
            return tree.problems()
        finally:
            tree.close()

    def test_a_tree_that_keeps_to_the_layers_passes(self):
        self.assertEqual(self.problems_of({}), [])

    def test_a_planted_back_edge_is_named_with_its_file_and_line(self):
        cases = [
            # (file, text, the folder it may not include)
            ("core/vpn/Scope.h", '#include "core/session/Session.h"\n#include "core/ui/Model.h"\n',
             "core/vpn/Scope.h:2: core/vpn may not include core/ui (core/ui/Model.h)"),
            ("core/ports/HttpPort.h", '#include "core/session/Session.h"\n',
             "core/ports/HttpPort.h:1: core/ports may not include core/session "
             "(core/session/Session.h)"),
            ("core/session/Session.h", '#include "core/netconfig/RouteRecord.h"\n',
             "core/session/Session.h:1: core/session may not include core/netconfig "
             "(core/netconfig/RouteRecord.h)"),
            ("core/base/Text.h", '#include "platform/win32/Win32Http.h"\n',
             "core/base/Text.h:1: core/base may not include platform/win32 "
             "(platform/win32/Win32Http.h)"),
            ("core/ui/Model.h", '#include "win32ui/MainWindow.h"\n',
             "core/ui/Model.h:1: core/ui may not include win32ui (win32ui/MainWindow.h)"),
        ]
        for path, text, problem in cases:
            with self.subTest(path=path):
                self.assertEqual(self.problems_of({path: text}), [problem])

    def test_the_core_includes_no_system_header(self):
        for header in ("windows.h", "Windows.h", "ras.h", "unistd.h", "sys/socket.h"):
            with self.subTest(header=header):
                problems = self.problems_of({"core/vpn/Engine.h": f"#include <{header}>\n"})
                self.assertEqual(problems, [f"core/vpn/Engine.h:1: core/vpn may not include "
                                            f"the system header <{header}>"])

    def test_an_include_written_from_the_files_folder_is_resolved(self):
        problems = self.problems_of({"core/session/Session.h": '#include "../vpn/Engine.h"\n'})
        self.assertEqual(problems, ["core/session/Session.h:1: core/session may not include core/vpn "
                                    "(core/vpn/Engine.h)"])

    def test_a_folder_the_table_does_not_name_is_reported(self):
        problems = self.problems_of({"core/newpart/Thing.h": '#include "core/base/Text.h"\n'})
        self.assertEqual(len(problems), 1)
        self.assertIn("core/newpart: a folder the layer table does not name", problems[0])

    def test_the_command_exits_one_on_a_breach_and_zero_on_the_sound_tree(self):
        for changes, status in (({}, 0), ({"core/base/Text.h": '#include "core/ui/Model.h"\n'}, 1)):
            tree = FixtureTree({**SOUND, **changes})
            try:
                self.assertEqual(include_layers.main(["include_layers.py", tree.temp.name]), status)
            finally:
                tree.close()

    def test_the_projects_own_tree_keeps_to_the_layers(self):
        self.assertEqual(include_layers.check(os.path.join(HERE, "..", "..", "src")), [])


if __name__ == "__main__":
    sys.exit(run_checks(sys.modules[__name__], __doc__, "include_layers"))
