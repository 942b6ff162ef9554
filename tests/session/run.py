# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs session tests with pytest (Debian's python3-pytest), as CTest calls them: skips
(skips.py) where pytest cannot be had.

    run.py TEST_FILE... PYTEST_ARGUMENTS... [--case CASE]   that case only
    run.py --list TEST_FILE... PYTEST_ARGUMENTS...          the cases, one a line

A case is a test by its name without test_ and with hyphens for underscores, or a row of a
table of cases by the row's id.
"""
import contextlib
import io
import sys

# Nothing is written into the source tree: no compiled modules beside the tests.
sys.dont_write_bytecode = True
from skips import need_pytest  # noqa: E402 (after the line above)


def case_of(item):
    """The name of a collected test's case."""
    callspec = getattr(item, "callspec", None)
    return callspec.id if callspec else item.originalname.removeprefix("test_").replace("_", "-")


class Cases:
    """Collects the name of each case; with WANTED, keeps only that case's test."""

    def __init__(self, wanted=None):
        self.wanted, self.names = wanted, []

    def pytest_collection_modifyitems(self, config, items):
        self.names = [case_of(item) for item in items]
        if self.wanted is None:
            return
        if self.wanted not in self.names:
            raise need_pytest().UsageError("no case %s (the cases: %s)" % (self.wanted, " ".join(self.names)))
        config.hook.pytest_deselected(items=[i for i in items if case_of(i) != self.wanted])
        items[:] = [i for i in items if case_of(i) == self.wanted]


def pytest_main(arguments, plugins):
    return need_pytest().main(["-p", "no:cacheprovider", "-q", "-rs", "-W", "ignore::DeprecationWarning"]
                                 + arguments, plugins=list(plugins))


def main(arguments):
    arguments = list(arguments)
    if arguments[:1] == ["--list"]:
        need_pytest()  # its word on stdout, not taken in below
        cases = Cases()
        with contextlib.redirect_stdout(io.StringIO()) as said:
            code = pytest_main(arguments[1:] + ["--collect-only"], [cases])
        if code != 0:
            sys.stderr.write(said.getvalue())
            return code
        print("\n".join(cases.names))
        return 0
    wanted = None
    if "--case" in arguments:
        at = arguments.index("--case")
        wanted = arguments[at + 1]
        del arguments[at:at + 2]
    return pytest_main(arguments, [Cases(wanted)])

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
