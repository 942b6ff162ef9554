# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the program from the keyboard (xdotool) while Orca runs, and compares what Orca
says at each step with the table STEPS. Each step waits until Orca has said its row, or
has been silent for a while after saying something else.

    orca_drive.py SPEECH_LOG APP_NAME
"""
import re
import subprocess
import sys
import time

CAPTION = "Бросание мяча в стенку"

# What Orca says at each step, utterance by utterance, after the keys of that step.
STEPS = [
    ("the window opens on V0", None, []),
    ("20, Tab onto A", ["2", "0", "Tab"], []),
    ("45, Tab onto S", ["4", "5", "Tab"], []),
    ("30, Tab onto H", ["3", "0", "Tab"], []),
    ("3, Tab onto Бросок", ["3", "Tab"], []),
    ("Space on Бросок", ["space"], []),
    ("Tab onto Траектория", ["Tab"], []),
    ("Space on Траектория", ["space"], []),
    ("Tab onto V0, filled", ["Tab"], []),
    ("Tab onto A, filled", ["Tab"], []),
    ("shift+Tab back, abc in V0", ["shift+Tab", "ctrl+a", "a", "b", "c", "Tab", "Tab", "Tab", "Tab"], []),
    ("Space on Бросок: the report", ["space"], []),
    ("Down in the report", ["Tab"], []),
]

SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*)'")


def said(log):
    with open(log, encoding="utf-8", errors="replace") as f:
        return [m.group(1) for m in map(SPEECH.search, f) if m]


def fail(what):
    print("FAIL: " + what, file=sys.stderr)
    sys.exit(1)


def quiet_after(log, start, expected, settle=1.5, bound=12):
    """What Orca said since utterance START: once it matches EXPECTED, or once nothing new
    has come for SETTLE seconds, or after BOUND seconds."""
    end = time.time() + bound
    last, since = None, time.time()
    while time.time() < end:
        now = said(log)[start:]
        if now == expected and expected:
            time.sleep(0.3)
            return said(log)[start:]
        if now != last:
            last, since = now, time.time()
        elif time.time() - since > settle:
            return now
        time.sleep(0.05)
    return said(log)[start:]


log, app = sys.argv[1], sys.argv[2]
win = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % CAPTION],
                     capture_output=True, text=True, timeout=20, check=True).stdout.split()[0]
start = len(said(log))
subprocess.run(["xdotool", "windowfocus", "--sync", win], check=True, timeout=10)
failed = []
for what, keys, expected in STEPS:
    if keys:
        for key in keys:
            subprocess.run(["xdotool", "key", "--delay", "60", key], check=True, timeout=10)
    got = quiet_after(log, start, expected)
    start += len(got)
    print("%s: %s" % (what, " | ".join(got)))
    if got != expected:
        failed.append("%s: Orca said %r, not %r" % (what, got, expected))
for f in failed:
    print("FAIL: " + f, file=sys.stderr)
sys.exit(1 if failed else 0)
