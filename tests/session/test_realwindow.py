# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built program as a real X11 window under a private Xvfb, driven as a person would with
the mouse and the keyboard (xdotool), checked from screenshots (ImageMagick). Each case
starts the program afresh and carries its name (its `case` mark), by which realwindow.py
runs it alone.

Clicks go to the middle of each control, where the built layout puts it; the window's
stored place and size and its icon's sizes are the built program's too (REFERENCE_TOOL
--layout). The program and the in-process rendering run in the locale REALWINDOW_LOCALE
(default C.UTF-8), which sets the decimal separator they show.

    /usr/bin/python3 tests/session/run.py tests/session/test_realwindow.py --program BALLTHROW --reference REFERENCE_TOOL
"""
import os
import subprocess
import time
from collections import namedtuple

import pytest

from conftest import CAPTION, DEADLINE, LOCALE, need, read_layout, wait_until

THROW = ("20", "45", "30", "3")
# The screens of the placement cases: on the smallest, the stored position lies on no screen.
SCREENS = ("1920x1080", "1366x768", "800x480")
# The drag of the title bar, in pixels, and the window manager's keys that change the frame
# and change it back: maximise and restore, full screen and back.
DRAG = (250, -250)
ROUND_TRIPS = (("alt+F10", "alt+F5"), ("alt+F11", "alt+F11"))


def case(name):
    return pytest.mark.case(name)


class Box(namedtuple("Box", "x y w h")):
    @property
    def crop(self):
        """As ImageMagick names the region: WxH+X+Y."""
        return "%dx%d+%d+%d" % (self.w, self.h, self.x, self.y)


@pytest.fixture(scope="session")
def screen():
    """Without a window manager, a screen that shows the whole window at its stored place."""
    return "1280x1024"


@pytest.fixture(scope="module", autouse=True)
def tools():
    need("xdotool", "xwininfo", "xprop", "compare")


@pytest.fixture
def x11(display):
    """Runs an X tool on the display, in a UTF-8 locale (xdotool matches the Russian caption
    only there): its output, or the test's failure when it fails."""
    env = dict(os.environ, LC_ALL="C.UTF-8", **display["env"])

    def run(*command, check=True):
        done = subprocess.run([str(c) for c in command], capture_output=True, text=True, timeout=DEADLINE, env=env)
        if check and done.returncode != 0:
            pytest.fail("%s failed (%d): %s" % (" ".join(map(str, command)), done.returncode, done.stderr))
        return done
    return run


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


def titled(x11, title):
    """A shown window titled exactly TITLE, or None. A window that goes away while xdotool
    looks (a window manager reparenting, Qt's own) fails only this look."""
    found = x11("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title, check=False).stdout.split()
    return found[0] if found else None


@pytest.fixture
def window(app, x11):
    """The program's main window."""
    return wait_until(lambda: 'no window captioned "%s"; the program said: %s' % (CAPTION, app.log.read_text()),
                      lambda: titled(x11, CAPTION))


def geometry(x11, window):
    """The client area of WINDOW on the screen."""
    info = dict(line.strip().split(": ", 1) for line in x11("xwininfo", "-id", window).stdout.splitlines()
                if ": " in line)
    return Box(*(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")))


def cardinals(x11, window, name):
    """The numbers of the CARDINAL property NAME of WINDOW ("-root": the root), or None
    while it has none."""
    printed = x11("xprop", *(["-root"] if window == "-root" else ["-id", window]), name, check=False).stdout
    return [int(n) for n in printed.split("=", 1)[1].split(",")] if "=" in printed else None


def frame(x11, window):
    """The frame of WINDOW, once the window manager has framed it and it has stayed in one
    place for half a second."""
    last = {"frame": None, "since": 0}

    def settled():
        extents, now = cardinals(x11, window, "_NET_FRAME_EXTENTS"), None
        if extents:
            left, right, top, bottom = extents
            x, y, w, h = geometry(x11, window)
            now = Box(x - left, y - top, w + left + right, h + top + bottom)
        if now != last["frame"]:
            last.update(frame=now, since=time.monotonic())
        return now if now and time.monotonic() - last["since"] >= 0.5 else None
    return wait_until(lambda: "the window was never framed, or never stopped moving (last %s)" % (last["frame"],),
                      settled)


def click(x11, window, control):
    x, y, w, h = control
    x11("xdotool", "mousemove", "--window", window, x + w // 2, y + h // 2, "click", "1")


def type_fields(x11, *texts):
    """Replaces the text of the focused field and the ones after it, Tab between them."""
    for i, text in enumerate(texts):
        if i:
            x11("xdotool", "key", "Tab")
        x11("xdotool", "key", "ctrl+a")
        x11("xdotool", "type", "--delay", "10", text)


def throw_by_mouse(x11, window, places):
    """Clicks into the first field, types THROW, clicks "Бросок" and then "Траектория"."""
    click(x11, window, places["Edit1"])
    type_fields(x11, *THROW)
    click(x11, window, places["Button1"])
    click(x11, window, places["Button2"])


def wait_region(x11, display, window, box, image, at, what, folder):
    """Waits until BOX of WINDOW's screenshot equals the same-sized region at AT (x, y) of the
    reference IMAGE; keeps the last screenshot and the difference in FOLDER."""
    shot, diff = folder / "window.png", folder / ("diff-%s.png" % what.replace(" ", "-"))
    source = "%s[%s]" % (image, Box(*at, box.w, box.h).crop)
    differ = {}

    def same():
        display["shot"](shot, window)
        done = x11("compare", "-metric", "AE", source, "%s[%s]" % (shot, box.crop), diff, check=False)
        if done.returncode not in (0, 1):  # 2: compare itself failed
            pytest.fail("compare failed: " + done.stderr)
        differ["pixels"] = done.stderr.strip()
        return float(done.stderr.split()[0]) == 0
    wait_until(lambda: "%s: %s pixels differ from the in-process rendering (see %s)" % (what, differ["pixels"], folder),
               same)


def expect_reference(x11, display, window, places, rendered, folder, when=""):
    """The picture, and L and the verdict (Label9..Label12) beside it, are the reference's."""
    picture, whole = rendered
    wait_region(x11, display, window, places["Image1"], picture, (0, 0), "the picture" + when, folder)
    labels = [places[n] for n in ("Label9", "Label10", "Label11", "Label12")]
    left, top = min(b.x for b in labels), min(b.y for b in labels)
    result = Box(left, top, max(b.x + b.w for b in labels) - left, max(b.y + b.h for b in labels) - top)
    wait_region(x11, display, window, result, whole, (left, top), "the result" + when, folder)


def expect_stored_place(x11, window, layout):
    """With no window manager, the client area is at the stored place, of the stored size, and
    the application's icon reaches the window in each of its sizes."""
    places, icons = layout
    assert geometry(x11, window) == places["TForm1"]
    shown = x11("xprop", "-id", window, "_NET_WM_ICON").stdout
    for size in icons:
        assert "Icon (%d x %d):" % (size, size) in shown, "the window's icon lacks its %d pixel image" % size


def report(x11, app):
    """Waits for the error report, titled with the program's name, and focuses it."""
    title = os.path.basename(app.args[0])
    found = wait_until("no error report appeared", lambda: titled(x11, title))
    if x11("xdotool", "windowactivate", "--sync", found, check=False).returncode != 0:
        x11("xdotool", "windowfocus", "--sync", found)  # no window manager to activate it
    return title


def report_for_abc(x11, app, window, places):
    click(x11, window, places["Edit1"])
    type_fields(x11, "abc")
    click(x11, window, places["Button1"])
    return report(x11, app)


@case("picture")
def test_picture(x11, display, window, layout, rendered, tmp_path):
    """Typed and clicked with the mouse, the picture and the results are the in-process
    rendering's, pixel for pixel."""
    expect_stored_place(x11, window, layout)
    throw_by_mouse(x11, window, layout[0])
    expect_reference(x11, display, window, layout[0], rendered, tmp_path)


@case("keyboard")
def test_keyboard(x11, display, window, layout, rendered, tmp_path):
    """The same with the keyboard alone: the values typed from the focus the window opens
    with, Tab between them, Space on each button."""
    expect_stored_place(x11, window, layout)
    x11("xdotool", "windowfocus", "--sync", window)  # what a window manager does for a new window
    type_fields(x11, *THROW)
    x11("xdotool", "key", "Tab", "space", "Tab", "space")
    expect_reference(x11, display, window, layout[0], rendered, tmp_path)


@case("error-escape")
def test_error_escape(x11, app, window, layout):
    """abc in the first field: the error report appears, and Escape ends the program with
    exit code 0."""
    expect_stored_place(x11, window, layout)
    report_for_abc(x11, app, window, layout[0])
    x11("xdotool", "key", "Escape")
    wait_until("the program did not end", lambda: app.poll() is not None)
    assert app.returncode == 0, "exit code %d after Escape" % app.returncode


@case("error-ok")
def test_error_ok(x11, display, app, window, layout, rendered, tmp_path):
    """The same report answered with OK: the program goes on, and a later "Бросок" with good
    values shows its result."""
    expect_stored_place(x11, window, layout)
    title = report_for_abc(x11, app, window, layout[0])
    x11("xdotool", "key", "Return")
    wait_until("the error report stayed", lambda: titled(x11, title) is None)
    assert app.poll() is None, "the program ended after OK"
    throw_by_mouse(x11, window, layout[0])
    expect_reference(x11, display, window, layout[0], rendered, tmp_path, " after OK")


@pytest.mark.parametrize("screen", [pytest.param(s, marks=case("position-" + s)) for s in SCREENS], scope="session")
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
    display["shot"](tmp_path / "screen.png")


@case("user-moved")
@pytest.mark.parametrize("screen", ["1366x768"], scope="session")  # where placement has moved it to fit
def test_user_moved(x11, window_manager, window):
    """Dragged by its title bar, then maximised without borders and restored, and full screen
    and back: each time the frame returns to where the drag left it."""
    fx, fy, fw, _ = frame(x11, window)
    top = cardinals(x11, window, "_NET_FRAME_EXTENTS")[2]
    assert top > 0, "the window has no title bar to drag"
    # By the middle of its title bar, in steps, as a hand does.
    grab_x, grab_y = fx + fw // 2, fy + top // 2
    x11("xdotool", "mousemove", "--sync", grab_x, grab_y, "mousedown", "1")
    for i in range(1, 6):
        x11("xdotool", "mousemove", "--sync", grab_x + DRAG[0] * i // 5, grab_y + DRAG[1] * i // 5)
    x11("xdotool", "mouseup", "1")
    dragged = frame(x11, window)[:2]
    assert dragged == (fx + DRAG[0], fy + DRAG[1])
    for on, off in ROUND_TRIPS:
        x11("xdotool", "windowactivate", "--sync", window, "key", on)
        frame(x11, window)
        assert cardinals(x11, window, "_NET_FRAME_EXTENTS") == [0, 0, 0, 0], "after %s the frame kept its margins" % on
        x11("xdotool", "windowactivate", "--sync", window, "key", off)
        assert frame(x11, window)[:2] == dragged, "after %s %s the frame is not where it was dragged" % (on, off)
