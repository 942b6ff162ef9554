# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader is told of the running program over the accessibility bus (AT-SPI),
on X11 or Wayland, in the order a user meets it. The cases share one program and run in
this order; each starts where the one before left it.

    /usr/bin/python3 tests/session/run.py tests/session/test_atspi.py --program BALLTHROW --platform x11|wayland
"""
import os
import subprocess

import pytest

from conftest import CAPTION, DEADLINE, wait_for
from desktop import THROW, Bus
from skips import need_module

# The fields by their labels, in the order of the values a throw types.
FIELDS = ("V0, м/с", "A, град", "S, м", "H, м")
RESULT = {"height": "7.921", "verdict": "перелет", "notice": "L= 7.921 м перелет"}
REPORT_START = '"abc" is an invalid float.'
LISTENED = ("object:state-changed:showing", "object:state-changed:focused", "object:text-changed",
            "object:announcement")


@pytest.fixture(scope="module")
def bus(dbus_session):
    pyatspi = need_module("pyatspi", "python3-pyatspi")  # after the private session is set: it connects at import
    from gi.repository import GLib
    return Bus(pyatspi, GLib, LISTENED, FIELDS)


@pytest.fixture(scope="module")
def window(bus, program):
    return bus.window(CAPTION)


@pytest.fixture(scope="module")
def reported():
    """The error report, once a case has opened it."""
    return []


def test_window_is_a_frame(bus, window):
    assert window.getRole() == bus.role("frame")


@pytest.mark.parametrize("name", FIELDS)
def test_field_labelled_by_its_caption(bus, window, name):
    edit = bus.find(window, "text", name)
    labels = [r.getTarget(i).name for r in edit.getRelationSet()
              if r.getRelationType() == bus.pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]
    assert labels == [name]


def test_events_reach_the_reader(bus, window):
    """Qt sends only events some client registered for, and can miss a registration made
    while it starts: each is announced again until a text event (the last one) comes."""
    edit = bus.find(window, "text", FIELDS[0])

    def changed():
        assert any(e[0].startswith("object:text-changed") and e[2] == edit.name for e in bus.events), \
            "the program sent none of the events listened to (no text change of %s)" % edit.name

    def reached():
        for text in ("", THROW[0]):
            edit.queryEditableText().setTextContents(text)
        try:
            bus.wait(changed, deadline=2)
        except AssertionError:
            bus.announce_again()
            raise
    wait_for(reached)


def test_notices_and_status_bar_take_no_room(bus, window):
    """A reader exploring what takes room (Orca's flat review) finds the results once, in
    their labels: the status bar and the notices take none."""
    for hidden in (bus.find(window, "status bar"), bus.find(window, "notification", "Результат броска"),
                   bus.find(window, "notification", "Рисунок «Траектория полёта»")):
        extents = hidden.queryComponent().getExtents(bus.pyatspi.DESKTOP_COORDS)
        assert (extents.width, extents.height) == (0, 0), "%s %r" % (hidden.getRoleName(), hidden.name)


def test_throw_shows_and_tells_the_result(bus, window):
    notice = bus.find(window, "notification", "Результат броска")
    status = bus.find(window, "status bar")
    pressed = bus.throw(window, plot=False)
    height = bus.find(window, "label", description="Высота мяча у стенки")
    verdict = bus.find(window, "label", description="Результат броска")

    def shown():
        assert height.name == RESULT["height"], "L is %r, not %s" % (height.name, RESULT["height"])
        assert verdict.name == RESULT["verdict"], "the verdict is %r, not %s" % (verdict.name, RESULT["verdict"])
        assert bus.told(notice, pressed), "the results were not told"
    bus.wait(shown)
    assert bus.told(notice, pressed) == [RESULT["notice"]]
    assert status.name == RESULT["notice"]


def test_picture_is_told_as_a_flight(bus, window, display, runtime_dir):
    picture = bus.find(window, "image", "Траектория полёта", "Рисунок полёта мяча")
    drawn = bus.find(window, "notification", "Рисунок «Траектория полёта»")
    status = bus.find(window, "status bar")
    bus.pump()
    pressed = len(bus.events)
    bus.click(window, "Траектория")

    def told():
        assert bus.told(drawn, pressed), "the picture was not told"
    bus.wait(told)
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


def test_error_report_is_a_modal_alert(bus, window, program, display, reported):
    bus.throw(window, ("abc",), plot=False)
    report = bus.window(os.path.basename(program.args[0]))  # titled as the program is named
    assert report.getRole() == bus.role("alert")
    assert report.description.startswith(REPORT_START)
    assert report.getState().contains(bus.pyatspi.STATE_MODAL)
    assert bus.find(report, "text").getState().contains(bus.pyatspi.STATE_FOCUSABLE)
    ok = bus.find(report, "push button", "OK")
    # The headless weston has no keyboard: nothing there is ever focused.
    if display["platform"] == "x11":
        def focused():
            assert 1 in bus.seen("object:state-changed:focused", ok), "the focus did not open on OK"
        bus.wait(focused)
    reported.append(report)


def test_cancel_ends_the_program(bus, program, reported):
    assert reported, "no error report to answer"
    bus.click(reported[0], "Cancel")

    def ended():
        assert program.poll() is not None, "the program did not end on Cancel"
    wait_for(ended)
    assert program.returncode == 0
