# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program with a real screen reader: Orca, headless on the private Xvfb in the private
D-Bus session, the window driven from the keyboard (xdotool); what Orca says at each step
is compared with the table STEPS. Orca writes each utterance to its debug file before it
looks for a speech server, so none is needed. Each step waits until Orca has said its row,
or has said something else and then nothing more for a while.

    /usr/bin/python3 tests/session/run.py tests/session/test_orca.py --program BALLTHROW --platform x11
"""
import os
import re
import shutil
import subprocess
import time
from pathlib import Path
from types import SimpleNamespace

import pytest

from conftest import CAPTION, DEADLINE, launch, need, stop, wait_for

REPORT = ('"abc" is an invalid float.\n\nPress OK to ignore and risk data corruption.\n'
          'Press Cancel to kill the program.')


def orca_version():
    """Orca's major version; None where it is not installed (the fixture then skips)."""
    if shutil.which("orca") is None:
        return None
    out = subprocess.run(["orca", "--version"], capture_output=True, text=True, timeout=20).stdout
    return int(re.search(r"(\d+)\.", out).group(1))


ORCA = orca_version()


class Either(tuple):
    """Where Orca words one step in either of two ways, both right, by its own timing."""

    def __new__(cls, *choices):
        return super().__new__(cls, choices)


def by_orca(orca43, orca48):
    """Where the two Orcas say the same thing differently: Orca 43 (Debian 12, with Qt 6.4)
    and Orca 48 (Debian 13, with Qt 6.8)."""
    return orca43 if ORCA is not None and ORCA < 48 else orca48


BUTTON = by_orca("push button", "button")

# What Orca says at each step, utterance by utterance, after the keys of that step. PASTE
# puts its text on the clipboard and presses Ctrl+V, Ctrl held until Orca has taken the
# text's insertion (Orca takes the cause of an insertion from the keys held as it handles
# it; a Ctrl let go first leaves it with none, and it says nothing).
FLIGHT = ("Траектория поднимается до 10.2 м над отметкой 20.4 м, пересекает стенку на высоте 7.9 м, "
          "ниже её верха (9 м), уходит за правый край рисунка на высоте 1.3 м")
PASTE = object()
# Orca's own timing, which no event tells, so that the case lets it pass by the clock, a
# margin (PAST) longer: a key pressed again within DOUBLE_PRESS seconds is a double press
# of it; an insertion within CLIPBOARD_CHANGE seconds of a change of the clipboard (Orca 48)
# is taken for part of that change.
DOUBLE_PRESS, CLIPBOARD_CHANGE, PAST = 0.5, 1.0, 0.3
# A pause past DOUBLE_PRESS: the next key is pressed afresh, not as the second press of the
# one before.
FRESH = object()


class Held(tuple):
    """The first key held while each of the others is pressed and let go."""

    def __new__(cls, held, *taps):
        return super().__new__(cls, (held,) + taps)


OPENED = [by_orca("Бросание мяча в стенку frame.", "Бросание мяча в стенку frame"), "V0, м/с text.",
          "Начальная скорость мяча."]
STEPS = [
    # Orca already listens as the window opens (the program fixture waits for it).
    ("the window opens on V0", [], OPENED),
    ("Tab onto A, empty", ["Tab"], ["A, град text.", "Угол броска к горизонту."]),
    ("shift+Tab onto V0, empty", ["shift+Tab"], ["V0, м/с text.", "Начальная скорость мяча."]),
    ("20, Tab onto A, empty", ["2", "0", "Tab"], ["A, град text.", "Угол броска к горизонту."]),
    ("45, Tab onto S, empty", ["4", "5", "Tab"], ["S, м text.", "Расстояние до стенки."]),
    # Orca says that something was pasted, not what: the results below show it was 30.
    ("30 pasted", [(PASTE, "30")], ["Pasted contents from clipboard."]),
    ("Tab onto H, empty", ["Tab"], ["H, м text.", "Высота стенки."]),
    ("3, Tab onto Бросок", ["3", "Tab"],
     ["Бросок %s." % BUTTON, "Вычислить высоту мяча у стенки и результат броска."]),
    # A notification on Qt 6.4, an announcement on Qt 6.8.
    ("Space on Бросок", ["space"], by_orca(["notification L= 7.921 м перелет."], ["L= 7.921 м перелет"])),
    # Where am I: the button as on entering it, not the result.
    ("where am I on Бросок", ["KP_Enter"],
     by_orca(["Бросок push button Вычислить высоту мяча у стенки и результат броска."],
             ["Бросок button.", "Вычислить высоту мяча у стенки и результат броска."])),
    # Insert+KP_Enter says the window's title; KP_Enter twice with Insert held, the status
    # bar: the results again.
    ("the status bar", [FRESH, Held("Insert", "KP_Enter", "KP_Enter")],
     ["Бросание мяча в стенку", by_orca("L= 7.921 м перелет statusbar.", "L= 7.921 м перелет status bar")]),
    ("Tab onto Траектория", ["Tab"],
     ["Траектория %s." % BUTTON, "Нарисовать траекторию полёта мяча."]),
    # The picture takes no focus; its notification names it and tells what it shows, or
    # the announcement says both.
    ("Space on Траектория", ["space"],
     by_orca(["notification Рисунок «Траектория полёта»", FLIGHT + "."],
             ["Рисунок «Траектория полёта». " + FLIGHT + "."])),
    # Flat review (numeric keypad, Num Lock off): the line of the focus, the line above it,
    # then down two lines: the results read once, L on its line and the verdict on the next.
    ("flat review: the line of Траектория", ["KP_Up"], ["Траектория"]),
    ("flat review: the line above", ["KP_Home"], ["L= 7.921 м"]),
    ("flat review: the line below", ["KP_Prior"], ["Траектория"]),
    ("flat review: the next line below", [FRESH, "KP_Prior"], ["перелет"]),
    # Orca 43 on Qt 6.4: the text as Tab selects it, then the field and its line; Qt 6.4 gives
    # the line's attribute runs one character short, so the line lacks its last character.
    ("Tab onto V0, filled", ["Tab"],
     by_orca(["20", "selected", "V0, м/с text.", "2 selected.", "Начальная скорость мяча."],
             ["V0, м/с text.", "20 selected.", "Начальная скорость мяча."])),
    # Tab has selected the whole text already: abc replaces it. (ctrl+a first would be
    # spoken only where Orca still held the selection Qt 6.4 gives one character short,
    # which depends on how soon it asked.)
    # Orca 48 says that the selection went, or nothing, by how soon it looks.
    ("abc in V0", ["a", "b", "c"], by_orca(["Selection deleted."], Either([], ["Text unselected."]))),
    ("shift+Tab onto Траектория", ["shift+Tab"],
     ["Траектория %s." % BUTTON, "Нарисовать траекторию полёта мяча."]),
    ("shift+Tab onto Бросок", ["shift+Tab"],
     ["Бросок %s." % BUTTON, "Вычислить высоту мяча у стенки и результат броска."]),
    ("Space on Бросок: the report", ["space"], ["alert ballthrow.", REPORT, "OK %s." % BUTTON]),
    ("Tab onto Cancel", ["Tab"], ["Cancel %s." % BUTTON]),
    ("Tab onto the text", ["Tab"], ["ballthrow read only text.", '"abc" is an invalid float.']),
    ("Down in the text", ["Down"], ["blank"]),
    ("Page Down in the text", ["Next"], ["Press Cancel to kill the program."]),
    ("Tab onto OK", ["Tab"], ["OK %s." % BUTTON]),
]

SPEECH = re.compile(r" - SPEECH OUTPUT: '(.*)$")
# An utterance that runs on over several lines ends with its quote and, often, the voice.
# Orca 48 writes a space before the voice.
END = re.compile(r"(.*)' ?(\[?\{.*\}\]?)?$")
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


def matches(got, expected):
    return got in expected if isinstance(expected, Either) else got == expected


def heard(log, start, expected, settle=3, bound=60):
    """What Orca said since utterance START: as soon as it is what is EXPECTED and could not
    go on to another choice of EITHER; once it is one choice and nothing new has come for
    SETTLE seconds; once it is on the way to no choice and nothing new has come for SETTLE
    seconds (so that the failure shows all of it); or after BOUND seconds."""
    choices = expected if isinstance(expected, Either) else (expected,)
    end = time.time() + bound
    last, since = None, time.time()
    while time.time() < end:
        now = said(log)[start:]
        if now != last:
            last, since = now, time.time()
        on_the_way = [c for c in choices if now == c[:len(now)]]
        quiet = time.time() - since > settle
        if now in choices and (quiet or all(len(c) == len(now) for c in on_the_way)):
            return now
        if not on_the_way and quiet:
            return now
        time.sleep(0.05)
    return said(log)[start:]


# Written once Orca has handled an insertion into a text (Orca 43: "^^^^^ PROCESS OBJECT
# EVENT object:text-changed:insert", Orca 48: "^^^^^ FINISHED PRIORITY-4 OBJECT EVENT
# OBJECT:TEXT-CHANGED:INSERT"), and a key's press or release, about to answer for it.
INSERTED = re.compile(r"^\^{5} .*OBJECT EVENT object:text-changed:insert", re.M | re.I)
KEY_HANDLED = re.compile(r"^\^{5} PROCESS ATSPI_KEY_", re.M)
CLIPBOARD_SEEN = re.compile(r"CLIPBOARD PRESENTER: Contents changed to: ")


def count(log, marker):
    with open(log, encoding="utf-8", errors="replace") as f:
        return len(marker.findall(f.read()))


def logged(log, marker, before, what):
    """Waits until LOG holds MARKER more often than BEFORE times; WHAT: what did not happen."""
    def more():
        assert count(log, marker) > before, what
    wait_for(more)


def key_event(log, env, action, key):
    """One key's press or release (xdotool keydown or keyup), once Orca has handled it.
    Qt's bridge hands each key to the reader and waits only 100 ms for its answer; one
    that comes later sets the queue of the keys still waiting out of step with their
    answers, and a later key is dropped or goes to the program unshifted. One key at a
    time keeps a slow answer (on a loaded machine) to the key it is for."""
    before = count(log, KEY_HANDLED)
    subprocess.run(["xdotool", action, key], check=True, timeout=DEADLINE, env=env)
    logged(log, KEY_HANDLED, before,
           "Orca did not handle the %s of %s" % ("press" if action == "keydown" else "release", key))


def tap(log, env, combination):
    """A key such as Tab, or a combination such as shift+Tab: the keys pressed in order and
    let go in reverse."""
    keys = combination.split("+")
    for key in keys:
        key_event(log, env, "keydown", key)
    for key in reversed(keys):
        key_event(log, env, "keyup", key)


def paste(log, text, env):
    # xclip stays, owning the clipboard, until another program takes it or the display ends.
    copied = count(log, CLIPBOARD_SEEN)
    subprocess.run(["xclip", "-selection", "clipboard"], input=text, text=True, check=True, timeout=10, env=env)
    if ORCA >= 48:
        # Orca 48 presents a change of the clipboard, here the copy, and takes an insertion
        # of the same text soon after it (CLIPBOARD_CHANGE) for the same change, and says
        # nothing: the paste comes later, as a user's does.
        logged(log, CLIPBOARD_SEEN, copied, "Orca did not see the clipboard change")
        time.sleep(CLIPBOARD_CHANGE + PAST)
    before = count(log, INSERTED)
    key_event(log, env, "keydown", "ctrl")
    try:
        tap(log, env, "v")
        logged(log, INSERTED, before, "the pasted text was not inserted")
    finally:
        key_event(log, env, "keyup", "ctrl")


ORCA_RUN = Path(__file__).with_name("orca_run.py")


@pytest.fixture(scope="module")
def orca(display, dbus_session, runtime_dir):
    """Orca on the display, with its own preferences and no others, its utterances in
    runtime_dir/speech.log; started before the program, as a user starts it."""
    need("orca", "xdotool", "xclip")
    loads = subprocess.run(["/usr/bin/python3", "-c", "import pyatspi"], capture_output=True, text=True)
    if loads.returncode:
        pytest.fail("Orca is installed but its pyatspi does not load: " + loads.stderr)
    home = runtime_dir / "home"
    for folder in ("config", "data", "prefs"):
        (home / folder).mkdir(parents=True, exist_ok=True)
    # English role names, in a UTF-8 locale where xdotool matches the Russian caption.
    env = dict(os.environ, LC_ALL="C.UTF-8", LANGUAGE="", HOME=str(home), XDG_CONFIG_HOME=str(home / "config"),
               XDG_DATA_HOME=str(home / "data"), **display["env"])
    log, out = runtime_dir / "speech.log", runtime_dir / "orca.out"
    # Never --replace: it would end every Orca of the user.
    process = subprocess.Popen(["/usr/bin/python3", str(ORCA_RUN), str(log), "-u", str(home / "prefs"),
                                "-d", "braille,key-echo"],
                               env=env, stdout=open(out, "w"), stderr=subprocess.STDOUT)

    # Up once it has spoken ("Screen reader on.") and listens to the events of every
    # program, window:destroy the last it asks for (Orca 48 asks after it has spoken). A
    # program started before that may send its first focus before Orca listens to it.
    def ready():
        said = log.read_text(errors="replace") if log.exists() else ""
        return "SPEECH OUTPUT" in said and "registering listener for: window:destroy" in said

    def up():
        assert ready() or process.poll() is not None, "Orca did not start: " + out.read_text(errors="replace")
    wait_for(up)
    if not ready():
        stop(process)
        pytest.fail("Orca is installed but did not start: " + out.read_text(errors="replace"))
    yield SimpleNamespace(process=process, log=str(log), env=env)
    stop(process)


@pytest.fixture(scope="module")
def program(request, orca, display, dbus_session, runtime_dir):
    """The program on the display, with its accessibility always on, started once Orca
    listens (the session's own program would be started before the module's Orca)."""
    process = launch([request.config.getoption("--program")], runtime_dir / "program.log", LC_ALL="C.UTF-8",
                     QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **display["env"])
    yield process
    stop(process)


def program_output(program):
    return "\n--- the program's output:\n" + program.log.read_text(errors="replace")


def test_what_orca_says(orca, program):
    log, env = orca.log, orca.env
    win = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % CAPTION],
                         capture_output=True, text=True, timeout=DEADLINE, check=True, env=env).stdout.split()[0]
    start = len(said(log))
    subprocess.run(["xdotool", "windowfocus", "--sync", win], check=True, timeout=DEADLINE, env=env)
    failed = []
    for what, keys, expected in STEPS:
        for key in keys:
            if key is FRESH:
                time.sleep(DOUBLE_PRESS + PAST)
            elif isinstance(key, Held):
                key_event(log, env, "keydown", key[0])
                for tapped in key[1:]:
                    tap(log, env, tapped)
                key_event(log, env, "keyup", key[0])
            elif isinstance(key, tuple) and key[0] is PASTE:
                paste(log, key[1], env)
            else:
                tap(log, env, key)
        got = heard(log, start, expected)
        start += len(got)
        print("%s: %r" % (what, got))
        if not matches(got, expected):
            failed.append("%s: Orca said %r, not %r" % (what, got, expected))
    assert not failed, "\n".join(failed) + program_output(program)


def test_program_outlives_orca(orca, program):
    """Orca ended while the program runs, as a user ends it: the program goes on."""
    orca.process.terminate()
    orca.process.wait(DEADLINE)
    # A round trip with the X server: the window is still shown.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % CAPTION],
                   capture_output=True, check=True, timeout=DEADLINE, env=orca.env)
    assert program.poll() is None, "the program ended with Orca" + program_output(program)
