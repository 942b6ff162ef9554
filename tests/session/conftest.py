# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Fixtures of the session tests (pytest): a private display, X11 (Xvfb) or Wayland (a
headless weston), a private D-Bus session with its accessibility bus, and the program on
them; IceWM on X11. Options: --program BALLTHROW (the built program), --platform x11|wayland,
--reference REFERENCE_TOOL (the in-process rendering, for the real-window cases).

The skip rule is skips.py's: a case skips only when a tool cannot be had (need()); a tool
that is there but does not start fails it; a run in which a case skipped and none failed
exits 77 and names each skipped case.
"""
import ctypes
import os
import signal
import subprocess
import time

import pytest

from skips import finish, need  # noqa: F401 (need: the test modules take it from here)

# Generous: the deadline of a wait on an event, on a loaded machine.
DEADLINE = 60
CAPTION = "Бросание мяча в стенку"
# The locale of the real-window cases' program and rendering; it sets the decimal separator.
LOCALE = os.environ.get("REALWINDOW_LOCALE", "C.UTF-8")


def pytest_addoption(parser):
    parser.addoption("--program", required=True, help="the built ballthrow")
    parser.addoption("--platform", choices=("x11", "wayland"), default="x11")
    parser.addoption("--reference", help="the in-process rendering of the window (realwindow_reference)")
    parser.addoption("--screen", help="the private display's size, WIDTHxHEIGHT (by default 1366x768, or the "
                     "test module's)")


def read_layout(reference):
    """Where the built layout puts the window (TForm1: its stored place on the screen) and
    each control (in the window), as REFERENCE_TOOL --layout prints it: {name: (x, y, width,
    height)}; and the sizes of the application's icon."""
    printed = subprocess.run([str(reference), "--layout"], capture_output=True, text=True, timeout=DEADLINE,
                             check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
    places, icons = {}, []
    for line in printed.splitlines():
        name, *numbers = line.split()
        if name == "icon":
            icons.append(int(numbers[0]))
        else:
            places[name] = tuple(map(int, numbers))
    assert icons, "the layout names no icon size"
    return places, icons


def wait_for(check, deadline=DEADLINE):
    """What CHECK gives once it passes, tried until DEADLINE seconds pass; then CHECK's last
    failure (its AssertionError) is raised again, so that a case fails with what it last saw."""
    end = time.monotonic() + deadline
    while True:
        try:
            return check()
        except AssertionError:
            if time.monotonic() >= end:
                raise
        time.sleep(0.05)


def ends_with_us():
    """Run in a child before it starts: it is sent SIGTERM should this process end without
    stopping it (killed outright), so that no display or program outlives a test."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


@pytest.fixture(scope="session")
def runtime_dir(tmp_path_factory):
    path = tmp_path_factory.mktemp("runtime")
    path.chmod(0o700)
    return path


@pytest.fixture(scope="session")
def screen(request):
    """The size of the private display, WIDTHxHEIGHT: --screen, else 1366x768; a test module
    overrides it, or a test parametrizes it (scope="session")."""
    return request.config.getoption("--screen") or "1366x768"


@pytest.fixture(scope="session")
def display(request, runtime_dir, screen):
    """The environment that puts a program on the private display (env), the screen's size
    (size: width, height), and on X11 a screenshot (shot(PATH, WINDOW="root"))."""
    platform = request.config.getoption("--platform")
    width, height = (int(n) for n in screen.split("x"))
    if platform == "x11":
        need("Xvfb", "import")
        read, write = os.pipe()
        # Qt takes 96 dpi on X11 unless told otherwise, as the offscreen platform does.
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-noreset", "-nolisten", "tcp",
                                   "-screen", "0", screen + "x24", "-dpi", "96"],
                                  pass_fds=(write,), stderr=open(runtime_dir / "xvfb.log", "w"),
                                  preexec_fn=ends_with_us)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()  # the server's first word: it is up
        if not number:
            stop(server)
            pytest.fail("Xvfb is installed but did not start: " + (runtime_dir / "xvfb.log").read_text())
        env = {"DISPLAY": ":" + number, "QT_QPA_PLATFORM": "xcb"}

        def shot(path, window="root"):
            subprocess.run(["import", "-window", str(window), str(path)], check=True, timeout=DEADLINE,
                           env=dict(os.environ, **env))
    else:
        need("weston", "weston-screenshooter")
        socket = "ballthrow-%d" % os.getpid()
        log = runtime_dir / "weston.log"
        # --debug lets weston-screenshooter take the output's picture, which --use-pixman draws.
        server = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=" + socket,
                                   "--idle-time=0", "--debug", "--width=%d" % width, "--height=%d" % height],
                                  env=dict(os.environ, XDG_RUNTIME_DIR=str(runtime_dir)),
                                  stdout=open(log, "w"), stderr=subprocess.STDOUT)

        def listening():
            assert (runtime_dir / socket).exists() or server.poll() is not None, \
                "weston made no socket: " + log.read_text()
        wait_for(listening)
        if server.poll() is not None:
            pytest.fail("weston is installed but did not start: " + log.read_text())
        env = {"WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland"}
        shot = None  # weston-screenshooter names its own file
    yield {"platform": platform, "env": env, "size": (width, height), "shot": shot}
    stop(server)


@pytest.fixture(scope="session")
def dbus_session(runtime_dir):
    """A private D-Bus session bus, in this process's environment (the accessibility bus is
    started on it on demand)."""
    need("dbus-daemon")
    daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, text=True,
                              env=dict(os.environ, XDG_RUNTIME_DIR=str(runtime_dir)))
    address = daemon.stdout.readline().strip()
    if not address:
        stop(daemon)
        pytest.fail("dbus-daemon is installed but did not start")
    saved = {k: os.environ.get(k) for k in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")}
    os.environ.update(DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=str(runtime_dir))
    yield address
    for k, v in saved.items():
        if v is None:
            os.environ.pop(k, None)
        else:
            os.environ[k] = v
    stop(daemon)


def launch(command, log, **env):
    """COMMAND started with ENV added to this process's environment, its output in LOG (the
    process's `log`)."""
    process = subprocess.Popen(command, env=dict(os.environ, **env), stdout=open(log, "w"),
                               stderr=subprocess.STDOUT, preexec_fn=ends_with_us)
    process.log = log
    return process


@pytest.fixture(scope="session")
def program(request, display, dbus_session, runtime_dir):
    """The program on the display, with its accessibility always on."""
    process = launch([request.config.getoption("--program")], runtime_dir / "program.log", LC_ALL="C.UTF-8",
                     QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **display["env"])
    yield process
    stop(process)


@pytest.fixture
def window_manager(display, tmp_path):
    """IceWM on the X11 display, with its taskbar, on a home of its own. It drops the borders
    of a maximised window, so that maximising changes the frame's margins."""
    need("icewm", "xprop")
    home = tmp_path / "home"
    (home / ".icewm").mkdir(parents=True)
    (home / ".icewm" / "preferences").write_text("HideBordersMaximized=1\nHideTitleBarWhenMaximized=1\n")
    env = dict(display["env"], HOME=str(home))
    wm = launch(["icewm"], tmp_path / "icewm.log", **env)

    def up():
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
                               timeout=DEADLINE, env=dict(os.environ, **env))
        assert "window id" in check.stdout or wm.poll() is not None, "icewm did not start: " + wm.log.read_text()
    wait_for(up)
    if wm.poll() is not None:
        pytest.fail("icewm is installed but did not start: " + wm.log.read_text())
    yield wm
    stop(wm)


@pytest.fixture
def app(request, display, tmp_path):
    """The program on the display, afresh for one test, in the locale LOCALE."""
    process = launch([request.config.getoption("--program")], tmp_path / "program.log", LC_ALL=LOCALE,
                     **display["env"])
    yield process
    stop(process)


def pytest_sessionfinish(session, exitstatus):
    finish(session, exitstatus)
