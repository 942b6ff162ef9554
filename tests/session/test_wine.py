# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program as Windows shows it: under wine as a real window on a private Xvfb,
driven as a person would with the mouse and the keyboard (xdotool), checked from
screenshots (ImageMagick) against what the Linux program renders in-process for the same
presses; its resources as Explorer reads them; the portable zip. Each case starts from a
fresh program and the Russian regional setting, in the one prefix the installer's cases
(test_installer.py) use too.

    run.py -p wine_fixtures test_wine.py --program BALLTHROW.EXE --reference REFERENCE_TOOL
        --zip ZIP --setup SETUP.EXE --prefix WINEPREFIX --work WORKDIR [--case CASE]
"""
import re
import shutil
import subprocess

from conftest import need
from desktop import THROW
from wine_fixtures import option_file, read_caption, render_reference, run, wait_picture

WINDRES = "x86_64-w64-mingw32-windres"
# What the exercise shows for the throw the cases make, under the Russian regional setting.
THROW_L, THROW_VERDICT = "7,921", "перелет"
# A distance with the decimal comma, and L for it (the verdict as for THROW).
DECIMAL_THROW, DECIMAL_L = ("20", "45", "30,5", "3"), "7,679"
# The ids of the Windows versions the program and the installer declare (Microsoft's
# manifest GUIDs): Windows 10 and 11, 8.1, 8, 7.
SUPPORTED_OS = ("8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
                "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "35138b9a-5d96-4fbd-8e2d-a2440225f93a")
# The README's sections, as its lines read.
README_SECTIONS = ("using the window", "what counts as a number", "the error report", "the files")


def expect_captions(shot, window, layout, tmp, what, length, verdict):
    """The captions L and the verdict read the same in the window SHOT (in wine's font) as
    in the Linux rendering WINDOW of the same presses (DejaVu Sans), and as the case
    expects. The fonts differ, so the pixels cannot be compared; OCR reads both."""
    for label, want in (("Label10", length), ("Label12", verdict)):
        got, ref = read_caption(shot, layout, label, tmp), read_caption(window, layout, label, tmp)
        assert want and got == want and ref == want, \
            '%s: %s reads "%s" in the window and "%s" in the Linux rendering, not "%s"' % (what, label, got, ref, want)


def test_window(start_app, desktop, work):
    """The caption, and the client area the built layout gives the window."""
    app = start_app()
    app.check_window()
    desktop.shot(app.win, work / "window-wine.png")


def test_picture(start_app, reference, tmp_path, work):
    """The throw typed with Tab between the fields, both buttons clicked: the picture
    equals the Linux rendering outside the cells of its tick labels, and the captions L and
    the verdict read as in the Linux rendering."""
    picture, window = render_reference(reference, tmp_path, THROW)
    app = start_app()
    app.check_window()
    app.throw(THROW)
    shot = wait_picture(app, picture, tmp_path, work, " ".join(THROW))
    expect_captions(shot, window, app.layout, tmp_path, " ".join(THROW), THROW_L, THROW_VERDICT)
    shutil.copy(shot, work / "window-wine.png")


def test_decimal_ru(start_app, desktop, exe, reference, tmp_path, work):
    """The Russian regional setting (decimal comma): "30,5" is a number, as under Linux in
    a Russian locale."""
    picture, window = render_reference(reference, tmp_path, DECIMAL_THROW)
    app = start_app()
    app.throw(DECIMAL_THROW)
    # The picture drawn: both presses were handled, and a report would have come first.
    shot = wait_picture(app, picture, tmp_path, work, " ".join(DECIMAL_THROW))
    assert desktop.titled(exe.stem) is None, '"30,5" was rejected under the Russian regional setting'
    expect_captions(shot, window, app.layout, tmp_path, " ".join(DECIMAL_THROW), DECIMAL_L, THROW_VERDICT)


def test_decimal_en(wine, start_app, desktop, exe):
    """The English regional setting (decimal point): "30,5" brings the error report, and
    the program goes on after OK."""
    wine.regional(".", ",")
    app = start_app()
    app.throw(DECIMAL_THROW, plot=False)
    desktop.report(exe.stem)
    desktop.xdotool("key", "Return")
    desktop.gone(exe.stem, "the error report stayed")
    assert app.running(), "the program ended after OK"


def test_error_escape(start_app, desktop, exe):
    """"abc": the error report, and Escape ends the program with exit code 0."""
    app = start_app(exit_code=True)
    app.click("Edit1")
    app.type_fields("abc")
    app.click("Button1")
    desktop.report(exe.stem)
    desktop.xdotool("key", "Escape")
    rc = app.wait_exit()
    assert rc == 0, "exit code %d after Escape, not 0" % rc


def test_error_ok(start_app, desktop, exe, reference, tmp_path, work):
    """The same report answered with OK: the program goes on, and the next presses show
    what the Linux rendering shows."""
    picture, window = render_reference(reference, tmp_path, THROW)
    app = start_app()
    app.click("Edit1")
    app.type_fields("abc")
    app.click("Button1")
    desktop.report(exe.stem)
    desktop.xdotool("key", "Return")
    desktop.gone(exe.stem, "the error report stayed")
    assert app.running(), "the program ended after OK"
    app.throw(THROW)
    shot = wait_picture(app, picture, tmp_path, work, "after OK")
    expect_captions(shot, window, app.layout, tmp_path, "after OK", THROW_L, THROW_VERDICT)


# --- The resources, read from the built files as Windows reads them -------------------------

def resources(path):
    """The resources of PATH, as windres decompiles them."""
    need(WINDRES)
    return run([WINDRES, "-i", path, "-O", "rc"]).stdout


def version_info(path):
    """The string values of PATH's version resources (one or one a language): {(LANG,
    Name): Value} (LANG the four hex digits of its table's language), each string table's
    language and code page, and each pair Explorer looks a table up by (Translation)."""
    values, blocks, translations, lang, inside = {}, [], [], None, False
    for line in resources(path).splitlines():
        inside = line.startswith("1 VERSIONINFO") or inside and not line.startswith("END")
        if not inside:
            continue
        if m := re.match(r'\s*BLOCK "([0-9a-fA-F]{8})"', line):
            lang = m[1][:4].lower()
            blocks.append(m[1].lower())
        elif m := re.match(r'\s*VALUE "Translation", (.*)', line):
            pairs = re.split(r",\s*", m[1].strip())
            translations += ["%04x%04x" % (int(lang_id, 16), int(page, 0)) for lang_id, page in zip(pairs[::2], pairs[1::2])]
        elif m := re.match(r'\s*VALUE "(\w+)", L?"(.*)"\s*$', line):
            text = re.sub(r"\\x([0-9a-fA-F]{4})", lambda c: chr(int(c[1], 16)), m[2])
            values[(lang, m[1])] = re.sub(r"\\([0-7]{3})", lambda c: chr(int(c[1], 8)), text)
    return values, sorted(blocks), sorted(translations)


def test_version(exe, setup_exe, version, names):
    """The version resource of the program (Properties, Details; Task Manager): the
    installer's values, the version of the files' names, and the names of the program."""
    program, blocks, translations = version_info(exe)
    installer, _, _ = version_info(setup_exe)
    # Explorer finds a table only under a language and code page Translation names.
    assert blocks == translations, "the program's tables are not under the languages its Translation names"
    for lang, name in names.items():
        for who, table in (("program", program), ("installer", installer)):
            assert table.get((lang, "FileDescription")), "the %s has no table for the language %s" % (who, lang)
            # Each table's text is in its own language: Cyrillic only under Russian.
            if lang == "0409":
                russian = {k: v for k, v in table.items() if k[0] == lang and re.search("[А-яЁё]", v)}
                assert not russian, "the %s's English table holds Russian text: %s" % (who, russian)
        # The values the program shares with the installer are the installer's.
        for key in ("CompanyName", "ProductName", "FileVersion", "ProductVersion", "LegalCopyright"):
            assert program.get((lang, key)), "the program's %s table has no %s" % (lang, key)
            assert program[(lang, key)] == installer.get((lang, key)), \
                "the program's %s %s is not the installer's" % (lang, key)
        want = {"FileVersion": version, "ProductVersion": version, "FileDescription": name,
                "OriginalFilename": exe.name, "InternalName": exe.stem}
        assert {k: program.get((lang, k)) for k in want} == want, "the program's %s table" % lang
        # The installer's: the name of its own file, and a description in the table's language.
        assert installer.get((lang, "OriginalFilename")) == setup_exe.name, "the installer's %s OriginalFilename" % lang
        description = installer.get((lang, "FileDescription"), "")
        assert description.startswith(name) and description != name, \
            'the installer\'s %s FileDescription is "%s"' % (lang, description)
    assert re.search(r"^ FILEVERSION %s, 0$" % re.escape(version.replace(".", ", ")), resources(exe), re.M), \
        "the program's numeric FILEVERSION is not " + version


def manifest(path):
    """The manifest (resource type 24) of PATH, on one line."""
    need("wrestool")
    done = subprocess.run(["wrestool", "-x", "--raw", "-t", "24", path], capture_output=True, text=True)
    assert done.returncode == 0 and done.stdout, "no manifest in %s" % path
    return done.stdout.replace("\r", "").replace("\n", "")


def test_manifest(exe, setup_exe):
    """The program's manifest: common controls 6, asInvoker, the Windows versions it
    supports; the installer's: the same versions, DPI-aware, the highest level the user has."""
    program, installer = manifest(exe), manifest(setup_exe)
    for os_id in SUPPORTED_OS:
        for who, text in (("program", program), ("installer", installer)):
            assert re.search('<supportedOS Id="{%s}"/>' % os_id, text, re.I), \
                "the %s's manifest lacks supportedOS %s" % (who, os_id)
    assert 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' in program, \
        "the program's manifest does not ask for common controls 6"
    assert 'requestedExecutionLevel level="asInvoker"' in program, "the program's manifest does not run it as invoker"
    # Qt sets the program's DPI awareness itself, per monitor; a manifest's would come first.
    assert not re.search("dpiAware", program, re.I), "the program's manifest declares a DPI awareness"
    assert re.search("<dpiAware[^>]*>true</dpiAware>", installer, re.I), "the installer is not DPI-aware"
    assert 'requestedExecutionLevel level="highestAvailable"' in installer, \
        "the installer does not ask for the highest level the user has"


def test_zip(request, exe, tmp_path):
    """The zip holds the tested program, and a README.txt of its own for Windows users
    (CRLF, a byte-order mark, short lines, the zip's files)."""
    run(["cmake", "-E", "tar", "xf", option_file(request.config, "--zip")], cwd=tmp_path)
    (folder,) = [d for d in tmp_path.iterdir() if d.is_dir()]
    assert (folder / "ballthrow.exe").read_bytes() == exe.read_bytes(), "the zip's ballthrow.exe is not the program tested here"
    readme = (folder / "README.txt").read_bytes()
    assert readme.startswith(b"\xef\xbb\xbf"), "README.txt has no UTF-8 byte-order mark (Notepad before Windows 10 reads it as ANSI)"
    assert readme.endswith(b"\n"), "README.txt does not end with a line break"
    lines = readme.decode().split("\n")[:-1]  # the first with its byte-order mark, as an editor counts
    for name, text in (("README.txt", lines), ("LICENSE.txt", (folder / "LICENSE.txt").read_bytes().decode().split("\n")[:-1])):
        assert all(line.endswith("\r") for line in text), name + " has lines not ended by CRLF"
    lines = [line.removesuffix("\r") for line in lines]
    linux = [line for line in lines if re.search(r"SPDX|apt-get|cmake|\]\(", line)]
    assert not linux, "README.txt is the Linux README: " + linux[0]
    long = [line for line in lines if len(line) > 78]
    assert not long, "README.txt has a line longer than 78 characters: " + long[0]
    for section in README_SECTIONS:
        assert section in (line.lower() for line in lines), 'README.txt has no section "%s"' % section
    # Its list of files is the zip's.
    files = lines[lines.index("The files"):]
    listed = sorted(m[1] for line in files if (m := re.match(r"  ([^ ]*\.[a-z]*)  ", line)))
    assert listed == sorted(f.name for f in folder.iterdir()), "README.txt lists other files than the zip holds"
