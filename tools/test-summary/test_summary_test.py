#!/usr/bin/env python3
"""Checks the summary rules of test_summary.py on small fixture build folders.

Usage: test_summary_test.py [--xml REPORT]   (REPORT: a JUnit report of these checks)
"""

import contextlib
import io
import json
import os
import sys
import tempfile
import unittest
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_summary  # noqa: E402
from junit_report import run_checks  # noqa: E402

# A GoogleTest report: three passed, one failed, one skipped, one disabled.
GTEST_REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="6" failures="1" disabled="1" errors="0" name="AllTests">
  <testsuite name="A" tests="6" failures="1" disabled="1" skipped="1" errors="0">
    <testcase name="One" status="run" result="completed" classname="A" />
    <testcase name="Two" status="run" result="completed" classname="A" />
    <testcase name="Three" status="run" result="completed" classname="A" />
    <testcase name="Broken" status="run" result="completed" classname="A">
      <failure message="x.cpp:3&#x0A;Expected equality" type=""/>
    </testcase>
    <testcase name="NeedsServer" status="run" result="skipped" classname="A">
      <skipped message="x.cpp:9&#x0A;no server here"/>
    </testcase>
    <testcase name="DISABLED_Later" status="notrun" result="suppressed" classname="A" />
  </testsuite>
</testsuites>
"""

PASSING_REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="2" failures="0" errors="0">
  <testsuite name="B" tests="2"><testcase name="X" status="run" classname="B"/>
  <testcase name="Y" status="run" classname="B"/></testsuite>
</testsuites>
"""

ALL_SKIPPED_REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="1" failures="0" errors="0">
  <testsuite name="C" tests="1"><testcase name="Z" status="run" result="skipped" classname="C">
  <skipped message="nothing to do"/></testcase></testsuite>
</testsuites>
"""

# A script's report that names only its failed steps.
STEPS_REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="10" failures="1" errors="0" name="walk">
<testsuite name="Walkthrough" tests="10" failures="1">
<testcase name="step"><failure message="login window did not open"/></testcase>
</testsuite></testsuites>
"""


def ctest_case(name, status, skipped=None, output=""):
    skip = f"<skipped message={quoteattr(skipped)}/>" if skipped is not None else ""
    fail = '<failure message=""/>' if status == "fail" else ""
    return (f'<testcase name="{name}" classname="{name}" status="{status}">{skip}{fail}'
            f"<system-out>{output}</system-out></testcase>")


class Preset:
    """A fixture build folder: registered tests, CTest's results, programs' reports."""

    def __init__(self, root, name="p"):
        self.dir = os.path.join(root, name)
        os.makedirs(os.path.join(self.dir, "test-results"))

    def register(self, *names):
        with open(os.path.join(self.dir, "ctest-tests.json"), "w") as f:
            json.dump({"kind": "ctestInfo", "tests": [{"name": n} for n in names]}, f)
        return self

    def ran(self, *cases):
        with open(os.path.join(self.dir, "ctest-results.xml"), "w") as f:
            f.write('<?xml version="1.0"?><testsuite name="x">' + "".join(cases) + "</testsuite>")
        return self

    def report(self, program, text):
        with open(os.path.join(self.dir, "test-results", program + ".xml"), "w") as f:
            f.write(text)
        return self


class TallyPresetTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def counts(self, preset, **kwargs):
        tally = test_summary.tally_preset(preset.dir, **kwargs)
        return (tally.passed, tally.failed, tally.skipped), tally

    def test_program_outcomes(self):
        # (what happens, CTest's entry, the program's report, passed/failed/skipped, a text the summary names)
        cases = [
            ("report counts passed, failed, skipped and disabled cases",
             ctest_case("t", "fail"), GTEST_REPORT, (3, 1, 2), "A.Broken"),
            ("a GoogleTest skip shows its message without the source line",
             ctest_case("t", "fail"), GTEST_REPORT, (3, 1, 2), "A.NeedsServer: no server here"),
            ("CTest's skip code is one skipped case with the printed reason",
             ctest_case("t", "notrun", "SKIP_RETURN_CODE=77", "SKIP: cannot create a network namespace"),
             None, (0, 0, 1), "cannot create a network namespace"),
            ("a crash without a report is a failure",
             ctest_case("t", "fail", output="Segmentation fault"), None, (0, 1, 0), "Segmentation fault"),
            ("a program that passed without a report is a failure",
             ctest_case("t", "run"), None, (0, 1, 0), "left no readable report"),
            ("a missing program is a failure, not a skip",
             ctest_case("t", "notrun", "Unable to find executable"), None, (0, 1, 0), "Unable to find executable"),
            ("a failed exit with a clean report adds a failure",
             ctest_case("t", "fail"), PASSING_REPORT, (2, 1, 0), "report shows none"),
            ("a truncated report is a failure",
             ctest_case("t", "fail"), GTEST_REPORT[:300], (0, 1, 0), "left no readable report"),
            ("a report naming only failed steps counts the rest as passed",
             ctest_case("t", "fail"), STEPS_REPORT, (9, 1, 0), "login window did not open"),
        ]
        for number, (what, ctest, report, expected, named) in enumerate(cases):
            with self.subTest(what):
                # Beside the program under test, one that passes its two cases.
                preset = Preset(self.root, f"p{number}").register("ok", "t")
                preset.ran(ctest_case("ok", "run"), ctest).report("ok", PASSING_REPORT)
                if report is not None:
                    preset.report("t", report)
                counts, tally = self.counts(preset)
                self.assertEqual(counts, (expected[0] + 2, expected[1], expected[2]))
                self.assertIn(named, "\n".join(tally.failures + tally.skips))

    def test_presets_that_ran_nothing_fail(self):
        empty = Preset(self.root, "empty").register().ran()
        self.assertEqual(self.counts(empty)[0], (0, 1, 0))
        no_results = Preset(self.root, "noresults").register("t")
        counts, tally = self.counts(no_results)
        self.assertEqual(counts, (0, 2, 0))  # CTest left nothing, and t did not run
        self.assertIn("t: registered but did not run", tally.failures)
        all_skipped = Preset(self.root, "allskipped").register("t", "ns").ran(
            ctest_case("t", "run"), ctest_case("ns", "notrun", "SKIP_RETURN_CODE=77", "SKIP: no ip"))
        all_skipped.report("t", ALL_SKIPPED_REPORT)
        counts, tally = self.counts(all_skipped)
        self.assertEqual(counts, (0, 1, 2))
        self.assertIn("no test ran in this preset", tally.failures)

    def test_programs_left_out_on_purpose_are_skipped_and_counted_from_another_preset(self):
        other = Preset(self.root, "other").register("unit", "adapters")
        other.report("unit", GTEST_REPORT).report("adapters", PASSING_REPORT)
        # Here "unit" ran with the A.One and A.T* cases filtered out (it ran B.X and B.Y).
        preset = Preset(self.root, "p").register("unit", "adapters", "forgotten")
        preset.ran(ctest_case("unit", "run")).report("unit", PASSING_REPORT)
        not_run = [test_summary.parse_not_run("adapters", "emulated"),
                   test_summary.parse_not_run("unit:A.T*:A.One", "emulated")]
        counts, tally = self.counts(preset, not_run=not_run, other_dirs=[other.dir])
        # unit: 2 passed; adapters: 2 skipped (as many as it has in the other preset);
        # A.One, A.Two, A.Three: 3 skipped; "forgotten" was registered and neither ran
        # nor was left out: a failure.
        self.assertEqual(counts, (2, 1, 5))
        text = "\n".join(tally.skips)
        self.assertIn("adapters: not run (emulated): 2 tests", text)
        self.assertIn("unit: A.T*, A.One not run (emulated): 3 tests", text)
        self.assertIn("forgotten: registered but did not run", tally.failures)


class SummaryLineTest(unittest.TestCase):
    def run_main(self, args):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = test_summary.main(args)
        return status, out.getvalue().splitlines()

    def test_last_line_and_status(self):
        with tempfile.TemporaryDirectory() as root:
            good = Preset(root, "good").register("t").ran(ctest_case("t", "run"))
            good.report("t", PASSING_REPORT)
            skipping = Preset(root, "skipping").register("t", "ns").ran(
                ctest_case("t", "run"), ctest_case("ns", "notrun", "SKIP_RETURN_CODE=77", "SKIP: no ip"))
            skipping.report("t", PASSING_REPORT)
            bad = Preset(root, "bad").register("t").ran(ctest_case("t", "fail"))
            unavailable = Preset(root, "old").register("a", "b", "c")

            status, lines = self.run_main(["--preset", f"good={good.dir}",
                                           "--preset", f"skipping={skipping.dir}",
                                           "--preset", f"old={unavailable.dir}",
                                           "--unavailable", "old=no 32-bit execution"])
            self.assertEqual(status, 0)
            self.assertEqual(lines[-1], "4 passed, 0 failed, 4 skipped")
            self.assertIn("== old: 0 passed, 0 failed, 3 skipped", lines)
            self.assertIn("   skipped ns: SKIP: no ip", lines)

            status, lines = self.run_main(["--preset", f"good={good.dir}", "--preset", f"bad={bad.dir}"])
            self.assertEqual(status, 1)
            self.assertEqual(lines[-1], "2 passed, 1 failed, 0 skipped")

    def test_recorded_figures_are_printed_under_their_preset(self):
        # GoogleTest's property element, an older report's attribute, and a
        # failed case's figures, which show too.
        report = """<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="3" failures="1" errors="0">
  <testsuite name="Soak" tests="3" failures="1">
    <testcase name="Day" status="run" classname="Soak">
      <properties><property name="figures" value="24.0 virtual hours&#x0A;drops 42&#x0A;"/></properties>
    </testcase>
    <testcase name="Old" status="run" classname="Soak" figures="handles 79 / 79"/>
    <testcase name="Flat" status="run" classname="Soak" figures="threads 13 / 15">
      <failure message="threads grew"/>
    </testcase>
  </testsuite>
</testsuites>
"""
        with tempfile.TemporaryDirectory() as root:
            preset = Preset(root, "p").register("soak").ran(ctest_case("soak", "fail")).report("soak", report)
            # Another preset whose run gave the same figures for Day, other ones for Old.
            again = Preset(root, "q").register("soak").ran(ctest_case("soak", "fail"))
            again.report("soak", report.replace("handles 79 / 79", "handles 80 / 80"))
            status, lines = self.run_main(["--preset", f"p={preset.dir}", "--preset", f"q={again.dir}"])
        self.assertEqual(status, 1)
        self.assertEqual(lines[lines.index("   figures soak: Soak.Day") + 1:][:2],
                         ["           24.0 virtual hours", "           drops 42"])
        self.assertIn("   figures soak: Soak.Old", lines)
        self.assertIn("           threads 13 / 15", lines)
        self.assertEqual(lines.count("           24.0 virtual hours"), 1)
        self.assertIn("   figures soak: Soak.Day: as under p", lines)
        self.assertIn("           handles 80 / 80", lines)
        self.assertEqual(lines[-1], "4 passed, 2 failed, 0 skipped")


if __name__ == "__main__":
    sys.exit(run_checks(sys.modules[__name__], __doc__, "test_summary"))
