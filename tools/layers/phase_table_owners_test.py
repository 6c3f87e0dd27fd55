#!/usr/bin/env python3
"""Checks the phase table's owner check on the source tree and on small
fixture trees.

Usage: phase_table_owners_test.py [--xml REPORT]   (REPORT: a JUnit report)
"""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "test-summary"))
import phase_table_owners  # noqa: E402
from junit_report import run_checks  # noqa: E402


def problems_of(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return phase_table_owners.check(root)


class PhaseTableOwnersTest(unittest.TestCase):
    def test_the_source_tree_keeps_the_owners(self):
        self.assertEqual(phase_table_owners.check(os.path.join(HERE, "..", "..", "src")), [])

    def test_the_owners_may_write(self):
        self.assertEqual(problems_of({
            "core/vpn/PhaseDrive.cpp": "timers.dialupstatus.SetEnabled(true);\n",
            "core/ipchange/IpChanger.cpp": "parts_.onechangetime.SetEnabled(false);\n",
            "core/ui/MainWindowConnectionView.cpp": "state_.btn_conn.enabled = offer.connect;\n"
                                                    "state_.vt1Enabled = true;\n",
            "core/ui/MainWindowModel.cpp": "state_.mm1.fastestline.enabled = usable;\n",
        }), [])

    def test_a_write_elsewhere_is_named_with_its_line(self):
        problems = problems_of({
            "core/vpn/DialWatchers.cpp": "// a comment: SetEnabled(\nscope.timers.dialupcheck.SetEnabled(false);\n",
            "core/vpn/Other.cpp": "timer->SetEnabled(false);\n",
            "core/ui/MainWindowModel.cpp": "if (x) state_.btn_disconn.enabled = true;\n"
                                           "state_.vt1Enabled = false;\n",
            "core/ui/SettingsDialogModel.cpp": "timers_[\"autochangeline\"].SetEnabled(true);\n",
            "win32ui/Menus.cpp": "state.taskmenu1.fastestline2.enabled = true;\n",
        })
        self.assertEqual(sorted(problems), sorted([
            "core/vpn/DialWatchers.cpp:2: switches the watcher dialupcheck",
            "core/vpn/DialWatchers.cpp:2: switches a timer in the connection engine",
            "core/vpn/Other.cpp:1: switches a timer in the connection engine",
            "core/ui/MainWindowModel.cpp:1: enables a connection control: btn_disconn",
            "core/ui/MainWindowModel.cpp:2: enables a connection control: vt1Enabled",
            "core/ui/SettingsDialogModel.cpp:1: switches the schedule autochangeline",
            "win32ui/Menus.cpp:1: enables connect fastest",
        ]))

    def test_reading_a_control_is_not_writing_it(self):
        self.assertEqual(problems_of({
            "core/ui/PhaseAgreement.cpp": "expect(state.btn_conn.enabled == offer.connect);\n"
                                          "bool b = state.vt1Enabled == x;\n",
        }), [])


if __name__ == "__main__":
    sys.exit(run_checks(sys.modules[__name__], __doc__, "dezor_phase_table_owners_tests"))
