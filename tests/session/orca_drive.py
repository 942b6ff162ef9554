# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the program from the keyboard (xdotool) while Orca runs, and compares what Orca
says at each step with the table STEPS. Each step waits until Orca has said its row, or
has said something else and then nothing more for a while.

    orca_drive.py SPEECH_LOG APP_NAME
"""
import re
import subprocess
import sys
import time

CAPTION = "Бросание мяча в стенку"

REPORT = ('"abc" is an invalid float.\n\nPress OK to ignore and risk data corruption.\n'
          'Press Cancel to kill the program.')

# What Orca says at each step, utterance by utterance, after the keys of that step.
STEPS = [
    ("the window opens on V0", [],
     ["Бросание мяча в стенку frame.", "V0, м/с text.", "Начальная скорость мяча."]),
    ("20, Tab onto A, empty", ["2", "0", "Tab"], ["A, град text.", "Угол броска к горизонту."]),
    ("45, Tab onto S, empty", ["4", "5", "Tab"], ["S, м text.", "Расстояние до стенки."]),
    ("30, Tab onto H, empty", ["3", "0", "Tab"], ["H, м text.", "Высота стенки."]),
    ("3, Tab onto Бросок", ["3", "Tab"],
     ["Бросок push button.", "Вычислить высоту мяча у стенки и результат броска."]),
    ("Space on Бросок", ["space"], ["notification L= 7.921 м перелет."]),
    ("Tab onto Траектория", ["Tab"],
     ["Траектория push button.", "Нарисовать траекторию полёта мяча."]),
    # The picture takes no focus; its notification names it and tells of the shot drawn.
    ("Space on Траектория", ["space"],
     ["notification Рисунок «Траектория полёта»",
      "Полёт мяча при V0 = 20 М/с, A= 45 град, S= 30 м, H= 3 м."]),
    # The text as Tab selects it, then the field and its line; Qt 6.4 gives the line's
    # attribute runs one character short, so the line lacks its last character.
    ("Tab onto V0, filled", ["Tab"],
     ["20", "selected", "V0, м/с text.", "2 selected.", "Начальная скорость мяча."]),
    # Orca drops what it had to say of a selection that a later key changes before it spoke:
    # the next keys wait for it.
    ("ctrl+a in V0", ["ctrl+a"], ["entire document selected"]),
    ("abc in V0", ["a", "b", "c"], ["Selection deleted."]),
    ("shift+Tab onto Траектория", ["shift+Tab"],
     ["Траектория push button.", "Нарисовать траекторию полёта мяча."]),
    ("shift+Tab onto Бросок", ["shift+Tab"],
     ["Бросок push button.", "Вычислить высоту мяча у стенки и результат броска."]),
    ("Space on Бросок: the report", ["space"], ["alert ballthrow.", REPORT, "OK push button."]),
    ("Tab onto Cancel", ["Tab"], ["Cancel push button."]),
    ("Tab onto the text", ["Tab"], ["ballthrow read only text.", '"abc" is an invalid float.']),
    ("Down in the text", ["Down"], ["blank"]),
    ("Page Down in the text", ["Next"], ["Press Cancel to kill the program."]),
    ("Tab onto OK", ["Tab"], ["OK push button."]),
]

SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*)$")
# An utterance that runs on over several lines ends with its quote and, often, the voice.
END = re.compile(r"(.*)'(\{.*\})?$")
INDENT = " " * 18


def said(log):
    """Orca's utterances so far, in order."""
    out, lines = [], None
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            start = SPEECH.search(line)
            if start:
                lines = [start.group(1)]
            elif lines is not None and line.startswith(INDENT):
                lines.append(line[len(INDENT):])
            else:
                lines = None
                continue
            end = END.match(lines[-1])
            if end:
                lines[-1] = end.group(1)
                out.append("\n".join(lines))
                lines = None
    return out


def heard(log, start, expected, settle=3, bound=60):
    """What Orca said since utterance START: as soon as it is EXPECTED; once it is no longer
    on the way to EXPECTED and nothing new has come for SETTLE seconds (so that the failure
    shows all of it); or after BOUND seconds."""
    end = time.time() + bound
    last, since = None, time.time()
    while time.time() < end:
        now = said(log)[start:]
        if now == expected:
            return now
        if now != expected[:len(now)]:
            if now != last:
                last, since = now, time.time()
            elif time.time() - since > settle:
                return now
        time.sleep(0.05)
    return said(log)[start:]


log, app = sys.argv[1], sys.argv[2]
win = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % CAPTION],
                     capture_output=True, text=True, timeout=60, check=True).stdout.split()[0]
start = len(said(log))
subprocess.run(["xdotool", "windowfocus", "--sync", win], check=True, timeout=10)
failed = []
for what, keys, expected in STEPS:
    if keys:
        for key in keys:
            subprocess.run(["xdotool", "key", "--delay", "60", key], check=True, timeout=10)
    got = heard(log, start, expected)
    start += len(got)
    print("%s: %r" % (what, got))
    if got != expected:
        failed.append("%s: Orca said %r, not %r" % (what, got, expected))
for f in failed:
    print("FAIL: " + f, file=sys.stderr)
sys.exit(1 if failed else 0)
