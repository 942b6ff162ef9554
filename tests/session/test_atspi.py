# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader is told of the running program over the accessibility bus (AT-SPI),
on X11 or Wayland, in the order a user meets it. The cases share one program and run in
this order; each starts where the one before left it.

    /usr/bin/python3 tests/session/run.py tests/session/test_atspi.py --program BALLTHROW --platform x11|wayland
"""
import os
import subprocess
import time
from types import SimpleNamespace

import pytest

from conftest import CAPTION, DEADLINE, need, wait_until
from skips import need_module

FIELDS = {"V0, м/с": "20", "A, град": "45", "S, м": "30", "H, м": "3"}
RESULT = {"height": "7.921", "verdict": "перелет", "notice": "L= 7.921 м перелет"}
REPORT_START = '"abc" is an invalid float.'
LISTENED = ("object:state-changed:showing", "object:state-changed:focused", "object:text-changed",
            "object:announcement")


class Bus:
    """The accessibility bus as a reader sees it: the events listened to, each kept as
    (type, role, name, detail1, any_data) when it arrives, since its source may be gone later."""

    def __init__(self, pyatspi, glib):
        self.pyatspi, self.glib, self.events = pyatspi, glib, []
        pyatspi.Registry.registerEventListener(self.record, *LISTENED)

    def record(self, event):
        try:
            self.events.append((event.type, event.source.getRole(), event.source.name, event.detail1,
                                event.any_data if event.type == "object:announcement" else None))
        except self.glib.GError:  # its source went away before it was delivered: not one of ours
            pass

    def announce_again(self):
        self.pyatspi.Registry.deregisterEventListener(self.record, *LISTENED)
        self.pyatspi.Registry.registerEventListener(self.record, *LISTENED)

    def pump(self):
        context = self.glib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait(self, what, probe, deadline=DEADLINE):
        def pumped():
            self.pump()
            try:
                return probe()
            except self.glib.GError:  # an object went away while the program worked
                return None
        return wait_until(what, pumped, deadline)

    def seen(self, kind, source, since=0):
        """detail1 of each event of KIND from SOURCE (the same role and name: proxies differ
        by event), from the event SINCE on."""
        role, name = source.getRole(), source.name
        return [e[3] for e in self.events[since:] if e[:3] == (kind, role, name)]

    def told(self, notice, since=0):
        """What NOTICE told a reader from the event SINCE on: the text of its announcements,
        or, where Qt has none, its name and description as it was shown anew."""
        role, name = notice.getRole(), notice.name
        said = [e[4] for e in self.events[since:] if e[:3] == ("object:announcement", role, name)]
        if self.seen("object:state-changed:showing", notice, since):
            said.append(notice.name + (". " + notice.description if notice.description else ""))
        return said


@pytest.fixture(scope="module")
def bus(dbus_session):
    need("python3")
    pyatspi = need_module("pyatspi", "python3-pyatspi")  # after the private session is set: it connects at import
    from gi.repository import GLib
    return Bus(pyatspi, GLib)


def role_of(name):
    """The AT-SPI role of NAME, as pyatspi names its constants ("push button": ROLE_PUSH_BUTTON):
    compared by value, since AT-SPI's own names for them change (2.56 says "button")."""
    import pyatspi
    return getattr(pyatspi, "ROLE_" + name.upper().replace(" ", "_"))


def find(window, role, name=None, description=None):
    import pyatspi
    wanted = role_of(role)
    found = pyatspi.findDescendant(
        window, lambda a: a.getRole() == wanted and (name is None or a.name == name)
        and (description is None or a.description.startswith(description)))
    assert found is not None, "no %s %s" % (role, name or description or "")
    return found


def application(name):
    import pyatspi
    return next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == name), None)


def top_level(app, name):
    import pyatspi
    return next((w for w in app if w.name == name and w.getState().contains(pyatspi.STATE_SHOWING)), None)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


@pytest.fixture(scope="module")
def shown(bus, program):
    """The program's main window (frame), its name on the bus (name) and, once it is open,
    its error report (report)."""
    name = os.path.basename(program.args[0])
    app = bus.wait("the program is not on the accessibility bus", lambda: application(name))
    frame = bus.wait('no window captioned "%s" is shown' % CAPTION, lambda: top_level(app, CAPTION))
    return SimpleNamespace(frame=frame, name=name, report=None)


@pytest.fixture(scope="module")
def window(shown):
    return shown.frame


def test_window_is_a_frame(window):
    assert window.getRole() == role_of("frame")


@pytest.mark.parametrize("name", FIELDS)
def test_field_labelled_by_its_caption(window, name):
    import pyatspi
    edit = find(window, "text", name)
    labels = [r.getTarget(i).name for r in edit.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]
    assert labels == [name]


def test_events_reach_the_reader(bus, window):
    """Qt sends only events some client registered for, and can miss a registration made
    while it starts: each is announced again until a text event (the last one) comes."""
    edit = find(window, "text", "V0, м/с")
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        for text in ("", FIELDS["V0, м/с"]):
            edit.queryEditableText().setTextContents(text)
        try:
            bus.wait("", lambda: any(e[0].startswith("object:text-changed") and e[2] == edit.name
                                     for e in bus.events), deadline=2)
            return
        except pytest.fail.Exception:
            bus.announce_again()
    pytest.fail("the program sent none of the events listened to")


def test_notices_and_status_bar_take_no_room(window):
    """A reader exploring what takes room (Orca's flat review) finds the results once, in
    their labels: the status bar and the notices take none."""
    import pyatspi
    for hidden in (find(window, "status bar"), find(window, "notification", "Результат броска"),
                   find(window, "notification", "Рисунок «Траектория полёта»")):
        extents = hidden.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        assert (extents.width, extents.height) == (0, 0), "%s %r" % (hidden.getRoleName(), hidden.name)


def test_throw_shows_and_tells_the_result(bus, window):
    for name, text in FIELDS.items():
        find(window, "text", name).queryEditableText().setTextContents(text)
    notice = find(window, "notification", "Результат броска")
    status = find(window, "status bar")
    bus.pump()
    pressed = len(bus.events)
    press(find(window, "push button", "Бросок"))
    height = find(window, "label", description="Высота мяча у стенки")
    verdict = find(window, "label", description="Результат броска")
    bus.wait(lambda: "L is %r, not %s" % (height.name, RESULT["height"]), lambda: height.name == RESULT["height"])
    bus.wait(lambda: "the verdict is %r" % verdict.name, lambda: verdict.name == RESULT["verdict"])
    bus.wait("the results were not told", lambda: bus.told(notice, pressed))
    assert bus.told(notice, pressed) == [RESULT["notice"]]
    assert status.name == RESULT["notice"]


def test_picture_is_told_as_a_flight(bus, window, display, runtime_dir):
    picture = find(window, "image", "Траектория полёта", "Рисунок полёта мяча")
    drawn = find(window, "notification", "Рисунок «Траектория полёта»")
    status = find(window, "status bar")
    bus.pump()
    pressed = len(bus.events)
    press(find(window, "push button", "Траектория"))
    bus.wait("the picture was not told", lambda: bus.told(drawn, pressed))
    assert picture.getRole() == role_of("image")
    flight = picture.description
    assert flight.startswith("Траектория поднимается")
    assert bus.told(drawn, pressed) == ["Рисунок «Траектория полёта». " + flight]
    assert status.name == RESULT["notice"] + ". Рисунок «Траектория полёта». " + flight
    # A round trip on the bus: the program has handled the press, and painted, before it answers.
    if display["shot"]:
        display["shot"](runtime_dir / "screen.png")
    else:
        subprocess.run(["weston-screenshooter"], check=True, timeout=DEADLINE, cwd=runtime_dir,
                       env=dict(os.environ, **display["env"]))


def test_error_report_is_a_modal_alert(bus, shown, window, display):
    import pyatspi
    find(window, "text", "V0, м/с").queryEditableText().setTextContents("abc")
    press(find(window, "push button", "Бросок"))
    report = bus.wait("no error report appeared", lambda: top_level(application(shown.name), shown.name))
    assert report.getRole() == role_of("alert")
    assert report.description.startswith(REPORT_START)
    assert report.getState().contains(pyatspi.STATE_MODAL)
    assert find(report, "text").getState().contains(pyatspi.STATE_FOCUSABLE)
    ok = find(report, "push button", "OK")
    # The headless weston has no keyboard: nothing there is ever focused.
    if display["platform"] == "x11":
        bus.wait("the focus did not open on OK", lambda: 1 in bus.seen("object:state-changed:focused", ok))
    shown.report = report


def test_cancel_ends_the_program(shown, program):
    assert shown.report is not None, "no error report to answer"
    press(find(shown.report, "push button", "Cancel"))
    wait_until("the program did not end on Cancel", lambda: program.poll() is not None)
    assert program.returncode == 0
