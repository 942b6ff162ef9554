# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the running program through the accessibility bus (AT-SPI), as a screen reader
would, on whatever display it shows on, and checks what a reader is told: the window is a
frame with its caption; each field is labelled by its caption and named with its unit; the
picture is an image with a name and a description; "Бросок" with 20 45 30 3 shows L and
the verdict and renews the notification of the results; "Траектория" renews that of the
picture, which tells of the shot drawn, and then it runs SCREENSHOT; then abc and "Бросок"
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
SHOT = "Полёт мяча при V0 = 20 М/с, A= 45 град, S= 30 м, H= 3 м"
REPORT_START = '"abc" is an invalid float.'

# The events seen, each as (type, role, name, detail1), read when it arrives: its source
# may be gone by the time it is looked at.
events = []


def fail(what):
    print("FAIL: " + what, file=sys.stderr)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, timeout=60):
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
    """The detail1 of each event of KIND from SOURCE (the same role and name; proxies differ
    by event), from the event SINCE on."""
    role, name = source.getRole(), source.name
    return [e[3] for e in events[since:] if e[:3] == (kind, role, name)]


def record(event):
    try:
        events.append((event.type, event.source.getRole(), event.source.name, event.detail1))
    except GLib.GError:  # its source went away before it was delivered: not one of ours
        pass


LISTENED = ("object:state-changed:showing", "object:state-changed:focused", "object:text-changed")


def wait_listened_to(edit, text):
    """Waits until the program sends the events listened to. Qt sends only events that some
    client has registered for, and can miss a registration made while it starts (its
    question for those made before crosses the announcement); so each is announced again
    until a text event, the last registered, comes."""
    end = time.time() + 60
    while time.time() < end:
        for t in ("", text):
            edit.queryEditableText().setTextContents(t)
        answer = time.time() + 2
        while time.time() < answer:
            pump()
            if any(e[0].startswith("object:text-changed") and e[2] == edit.name for e in events):
                return
            time.sleep(0.05)
        pyatspi.Registry.deregisterEventListener(record, *LISTENED)
        pyatspi.Registry.registerEventListener(record, *LISTENED)
    fail("the program sent none of the events listened to")


pyatspi.Registry.registerEventListener(record, *LISTENED)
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
wait_listened_to(edit, text)
print("fields labelled by their captions: " + ", ".join(FIELDS))
picture = must(child(window, pyatspi.ROLE_IMAGE, "Траектория полёта", "Рисунок полёта мяча"), "image of the flight")
notice = must(child(window, pyatspi.ROLE_NOTIFICATION, "Результат броска"), "notification of the results")
drawn = must(child(window, pyatspi.ROLE_NOTIFICATION, "Рисунок «Траектория полёта»"), "notification of the picture")

press(must(child(window, pyatspi.ROLE_PUSH_BUTTON, "Бросок"), "button Бросок"))
height = must(child(window, pyatspi.ROLE_LABEL, description="Высота мяча у стенки"), "label of L")
verdict = must(child(window, pyatspi.ROLE_LABEL, description="Результат броска"), "label of the verdict")
wait_for(lambda: "L is %r, not 7.921" % height.name, lambda: height.name == "7.921")
wait_for(lambda: "the verdict is %r, not перелет" % verdict.name, lambda: verdict.name == "перелет")
wait_for("the results were not notified", lambda: seen("object:state-changed:showing", notice))
if notice.name != "L= 7.921 м перелет":
    fail("the notification reads %r" % notice.name)
print("Бросок: L=%s, %s; notified as %r" % (height.name, verdict.name, notice.name))
pump()
pressed = len(events)
press(must(child(window, pyatspi.ROLE_PUSH_BUTTON, "Траектория"), "button Траектория"))
wait_for("the picture was not notified", lambda: seen("object:state-changed:showing", drawn, pressed))
if drawn.description != SHOT:
    fail("the notification of the picture tells %r" % drawn.description)
# A round trip on the bus: the program has handled the press, and painted, before it answers.
print("Траектория: the picture is an %s named %r; notified as %r, %r"
      % (picture.getRoleName(), picture.name, drawn.name, drawn.description))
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
             lambda: 1 in seen("object:state-changed:focused", ok))
print("error report: a modal alert, its message in its description%s; Cancel"
      % (", the focus on OK" if keyboard else ""))
press(must(child(report, pyatspi.ROLE_PUSH_BUTTON, "Cancel"), "Cancel in the report"))
