#!/usr/bin/env python3
"""Sums the test results of one or more build presets into one honest line.

For each preset, `./dev test` leaves in its build folder:
  ctest-tests.json           `ctest --show-only=json-v1`: every registered test
  ctest-results.xml          `ctest --output-junit`: how each test program ended
  test-results/<test>.xml    the JUnit report each test program wrote itself

Rules:
  - A program's report gives its passed, failed and skipped cases (GoogleTest
    skips and disabled tests count as skipped).
  - A program that CTest skipped (its SKIP_RETURN_CODE) counts as one skipped
    case, with the reason it printed.
  - A program that left no readable report counts as one failed case, whatever
    CTest says; so does a program that failed although its report shows no
    failure (a crash after the report, a non-zero exit).
  - A registered program that did not run counts as failed, unless the caller
    named it as not run on purpose (--not-run); then its cases, counted from
    another preset's report of the same program when there is one, are skipped.
  - A preset that registered or ran no test counts as one failed case.
  - A preset the caller names as unavailable (--unavailable) is reported as not
    run, its registered programs counted as skipped.
  - A case that records a property "figures" (a soak's counts, say) has them
    printed under its preset's line, passed or not; figures printed already
    under an earlier preset are named, not printed again.

The last line is "N passed, N failed, N skipped"; the exit status is 0 only when
nothing failed.
"""

import argparse
import fnmatch
import json
import os
import sys
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass, field


@dataclass
class Tally:
    passed: int = 0
    failed: int = 0
    skipped: int = 0
    failures: list = field(default_factory=list)  # "program: case: why"
    skips: list = field(default_factory=list)     # "program: case: why"
    figures: list = field(default_factory=list)   # ("program: case", text)

    def add(self, other):
        self.passed += other.passed
        self.failed += other.failed
        self.skipped += other.skipped
        self.failures += other.failures
        self.skips += other.skips
        self.figures += other.figures

    def fail(self, what):
        self.failed += 1
        self.failures.append(what)

    def skip(self, what, count=1):
        self.skipped += count
        self.skips.append(what)


def first_line(text, limit=160):
    for line in (text or "").splitlines():
        line = line.strip()
        if line:
            return line if len(line) <= limit else line[:limit - 3] + "..."
    return ""


def case_name(case):
    suite = case.get("classname")
    name = case.get("name", "?")
    return f"{suite}.{name}" if suite and suite != name else name


def skip_reason(element):
    # GoogleTest puts "file:line" first and the test's own message after it.
    text = element.get("message") or element.text or ""
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    if len(lines) > 1 and ":" in lines[0] and lines[0].rsplit(":", 1)[-1].isdigit():
        lines = lines[1:]
    return first_line("\n".join(lines)) or "skipped"


def recorded_figures(case):
    """The case's property "figures": GoogleTest writes it as a property element,
    older versions as an attribute of the case."""
    for prop in case.iter("property"):
        if prop.get("name") == "figures":
            return prop.get("value", "")
    return case.get("figures")


def read_report(path, program):
    """The tally of one JUnit report, or None when it is missing or unreadable."""
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    if root.tag not in ("testsuites", "testsuite"):
        return None
    tally = Tally()
    cases = list(root.iter("testcase"))
    failed_cases = 0
    for case in cases:
        figures = recorded_figures(case)
        if figures and figures.strip():
            tally.figures.append((f"{program}: {case_name(case)}", figures))
        problem = case.find("failure")
        if problem is None:
            problem = case.find("error")
        skipped = case.find("skipped")
        if problem is not None:
            failed_cases += 1
            tally.failures.append(f"{program}: {case_name(case)}: "
                                  f"{first_line(problem.get('message') or problem.text) or 'failed'}")
        elif skipped is not None or case.get("result") == "skipped":
            tally.skip(f"{program}: {case_name(case)}: "
                       f"{skip_reason(skipped) if skipped is not None else 'skipped'}")
        elif case.get("status") == "notrun":
            tally.skip(f"{program}: {case_name(case)}: disabled")

    def number(name):
        try:
            return int(root.get(name, "0"))
        except ValueError:
            return 0

    # Some reports list only their failed cases and give the total as an attribute.
    total = max(number("tests"), len(cases))
    tally.failed = max(failed_cases, number("failures") + number("errors"))
    if tally.failed > failed_cases:
        tally.failures.append(f"{program}: {tally.failed - failed_cases} failed case(s) not named in its report")
    tally.passed = max(0, total - tally.failed - tally.skipped)
    return tally


def count_cases(path, patterns):
    """How many cases of a report match one of the GoogleTest-style patterns."""
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    cases = list(root.iter("testcase"))
    if not patterns:
        return len(cases)
    return sum(1 for case in cases
               if any(fnmatch.fnmatchcase(case_name(case), p) for p in patterns))


def read_ctest_results(path):
    """{test: (status, skip message, output)} from CTest's JUnit file, or None."""
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return None
    results = {}
    for case in root.iter("testcase"):
        skipped = case.find("skipped")
        out = case.find("system-out")
        results[case.get("name")] = (case.get("status"),
                                     skipped.get("message", "") if skipped is not None else None,
                                     out.text if out is not None and out.text else "")
    return results


def read_registered(path):
    try:
        with open(path, encoding="utf-8") as f:
            return [test["name"] for test in json.load(f).get("tests", [])]
    except (OSError, ValueError, KeyError, TypeError):
        return None


def printed_skip_reason(output):
    lines = [line.strip() for line in output.splitlines() if line.strip()]
    for line in reversed(lines):
        if "skip" in line.lower():
            return first_line(line)
    return first_line(lines[-1]) if lines else "skipped"


@dataclass
class NotRun:
    """Tests of a preset left out on purpose: a whole program, or some of its cases."""
    program: str
    patterns: list
    reason: str


def parse_not_run(text, reason):
    # "program" or "program:Suite.*:Other.*"
    program, _, patterns = text.partition(":")
    return NotRun(program, [p for p in patterns.split(":") if p], reason)


def counted_elsewhere(not_run, other_dirs):
    for other in other_dirs:
        count = count_cases(os.path.join(other, "test-results", not_run.program + ".xml"),
                            not_run.patterns)
        if count is not None:
            return count
    return None


def tally_preset(build_dir, not_run=(), other_dirs=()):
    tally = Tally()
    registered = read_registered(os.path.join(build_dir, "ctest-tests.json"))
    ran = read_ctest_results(os.path.join(build_dir, "ctest-results.xml"))
    if not registered:
        tally.fail("no test is registered in this preset")
        return tally
    if ran is None:
        ran = {}
        tally.fail("CTest left no results (it did not run or did not finish)")
    whole_programs_left_out = {n.program: n for n in not_run if not n.patterns}
    for program in registered:
        if program not in ran:
            left_out = whole_programs_left_out.get(program)
            if left_out:
                count = counted_elsewhere(left_out, other_dirs)
                tally.skip(f"{program}: not run ({left_out.reason})"
                           + (f": {count} tests" if count is not None else ""),
                           1 if count is None else count)
            else:
                tally.fail(f"{program}: registered but did not run")
            continue
        status, skip_message, output = ran[program]
        if status == "notrun" and skip_message and skip_message.startswith("SKIP_RETURN_CODE"):
            tally.skip(f"{program}: {printed_skip_reason(output)}")
            continue
        if status == "disabled":
            tally.skip(f"{program}: disabled in CTest")
            continue
        report = read_report(os.path.join(build_dir, "test-results", program + ".xml"), program)
        if report is None:
            printed = [line for line in output.splitlines() if line.strip()]
            why = (first_line(skip_message) or (first_line(printed[-1]) if printed else "")
                   or "crashed or timed out")
            tally.fail(f"{program}: left no readable report ({why})")
            continue
        tally.add(report)
        if status != "run" and report.failed == 0:
            tally.fail(f"{program}: ended in failure although its report shows none")
    for left_out in not_run:
        if left_out.patterns and left_out.program in registered:
            count = counted_elsewhere(left_out, other_dirs)
            tally.skip(f"{left_out.program}: {', '.join(left_out.patterns)} not run ({left_out.reason})"
                       + (f": {count} tests" if count is not None else ""),
                       1 if count is None else count)
    if tally.passed + tally.failed == 0:
        tally.fail("no test ran in this preset")
    return tally


def tally_unavailable(build_dir, reason):
    tally = Tally()
    count = len(read_registered(os.path.join(build_dir, "ctest-tests.json")) or [])
    tally.skip(f"{count} test programs not run ({reason})" if count else f"not run ({reason})",
               max(1, count))
    return tally


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preset", action="append", default=[], metavar="NAME=DIR",
                        help="a preset and its build folder, in the order to report")
    parser.add_argument("--not-run", action="append", default=[], metavar="NAME=PROGRAM[:PATTERN...]",
                        help="a program, or some of its cases, left out on purpose in preset NAME")
    parser.add_argument("--not-run-reason", action="append", default=[], metavar="NAME=TEXT",
                        help="why the --not-run tests of preset NAME were left out")
    parser.add_argument("--unavailable", action="append", default=[], metavar="NAME=TEXT",
                        help="preset NAME could not run at all, and why")
    args = parser.parse_args(argv)

    def pairs(values):
        result = []
        for value in values:
            name, sep, rest = value.partition("=")
            if not sep:
                parser.error(f"expected NAME=...: {value}")
            result.append((name, rest))
        return result

    presets = pairs(args.preset)
    if not presets:
        parser.error("no --preset given")
    reasons = dict(pairs(args.not_run_reason))
    unavailable = dict(pairs(args.unavailable))
    not_run = {}
    for name, text in pairs(args.not_run):
        not_run.setdefault(name, []).append(parse_not_run(text, reasons.get(name, "left out here")))

    total = Tally()
    printed_figures = {}  # text: the preset it was printed under
    for name, build_dir in presets:
        if name in unavailable:
            tally = tally_unavailable(build_dir, unavailable[name])
        else:
            others = [d for n, d in presets if n != name]
            tally = tally_preset(build_dir, not_run.get(name, []), others)
        print(f"== {name}: {tally.passed} passed, {tally.failed} failed, {tally.skipped} skipped")
        for line in tally.failures[:40]:
            print(f"   FAILED  {line}")
        if len(tally.failures) > 40:
            print(f"   ... and {len(tally.failures) - 40} more failures")
        for line in tally.skips:
            print(f"   skipped {line}")
        for title, text in tally.figures:
            if text in printed_figures:
                print(f"   figures {title}: as under {printed_figures[text]}")
                continue
            printed_figures[text] = name
            print(f"   figures {title}")
            for line in text.splitlines():
                if line.strip():
                    print(f"           {line.rstrip()}")
        total.add(tally)
    print(f"{total.passed} passed, {total.failed} failed, {total.skipped} skipped")
    sys.stdout.flush()
    return 0 if total.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
