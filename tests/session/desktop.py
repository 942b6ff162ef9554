# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's window driven as a person would: on an X display with the mouse and the
keyboard (xdotool) and checked from screenshots (ImageMagick), one driver for the Linux
program's real-window cases and for the Windows program's under wine (Desktop); and the
same verbs over the accessibility bus, on X11 and Wayland, as a screen reader drives it
(Bus).

On X the controls are where the built layout puts them (realwindow_reference --layout):
boxes in the window, by name. Over the bus they are found by their accessible names.
"""
import os
import re
import subprocess
from collections import namedtuple

import pytest

from conftest import DEADLINE, need, wait_for

# The throw the cases make: V0, A, S, H.
THROW = ("20", "45", "30", "3")


class Box(namedtuple("Box", "x y w h")):
    @property
    def crop(self):
        """As ImageMagick names the region: WxH+X+Y."""
        return "%dx%d+%d+%d" % (self.w, self.h, self.x, self.y)


class Desktop:
    """The X tools on one display (ENV: its DISPLAY), in a UTF-8 locale: xdotool matches the
    Russian caption only there. TYPE_DELAY: milliseconds between the keys typed."""

    def __init__(self, env, type_delay=10):
        self.env = dict(os.environ, LC_ALL="C.UTF-8", **env)
        self.type_delay = type_delay

    def run(self, *command, check=True, env=None):
        """COMMAND's outcome; fails the test when it fails (CHECK) or outlasts DEADLINE."""
        command = [str(c) for c in command]
        try:
            done = subprocess.run(command, capture_output=True, text=True, timeout=DEADLINE,
                                  env=dict(self.env, **(env or {})))
        except subprocess.TimeoutExpired:
            pytest.fail("%s did not end within %d s" % (" ".join(command), DEADLINE))
        if check and done.returncode != 0:
            pytest.fail("%s failed (%d): %s%s" % (" ".join(command), done.returncode, done.stdout, done.stderr))
        return done

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *args, check=check).stdout

    def titled(self, title):
        """A shown window titled exactly TITLE, or None. A window that goes away while
        xdotool looks (a window manager reparenting, a toolkit's own) fails only this look."""
        found = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(title), check=False).split()
        return found[0] if found else None

    def window(self, title, said=lambda: ""):
        """The window titled TITLE, once shown; SAID: what its program said, for the failure."""
        def shown():
            found = self.titled(title)
            assert found, 'no window titled "%s" %s' % (title, said())
            return found
        return wait_for(shown)

    def gone(self, title, what):
        def closed():
            assert self.titled(title) is None, what
        wait_for(closed)

    def report(self, title):
        """The error report titled TITLE, focused; without a window manager to activate it,
        given the focus."""
        report = self.window(title)
        if self.run("xdotool", "windowactivate", "--sync", report, check=False).returncode != 0:
            self.xdotool("windowfocus", "--sync", report)
        return report

    def geometry(self, window):
        """The client area of WINDOW on the screen."""
        info = dict(line.strip().split(": ", 1) for line in self.run("xwininfo", "-id", window).stdout.splitlines()
                    if ": " in line)
        return Box(*(int(info[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")))

    def click(self, window, box):
        """A click into the middle of BOX of WINDOW. The X server handles the move before the
        press, and the press and the release each carry where the pointer is (wine takes
        them as the move and the button together): nothing is waited for between them."""
        self.xdotool("mousemove", "--window", window, box.x + box.w // 2, box.y + box.h // 2, "click", "1")

    def type_fields(self, *texts):
        """Replaces the text of the focused field and the ones after it, Tab between them."""
        for i, text in enumerate(texts):
            if i:
                self.xdotool("key", "Tab")
            self.xdotool("key", "ctrl+a")
            self.xdotool("type", "--delay", self.type_delay, text)

    def throw(self, window, places, values=THROW, plot=True):
        """Clicks into the first field, types VALUES with Tab between the fields, clicks
        "Бросок" and, if asked, "Траектория"."""
        self.click(window, places["Edit1"])
        self.type_fields(*values)
        self.click(window, places["Button1"])
        if plot:
            self.click(window, places["Button2"])

    def shot(self, window, path):
        """The screenshot of WINDOW ("root": the screen), in PATH."""
        self.run("import", "-window", window, path)
        return path

    def differing(self, a, b, diff="null:"):
        """How many pixels of the images A and B differ (ImageMagick's compare; either may be
        FILE[WxH+X+Y], a region of one); the difference drawn into DIFF."""
        done = self.run("compare", "-metric", "AE", a, b, diff, check=False)
        if done.returncode not in (0, 1):  # 2: compare itself failed
            pytest.fail("compare %s %s failed: %s" % (a, b, done.stderr))
        return int(float(done.stderr.split()[0]))

    def wait_picture(self, window, box, expected, what, tmp, folder, cells=(), scale=1):
        """Waits until the region BOX of WINDOW's screenshot shows the image EXPECTED (a
        file, or FILE[WxH+X+Y] a region of one) at SCALE times its size, each of its pixels
        an even block, both with the rectangles CELLS ((x, y, width, height), in EXPECTED)
        painted over. Gives the last screenshot, which stays in FOLDER with the difference;
        TMP holds the steps between."""
        need("convert", "compare", "identify")
        paint = ["-fill", "magenta"]
        for x, y, w, h in cells:
            paint += ["-draw", "rectangle %d,%d %d,%d" % (x, y, x + w, y + h)]
        slug = re.sub(r"\W+", "-", what).strip("-")
        shot, diff = folder / ("shot-%s.png" % slug), folder / ("diff-%s.png" % slug)
        want, crop, got = tmp / "expected.png", tmp / "shot-crop.png", tmp / "shot-1x.png"
        self.run("convert", expected, "+repage", *paint, want)
        size = self.run("identify", "-format", "%wx%h", want).stdout

        def same():
            self.shot(window, shot)
            self.run("convert", shot, "-crop", box.crop, "+repage", crop)
            self.run("convert", crop, "-sample", size + "!", *paint, got)
            if scale > 1:
                blocks = tmp / "shot-blocks.png"
                self.run("convert", crop, "-sample", size + "!", "-sample", "%dx%d!" % (box.w, box.h), blocks)
                uneven = self.differing(crop, blocks)
                assert uneven == 0, "%s: %d pixels of the picture are not in even %d × %d blocks (see %s)" % (
                    what, uneven, scale, scale, shot)
            differ = self.differing(want, got, diff)
            assert differ == 0, "%s: %d pixels differ from the expected picture (see %s and %s)" % (
                what, differ, shot, diff)
        wait_for(same)
        return shot


class Bus:
    """The program's windows as a screen reader meets them over the accessibility bus
    (AT-SPI, on X11 and Wayland alike), with Desktop's verbs: the controls are found by
    their accessible names, the fields' by their labels (FIELDS, in the order of the values
    typed), and pressed by their actions. Each event listened to is kept as (type, role,
    name, detail1, any_data) when it arrives, since its source may be gone later."""

    BUTTONS = ("Бросок", "Траектория")

    def __init__(self, pyatspi, glib, listened, fields):
        self.pyatspi, self.glib, self.listened, self.fields, self.events = pyatspi, glib, listened, fields, []
        pyatspi.Registry.registerEventListener(self.record, *listened)

    def record(self, event):
        try:
            self.events.append((event.type, event.source.getRole(), event.source.name, event.detail1,
                                event.any_data if event.type == "object:announcement" else None))
        except self.glib.GError:  # its source went away before it was delivered: not one of ours
            pass

    def announce_again(self):
        self.pyatspi.Registry.deregisterEventListener(self.record, *self.listened)
        self.pyatspi.Registry.registerEventListener(self.record, *self.listened)

    def pump(self):
        context = self.glib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def wait(self, check, deadline=DEADLINE):
        """wait_for(CHECK), the events that came delivered before each try; an object that
        went away while the program worked fails the try."""
        def pumped():
            self.pump()
            try:
                return check()
            except self.glib.GError as gone:
                raise AssertionError("an object went away: %s" % gone) from gone
        return wait_for(pumped, deadline)

    def role(self, name):
        """The AT-SPI role of NAME, as pyatspi names its constants ("push button":
        ROLE_PUSH_BUTTON): compared by value, since AT-SPI's own names for them change (2.56
        says "button")."""
        return getattr(self.pyatspi, "ROLE_" + name.upper().replace(" ", "_"))

    def find(self, window, role, name=None, description=None):
        wanted = self.role(role)
        found = self.pyatspi.findDescendant(
            window, lambda a: a.getRole() == wanted and (name is None or a.name == name)
            and (description is None or a.description.startswith(description)))
        assert found is not None, "no %s %s" % (role, name or description or "")
        return found

    def window(self, title):
        """The shown window titled TITLE of a program on the bus, once there."""
        def shown():
            programs = [a for a in self.pyatspi.Registry.getDesktop(0) if a is not None]
            found = [w for a in programs for w in a
                     if w.name == title and w.getState().contains(self.pyatspi.STATE_SHOWING)]
            assert found, 'no window titled "%s" is shown (the programs on the bus: %s)' % (
                title, ", ".join(a.name for a in programs) or "none")
            return found[0]
        return self.wait(shown)

    def click(self, window, button):
        """Presses the push button named BUTTON of WINDOW, as its action (Press) does."""
        action = self.find(window, "push button", button).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press") if "Press" in names else 0)

    def type_fields(self, window, *texts):
        """Replaces the text of the first field and the ones after it."""
        for label, text in zip(self.fields, texts):
            self.find(window, "text", label).queryEditableText().setTextContents(text)

    def throw(self, window, values=THROW, plot=True):
        """Types VALUES into the fields and presses "Бросок" and, if asked, "Траектория".
        Gives how many events had come before the press: what it told comes after them."""
        self.type_fields(window, *values)
        self.pump()
        pressed = len(self.events)
        for button in self.BUTTONS[:2 if plot else 1]:
            self.click(window, button)
        return pressed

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
