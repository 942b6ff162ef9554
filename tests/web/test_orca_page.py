# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page with a real screen reader: Orca reading Chromium over AT-SPI, on the session
room's private Xvfb and D-Bus session, the page driven from the keyboard as a user drives
it (xdotool, each key once Orca has handled the one before). What Orca says after each
press is read from its speech log (the session room's Orca case and its helpers)."""
import importlib.util
import pathlib
import re
import shutil
import subprocess
import sys

from conftest import BROWSERS, Browser

SESSION = pathlib.Path(__file__).resolve().parent.parent / "session"


def session_module(name):
    found = importlib.util.spec_from_file_location("session_" + name, SESSION / (name + ".py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


# The session room's Orca case imports its fixtures as "conftest": it is given the session
# room's while it loads, and this room's back afterwards.
session = session_module("conftest")
ours = sys.modules.get("conftest")
sys.modules["conftest"] = session
try:
    orca_case = session_module("test_orca")
finally:
    sys.modules["conftest"] = ours
runtime_dir, screen, display, dbus_session, orca = (session.runtime_dir, session.screen, session.display,
                                                    session.dbus_session, orca_case.orca)


def keys(reader, *combinations):
    for combination in combinations:
        orca_case.tap(reader.log, reader.env, combination)


def typed(reader, text):
    keys(reader, *text)


def orca_says(reader, start, what, text):
    """Waits until Orca has said TEXT (an utterance holding it) since utterance START."""
    def spoken():
        said = orca_case.said(reader.log)[start:]
        assert any(text in utterance for utterance in said), "Orca did not say %s %r; it said %r" % (what, text, said)
    session.wait_for(spoken)


# The end of Orca's handling of a document's load-complete. Until then Orca is still building
# its view of the page and takes keys as a page being read: a Tab's field goes unsaid, and
# digits typed are browse mode's commands, not text. Orca 48 writes the event in capitals.
LOADED = re.compile(r"^\^{5} .*OBJECT EVENT document:load-complete", re.M | re.I)


def orca_has_loaded(reader, title):
    """Waits until Orca has said the page TITLE and then ended the handling of a
    load-complete."""
    def loaded():
        with open(reader.log, encoding="utf-8", errors="replace") as f:
            log = f.read()
        told = re.search(r" - SPEECH OUTPUT: '[^\n]*" + re.escape(title), log)
        assert told, "Orca has not said the page's title %r" % title
        assert LOADED.search(log, told.end()), "Orca said %r but has not ended its handling of the page's load" % title
    session.wait_for(loaded)


def test_what_orca_says_on_the_page(orca, display, node_modules, site, tmp_path, module):
    session.need(BROWSERS["chromium"])
    browser = Browser(node_modules, tmp_path / "driver.log")
    try:
        (tmp_path / "profile").mkdir()
        browser("launch", browser="chromium", executable=shutil.which(BROWSERS["chromium"]), headless=False,
                profile=str(tmp_path / "profile"), lang="ru", accessibility=True, width=900, height=600,
                env=dict(display["env"], LANGUAGE="ru"))
        browser("goto", url=(site / "index.html").as_uri())
        browser.wait("document.documentElement.dataset.ready === 'true'")
        orca_has_loaded(orca, browser.js("document.title"))
        subprocess.run(["xdotool", "search", "--sync", "--name", session.CAPTION, "windowfocus", "--sync"],
                       check=True, timeout=session.DEADLINE, env=orca.env)
        start = len(orca_case.said(orca.log))
        keys(orca, "Tab")
        orca_says(orca, start, "the first field", "V0, м/с")
        for value in ("20", "45", "30", "3"):
            typed(orca, value)
            keys(orca, "Tab")
        assert browser.focused() == "Button1"
        start = len(orca_case.said(orca.log))
        keys(orca, "space")
        # The results line as the live region holds it (its text is test_page.py's).
        orca_says(orca, start, "the results", browser.wait("notice.textContent"))

        keys(orca, "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        assert browser.focused() == "Edit1"
        keys(orca, "ctrl+a")
        typed(orca, "abc")
        keys(orca, "Tab", "Tab", "Tab", "Tab")
        start = len(orca_case.said(orca.log))
        keys(orca, "space")
        browser.wait("document.getElementById('report').open")
        orca_says(orca, start, "the report", browser.text("report-text").split("\n")[0])
    finally:
        browser.close()
