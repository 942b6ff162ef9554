# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fixtures of the tests of the Windows program under wine, a pytest plugin (run.py -p
wine_fixtures ...): the wine prefix, booted once; the wine session on the private Xvfb of
conftest.py, its server ended after each case; the program under wine as a real window,
driven with xdotool; where the built layout puts each control; screenshots and OCR.

Options: --program BALLTHROW.EXE, --reference REFERENCE_TOOL (the Linux program's own
offscreen rendering and its layout), --prefix WINEPREFIX, --work WORKDIR (what a failed
case leaves to look at), --zip, --setup and --next-setup (the installer of a later
version), --case CASE (that case only). Wine's loader and server are $WINELOADER and
$WINESERVER, as wine names them (cross/run sets them).

A case is a test function test_NAME (underscores as hyphens), or, in a table, a row whose
id is the name; `python3 wine_fixtures.py TEST_FILE...` prints the cases of those files,
one a line, without pytest (CMake reads them when it configures).

As skips.py has it: a missing tool skips with its name; wine that is there but whose prefix
does not boot, or a program that does not start, fails.
"""
import ast
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path


def list_cases(path):
    """The cases of the test file PATH, as case_of() names them once collected."""
    for node in ast.parse(Path(path).read_text()).body:
        if isinstance(node, ast.FunctionDef) and node.name.startswith("test_"):
            ids = [k.value for d in node.decorator_list if isinstance(d, ast.Call) for k in d.keywords
                   if k.arg == "ids"]
            if ids:
                yield from ast.literal_eval(ids[0])
            else:
                yield node.name.removeprefix("test_").replace("_", "-")


if __name__ == "__main__":  # before pytest, which CMake may not have
    for test_file in sys.argv[1:]:
        for name in list_cases(test_file):
            print(name)
    sys.exit(0)

import pytest  # noqa: E402
from conftest import CAPTION, need, read_layout, stop, wait_until  # noqa: E402

HERE = Path(__file__).resolve().parent
TOP = HERE.parent.parent
# wine takes the pointer's move as an event of its own: each move and each click is let
# be handled before the next, and each key typed.
CLICK_PAUSE = "0.3"
TYPE_DELAY = "20"
# The throw the cases make.
THROW = ("20", "45", "30", "3")


def case_of(item):
    """The case name of a collected test."""
    callspec = getattr(item, "callspec", None)
    return callspec.id if callspec else item.originalname.removeprefix("test_").replace("_", "-")


def pytest_addoption(parser):
    # --reference (the Linux program's rendering tool) and --screen are the session fixtures'.
    for name, what in (("--prefix", "the wine prefix, made once"), ("--work", "the folder a case leaves files in"),
                       ("--zip", "the portable zip"), ("--setup", "the installer"),
                       ("--next-setup", "the installer of a later version"), ("--case", "that case only")):
        parser.addoption(name, help=what)


def pytest_collection_modifyitems(config, items):
    wanted = config.getoption("--case")
    if wanted is None:
        return
    chosen = [item for item in items if case_of(item) == wanted]
    if not chosen:
        raise pytest.UsageError("no case %s among %s" % (wanted, " ".join(case_of(i) for i in items)))
    config.hook.pytest_deselected(items=[item for item in items if item not in chosen])
    items[:] = chosen


def option_file(config, name):
    value = config.getoption(name)
    if not value or not Path(value).is_file():
        raise pytest.UsageError("%s names no file (%s)" % (name, value))
    return Path(value).resolve()


def run(command, timeout=120, check=True, **kwargs):
    """COMMAND's output; fails the test when it fails (CHECK) or outlasts TIMEOUT seconds."""
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, **kwargs)
    except subprocess.TimeoutExpired:
        pytest.fail("%s did not end within %d s" % (" ".join(map(str, command)), timeout))
    if check and done.returncode != 0:
        pytest.fail("%s failed (%d): %s%s" % (" ".join(map(str, command)), done.returncode, done.stdout, done.stderr))
    return done


@pytest.fixture(scope="session")
def exe(request):
    return option_file(request.config, "--program")


@pytest.fixture(scope="session")
def work(request):
    path = Path(request.config.getoption("--work") or request.config.getoption("--basetemp")).resolve()
    path.mkdir(parents=True, exist_ok=True)
    return path


@pytest.fixture(scope="session")
def names():
    """The names a menu shows, the desktop entry's, by the language of the version table
    and of the installer that names them: Russian (the caption) and English."""
    entry = (TOP / "resources" / "ballthrow.desktop").read_text()
    found = {"0419": re.search(r"^Name\[ru\]=(.*)$", entry, re.M), "0409": re.search(r"^Name=(.*)$", entry, re.M)}
    assert all(found.values()), "resources/ballthrow.desktop has no Name or no Name[ru]"
    assert found["0419"][1] == CAPTION, 'resources/ballthrow.desktop: Name[ru] is not "%s"' % CAPTION
    return {lang: m[1] for lang, m in found.items()}


@pytest.fixture(scope="session")
def setup_exe(request):
    return option_file(request.config, "--setup")


@pytest.fixture(scope="session")
def version(setup_exe):
    """The version of the files' names."""
    return setup_exe.name.removeprefix("ballthrow-").removesuffix("-setup.exe")


@pytest.fixture(scope="session")
def dll_overrides():
    """WINEDLLOVERRIDES: no .NET and no Internet Explorer to install at the first boot."""
    return "mscoree,mshtml="


class Wine:
    """wine's loader and server on one prefix."""

    def __init__(self, prefix, overrides, log):
        self.loader, self.server = os.environ.get("WINELOADER"), os.environ.get("WINESERVER")
        if not self.loader or not self.server:
            raise pytest.UsageError("WINELOADER and WINESERVER name wine's loader and server")
        need(self.loader, self.server)
        self.prefix, self.log = prefix, log
        self.env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES=overrides)

    def __call__(self, *args, timeout=120, check=True, env=None):
        return run([self.loader, *map(str, args)], timeout, check, env=dict(self.env, **(env or {})))

    def start(self, *args, log):
        return subprocess.Popen([self.loader, *map(str, args)], env=self.env, stdout=open(log, "w"),
                                stderr=subprocess.STDOUT)

    def wait(self, timeout=60):
        """Until everything wine runs has ended, the registry written."""
        run([self.server, "-w"], timeout, env=self.env)

    def kill(self):
        subprocess.run([self.server, "-k"], env=self.env, capture_output=True)

    def boot(self):
        """The prefix, made once (about 15 s)."""
        if (self.prefix / "system.reg").is_file():
            return
        done = self("wineboot", "-i", check=False)
        if done.returncode != 0:
            pytest.fail("wine is installed, but its prefix did not boot: " + done.stdout + done.stderr)
        self.wait(120)

    def reg_add(self, key, name, kind, data):
        self("reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f")

    def regional(self, decimal, thousands):
        """The regional setting wine's programs read (GetLocaleInfo), as Control Panel
        stores it for the user: the decimal and the thousands separator."""
        self.reg_add(r"HKCU\Control Panel\International", "sDecimal", "REG_SZ", decimal)
        self.reg_add(r"HKCU\Control Panel\International", "sThousand", "REG_SZ", thousands)
        self.wait()

    def unix(self, path):
        """The Linux path of the Windows PATH (DRIVE:\\...), as winepath -u gives it: through
        the drive's link in the prefix."""
        assert re.match(r"[A-Za-z]:\\", path), "not a Windows path with a drive: " + path
        return self.prefix / "dosdevices" / path[:2].lower() / path[3:].replace("\\", "/")

    def windows(self, path):
        return self("winepath", "-w", path).stdout.strip("\r\n")

    def env_var(self, name):
        return self("cmd", "/c", "echo", "%%%s%%" % name).stdout.strip("\r\n")


@pytest.fixture(scope="session")
def wine(request, display, work, dll_overrides):
    """wine on the prefix (--prefix, else one in the work folder), booted, on the private
    display, in a UTF-8 locale: xdotool matches the Russian caption only there, and wine
    passes text on from it. The server is ended at the end."""
    need("xdotool", "xwininfo")
    os.environ.update(DISPLAY=display["env"]["DISPLAY"], LC_ALL="C.UTF-8")
    prefix = Path(request.config.getoption("--prefix") or work / "wine").resolve()
    session = Wine(prefix, dll_overrides, work)
    session.boot()
    yield session
    session.kill()


@pytest.fixture(autouse=True)
def wine_case(request):
    """Each case from the Russian regional setting, and with everything wine ran ended."""
    if "wine" not in request.fixturenames:
        yield
        return
    session = request.getfixturevalue("wine")
    session.regional(",", " ")
    yield
    session.kill()


# --- The X display --------------------------------------------------------------------------

def xdotool(*args, check=True):
    return run(["xdotool", *map(str, args)], 60, check).stdout


def window_titled(title):
    """A shown window titled exactly TITLE, or None. A window that goes away while
    xdotool looks fails only this look."""
    found = xdotool("search", "--onlyvisible", "--name", "^%s$" % re.escape(title), check=False).split()
    return found[0] if found else None


def wait_window(title, what):
    return wait_until(what, lambda: window_titled(title))


def wait_report(title):
    """The error report titled TITLE, focused."""
    report = wait_window(title, "no error report appeared")
    if subprocess.run(["xdotool", "windowactivate", "--sync", report], capture_output=True).returncode != 0:
        xdotool("windowfocus", "--sync", report)
    return report


def wait_report_gone(title):
    wait_until("the error report stayed", lambda: window_titled(title) is None)


def geometry(win):
    """The client area of window WIN: (x, y, width, height)."""
    info = run(["xwininfo", "-id", win]).stdout
    value = {k: int(re.search(r"%s: *(-?\d+)" % k, info).group(1))
             for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return tuple(value.values())


def screenshot(win, path):
    run(["import", "-window", win, path])
    return path


class Layout:
    """Where the built layout puts the window (TForm1: its stored place on the screen) and
    each control (in the window), as the Linux program lays them out (--layout): place[NAME]
    = [x, y, width, height]; the picture's tick labels (--ticks): ticks = [(x, y)]."""

    def __init__(self, reference):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        places, self.icon_sizes = read_layout(reference)
        self.place = {name: list(place) for name, place in places.items()}
        for name in ("TForm1", "Edit1", "Button1", "Button2", "Image1", "Label9", "Label10", "Label11", "Label12"):
            assert name in self.place, "the layout names no " + name
        self.ticks = [tuple(map(int, line.split())) for line in
                      run([reference, "--ticks"], env=env).stdout.splitlines()]
        assert self.ticks, "%s --ticks printed no tick labels" % reference

    def scaled(self, scale):
        """The layout at a whole SCALE."""
        other = object.__new__(Layout)
        other.place = {k: [v * scale for v in p] for k, p in self.place.items()}
        other.icon_sizes, other.ticks = self.icon_sizes, self.ticks
        return other


@pytest.fixture(scope="session")
def reference(request):
    return option_file(request.config, "--reference")


@pytest.fixture(scope="session")
def layout(reference):
    return Layout(reference)


class App:
    """The program under wine and its main window, on a layout."""

    def __init__(self, wine, path, layout, log):
        self.wine, self.layout = wine, layout
        self.process = wine.start(path, log=log)
        self.win = wait_until(lambda: 'no window captioned "%s": %s' % (CAPTION, log.read_text()),
                              lambda: window_titled(CAPTION))

    def running(self):
        return self.process.poll() is None

    def click(self, control):
        x, y, w, h = self.layout.place[control]
        xdotool("mousemove", "--window", self.win, x + w // 2, y + h // 2, "sleep", CLICK_PAUSE,
                "click", "1", "sleep", CLICK_PAUSE)

    def type_fields(self, *texts):
        """Replaces the text of the focused field and the ones after it, Tab between them."""
        for i, text in enumerate(texts):
            if i:
                xdotool("key", "Tab")
            xdotool("key", "ctrl+a")
            xdotool("type", "--delay", TYPE_DELAY, text)

    def throw(self, values, plot=True):
        """Clicks into the first field, types VALUES with Tab between the fields, clicks
        "Бросок" and, if asked, "Траектория"."""
        self.click("Edit1")
        self.type_fields(*values)
        self.click("Button1")
        if plot:
            self.click("Button2")

    def wait_exit(self):
        """The program's exit code, once it has ended."""
        wait_until("the program did not end", lambda: not self.running())
        return self.process.returncode

    def check_window(self):
        """The client area is the layout's."""
        x, y, w, h = geometry(self.win)
        assert [w, h] == self.layout.place["TForm1"][2:], \
            "client area is %dx%d, not the layout's %dx%d" % (w, h, *self.layout.place["TForm1"][2:])

    def stop(self):
        """Ends the program alone, leaving the rest of wine running."""
        stop(self.process)


@pytest.fixture
def start_app(wine, exe, layout, tmp_path):
    """Starts the program under test, or the one given, and gives it with its window; it
    and everything wine runs are ended after the case."""
    apps = []

    def start(path=None, on=layout):
        apps.append(App(wine, path or exe, on, tmp_path / ("app%d.log" % len(apps))))
        return apps[-1]
    yield start
    for app in apps:
        app.stop()
    wine.kill()


# --- Pictures -------------------------------------------------------------------------------

# The picture's tick labels come in the platform's font, which differs between wine and
# Linux; their cells are painted over in both images. A cell starts at the label's corner
# as the plot places it and is large enough for a label in either font.
LABEL_CELL = (26, 19)


def label_cells(layout):
    cells = ["-fill", "magenta"]
    for x, y in layout.ticks:
        cells += ["-draw", "rectangle %d,%d %d,%d" % (x, y, x + LABEL_CELL[0], y + LABEL_CELL[1])]
    return cells


def pixels_differing(a, b, diff="null:"):
    """How many pixels of images A and B differ (ImageMagick's compare), as it prints it."""
    return subprocess.run(["compare", "-metric", "AE", a, b, diff], capture_output=True, text=True).stderr.strip()


def render_reference(reference, tmp, values):
    """What the same presses show in-process under Linux, in a Russian locale (the decimal
    separator Qt reads from the environment): (the picture, the window)."""
    picture, window = tmp / "picture.png", tmp / "window.png"
    run([reference, picture, window, *values],
        env=dict(os.environ, LC_ALL="ru_RU.UTF-8", QT_QPA_PLATFORM="offscreen"))
    return picture, window


def wait_picture(app, picture, tmp, work, what, scale=1):
    """Waits until the window's picture (Image1) is the Linux rendering PICTURE scaled
    SCALE times: at a scale above 1 every pixel of it an even block, and those equal to the
    rendering outside the label cells. Gives the last screenshot."""
    need("convert", "compare", "identify")
    cells = label_cells(app.layout)
    run(["convert", picture, *cells, tmp / "picture-cells.png"])
    w, h = run(["identify", "-format", "%w %h", picture]).stdout.split()
    x, y, cw, ch = app.layout.place["Image1"]
    shot, found = tmp / "shot.png", {}

    def same():
        screenshot(app.win, shot)
        run(["convert", shot, "-crop", "%dx%d+%d+%d" % (cw, ch, x, y), "+repage", tmp / "shot-crop.png"])
        if scale == 1:
            found["even"] = "0"
            run(["convert", tmp / "shot-crop.png", *cells, tmp / "shot-cells.png"])
        else:
            run(["convert", tmp / "shot-crop.png", "-sample", "%sx%s!" % (w, h), tmp / "shot-1x.png"])
            run(["convert", tmp / "shot-1x.png", "-sample", "%dx%d!" % (cw, ch), tmp / "shot-blocks.png"])
            found["even"] = pixels_differing(tmp / "shot-crop.png", tmp / "shot-blocks.png")
            run(["convert", tmp / "shot-1x.png", *cells, tmp / "shot-cells.png"])
        found["ae"] = pixels_differing(tmp / "picture-cells.png", tmp / "shot-cells.png", tmp / "diff.png")
        return found["even"] == "0" and found["ae"] == "0"

    def failure():
        for name in ("shot.png", "diff.png", "picture.png"):
            if (tmp / name).exists():
                shutil.copy(tmp / name, work)
        blocks = "%s pixels of the picture are not in even %d × %d blocks, " % (found["even"], scale, scale) \
            if scale > 1 else ""
        return "%s: %s%s pixels differ from the Linux rendering outside the label cells (see %s)" % (
            what, blocks, found["ae"], work)
    wait_until(failure, same)
    return shot


def ocr(image, crop, tmp, lang, number=False):
    """The one line of text in the region CROP (WxH+X+Y) of IMAGE, read by OCR (tesseract)
    in LANG; a number's characters only, if asked."""
    need("convert", "tesseract")
    scaled = tmp / "ocr.png"
    run(["convert", image, "-crop", crop, "+repage", "-colorspace", "gray", "-resize", "400%",
         "-bordercolor", "white", "-border", "20", scaled])
    chars = ["-c", "tessedit_char_whitelist=0123456789,.-E"] if number else []
    text = run(["tesseract", scaled, "-", "-l", lang, "--psm", "7", *chars]).stdout
    return "\n".join(line for line in text.replace("\f", "").splitlines() if line.strip())


def read_caption(image, layout, label, tmp):
    """The text of LABEL's caption in IMAGE, read from the place the layout gives it:
    numbers (Label10) as English text limited to what a number shows, words as Russian.
    The label grows with its text; 100 pixels hold any L and verdict, and nothing else."""
    x, y, _, h = layout.place[label]
    crop = "100x%d+%d+%d" % (h, x, y)
    return ocr(image, crop, tmp, "eng", True) if label == "Label10" else ocr(image, crop, tmp, "rus")


def read_field(image, layout, field, inset, tmp):
    """The number FIELD (Edit1 …) shows in IMAGE, inside its frame (INSET pixels wide at most)."""
    x, y, w, h = layout.place[field]
    return ocr(image, "%dx%d+%d+%d" % (w - 2 * inset, h - 2 * inset, x + inset, y + inset), tmp, "eng", True)
