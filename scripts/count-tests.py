#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The MESI simulator authors
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Adds up the tests that the runners' own reports count: CTest's JUnit XML
(--output-junit) and the TAP of Node's test runner (--test-reporter=tap).
Prints "N passed, N failed, N skipped"; exit status 1 if a report cannot be
read.
    count-tests.py REPORT...
"""

import re
import sys
import xml.etree.ElementTree as ElementTree


def junit(path):
    root = ElementTree.parse(path).getroot()
    suites = [root] if root.tag == "testsuite" else root.iter("testsuite")
    passed = failed = skipped = 0
    for suite in suites:
        tests = int(suite.get("tests", 0))
        bad = int(suite.get("failures", 0)) + int(suite.get("errors", 0))
        left = int(suite.get("skipped", 0)) + int(suite.get("disabled", 0))
        passed += tests - bad - left
        failed += bad
        skipped += left
    return passed, failed, skipped


def tap(path):
    # Node's summary, after the tests: "# pass N", "# fail N", "# skipped N".
    with open(path, encoding="utf-8") as report:
        text = report.read()
    counts = dict(re.findall(r"^# (pass|fail|skipped) (\d+)$", text, re.M))
    if "pass" not in counts:
        raise ValueError("no '# pass N' summary")
    return int(counts["pass"]), int(counts.get("fail", 0)), int(counts.get("skipped", 0))


def main():
    totals = [0, 0, 0]
    for path in sys.argv[1:]:
        try:
            counts = junit(path) if path.endswith(".xml") else tap(path)
        except (OSError, ValueError, ElementTree.ParseError) as error:
            print(f"count-tests.py: {path}: {error}", file=sys.stderr)
            return 1
        totals = [total + count for total, count in zip(totals, counts)]
    print("{} passed, {} failed, {} skipped".format(*totals))
    return 0


if __name__ == "__main__":
    sys.exit(main())
