# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a Windows screen reader is sent: the Windows program under wine, as a real window on
a private Xvfb, in a wine prefix of its own whose system folder holds a stand-in
UIAutomationCore.dll (uia_standin.c, built here with MinGW-w64, never shipped). The
stand-in answers that a client listens and logs each UI Automation event the program's
providers raise; uia_client.c asks the window for its provider first, as a reader does
when the window comes to the front. The window is driven from the keyboard (xdotool), and
the notifications logged are compared with a table, one row per step.

    run.py -p wine_fixtures test_uia.py --program BALLTHROW.EXE --reference REFERENCE_TOOL
        --work WORKDIR

The log of the whole run is kept as WORKDIR/uia.log.
"""
import shutil

import pytest

from conftest import need, wait_for
from wine_fixtures import CAPTION, CC, FLAGS, HERE, run

# Each step: its keys, after a click into the first field (Edit1) where it names one, then
# what a reader is sent, as the stand-in logs it: where the focus is when it comes (the
# focus does not move for it), the element that raises the notification, the text to be
# said (\n a line break). Each is of kind Other, with the processing of Qt's announcements.
PROCESSING = "All"  # each said in turn, none dropped for a later one
STEPS = [
    ("20 45 30 3, Tab, Space on \"Бросок\"", ["20", "45", "30", "3"], ["Tab", "space"],
     "Бросок", "L= 7,921 м перелет", "L= 7,921 м перелет"),
    ("Tab, Space on \"Траектория\"", None, ["Tab", "space"],
     "Траектория", "Рисунок «Траектория полёта»",
     "Рисунок «Траектория полёта». Траектория поднимается до 10,2 м над отметкой 20,4 м, пересекает "
     "стенку на высоте 7,9 м, ниже её верха (9 м), уходит за правый край рисунка на высоте 1,3 м."),
    ("Shift+Tab, Space on \"Бросок\" again", None, ["shift+Tab", "space"],
     "Бросок", "L= 7,921 м перелет", "L= 7,921 м перелет"),
    ("abc in V0, Space on \"Бросок\"", ["abc"], ["Tab", "Tab", "Tab", "Tab", "space"],
     "OK", "{title}", r'"abc" is an invalid float.\n\nPress OK to ignore and risk data corruption.'
     r"\nPress Cancel to kill the program."),
]


@pytest.fixture(scope="session")
def dll_overrides():
    """Besides wine_fixtures' own: the stand-in, not wine's UIAutomationCore."""
    return "mscoree,mshtml=;uiautomationcore=n"


@pytest.fixture(scope="session")
def standin(wine, tmp_path_factory):
    """The stand-in in the prefix's system folder, where Qt loads it from, in place of
    wine's own DLL of that name; the client beside it."""
    need(CC)
    out = tmp_path_factory.mktemp("uia")
    run([CC, *FLAGS, "-shared", "-o", out / "UIAutomationCore.dll", HERE / "uia_standin.c", "-loleaut32"])
    run([CC, *FLAGS, "-o", out / "uia_client.exe", HERE / "uia_client.c", "-lshell32"])
    system32 = wine.prefix / "drive_c" / "windows" / "system32"
    for old in system32.glob("*"):
        if old.name.lower() == "uiautomationcore.dll":
            old.unlink()
    shutil.copy(out / "UIAutomationCore.dll", system32)
    return out / "uia_client.exe"


def test_uia(wine, standin, exe, start_app, desktop, work, tmp_path):
    log = tmp_path / "uia.log"
    log.write_text("")
    wine.env["BALLTHROW_UIA_LOG"] = wine.windows(log)
    title = exe.stem  # the error report's: the executable's name

    def logged(kind):
        return [line.split("\t") for line in log.read_text().splitlines() if line.startswith(kind + "\t")]

    def wait_logged(kind, count, what):
        def more():
            assert app.running(), what + ": the program ended"
            assert len(logged(kind)) > count, "%s: no %s was raised; the log:\n%s" % (what, kind, log.read_text())
        wait_for(more)

    app = start_app(exit_code=True)
    wine(standin, CAPTION, timeout=60)
    wait_logged("root", 0, "the client's request")
    print("the client was given the provider of \"%s\"" % logged("root")[0][1])
    for step, fields, keys, *_ in STEPS:
        before = len(logged("notification"))
        if fields:
            app.click("Edit1")
            app.type_fields(*fields)
        desktop.xdotool("key", *keys)
        wait_logged("notification", before, step)
        print("%s: %s" % (step, logged("notification")[-1][4]))
    desktop.report(title)
    desktop.xdotool("key", "Escape")
    rc = app.wait_exit()
    assert rc == 0, "exit code %d after Escape, not 0" % rc
    shutil.copy(log, work / "uia.log")

    # Every notification of the run, in order, as the table has them, and no other; each
    # with the element that last had the focus before it, and no activity id.
    want = [(focus, element.format(title=title), text, "Other", PROCESSING, "")
            for _, _, _, focus, element, text in STEPS]
    got, focus = [], None
    for f in (line.split("\t") + [""] * 6 for line in log.read_text().splitlines()):
        if f[0] == "event" and f[1] == "AutomationFocusChanged":
            focus = f[2]
        elif f[0] == "notification":
            got.append((focus, f[1], f[4], f[2], f[3], f[5]))
    assert got == want, "the notifications are not the table's (the whole log in %s)" % (work / "uia.log")
