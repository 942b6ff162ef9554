# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""One real-window case of test_realwindow.py, as CTest, the release and the cross scripts
run it: exits 77 with "SKIPPED:" where a tool cannot be had. WORKDIR holds the case's files
(its screenshots, the program's output), emptied first.

    realwindow.py CASE BALLTHROW REFERENCE_TOOL WORKDIR
    realwindow.py --list      the cases, one a line
"""
import os
import sys

sys.dont_write_bytecode = True
import run  # noqa: E402 (after the line above, which keeps it from writing a compiled module)

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "test_realwindow.py")


def main(arguments):
    if arguments == ["--list"]:
        return run.main(["--list", TESTS, "--program", "-"])
    if len(arguments) != 4:
        sys.exit(__doc__.rsplit("\n\n", 1)[1])
    wanted, program, reference, work = arguments
    os.makedirs(os.path.dirname(os.path.abspath(work)), exist_ok=True)  # pytest makes only the last folder
    return run.main([TESTS, "--program", program, "--reference", reference, "--basetemp", work, "--case", wanted])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
