# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running program through the accessibility bus (AT-SPI), as a screen reader
would, on whatever display it shows on: checks its window and caption, types 20 45 30 3,
presses "Бросок" and "Траектория" and reads L and the verdict, runs SCREENSHOT, then types
abc, presses "Бросок" and answers the error report with Cancel.

    wayland_drive.py APP_NAME SCREENSHOT_COMMAND...
"""
import subprocess
import sys
import time

import pyatspi

CAPTION = "Бросание мяча в стенку"


def fail(what):
    print("FAIL: " + what, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = probe()
        except Exception:  # the tree changes under us while the program works
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail(what() if callable(what) else what)


def application(name):
    return next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == name), None)


def top_level(app, name):
    return next((w for w in app if w.name == name and w.getState().contains(pyatspi.STATE_SHOWING)), None)


def child(window, role, name=None, description=None):
    return pyatspi.findDescendant(
        window, lambda a: a.getRoleName() == role and (name is None or a.name == name)
        and (description is None or a.description.startswith(description)))


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def type_in(window, fields):
    for name, text in fields.items():
        edit = child(window, "text", name)
        if edit is None:
            fail("no field named " + name)
        edit.queryEditableText().setTextContents(text)


app_name, screenshot = sys.argv[1], sys.argv[2:]
app = wait_for("the program is not on the accessibility bus", lambda: application(app_name))
window = wait_for('no window captioned "%s" is shown' % CAPTION, lambda: top_level(app, CAPTION))
print("window shown, captioned " + window.name)

type_in(window, {"V0, м/с": "20", "A, град": "45", "S, м": "30", "H, м": "3"})
press(child(window, "push button", "Бросок"))
height = child(window, "label", description="Высота мяча у стенки")
verdict = child(window, "label", description="Результат броска")
wait_for(lambda: "L is %r, not 7.921" % height.name, lambda: height.name == "7.921")
wait_for(lambda: "the verdict is %r, not перелет" % verdict.name, lambda: verdict.name == "перелет")
print("Бросок: L=%s, %s" % (height.name, verdict.name))
press(child(window, "push button", "Траектория"))
time.sleep(1)
if subprocess.run(screenshot).returncode != 0:
    fail("the screenshot failed")

type_in(window, {"V0, м/с": "abc"})
press(child(window, "push button", "Бросок"))
report = wait_for("no error report appeared", lambda: top_level(application(app_name), app_name))
cancel = wait_for("the report has no Cancel", lambda: child(report, "push button", "Cancel"))
print("error report shown; Cancel")
press(cancel)
