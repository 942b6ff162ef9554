# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running program through the accessibility bus (AT-SPI), as a screen reader
would, on whatever display it shows on, and checks what a reader is told: the window is a
frame with its caption; each field is labelled by its caption and named with its unit; the
picture is an image with a name and a description; "Бросок" with 20 45 30 3 shows L and
the verdict and tells of them (an announcement where Qt has it, else the notification of the
results shown anew), and the status bar holds them; "Траектория" tells of the picture, whose
description then says what it shows, the status bar holds that too, and then it runs
SCREENSHOT; then abc and "Бросок"
open the error report, a modal alert whose description is its message, whose text takes
the focus, and whose focus opens on OK; Cancel answers it.

    wayland_drive.py [--no-keyboard] APP_NAME SCREENSHOT_COMMAND...

--no-keyboard: the display has no keyboard (a headless weston), so no window there is
active and nothing takes the focus; the focus is not checked.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

CAPTION = "Бросание мяча в стенку"
FIELDS = {"V0, м/с": "20", "A, град": "45", "S, м": "30", "H, м": "3"}
RESULTS = "L= 7.921 м перелет"
REPORT_START = '"abc" is an invalid float.'

events = []


def fail(what):
    print("FAIL: " + what, file=sys.stderr)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        pump()
        try:
            found = probe()
        except GLib.GError:  # an object went away while the program worked
            found = None
        if found:
            return found
        time.sleep(0.05)
    fail(what() if callable(what) else what)


def application(name):
    return next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == name), None)


def top_level(app, name):
    return next((w for w in app if w.name == name and w.getState().contains(pyatspi.STATE_SHOWING)), None)


def child(window, role, name=None, description=None):
    return pyatspi.findDescendant(
        window, lambda a: a.getRole() == role and (name is None or a.name == name)
        and (description is None or a.description.startswith(description)))


def must(found, what):
    if found is None:
        fail("no " + what)
    return found


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def labels_of(obj):
    return [r.getTarget(i).name for r in obj.getRelationSet()
            if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]


def seen(kind, source, since=0):
    """The events of KIND from SOURCE (the same role and name; proxies differ by event),
    from the event SINCE on."""
    return [e for e in events[since:] if e.type == kind and e.source.getRole() == source.getRole()
            and e.source.name == source.name]


def told(notice, since=0):
    """What NOTICE told a reader from the event SINCE on: the text of its announcements, or,
    where Qt has none, its name and description as it was shown anew."""
    said = [e.any_data for e in seen("object:announcement", notice, since)]
    if seen("object:state-changed:showing", notice, since):
        said.append(notice.name + (". " + notice.description if notice.description else ""))
    return said


pyatspi.Registry.registerEventListener(lambda e: events.append(e), "object:state-changed:showing",
                                       "object:state-changed:focused", "object:announcement")
args = sys.argv[1:]
keyboard = args[0] != "--no-keyboard"
if not keyboard:
    args = args[1:]
app_name, screenshot = args[0], args[1:]
app = wait_for("the program is not on the accessibility bus", lambda: application(app_name))
window = wait_for('no window captioned "%s" is shown' % CAPTION, lambda: top_level(app, CAPTION))
if window.getRole() != pyatspi.ROLE_FRAME:
    fail("the window is a %s, not a frame" % window.getRoleName())
print("window shown: frame " + window.name)

for name, text in FIELDS.items():
    edit = must(child(window, pyatspi.ROLE_TEXT, name), "field named " + name)
    if labels_of(edit) != [name]:
        fail("the field %s is labelled by %r, not by its caption" % (name, labels_of(edit)))
    edit.queryEditableText().setTextContents(text)
print("fields labelled by their captions: " + ", ".join(FIELDS))
picture = must(child(window, pyatspi.ROLE_IMAGE, "Траектория полёта", "Рисунок полёта мяча"), "image of the flight")
notice = must(child(window, pyatspi.ROLE_NOTIFICATION, "Результат броска"), "notification of the results")
drawn = must(child(window, pyatspi.ROLE_NOTIFICATION, "Рисунок «Траектория полёта»"), "notification of the picture")
status = must(child(window, pyatspi.ROLE_STATUS_BAR), "status bar")
# Orca explores what takes room (flat review): the status bar and the notices take none, so
# the results are found once, in their labels.
for hidden in (status, notice, drawn):
    extents = hidden.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if extents.width or extents.height:
        fail("the %s %r takes room on the window: %r" % (hidden.getRoleName(), hidden.name, extents))

press(must(child(window, pyatspi.ROLE_PUSH_BUTTON, "Бросок"), "button Бросок"))
height = must(child(window, pyatspi.ROLE_LABEL, description="Высота мяча у стенки"), "label of L")
verdict = must(child(window, pyatspi.ROLE_LABEL, description="Результат броска"), "label of the verdict")
wait_for(lambda: "L is %r, not 7.921" % height.name, lambda: height.name == "7.921")
wait_for(lambda: "the verdict is %r, not перелет" % verdict.name, lambda: verdict.name == "перелет")
wait_for("the results were not told", lambda: told(notice))
if told(notice) != [RESULTS]:
    fail("the results were told as %r" % told(notice))
if status.name != RESULTS:
    fail("the status bar holds %r" % status.name)
print("Бросок: L=%s, %s; told as %r, in the status bar" % (height.name, verdict.name, told(notice)))
pump()
pressed = len(events)
press(must(child(window, pyatspi.ROLE_PUSH_BUTTON, "Траектория"), "button Траектория"))
wait_for("the picture was not told", lambda: told(drawn, pressed))
# A round trip on the bus: the program has handled the press, and painted, before it answers.
flight = picture.description
if not flight.startswith("Траектория поднимается"):
    fail("the picture is described as %r" % flight)
if told(drawn, pressed) != ["Рисунок «Траектория полёта». " + flight]:
    fail("the picture was told as %r" % told(drawn, pressed))
if status.name != RESULTS + ". Рисунок «Траектория полёта». " + flight:
    fail("after the picture the status bar holds %r" % status.name)
print("Траектория: the picture is an %s named %r described %r; told as %r, in the status bar"
      % (picture.getRoleName(), picture.name, flight, told(drawn, pressed)))
if subprocess.run(screenshot).returncode != 0:
    fail("the screenshot failed")

must(child(window, pyatspi.ROLE_TEXT, "V0, м/с"), "field V0").queryEditableText().setTextContents("abc")
press(child(window, pyatspi.ROLE_PUSH_BUTTON, "Бросок"))
report = wait_for("no error report appeared", lambda: top_level(application(app_name), app_name))
if report.getRole() != pyatspi.ROLE_ALERT:
    fail("the report is a %s, not an alert" % report.getRoleName())
if not report.description.startswith(REPORT_START):
    fail("the report's description is %r" % report.description)
if not report.getState().contains(pyatspi.STATE_MODAL):
    fail("the report is not modal")
text = must(child(report, pyatspi.ROLE_TEXT), "text in the report")
if not text.getState().contains(pyatspi.STATE_FOCUSABLE):
    fail("the report's text takes no focus")
ok = must(child(report, pyatspi.ROLE_PUSH_BUTTON, "OK"), "OK in the report")
if keyboard:
    wait_for("the focus did not open on OK",
             lambda: any(e.detail1 == 1 for e in seen("object:state-changed:focused", ok)))
print("error report: a modal alert, its message in its description%s; Cancel"
      % (", the focus on OK" if keyboard else ""))
press(must(child(report, pyatspi.ROLE_PUSH_BUTTON, "Cancel"), "Cancel in the report"))
