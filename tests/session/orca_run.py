# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs Orca with its debug output in DEBUG_FILE, written line by line: Orca opens the file
block-buffered, and what is buffered is lost when it is ended. Orca refuses to start while
any other Orca of the user runs on the machine (pgrep -u UID -x orca), such as another
test's in its own private session: here it is shown only those of its own D-Bus session.

    orca_run.py DEBUG_FILE ORCA_OPTIONS...
"""
import builtins
import os
import runpy
import shutil
import subprocess
import sys

debug_file = sys.argv[1]
real_open = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, 1, "utf-8")
    return real_open(file, mode, *args, **kwargs)


real_popen = subprocess.Popen
session = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "").encode()


def in_this_session(pid):
    try:
        with real_open("/proc/%s/environ" % pid, "rb") as f:
            return b"DBUS_SESSION_BUS_ADDRESS=" + session in f.read().split(b"\0")
    except OSError:
        return False


# Orca's own check for another Orca (pgrep ... -x orca) shown only the Orcas of this D-Bus
# session: other runs on the machine, even in the same process session, have buses of their own.
def popen_in_this_session(args, *rest, **kwargs):
    if isinstance(args, str) and args.startswith("pgrep ") and args.endswith(" -x orca"):
        pids = real_popen(args, *rest, **kwargs).communicate()[0].split()
        mine = [p.decode() for p in pids if in_this_session(p.decode())]
        return real_popen(["printf", "%s\\n"] + mine if mine else ["true"], *rest,
                          **dict(kwargs, shell=False))
    return real_popen(args, *rest, **kwargs)


builtins.open = open_line_buffered
subprocess.Popen = popen_in_this_session
sys.argv = ["orca", "--debug-file", debug_file] + sys.argv[2:]
runpy.run_path(shutil.which("orca"), run_name="__main__")
