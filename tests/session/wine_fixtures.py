# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fixtures of the tests of the Windows program under wine, a pytest plugin (run.py -p
wine_fixtures ...): the wine prefix, booted once; the wine session on the private Xvfb of
conftest.py, its server ended after each case; exit codes as Windows tells them
(exit_code.c); the program under wine as a real window, driven with xdotool; where the
built layout puts each control; screenshots and OCR.

Options: --program BALLTHROW.EXE, --reference REFERENCE_TOOL (the Linux program's own
offscreen rendering and its layout), --prefix WINEPREFIX, --work WORKDIR (what a failed
case leaves to look at), --zip, --setup and --next-setup (the installer of a later
version); run.py --case CASE runs that case only. Wine's loader and server are $WINELOADER and
$WINESERVER, as wine names them (cross/run sets them).

As skips.py has it: a missing tool skips with its name; wine that is there but whose prefix
does not boot, or a program that does not start, fails.
"""
import os
import re
import signal
import subprocess
import tempfile
from pathlib import Path

import pytest
from conftest import CAPTION, need, read_layout, stop, wait_for
from desktop import Box, Desktop

HERE = Path(__file__).resolve().parent
TOP = HERE.parent.parent
# Milliseconds between the keys typed: wine's pace.
TYPE_DELAY = 20
# The compiler of the small Windows tools the tests run beside the program.
CC = "x86_64-w64-mingw32-gcc-posix"
FLAGS = ["-std=c11", "-O2", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-static-libgcc"]


def pytest_addoption(parser):
    # --reference (the Linux program's rendering tool) and --screen are the session fixtures'.
    for name, what in (("--prefix", "the wine prefix, made once"), ("--work", "the folder a case leaves files in"),
                       ("--zip", "the portable zip"), ("--setup", "the installer"),
                       ("--next-setup", "the installer of a later version")):
        parser.addoption(name, help=what)


def option_file(config, name):
    value = config.getoption(name)
    if not value or not Path(value).is_file():
        raise pytest.UsageError("%s names no file (%s)" % (name, value))
    return Path(value).resolve()


def run(command, timeout=120, check=True, **kwargs):
    """COMMAND's outcome, once it has ended; fails the test when it fails (CHECK) or outlasts
    TIMEOUT seconds. Its output is taken in files, not pipes: the programs wine starts for
    the prefix (services.exe and the rest) inherit them, and a pipe would read to its end
    only once they have ended with the wine server, so that each command would return
    while its server shuts down, and the next start against that server dying."""
    with tempfile.TemporaryFile("w+", errors="replace") as out, \
            tempfile.TemporaryFile("w+", errors="replace") as err:
        try:
            done = subprocess.run(command, stdout=out, stderr=err, timeout=timeout, **kwargs)
        except subprocess.TimeoutExpired:
            pytest.fail("%s did not end within %d s" % (" ".join(map(str, command)), timeout))
        out.seek(0)
        err.seek(0)
        done.stdout, done.stderr = out.read(), err.read()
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
    """wine's loader and server on one prefix; TOOL is exit_code.exe, which tells each
    command's exit code as Windows has it, through a file in TMP."""

    def __init__(self, prefix, overrides, tool, tmp):
        self.loader, self.server = os.environ.get("WINELOADER"), os.environ.get("WINESERVER")
        if not self.loader or not self.server:
            raise pytest.UsageError("WINELOADER and WINESERVER name wine's loader and server")
        need(self.loader, self.server)
        self.prefix, self.tool, self.tmp, self.calls = prefix, tool, tmp, 0
        self.env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEDLLOVERRIDES=overrides)

    def __call__(self, *args, timeout=120, check=True, env=None):
        """The program ARGS[0] run with the arguments ARGS[1:], once it has ended: its
        output, and as its returncode the exit code Windows tells (exit_code --run); fails
        the test when that is not 0 (CHECK)."""
        self.calls += 1
        status = self.tmp / ("status-%d" % self.calls)
        what = " ".join(map(str, args))
        done = run([self.loader, self.tool, "--run", self.on_z(status), *map(str, args)], timeout, False,
                   env=dict(self.env, **(env or {})))
        said = re.findall(r"^exit (\d+)$", status.read_text(), re.M) if status.exists() else []
        if not said:
            pytest.fail("%s did not run (%d): %s%s" % (what, done.returncode, done.stdout, done.stderr))
        expect_status(int(said[0]), done.returncode, "exit_code --run " + what)
        done.returncode = int(said[0])
        if check and done.returncode != 0:
            pytest.fail("%s failed (%d): %s%s" % (what, done.returncode, done.stdout, done.stderr))
        return done

    def on_z(self, path):
        """The Windows path of the Linux PATH through drive Z:, which a prefix maps to /."""
        assert (self.prefix / "dosdevices" / "z:").resolve() == Path("/"), "the prefix has no drive Z: for /"
        return "Z:" + str(path).replace("/", "\\")

    def start(self, *args, log):
        return subprocess.Popen([self.loader, *map(str, args)], env=self.env, stdout=open(log, "w"),
                                stderr=subprocess.STDOUT)

    def wait(self, timeout=60):
        """Until everything wine runs has ended, the registry written."""
        run([self.server, "-w"], timeout, env=self.env)

    def kill(self):
        """Ends everything wine runs, and then the server: wineserver -k waits for it only so
        long, then sends SIGKILL and returns at once; -w waits for it to be gone."""
        subprocess.run([self.server, "-k"], env=self.env, capture_output=True)
        self.wait()

    def boot(self):
        """The prefix, made once (about 15 s)."""
        if (self.prefix / "system.reg").is_file():
            return
        done = run([self.loader, "wineboot", "-i"], check=False, env=self.env)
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
def wine(request, display, work, dll_overrides, exit_code_tool, tmp_path_factory):
    """wine on the prefix (--prefix, else one in the work folder), booted, on the private
    display, in a UTF-8 locale: xdotool matches the Russian caption only there, and wine
    passes text on from it. The server is ended at the end."""
    need("xdotool", "xwininfo")
    os.environ.update(DISPLAY=display["env"]["DISPLAY"], LC_ALL="C.UTF-8")
    prefix = Path(request.config.getoption("--prefix") or work / "wine").resolve()
    session = Wine(prefix, dll_overrides, exit_code_tool, tmp_path_factory.mktemp("status"))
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


@pytest.fixture(scope="session")
def exit_code_tool(tmp_path_factory):
    """exit_code.exe (exit_code.c): exit codes as Windows tells them."""
    need(CC)
    out = tmp_path_factory.mktemp("tools") / "exit_code.exe"
    run([CC, *FLAGS, "-o", out, HERE / "exit_code.c", "-lshell32"])
    return out


# --- The X display --------------------------------------------------------------------------

@pytest.fixture(scope="session")
def desktop(wine, display):
    """The X tools on wine's display, at wine's pace."""
    return Desktop(display["env"], type_delay=TYPE_DELAY)


class Layout:
    """Where the built layout puts the window (TForm1: its stored place on the screen) and
    each control (in the window), as the Linux program lays them out (--layout): place[NAME]
    = Box(x, y, width, height)."""

    def __init__(self, reference):
        places, self.icon_sizes = read_layout(reference)
        self.place = {name: Box(*place) for name, place in places.items()}
        for name in ("TForm1", "Edit1", "Button1", "Button2", "Image1", "Label9", "Label10", "Label11", "Label12"):
            assert name in self.place, "the layout names no " + name

    def scaled(self, scale):
        """The layout at a whole SCALE."""
        other = object.__new__(Layout)
        other.place = {k: Box(*(v * scale for v in p)) for k, p in self.place.items()}
        other.icon_sizes = self.icon_sizes
        return other


@pytest.fixture(scope="session")
def reference(request):
    return option_file(request.config, "--reference")


@pytest.fixture(scope="session")
def layout(reference):
    return Layout(reference)


def expect_status(code, status, what):
    """That the Linux process of WHAT, which Windows says ended with exit code CODE, ended
    with that code (as wine hands it on) or by the SIGKILL that wine's server sends a
    process still running half a second after it asked to end; not by any other signal."""
    unix = 1 if code and not code & 0xFF else code & 0xFF
    assert status in (unix, -signal.SIGKILL), \
        "%s's exit code is %d, but its Linux process ended with %d" % (what, code, status)


class ExitCode:
    """The exit code of the running program PROCESS (its executable named NAME), as
    Windows tells it: exit_code.exe watches it from now on."""

    def __init__(self, wine, process, name, log):
        self.process, self.name, self.log = process, name, log
        self.watcher = wine.start(wine.tool, name, log=log)

        def watching():
            assert self.watcher.poll() is None, "exit_code ended: " + log.read_text()
            assert "watching" in log.read_text().splitlines(), "exit_code does not watch %s yet" % name
        wait_for(watching)

    def wait(self):
        """The exit code, once the program has ended."""
        def ended():
            assert self.process.poll() is not None, "%s did not end" % self.name
            said = re.findall(r"^exit (\d+)$", self.log.read_text(), re.M)
            assert said, "exit_code has not told the exit code of %s: %s" % (self.name, self.log.read_text())
            return int(said[0])
        code = wait_for(ended)
        expect_status(code, self.process.returncode, self.name)
        return code

    def stop(self):
        stop(self.watcher)


class App:
    """The program under wine and its main window, on a layout; with EXIT_CODE, watched
    for the exit code it ends with."""

    def __init__(self, wine, desktop, path, layout, log, exit_code=False):
        self.wine, self.desktop, self.layout = wine, desktop, layout
        self.process = wine.start(path, log=log)
        self.win = desktop.window(CAPTION, lambda: "; wine said: " + log.read_text())
        name = re.split(r"[\\/]", str(path))[-1]
        self.exit_code = ExitCode(wine, self.process, name, log.with_suffix(".exit")) if exit_code else None

    def running(self):
        return self.process.poll() is None

    def click(self, control):
        self.desktop.click(self.win, self.layout.place[control])

    def type_fields(self, *texts):
        self.desktop.type_fields(*texts)

    def throw(self, values, plot=True):
        self.desktop.throw(self.win, self.layout.place, values, plot)

    def wait_exit(self):
        """The program's exit code, as Windows tells it, once it has ended."""
        assert self.exit_code, "the program was started without exit_code"
        return self.exit_code.wait()

    def check_window(self):
        """The client area is the layout's."""
        x, y, w, h = self.desktop.geometry(self.win)
        assert (w, h) == self.layout.place["TForm1"][2:], \
            "client area is %dx%d, not the layout's %dx%d" % (w, h, *self.layout.place["TForm1"][2:])

    def stop(self):
        """Ends the program alone (and what watches it), leaving the rest of wine running."""
        stop(self.process)
        if self.exit_code:
            self.exit_code.stop()


@pytest.fixture
def start_app(wine, desktop, exe, layout, tmp_path):
    """Starts the program under test, or the one given, and gives it with its window (with
    EXIT_CODE, watched for the exit code it ends with); it and everything wine runs are
    ended after the case."""
    apps = []

    def start(path=None, on=layout, exit_code=False):
        apps.append(App(wine, desktop, path or exe, on, tmp_path / ("app%d.log" % len(apps)), exit_code))
        return apps[-1]
    yield start
    for app in apps:
        app.stop()
    wine.kill()


# --- Pictures -------------------------------------------------------------------------------

def render_reference(reference, tmp, values):
    """What the same presses show in-process under Linux, in a Russian locale (the decimal
    separator Qt reads from the environment): (the picture, the window)."""
    picture, window = tmp / "picture.png", tmp / "window.png"
    run([reference, picture, window, *values],
        env=dict(os.environ, LC_ALL="ru_RU.UTF-8", QT_QPA_PLATFORM="offscreen"))
    return picture, window


def wait_picture(app, picture, tmp, work, what, scale=1):
    """Waits until the window's picture (Image1) is the Linux rendering PICTURE scaled
    SCALE times, each of its pixels an even block, every pixel the same (the tick labels are
    the program's own digits on every platform). Gives the last screenshot; on a failure it
    stays in WORK with the difference."""
    return app.desktop.wait_picture(app.win, app.layout.place["Image1"], picture, what, tmp, work, scale=scale)


def tesseract(image, *options):
    """The text tesseract reads in IMAGE. One thread: OpenMP's threads wait for each other
    by spinning, and on a loaded machine a read then takes minutes."""
    return run(["tesseract", image, "-", *options], env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout


def ocr(image, crop, tmp, lang, number=False):
    """The one line of text in the region CROP (WxH+X+Y) of IMAGE, read by OCR (tesseract)
    in LANG; a number's characters only, if asked."""
    need("convert", "tesseract")
    scaled = tmp / "ocr.png"
    run(["convert", image, "-crop", crop, "+repage", "-colorspace", "gray", "-resize", "400%",
         "-bordercolor", "white", "-border", "20", scaled])
    chars = ["-c", "tessedit_char_whitelist=0123456789,.-E"] if number else []
    text = tesseract(scaled, "-l", lang, "--psm", "7", *chars)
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
