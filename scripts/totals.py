# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The totals of ctest's JUnit files: each test passed, failed or skipped. A test counts as
skipped only when it skipped itself (SKIP_RETURN_CODE or SKIP_REGULAR_EXPRESSION): one
that could not start, or whose fixture failed, is failed, though the file lists it as
skipped. Prints "FAILED: NAME" and "SKIPPED: NAME: REASON" lines, then "N N N".

    totals.py JUNIT_XML...
"""
import sys
import xml.etree.ElementTree as ET

passed = failed = skipped = 0
for path in sys.argv[1:]:
    suite = path.rsplit("/", 1)[-1].removesuffix(".xml")
    for case in ET.parse(path).getroot().iter("testcase"):
        name = "%s: %s" % (suite, case.get("name"))
        status = case.get("status")
        skip = case.find("skipped")
        if status == "run":
            passed += 1
        elif status == "notrun" and skip is not None and skip.get("message", "").startswith("SKIP_"):
            skipped += 1
            out = case.findtext("system-out") or ""
            why = next((line for line in out.splitlines() if line.startswith("SKIPPED:")), "SKIPPED: (no reason given)")
            print("SKIPPED: %s: %s" % (name, why[len("SKIPPED:"):].strip()))
        else:
            failed += 1
            print("FAILED: %s%s" % (name, "" if skip is None else " (%s)" % skip.get("message")))
print(passed, failed, skipped)
