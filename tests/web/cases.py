# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""One case of test_page.py or test_orca_page.py, as CTest runs it: exits 77 with "SKIPPED:" where a tool cannot
be had. SITE_FOLDER is the page as scripts/web builds it, DRIVER_STATE what install_driver.py wrote
of the browser driver; WORKDIR holds the case's files (a copy of
the site, the browser's profile and log).

    cases.py NAME SITE_FOLDER DRIVER_STATE UNIT1_UI REFERENCE_TOOL WORKDIR
    cases.py --list      the cases, one a line: NAME NODE_ID
"""
import contextlib
import io
import os
import re
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "session"))
import run  # noqa: E402 (after the lines above: the session room's runner, no compiled module)

TESTS = [os.path.join(HERE, name) for name in ("test_page.py", "test_orca_page.py")]


def name_of(item):
    """web_FUNCTION_PARAMETERS: test_ dropped, the parameters joined by _."""
    function = item.originalname.removeprefix("test_")
    parameters = item.callspec.id if hasattr(item, "callspec") else ""
    return re.sub(r"[^A-Za-z0-9]+", "_", "web_%s_%s" % (function, parameters)).strip("_")


class Cases:
    """Collects each case's name and node id."""

    def __init__(self):
        self.found = []

    def pytest_collection_modifyitems(self, items):
        self.found = [(name_of(item), "%s::%s" % (item.path.name, item.nodeid.split("::", 1)[1])) for item in items]


def main(arguments):
    if arguments == ["--list"]:
        run.need_pytest()
        cases = Cases()
        with contextlib.redirect_stdout(io.StringIO()) as said:
            code = run.pytest_main(TESTS + ["--collect-only", "--site", "-", "--ui", "-"], [cases])
        if code != 0:
            sys.stderr.write(said.getvalue())
            return code
        print("\n".join("%s %s" % case for case in cases.found))
        return 0
    if len(arguments) != 6:
        sys.exit(__doc__.rsplit("\n\n", 1)[1])
    node, site, driver, ui, reference, work = arguments
    os.makedirs(os.path.dirname(os.path.abspath(work)), exist_ok=True)  # pytest makes only the last folder
    return run.main([os.path.join(HERE, node), "--site", site, "--driver", driver, "--ui", ui, "--reference", reference,
                     "--basetemp", work])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
