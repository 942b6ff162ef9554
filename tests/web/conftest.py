# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fixtures of the page's tests (pytest): the site as scripts/web builds it (the page's
files, its layout made from the desktop form, the web module), a copy of it served on
127.0.0.1; puppeteer-core installed once per lock file in the shared cache; and a browser,
Chromium or Firefox, driven through driver.mjs. Options: --site SITE_FOLDER, --ui UNIT1_UI,
--reference REFERENCE_TOOL (the desktop's rendering of a throw).

The skip rule is skips.py's: a case skips only when a tool cannot be had; a browser that is
there but does not start fails it, and so does a site that was not built.
"""
import functools
import http.server
import json
import os
import pathlib
import shutil
import subprocess
import sys
import threading
import xml.etree.ElementTree as ElementTree

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "session"))
from skips import finish, need  # noqa: E402 (the session room's rule, after its folder is on the path)

# Generous: the deadline of a wait on an event, on a loaded machine.
DEADLINE = 60
HERE = pathlib.Path(__file__).resolve().parent
BROWSERS = {"chromium": "chromium", "firefox": "firefox-esr"}
# What scripts/web puts in the site.
SITE_FILES = ("index.html", "style.css", "app.js", "layout.css", "ballthrow.js")


def pytest_addoption(parser):
    parser.addoption("--site", required=True, help="the built page's folder (scripts/web: build/web/site)")
    parser.addoption("--ui", required=True, help="the desktop form, unit1.ui")
    parser.addoption("--driver", help="what install_driver.py wrote of puppeteer-core")
    parser.addoption("--reference", help="the desktop's rendering of a throw (realwindow_reference)")
    # The session room's display fixtures, which the screen reader's case shares.
    parser.addoption("--platform", choices=("x11",), default="x11")
    parser.addoption("--screen", help="the private display's size, WIDTHxHEIGHT")


@pytest.fixture(scope="session")
def form(request):
    """The desktop form: {name: {"class", "rect", "text", "accessibleName",
    "accessibleDescription"}} and the form's own entry under its name, with the tab order
    under "tabstops"."""
    root = ElementTree.parse(request.config.getoption("--ui")).getroot()
    controls = {}
    for widget in root.iter("widget"):
        entry = {"class": widget.get("class")}
        for prop in widget.findall("property"):
            rect = prop.find("rect")
            if rect is not None:
                entry["rect"] = tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            string = prop.find("string")
            if string is not None:
                entry[prop.get("name")] = string.text or ""
        controls[widget.get("name")] = entry
    controls["tabstops"] = [t.text for t in root.iter("tabstop")]
    return controls


@pytest.fixture(scope="session")
def node_modules(request):
    """puppeteer-core, as install_driver.py installed it (the test web_driver, which runs
    first): its folder, or this case skipped for the reason the install gave."""
    state = pathlib.Path(request.config.getoption("--driver"))
    said = state.read_text().strip() if state.exists() else ""
    if said.startswith("installed "):
        return pathlib.Path(said.removeprefix("installed "))
    if said.startswith("SKIPPED: "):
        pytest.skip(said.removeprefix("SKIPPED: "))
    pytest.fail("the browser driver is not installed (%s): install_driver.py %s installs it" % (said or "no state", state))


@pytest.fixture(scope="session")
def site(request, tmp_path_factory):
    """A copy of the built site, for this run alone."""
    built = pathlib.Path(request.config.getoption("--site"))
    missing = [name for name in SITE_FILES if not (built / name).is_file()]
    if missing:
        pytest.fail("the site %s lacks %s: scripts/web builds it" % (built, ", ".join(missing)))
    folder = tmp_path_factory.mktemp("site") / "site"
    shutil.copytree(built, folder)
    return folder


@pytest.fixture(scope="session")
def module(site):
    """The site's web module."""
    return site / "ballthrow.js"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


@pytest.fixture(scope="session")
def server(site):
    """The site served on 127.0.0.1 (a free port): its address."""
    handler = functools.partial(QuietHandler, directory=str(site))
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=httpd.serve_forever, daemon=True)
    thread.start()
    yield "http://127.0.0.1:%d/" % httpd.server_address[1]
    httpd.shutdown()
    httpd.server_close()


class Browser:
    """One browser with one page, driven through driver.mjs: each method a command, its
    answer the value (a command that fails fails the test)."""

    def __init__(self, node_modules, log):
        self.log = log
        self.process = subprocess.Popen(["node", str(HERE / "driver.mjs")], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=open(log, "w"), text=True,
                                        env=dict(os.environ, NODE_PATH=str(node_modules)))

    def __call__(self, command, **arguments):
        self.process.stdin.write(json.dumps(dict(arguments, command=command)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            pytest.fail("the driver ended: " + self.log.read_text())
        answer = json.loads(line)
        if "error" in answer:
            pytest.fail("%s: %s" % (command, answer["error"]))
        return answer["value"]

    def js(self, expression):
        return self("eval", js=expression)

    def wait(self, expression, timeout=DEADLINE):
        return self("wait", js=expression, timeout=timeout)

    def text(self, element_id):
        return self.js("document.getElementById(%s).textContent" % json.dumps(element_id))

    def focused(self):
        return self.js("document.activeElement && document.activeElement.id")

    def fill(self, *values):
        """Types VALUES into Edit1.. in turn, each field emptied first."""
        for i, value in enumerate(values, 1):
            self.js("document.getElementById('Edit%d').value = ''" % i)
            self.js("document.getElementById('Edit%d').focus()" % i)
            if value:
                self("type", text=value)

    def close(self):
        if self.process.poll() is None:
            try:
                self("close")
            finally:
                self.process.stdin.close()
                self.process.wait(DEADLINE)


@pytest.fixture
def open_page(request, node_modules, site, server, tmp_path):
    """open_page(BROWSER, lang="ru", scheme=, width=, height=, scale=, mobile=, touch=, file=):
    the page in a new browser, its module ready (or its absence shown); closed after the
    test."""
    opened = []

    def start(browser, file=False, **options):
        need(BROWSERS[browser])
        options.setdefault("lang", "ru")  # the exercise's language, unless a case sets another
        driver = Browser(node_modules, tmp_path / ("driver-%d.log" % len(opened)))
        opened.append(driver)
        profile = tmp_path / ("profile-%d" % len(opened))
        profile.mkdir()
        driver("launch", browser=browser, executable=shutil.which(BROWSERS[browser]), profile=str(profile),
               **options)
        driver("goto", url=(site / "index.html").as_uri() if file else server + "index.html")
        driver.wait("document.documentElement.dataset.ready === 'true' || "
                    "!document.getElementById('unloaded').hidden")
        return driver

    yield start
    for driver in opened:
        driver.close()


def pytest_sessionfinish(session, exitstatus):
    finish(session, exitstatus)
