# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The NSIS installer under wine, in the prefix of test_wine.py: silent installations for
all users and for the current user, into the default folder and into one named; updates
to a later version (--next-setup: cross/run windows-gui builds it from a copy of the tree
with the minor version raised) while the program runs, silent and page by page; what an
uninstallation leaves; the Russian names; and the window at other screen densities.

    run.py -p wine_fixtures test_installer.py --program BALLTHROW.EXE --reference REFERENCE_TOOL
        --setup SETUP.EXE --next-setup SETUP.EXE --prefix WINEPREFIX --work WORKDIR [--case CASE]
"""
import difflib
import os
import re
import shutil
import subprocess
from fnmatch import fnmatch
from pathlib import Path
from types import SimpleNamespace

import pytest

from conftest import need, wait_for
from desktop import THROW
from wine_fixtures import TOP, ExitCode, option_file, read_field, render_reference, run, tesseract, wait_picture

KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\ballthrow"
ALL_DIR = r"C:\Program Files\ballthrow"
SETUP_DIR = r"C:\ballthrow-setup"  # where the installer is run from: its Windows path has no blank
INSTALLED = ("ballthrow.exe", "README.txt", "LICENSE.txt", "uninstall.exe")
DENSITIES = (96, 120, 144, 192)


class Installer:
    """The installers and the installations in the prefix; MENU_NAME the Start-menu
    entry's, in the language the installer speaks under this locale (C: English)."""

    def __init__(self, wine, setup, version, names, tmp):
        self.wine, self.setup, self.version, self.names, self.tmp = wine, setup, version, names, tmp
        self.menu_name = names["0409"]
        self.user_dir = wine.env_var("LOCALAPPDATA") + r"\Programs\ballthrow"
        self.menu = {"HKLM": wine.unix(r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs"),
                     "HKCU": wine.unix(wine.env_var("APPDATA") + r"\Microsoft\Windows\Start Menu\Programs")}
        assert self.user_dir != r"\Programs\ballthrow", "wine gives no local application data folder"
        self.dir = {"HKLM": ALL_DIR, "HKCU": self.user_dir}

    def entry(self, root, value):
        """VALUE of the uninstall entry under ROOT (HKLM or HKCU), empty when there is none."""
        done = self.wine("reg", "query", "%s\\%s" % (root, KEY), "/v", value, check=False)
        found = re.search(r"^ *%s *REG_[A-Z_]* *(.*?)\r?$" % value, done.stdout, re.M)
        return found[1] if found else ""

    def has_entry(self, root):
        return self.wine("reg", "query", "%s\\%s" % (root, KEY), check=False).returncode == 0

    def display_name(self, root):
        """The name Add/Remove Programs shows under ROOT, whatever its letters (reg query
        prints in the console's code page; an export is UTF-16)."""
        if self.wine("reg", "export", "%s\\%s" % (root, KEY), r"C:\entry.reg", "/y", check=False).returncode != 0:
            return ""
        exported = self.wine.unix(r"C:\entry.reg")
        found = re.search(r'^"DisplayName"="(.*)"\r?$', exported.read_bytes().decode("utf-16"), re.M)
        exported.unlink()
        return found[1] if found else ""

    def clear(self):
        """Removes what any installation left, so that each case starts from none."""
        for root in ("HKLM", "HKCU"):
            self.wine("reg", "delete", "%s\\%s" % (root, KEY), "/f", check=False)
        for folder in (ALL_DIR, self.user_dir, r"C:\Tools"):
            shutil.rmtree(self.wine.unix(folder), ignore_errors=True)
        for name in ("ballthrow", *self.names.values()):
            for menu in self.menu.values():
                (menu / (name + ".lnk")).unlink(missing_ok=True)
        self.wine.wait()

    def cmd(self, line, env=None):
        """LINE run as a batch file does, so that the quoting is Windows' own (/D= must come
        last and unquoted, and wine would quote an argument with a blank): its exit code."""
        folder = self.wine.unix(SETUP_DIR)
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "run.bat").write_bytes(("@%s\r\n@exit /b %%errorlevel%%\r\n" % line).encode())
        return self.wine("cmd", "/c", SETUP_DIR + r"\run.bat", check=False, env=env).returncode

    def run(self, arguments, setup=None, env=None, wait=True):
        """SETUP (the one under test unless given) with the command line ARGUMENTS, from a
        folder of the prefix: its exit code, once everything it started has ended (WAIT;
        not while the program runs, which does not end)."""
        setup = setup or self.setup
        self.wine.unix(SETUP_DIR).mkdir(parents=True, exist_ok=True)
        shutil.copy(setup, self.wine.unix(SETUP_DIR))
        status = self.cmd("%s\\%s %s" % (SETUP_DIR, setup.name, arguments), env)
        if wait:
            self.wine.wait()
        return status

    def install(self, arguments, env=None):
        assert self.run(arguments, env=env) == 0, "the installer failed with " + arguments

    def expect_installed(self, root, folder=None, version=None):
        """The files, the Start-menu entry and the uninstall entry under ROOT of an
        installation into FOLDER: the version, the folder and the size Add/Remove Programs
        shows."""
        folder, version = folder or self.dir[root], version or self.version
        files = self.wine.unix(folder)
        for name in INSTALLED:
            assert (files / name).is_file(), "the installer did not install %s into %s" % (name, folder)
        assert (self.menu[root] / (self.menu_name + ".lnk")).is_file(), \
            'no Start-menu entry "%s" in %s' % (self.menu_name, self.menu[root])
        assert self.display_name(root) == self.menu_name, "Add/Remove Programs (%s) names it otherwise" % root
        assert self.entry(root, "DisplayVersion") == version, "Add/Remove Programs (%s) shows another version" % root
        assert self.entry(root, "InstallLocation") == folder, "the uninstall entry (%s) names another folder" % root
        # EstimatedSize is in KiB: the folder's files, each rounded at most a KiB either way.
        size = self.entry(root, "EstimatedSize")
        assert size, "the uninstall entry (%s) has no EstimatedSize" % root
        sizes = [f.stat().st_size for f in files.iterdir()]
        assert abs(int(size, 0) * 1024 - sum(sizes)) <= 1024 * len(sizes), \
            "EstimatedSize is %d KiB, the folder holds %d KiB" % (int(size, 0), sum(sizes) // 1024)

    def expect_program(self, root, program, version, folder=None):
        """The installation in FOLDER holds PROGRAM, the entry under ROOT names VERSION."""
        installed = self.wine.unix(folder or self.dir[root]) / "ballthrow.exe"
        assert installed.read_bytes() == program.read_bytes(), "%s is not the program of %s" % (installed, version)
        assert self.entry(root, "DisplayVersion") == version, "Add/Remove Programs (%s) shows another version" % root

    def uninstaller_copies(self):
        """The uninstallers still running in this prefix from a copy of themselves: one started
        as the entry says copies itself to the temporary folder, starts the copy there, told
        its folder with _?=, and ends at once."""
        prefix = ("WINEPREFIX=%s" % self.wine.prefix).encode()
        found = []
        for process in Path("/proc").glob("[0-9]*"):
            try:
                if b"_?=" in (process / "cmdline").read_bytes() and \
                        prefix in (process / "environ").read_bytes().split(b"\0"):
                    found.append(process.name)
            except OSError:  # ended meanwhile
                pass
        return found

    def uninstall(self, root, folder=None):
        """The uninstall entry's own QuietUninstallString, run as Windows runs it: nothing is left."""
        folder = folder or self.dir[root]
        quiet = self.entry(root, "QuietUninstallString")
        found = re.fullmatch(r'"([^"]+)" (.*)', quiet)
        assert found, "the %s entry's QuietUninstallString is \"%s\"" % (root, quiet)
        self.wine(found[1], *found[2].split())
        self.wine.wait()  # it runs from a copy of itself, which ends later
        assert not self.wine.unix(folder).exists(), "the uninstaller left " + folder
        assert not (self.menu[root] / (self.menu_name + ".lnk")).exists(), "the uninstaller left the Start-menu entry"
        assert not self.has_entry(root), "the uninstaller left %s\\%s" % (root, KEY)


@pytest.fixture
def installer(wine, setup_exe, version, names, tmp_path):
    need("makensis")
    installation = Installer(wine, setup_exe, version, names, tmp_path)
    installation.clear()
    return installation


@pytest.fixture(scope="session")
def later(request, version):
    """The installer of a later version, with its ballthrow.exe beside it."""
    setup = option_file(request.config, "--next-setup")
    later = SimpleNamespace(setup=setup, exe=setup.parent / "ballthrow.exe",
                            version=setup.name.removeprefix("ballthrow-").removesuffix("-setup.exe"))
    assert later.version != version and later.exe.is_file(), \
        "--next-setup (%s) is not a later version with its ballthrow.exe beside it" % setup
    return later


@pytest.mark.parametrize("root, arguments", [("HKLM", "/S"), ("HKCU", "/S /CurrentUser")],
                         ids=["installer", "installer-user"])
def test_installer(installer, start_app, root, arguments):
    """/S installs for all users into Program Files, /CurrentUser for the current user
    (the entry in HKCU): the files, the Start-menu entry, the Add/Remove entry with its
    version and size, and nothing in the other mode's places; the installed program
    starts; the entry's own QuietUninstallString removes it all again."""
    other = {"HKLM": "HKCU", "HKCU": "HKLM"}[root]
    installer.install(arguments)
    installer.expect_installed(root)
    assert not installer.has_entry(other), "an installation for %s wrote %s\\%s" % (root, other, KEY)
    assert not (installer.menu[other] / (installer.menu_name + ".lnk")).exists(), \
        "an installation for %s made an entry in the other Start menu" % root
    app = start_app(installer.dir[root] + r"\ballthrow.exe")
    app.check_window()
    app.stop()
    installer.wine.kill()
    installer.uninstall(root)


def test_installer_folder(installer):
    """/D= installs into the folder it names, in either mode."""
    folder = r"C:\Tools\Ball Throw"
    for root, mode in (("HKLM", ""), ("HKCU", "/CurrentUser ")):
        installer.install("/S %s/D=%s" % (mode, folder))
        installer.expect_installed(root, folder)
        installer.uninstall(root, folder)


def test_installer_modes(installer):
    """For the current user and then for all users, and the reverse: one Start-menu entry,
    one uninstall entry and one folder, the later mode's."""
    installer.install("/S /CurrentUser")
    for root, other, mode in (("HKLM", "HKCU", "/AllUsers"), ("HKCU", "HKLM", "/CurrentUser")):
        installer.install("/S " + mode)
        installer.expect_installed(root)
        assert not installer.has_entry(other), "%s after %s: the %s uninstall entry stayed" % (root, other, other)
        assert not (installer.menu[other] / (installer.menu_name + ".lnk")).exists(), \
            "%s after %s: two Start-menu entries" % (root, other)
        assert not installer.wine.unix(installer.dir[other]).exists(), "%s after %s: its folder stayed" % (root, other)
    installer.uninstall("HKCU")


def test_installer_defines(tmp_path):
    """The installer script refuses to build without each define it needs, naming it."""
    need("makensis")
    needed = ("INFO", "STAGE", "ICON", "OUTFILE")
    for missing in needed:
        defines = ["-D%s=%s" % (d, tmp_path / "none") for d in needed if d != missing]
        done = subprocess.run(["makensis", "-V2", *defines, TOP / "resources" / "ballthrow.nsi"],
                              capture_output=True, text=True)
        assert done.returncode != 0, "makensis built the installer without " + missing
        assert "%s is not defined" % missing in done.stdout + done.stderr, \
            "makensis without %s: %s" % (missing, done.stdout + done.stderr)


def test_installer_running(installer, start_app, exe, version, later):
    """An update (/S) while the installed program runs fails with a non-zero exit code and
    replaces nothing; so does a silent uninstall; once the program is closed, the update
    installs the later program."""
    installer.install("/S /AllUsers")
    app = start_app(ALL_DIR + r"\ballthrow.exe")
    status = installer.run("/S /AllUsers", later.setup, wait=False)
    assert status != 0, "the update over a running program exited with 0"
    installer.expect_program("HKLM", exe, version)
    # The entry's own silent uninstall runs from a copy of itself, so its exit code is the
    # copy's start, and the copy is waited for before anything else (closing the program
    # before it has run would let it remove the installation); run in place (_?=), the
    # uninstaller's own exit code tells.
    installer.cmd(installer.entry("HKLM", "QuietUninstallString"))

    def uninstalled():
        assert not installer.uninstaller_copies(), "the entry's uninstaller did not end"
    wait_for(uninstalled)
    status = installer.cmd('"%s\\uninstall.exe" /AllUsers /S _?=%s' % (ALL_DIR, ALL_DIR))
    assert status != 0, "the uninstaller run in place beside the running program exited with 0"
    assert app.running(), "the program ended during the uninstall"
    installer.expect_installed("HKLM")
    installer.expect_program("HKLM", exe, version)
    app.stop()
    installer.wine.kill()
    assert installer.run("/S /AllUsers", later.setup) == 0, "the update with the program closed failed"
    installer.expect_installed("HKLM", version=later.version)
    installer.expect_program("HKLM", later.exe, later.version)
    installer.uninstall("HKLM")


def window_text(desktop, win, work, tmp):
    """What window WIN shows, by OCR; its screenshot in WORK/no-text.png."""
    need("convert", "tesseract")
    shot = desktop.shot(win, work / "no-text.png")
    run(["convert", shot, "-resize", "300%", tmp / "window-ocr.png"])
    return " ".join(tesseract(tmp / "window-ocr.png", "-l", "eng").split("\n"))


def windows_titled(desktop, prefix):
    """The shown windows whose title starts with PREFIX, the first opened first."""
    return desktop.xdotool("search", "--onlyvisible", "--name", "^" + re.escape(prefix), check=False).split()


def test_installer_pages(installer, start_app, desktop, exe, version, later, work, tmp_path):
    """The update page by page while the program runs: the installer asks to close the
    program, and Retry, once it is closed, goes on and installs the update."""
    installer.install("/S /AllUsers")
    app = start_app(ALL_DIR + r"\ballthrow.exe")
    setup = installer.wine.start(later.setup, "/AllUsers", log=tmp_path / "setup.log")
    title, asked = "%s %s" % (installer.menu_name, later.version), "is running from"
    # Page by page (the licence, for whom, the folder), Return pressing the default button
    # (Next, Install), until a second window of the installer's title opens, the question.
    def shown():
        windows = windows_titled(desktop, title)
        assert windows, 'no installer window "%s"' % title
        return windows

    for _ in range(10):
        windows = wait_for(shown)
        first, question = windows[0], windows[-1]
        if len(windows) > 1 and asked in window_text(desktop, question, work, tmp_path).lower():
            break
        page = window_text(desktop, first, work, tmp_path)
        desktop.xdotool("windowfocus", first, "key", "Return")

        def turned():
            assert len(windows_titled(desktop, title)) > 1 or window_text(desktop, first, work, tmp_path) != page, \
                "the installer stayed on its page: " + page
        wait_for(turned)
    else:
        pytest.fail('the installer never asked "%s" (see %s)' % (asked, work / "no-text.png"))
    exit_code = ExitCode(installer.wine, setup, later.setup.name, tmp_path / "setup.exit")
    installer.expect_program("HKLM", exe, version)
    app.stop()
    desktop.xdotool("windowfocus", question, "key", "Return")  # Retry, the default answer

    def completed():
        text = window_text(desktop, first, work, tmp_path)
        assert "completed" in text.lower(), 'the installer shows "%s", not "Completed" (see %s)' % (
            text, work / "no-text.png")
    wait_for(completed)
    desktop.xdotool("windowfocus", first, "key", "Return")  # Close

    code = exit_code.wait()
    assert code == 0, "the installer, page by page, exited with %d" % code
    installer.wine.wait()
    installer.expect_program("HKLM", later.exe, later.version)
    installer.uninstall("HKLM")


def test_installer_move(installer, start_app, exe, version, later):
    """An update into another folder (/D=, with blanks) while the program runs from the
    first fails and leaves it; once closed, the first folder's own uninstaller removes it:
    one installation is left."""
    first, second = r"C:\Some Folder With Spaces", r"C:\Other Folder"
    installer.install("/S /AllUsers /D=" + first)
    app = start_app(first + r"\ballthrow.exe")
    status = installer.run("/S /AllUsers /D=" + second, later.setup, wait=False)
    assert status != 0, "the update into another folder exited with 0 while the program ran from the first"
    installer.expect_installed("HKLM", first)
    installer.expect_program("HKLM", exe, version, first)
    app.stop()
    installer.wine.kill()
    assert installer.run("/S /AllUsers /D=" + second, later.setup) == 0, "the update into another folder failed"
    assert not installer.wine.unix(first).exists(), "the update into %s left %s" % (second, first)
    installer.expect_installed("HKLM", second, later.version)
    installer.expect_program("HKLM", later.exe, later.version, second)
    installer.uninstall("HKLM", second)


# What snapshot() leaves out of the C: drive: wine's Windows folder, the temporary folders
# and the copy of the installer Installer.run makes.
UNWATCHED = ("./windows", "./ballthrow-setup", "./users/*/Temp", "./users/*/AppData/Local/Temp")


def snapshot(wine):
    """What the registry and the file tree hold, wine's own changing parts left out: the
    registry's Software keys of the machine and the user, without the time stamps wine
    writes, and every file and folder of the C: drive outside UNWATCHED."""
    lines = []
    for root in ("HKLM", "HKCU"):
        wine("reg", "export", root + r"\Software", SETUP_DIR + r"\snapshot.reg", "/y")
        for line in wine.unix(SETUP_DIR + r"\snapshot.reg").read_bytes().decode("utf-16").splitlines():
            if not line.startswith("#time="):
                lines.append(re.sub(r"^(\[.*\]) [0-9]*$", r"\1", line))
    drive = wine.prefix / "drive_c"
    for folder, subfolders, files in os.walk(drive):
        relative = Path(folder).relative_to(drive)
        here = "./" + relative.as_posix() if relative.parts else "."
        subfolders[:] = [d for d in subfolders if not any(fnmatch(here + "/" + d, p) for p in UNWATCHED)]
        lines += [here] + [here + "/" + f for f in files]
    return sorted(lines)


def test_installer_clean(installer):
    """Installing and uninstalling in either mode and folder leaves the registry (reg
    export) and the file tree as they were."""
    # Windows always has the user's Uninstall key; a new wine prefix makes it at the first
    # installation for the current user, which must not count as left behind.
    installer.wine("reg", "add", r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall", "/f")
    installer.wine.unix(SETUP_DIR).mkdir(parents=True, exist_ok=True)
    installer.wine.wait()
    before = snapshot(installer.wine)
    for root, arguments, folder in (("HKLM", "/S /AllUsers", None), ("HKCU", "/S /CurrentUser", None),
                                    ("HKCU", r"/S /CurrentUser /D=C:\Tools\Ball Throw", r"C:\Tools\Ball Throw")):
        installer.install(arguments)
        installer.uninstall(root, folder)
    installer.wine.wait()
    after = snapshot(installer.wine)
    changed = "\n".join(difflib.unified_diff(before, after, lineterm=""))
    assert not changed, "installing and uninstalling changed the registry or the files:\n" + changed


def test_installer_russian(installer, names):
    """On a Russian system the Start-menu entry and the Apps entry carry the Russian name,
    and the installation is removed whatever the language of the removal."""
    installer.menu_name = names["0419"]
    installer.install("/S /AllUsers", env={"LC_ALL": "ru_RU.UTF-8"})
    installer.expect_installed("HKLM")
    assert not (installer.menu["HKLM"] / (names["0409"] + ".lnk")).exists(), \
        "the Russian installation made an English Start-menu entry too"
    installer.uninstall("HKLM")


def log_pixels(wine, dpi):
    """The screen density wine gives its programs (Control Panel, Display: 100 % is 96)."""
    wine.reg_add(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", str(dpi))
    wine.kill()
    wine.wait()


def missing_edge(shot, layout, scale):
    """The first field or button of the window in SHOT (at SCALE) that has no edge in the
    middle of a side, and where; None when each has all four. The window's background is
    its bottom left pixel."""
    points = [(0, layout.place["TForm1"][3] * scale - 1)]
    controls = ("Edit1", "Edit2", "Edit3", "Edit4", "Button1", "Button2")
    for name in controls:
        x, y, w, h = layout.place[name]
        points += [((x + w // 2) * scale, y * scale), ((x + w // 2) * scale, (y + h) * scale - 1),
                   (x * scale, (y + h // 2) * scale), ((x + w) * scale - 1, (y + h // 2) * scale)]
    colours = run(["convert", shot, "-format", "".join("%%[pixel:p{%d,%d}]\n" % p for p in points),
                   "info:"]).stdout.splitlines()
    background = colours[0]
    for i, (point, colour) in enumerate(zip(points[1:], colours[1:])):
        if not colour or colour == background:
            return "%s has no edge at %d,%d (%s, the background's)" % (controls[i // 4], *point, colour)
    return None


def test_dpi(wine, start_app, desktop, layout, reference, tmp_path, work):
    """At 96, 120, 144 and 192 dpi: the window is the layout at the whole scale the program
    rounds to, every field and button keeps its four edges, the picture is the Linux
    rendering scaled by that number, each of its pixels an even block, and the fields show
    what was typed. The screen (--screen) fits the window at twice its size, so that it
    opens where it does at 1×."""
    picture, _ = render_reference(reference, tmp_path, THROW)
    try:
        for dpi in DENSITIES:
            scale = (dpi * 2 + 96) // 192  # the whole scale the program rounds to: the nearest, halves up
            log_pixels(wine, dpi)
            app = start_app(on=layout.scaled(scale))
            app.check_window()
            shot = work / ("window-wine-%d.png" % dpi)
            # The style draws frames a device pixel wide at any scale: the outermost pixel
            # in the middle of each side is not the window's background, once painted.
            def edges():
                fault = missing_edge(desktop.shot(app.win, shot), layout, scale)
                assert fault is None, "%d dpi: %s (see %s)" % (dpi, fault, shot)
            wait_for(edges)
            app.throw(THROW)
            shutil.copy(wait_picture(app, picture, tmp_path, work, "%d dpi" % dpi, scale), shot)
            for i, value in enumerate(THROW):
                got = read_field(shot, app.layout, "Edit%d" % (i + 1), 3 * scale, tmp_path)
                assert got == value, '%d dpi: Edit%d shows "%s" (OCR), not the "%s" typed (see %s)' % (
                    dpi, i + 1, got, value, shot)
            app.stop()
            wine.kill()
    finally:
        log_pixels(wine, 96)
