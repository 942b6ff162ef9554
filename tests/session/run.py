# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs session tests with pytest (Debian's python3-pytest), as CTest calls them: exits 77
with "SKIPPED:" where pytest cannot be had.

    run.py TEST_FILE PYTEST_ARGUMENTS...
"""
import sys

try:
    import pytest
except ImportError:
    print("SKIPPED: pytest (python3-pytest) is not installed")
    sys.exit(77)

# Nothing is written into the source tree: no compiled modules beside the tests.
sys.dont_write_bytecode = True
sys.exit(pytest.main(["-p", "no:cacheprovider", "-q", "-rs", "-W", "ignore::DeprecationWarning"] + sys.argv[1:]))
