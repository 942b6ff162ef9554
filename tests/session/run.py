# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs session tests with pytest (Debian's python3-pytest), as CTest calls them: exits 77
with "SKIPPED:" where pytest cannot be had.

    run.py TEST_FILE PYTEST_ARGUMENTS...
"""
import sys


def pytest_or_skip():
    """pytest, or the exit with 77 where it is not installed."""
    try:
        import pytest
    except ImportError:
        print("SKIPPED: pytest (python3-pytest) is not installed")
        sys.exit(77)
    return pytest


def main(arguments, plugins=()):
    return pytest_or_skip().main(["-p", "no:cacheprovider", "-q", "-rs", "-W", "ignore::DeprecationWarning"]
                                 + arguments, plugins=list(plugins))


# Nothing is written into the source tree: no compiled modules beside the tests.
sys.dont_write_bytecode = True
if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
