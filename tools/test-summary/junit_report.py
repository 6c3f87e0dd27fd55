"""Runs a script's unittest checks and writes their JUnit report, so that
./dev test's summary counts them like every other test program."""

import sys
import unittest
from xml.sax.saxutils import quoteattr


def write_junit(path, result, tests, name):
    problems = {test.id(): ("failure", text) for test, text in result.failures}
    problems.update({test.id(): ("error", text) for test, text in result.errors})
    problems.update({test.id(): ("skipped", text) for test, text in result.skipped})
    failed = sum(1 for kind, _ in problems.values() if kind != "skipped")
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
        f.write(f'<testsuites tests="{len(tests)}" failures="{failed}" errors="0" name={quoteattr(name)}>\n')
        f.write(f'<testsuite name={quoteattr(name)} tests="{len(tests)}" failures="{failed}">\n')
        for test in tests:
            suite, _, case = test.id().rpartition(".")
            f.write(f"<testcase classname={quoteattr(suite)} name={quoteattr(case)}>")
            if test.id() in problems:
                kind, text = problems[test.id()]
                f.write(f"<{kind} message={quoteattr(text[-2000:])}/>")
            f.write("</testcase>\n")
        f.write("</testsuite></testsuites>\n")


def all_tests(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from all_tests(item)
        else:
            yield item


def run_checks(module, usage, name):
    """Runs the checks of `module`; argv may name a report ("--xml REPORT").
    Returns the exit status."""
    report = None
    if len(sys.argv) == 3 and sys.argv[1] == "--xml":
        report = sys.argv[2]
    elif len(sys.argv) != 1:
        sys.exit(usage)
    suite = unittest.defaultTestLoader.loadTestsFromModule(module)
    tests = list(all_tests(suite))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if report:
        write_junit(report, result, tests, name)
    return 0 if result.wasSuccessful() else 1
