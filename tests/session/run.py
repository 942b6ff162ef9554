# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs session tests with pytest (Debian's python3-pytest), as CTest calls them: skips
(skips.py) where pytest cannot be had.

    run.py TEST_FILE PYTEST_ARGUMENTS...
"""
import sys

# Nothing is written into the source tree: no compiled modules beside the tests.
sys.dont_write_bytecode = True
from skips import need_pytest  # noqa: E402 (after the line above)


def main(arguments, plugins=()):
    return need_pytest().main(["-p", "no:cacheprovider", "-q", "-rs", "-W", "ignore::DeprecationWarning"]
                                 + arguments, plugins=list(plugins))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
