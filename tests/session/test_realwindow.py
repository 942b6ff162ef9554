# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program as a real X11 window under a private Xvfb, driven as a person would with
the mouse and the keyboard (xdotool), checked from screenshots (ImageMagick), through the
driver the wine cases use too (desktop.py). Each case starts the program afresh; realwindow.py
runs one alone by its name (run.py's: the test's, or its table row's id).

Clicks go to the middle of each control, where the built layout puts it; the window's
stored place and size and its icon's sizes are the built program's too (REFERENCE_TOOL
--layout). The program and the in-process rendering run in the locale REALWINDOW_LOCALE
(default C.UTF-8), which sets the decimal separator they show.

    /usr/bin/python3 tests/session/run.py tests/session/test_realwindow.py --program BALLTHROW --reference REFERENCE_TOOL
"""
import os
import subprocess
import time

import pytest

from conftest import CAPTION, DEADLINE, LOCALE, need, read_layout, wait_for
from desktop import THROW, Box, Desktop

# The screens of the placement cases: on the smallest, the stored position lies on no screen.
SCREENS = ("1920x1080", "1366x768", "800x480")
# The drag of the title bar, in pixels, and the window manager's keys that change the frame
# and change it back: maximise and restore, full screen and back.
DRAG = (250, -250)
ROUND_TRIPS = (("alt+F10", "alt+F5"), ("alt+F11", "alt+F11"))


@pytest.fixture(scope="session")
def screen():
    """Without a window manager, a screen that shows the whole window at its stored place."""
    return "1280x1024"


@pytest.fixture(scope="module", autouse=True)
def tools():
    need("xdotool", "xwininfo", "xprop", "compare")


@pytest.fixture
def x11(display):
    """The X tools on the display."""
    return Desktop(display["env"])


@pytest.fixture(scope="module")
def reference(request):
    tool = request.config.getoption("--reference")
    if not tool:
        pytest.fail("no --reference REFERENCE_TOOL given")
    return tool


@pytest.fixture(scope="module")
def layout(reference):
    """Where the built layout puts the window and each control, as Boxes by name; and the
    sizes of the application's icon."""
    places, icons = read_layout(reference)
    return {name: Box(*place) for name, place in places.items()}, icons


@pytest.fixture
def rendered(reference, tmp_path):
    """What the same presses with THROW show in-process: the picture (Image1's) and the whole
    window, as files."""
    picture, window = tmp_path / "reference-picture.png", tmp_path / "reference-window.png"
    subprocess.run([reference, picture, window, *THROW], check=True, timeout=DEADLINE,
                   env=dict(os.environ, LC_ALL=LOCALE, QT_QPA_PLATFORM="offscreen"))
    return picture, window


@pytest.fixture
def window(app, x11):
    """The program's main window."""
    return x11.window(CAPTION, lambda: "; the program said: " + app.log.read_text())


def cardinals(x11, window, name):
    """The numbers of the CARDINAL property NAME of WINDOW ("-root": the root), or None
    while it has none."""
    printed = x11.run("xprop", *(["-root"] if window == "-root" else ["-id", window]), name, check=False).stdout
    return [int(n) for n in printed.split("=", 1)[1].split(",")] if "=" in printed else None


def frame(x11, window):
    """The frame of WINDOW, once the window manager has framed it and it has stayed in one
    place for half a second."""
    last = {"frame": None, "since": 0}

    def settled():
        extents, now = cardinals(x11, window, "_NET_FRAME_EXTENTS"), None
        if extents:
            left, right, top, bottom = extents
            x, y, w, h = x11.geometry(window)
            now = Box(x - left, y - top, w + left + right, h + top + bottom)
        if now != last["frame"]:
            last.update(frame=now, since=time.monotonic())
        assert now and time.monotonic() - last["since"] >= 0.5, \
            "the window was never framed, or never stopped moving (last %s)" % (now,)
        return now
    return wait_for(settled)


def expect_reference(x11, window, places, rendered, folder, when=""):
    """The picture, and L and the verdict (Label9..Label12) beside it, are the reference's."""
    picture, whole = rendered
    x11.wait_picture(window, places["Image1"], picture, "the picture" + when, folder, folder)
    labels = [places[n] for n in ("Label9", "Label10", "Label11", "Label12")]
    left, top = min(b.x for b in labels), min(b.y for b in labels)
    result = Box(left, top, max(b.x + b.w for b in labels) - left, max(b.y + b.h for b in labels) - top)
    x11.wait_picture(window, result, "%s[%s]" % (whole, result.crop), "the result" + when, folder, folder)


def expect_stored_place(x11, window, layout):
    """With no window manager, the client area is at the stored place, of the stored size, and
    the application's icon reaches the window in each of its sizes."""
    places, icons = layout
    assert x11.geometry(window) == places["TForm1"]
    shown = x11.run("xprop", "-id", window, "_NET_WM_ICON").stdout
    for size in icons:
        assert "Icon (%d x %d):" % (size, size) in shown, "the window's icon lacks its %d pixel image" % size


def ended(process):
    assert process.poll() is not None, "the program did not end"


def report_for_abc(x11, app, window, places):
    """"abc" in the first field and "Бросок": the error report, titled with the program's
    name, focused; its title."""
    x11.click(window, places["Edit1"])
    x11.type_fields("abc")
    x11.click(window, places["Button1"])
    title = os.path.basename(app.args[0])
    x11.report(title)
    return title


def test_picture(x11, window, layout, rendered, tmp_path):
    """Typed and clicked with the mouse, the picture and the results are the in-process
    rendering's, pixel for pixel."""
    expect_stored_place(x11, window, layout)
    x11.throw(window, layout[0])
    expect_reference(x11, window, layout[0], rendered, tmp_path)


def test_keyboard(x11, window, layout, rendered, tmp_path):
    """The same with the keyboard alone: the values typed from the focus the window opens
    with, Tab between them, Space on each button."""
    expect_stored_place(x11, window, layout)
    x11.xdotool("windowfocus", "--sync", window)  # what a window manager does for a new window
    x11.type_fields(*THROW)
    x11.xdotool("key", "Tab", "space", "Tab", "space")
    expect_reference(x11, window, layout[0], rendered, tmp_path)


def test_error_escape(x11, app, window, layout):
    """abc in the first field: the error report appears, and Escape ends the program with
    exit code 0."""
    expect_stored_place(x11, window, layout)
    report_for_abc(x11, app, window, layout[0])
    x11.xdotool("key", "Escape")
    wait_for(lambda: ended(app))
    assert app.returncode == 0, "exit code %d after Escape" % app.returncode


def test_error_ok(x11, app, window, layout, rendered, tmp_path):
    """The same report answered with OK: the program goes on, and a later "Бросок" with good
    values shows its result."""
    expect_stored_place(x11, window, layout)
    title = report_for_abc(x11, app, window, layout[0])
    x11.xdotool("key", "Return")
    x11.gone(title, "the error report stayed")
    assert app.poll() is None, "the program ended after OK"
    x11.throw(window, layout[0])
    expect_reference(x11, window, layout[0], rendered, tmp_path, " after OK")


@pytest.mark.parametrize("screen", SCREENS, ids=["position-" + s for s in SCREENS], scope="session")
def test_position(x11, display, window_manager, window, layout, tmp_path):
    """Under a window manager with a taskbar, the frame is exactly at the stored position
    where it fits the free area, else moved the least distance that makes it fit."""
    fx, fy, fw, fh = frame(x11, window)
    ax, ay, aw, ah = cardinals(x11, "-root", "_NET_WORKAREA")[:4]
    print("screen %dx%d, free area %s, frame %s" % (*display["size"], Box(ax, ay, aw, ah).crop,
                                                    Box(fx, fy, fw, fh).crop))
    assert ax <= fx and ay <= fy and fx + fw <= ax + aw and fy + fh <= ay + ah, "the frame is not inside the free area"
    sx, sy = layout[0]["TForm1"][:2]
    assert (fx, fy) == (max(ax, min(sx, ax + aw - fw)), max(ay, min(sy, ay + ah - fh)))
    x11.shot("root", tmp_path / "screen.png")


@pytest.mark.parametrize("screen", ["1366x768"], ids=["user-moved"], scope="session")  # where placement moved it
def test_user_moved(x11, window_manager, window):
    """Dragged by its title bar, then maximised without borders and restored, and full screen
    and back: each time the frame returns to where the drag left it."""
    fx, fy, fw, _ = frame(x11, window)
    top = cardinals(x11, window, "_NET_FRAME_EXTENTS")[2]
    assert top > 0, "the window has no title bar to drag"
    # By the middle of its title bar, in steps, as a hand does.
    grab_x, grab_y = fx + fw // 2, fy + top // 2
    x11.xdotool("mousemove", "--sync", grab_x, grab_y, "mousedown", "1")
    for i in range(1, 6):
        x11.xdotool("mousemove", "--sync", grab_x + DRAG[0] * i // 5, grab_y + DRAG[1] * i // 5)
    x11.xdotool("mouseup", "1")
    dragged = frame(x11, window)[:2]
    assert dragged == (fx + DRAG[0], fy + DRAG[1])
    for on, off in ROUND_TRIPS:
        x11.xdotool("windowactivate", "--sync", window, "key", on)
        frame(x11, window)
        assert cardinals(x11, window, "_NET_FRAME_EXTENTS") == [0, 0, 0, 0], "after %s the frame kept its margins" % on
        x11.xdotool("windowactivate", "--sync", window, "key", off)
        assert frame(x11, window)[:2] == dragged, "after %s %s the frame is not where it was dragged" % (on, off)
