# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The totals of ctest's JUnit files: each test passed, failed or skipped. A test counts as
skipped only when it skipped itself (SKIP_RETURN_CODE or SKIP_REGULAR_EXPRESSION) and said
why on a line "SKIPPED: REASON" (shell/common.sh, tests/session/skips.py; a run of which
only some cases skipped names them there): one that could not start, whose fixture failed,
or that skipped without a reason is failed, though the file lists it as skipped. Prints
"FAILED: NAME" and "SKIPPED: NAME: REASON" lines, then "N N N".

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
            out = case.findtext("system-out") or ""
            why = next((line[len("SKIPPED:"):].strip() for line in out.splitlines() if line.startswith("SKIPPED:")), "")
            if why:
                skipped += 1
                print("SKIPPED: %s: %s" % (name, why))
            else:
                failed += 1
                print("FAILED: %s (skipped without a SKIPPED: line saying why)" % name)
        else:
            failed += 1
            print("FAILED: %s%s" % (name, "" if skip is None else " (%s)" % skip.get("message")))
print(passed, failed, skipped)
