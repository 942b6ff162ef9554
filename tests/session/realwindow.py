# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""One real-window case of test_realwindow.py (by its `case` mark), as CTest, the release and
the cross scripts run it: exits 77 with "SKIPPED:" where a tool cannot be had. WORKDIR holds
the case's files (its screenshots, the program's output), emptied first.

    realwindow.py CASE BALLTHROW REFERENCE_TOOL WORKDIR
    realwindow.py --list      the cases, one a line
"""
import contextlib
import io
import os
import sys

sys.dont_write_bytecode = True
import run  # noqa: E402 (after the line above, which keeps it from writing a compiled module)

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "test_realwindow.py")


def case_of(item):
    return item.get_closest_marker("case").args[0]


class Cases:
    """Collects the name of each case; with WANTED, keeps only that case's test."""

    def __init__(self, wanted=None):
        self.wanted, self.names = wanted, []

    def pytest_collection_modifyitems(self, config, items):
        self.names = [case_of(item) for item in items]
        if self.wanted is None:
            return
        if self.wanted not in self.names:
            raise run.need_pytest().UsageError("no case %s (the cases: %s)" % (self.wanted, " ".join(self.names)))
        config.hook.pytest_deselected(items=[i for i in items if case_of(i) != self.wanted])
        items[:] = [i for i in items if case_of(i) == self.wanted]


def main(arguments):
    if arguments == ["--list"]:
        run.need_pytest()
        cases = Cases()
        with contextlib.redirect_stdout(io.StringIO()) as said:
            code = run.main([TESTS, "--collect-only", "--program", "-"], plugins=[cases])
        if code != 0:
            sys.stderr.write(said.getvalue())
            return code
        print("\n".join(cases.names))
        return 0
    if len(arguments) != 4:
        sys.exit(__doc__.rsplit("\n\n", 1)[1])
    wanted, program, reference, work = arguments
    os.makedirs(os.path.dirname(os.path.abspath(work)), exist_ok=True)  # pytest makes only the last folder
    return run.main([TESTS, "--program", program, "--reference", reference, "--basetemp", work],
                    plugins=[Cases(wanted)])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
