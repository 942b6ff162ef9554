# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page in real browsers, Chromium and Firefox: the window as the desktop form lays it
out, the keyboard, the throws and their report, the picture's pixels against the desktop's,
what a screen reader is given, the page from a file, hostile text, no request elsewhere,
the phone's viewport and the colour schemes. Chromium's accessibility tree comes over the
DevTools protocol, which Firefox does not speak: its cases run in Chromium only."""
import json
import subprocess

import pytest

BOTH = ["chromium", "firefox"]
FIELDS = ["Edit1", "Edit2", "Edit3", "Edit4"]
REPORT_TAIL = "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program."
HOSTILE = "<img src=x onerror=alert(1)>"
IMAGE_NAME = "Траектория полёта"
# The throws: the browser's language, the four fields, and L's caption and the verdict.
THROWS = [
    pytest.param("ru", ("20", "45", "30", "3"), "7,921", "перелет", id="ru-over"),
    pytest.param("en", ("20", "45", "30", "3"), "7.921", "перелет", id="en-over"),
    pytest.param("fa", ("20", "45", "30", "3"), "7\u066b921", "перелет", id="fa-over"),
    pytest.param("ru", ("20", "45", "30", "9"), "7,921", "попадание", id="ru-hit"),
]
# A phone's screen in CSS pixels.
PHONE = (360, 640)
# The shots whose pictures are compared pixel by pixel with the desktop program's.
SHOTS = [("20", "45", "30", "3"), ("10", "60", "5", "2"), ("25", "30", "60", "1")]

TAG_OF = {"QLineEdit": "INPUT", "QPushButton": "BUTTON", "lcl::TImage": "CANVAS"}
# The page's own colours against the text on them, for the contrast cases: every element that
# shows text, with the colour of the nearest background that is not transparent.
CONTRAST_JS = """(() => {
  const rgb = (c) => (c.match(/[\\d.]+/g) || []).map(Number);
  const lum = (c) => {
    const [r, g, b] = rgb(c).slice(0, 3).map((v) => v / 255)
      .map((v) => (v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4));
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const background = (e) => {
    for (; e; e = e.parentElement) {
      const c = getComputedStyle(e).backgroundColor;
      if (rgb(c).length < 4 || rgb(c)[3] > 0) return c;
    }
    return "rgb(255, 255, 255)";
  };
  const out = [];
  for (const e of document.querySelectorAll("#Form1 *, dialog[open] *")) {
    if (!e.checkVisibility() || e.closest(".unseen") || e.closest("svg")) continue;
    const own = [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim() !== "");
    if (!own && !["INPUT"].includes(e.tagName)) continue;
    const fg = getComputedStyle(e).color, bg = background(e);
    const [a, b] = [lum(fg), lum(bg)].sort((x, y) => y - x);
    out.push([e.id || e.tagName, fg, bg, (a + 0.05) / (b + 0.05)]);
  }
  return out;
})()"""


def element_rects(page):
    return page.js("""Object.fromEntries([...document.querySelectorAll('#client > *')].map((e) => {
        const c = document.getElementById('client').getBoundingClientRect(), r = e.getBoundingClientRect();
        return [e.id, [e.tagName, r.x - c.x, r.y - c.y, r.width, r.height, e.tabIndex]];
    }))""")


def throw(page, values, button="Button1"):
    page.fill(*values)
    page("click", id=button)


def report_open(page):
    return page.wait("document.getElementById('report').open")


@pytest.mark.parametrize("browser", BOTH)
def test_window_as_the_form_lays_it_out(open_page, form, browser):
    page = open_page(browser)
    assert page.js("document.title") == form["TForm1"]["windowTitle"] == page.text("caption")
    placed = element_rects(page)
    controls = {name: c for name, c in form.items() if name not in ("TForm1", "tabstops")}
    assert set(placed) == set(controls)
    for name, control in controls.items():
        tag, x, y, width, height, _ = placed[name]
        fx, fy, fwidth, fheight = control["rect"]
        assert (x, y, height) == (fx, fy, fheight), name
        # A label grows to fit its caption; every other control keeps the form's size.
        assert width >= fwidth if control["class"] == "QLabel" else width == fwidth, name
        assert tag == TAG_OF.get(control["class"], tag), name
        if "text" in control:
            assert page.text(name) == control["text"], name
    assert page.js("[Image1.width, Image1.height]") == [400, 200]
    # Nothing drawn until the first plot: every pixel transparent.
    assert page.js("Image1.getContext('2d').getImageData(0, 0, 400, 200).data.every((v) => v === 0)")


@pytest.mark.parametrize("browser", BOTH)
def test_tab_goes_round_the_controls_and_nothing_else_takes_focus(open_page, form, browser):
    page = open_page(browser)
    order = form["tabstops"]
    page.js("document.activeElement.blur()")
    seen = []
    for _ in range(len(order) + 1):
        page("press", key="Tab")
        seen.append(page.focused())
    assert seen == order + order[:1]
    page("press", key="Shift+Tab")
    assert page.focused() == order[-1]
    focusable = [name for name, (*_, tab_index) in element_rects(page).items() if tab_index >= 0]
    assert sorted(focusable) == sorted(order)
    for name in ("Label10", "Image1"):
        page("click", id=name)
        assert page.focused() != name


@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("key", ["Enter", "Escape"])
def test_enter_and_escape_in_a_field_press_nothing(open_page, module, browser, key):
    page = open_page(browser)
    page.fill(*THROWS[0].values[1])
    address = page.js("location.href")
    page("press", key=key)
    assert (page.text("Label10"), page.text("Label12")) == ("Label10", "Label12")
    assert page.js("location.href") == address
    assert not page.js("document.getElementById('report').open")


@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("key", ["Enter", "Space"])
def test_a_key_on_a_focused_button_presses_it(open_page, module, browser, key):
    page = open_page(browser)
    lang, values, length, verdict = THROWS[0].values
    page.fill(*values)
    page("press", key="Tab")
    assert page.focused() == "Button1"
    page("press", key=key)
    assert page.wait("Label10.textContent !== 'Label10' && Label10.textContent") == length
    page("press", key="Tab")
    page("press", key=key)
    assert page.wait("document.getElementById('client').classList.contains('white')")


@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("lang, values, length, verdict", THROWS)
def test_throw(open_page, module, browser, lang, values, length, verdict):
    page = open_page(browser, lang=lang)
    throw(page, values)
    assert (page.text("Label10"), page.text("Label12")) == (length, verdict)
    assert page.wait("notice.textContent") == "L= %s м %s" % (length, verdict)
    assert page.wait("document.getElementById('status').textContent") == "L= %s м %s" % (length, verdict)


@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("button", ["Button1", "Button2"])
@pytest.mark.parametrize("field, text", [(1, "abc"), (4, ""), (2, HOSTILE)], ids=["letters", "empty", "hostile"])
def test_a_bad_field_opens_the_report_and_ok_keeps_the_window(open_page, module, browser, button, field, text):
    page = open_page(browser)
    values = list(THROWS[0].values[1])
    values[field - 1] = text
    page.fill(*values)
    page("click", id=button)
    report_open(page)
    message = '"%s" is an invalid float.' % text
    assert page.text("report-text") == message + REPORT_TAIL
    assert page.text("report-title") == "ballthrow"
    assert page.focused() == "report-ok"
    # The text is shown as text: no element made of it, no script run, nothing fetched.
    assert page.js("document.querySelectorAll('img').length") == 0
    page("press", key="Tab")
    page("press", key="Shift+Tab")
    page("press", key="Shift+Tab")
    assert page.focused() == "report-text"
    page("click", id="report-ok")
    page.wait("!document.getElementById('report').open")
    assert page.focused() == button
    assert (page.text("Label10"), page.text("Label12")) == ("Label10", "Label12")
    assert not page.js("document.getElementById('client').classList.contains('white')")
    records = page("records")
    assert records["dialogs"] == [] and records["refused"] == []
    assert not any(r.endswith("/x") for r in records["requests"])


@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("how", ["Cancel", "Escape"])
def test_cancel_or_escape_ends_the_program(open_page, module, browser, how):
    page = open_page(browser)
    throw(page, ("abc", "45", "30", "3"))
    report_open(page)
    if how == "Cancel":
        page("click", id="report-cancel")
    else:
        page("press", key="Escape")
    page.wait("!document.getElementById('ended').hidden")
    assert page.js("document.getElementById('Form1') === null && document.getElementById('report') === null")


@pytest.fixture(scope="session")
def desktop_pictures(request, tmp_path_factory, form):
    """The desktop program's picture of each shot: the window the reference tool renders,
    cut at the picture's place, as RGB bytes."""
    reference = request.config.getoption("--reference")
    folder = tmp_path_factory.mktemp("desktop")
    x, y, width, height = form["Image1"]["rect"]
    pictures = {}
    for shot in SHOTS:
        name = "-".join(shot)
        window = folder / (name + "-window.png")
        subprocess.run([reference, str(folder / (name + "-plain.png")), str(window), *shot], check=True, timeout=60,
                       env={"QT_QPA_PLATFORM": "offscreen", "LC_ALL": "C.UTF-8", "PATH": "/usr/bin:/bin"})
        pictures[shot] = subprocess.run(["convert", str(window), "-crop", "%dx%d+%d+%d" % (width, height, x, y),
                                         "+repage", "-depth", "8", "rgb:-"], check=True, capture_output=True,
                                        timeout=60).stdout
    return pictures


# Each shot on a fresh page: the picture keeps its pen between plots, as the desktop's does,
# and the desktop's rendering starts afresh for each.
@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("shot", SHOTS, ids="-".join)
def test_every_pixel_of_the_picture_is_the_desktops(open_page, module, desktop_pictures, browser, shot):
    page = open_page(browser, lang="en")
    throw(page, shot, "Button2")
    page.wait("notice.textContent.startsWith('Рисунок')")
    rgba = page.js("Array.from(Image1.getContext('2d').getImageData(0, 0, 400, 200).data)")
    assert all(v == 255 for v in rgba[3::4])
    rgb = bytes(v for i, v in enumerate(rgba) if i % 4 != 3)
    expected = desktop_pictures[shot]
    differing = [i // 3 for i in range(len(rgb)) if rgb[i] != expected[i]]
    assert not differing, "%d pixels differ, the first at (%d, %d)" % (
        len(differing), differing[0] % 400, differing[0] // 400)


@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("width, height, scale", [(1024, 768, 1), (1024, 768, 2), (1024, 768, 1.5),
                                                   PHONE + (2,), PHONE + (3,)])
def test_the_picture_is_crisp_at_whole_device_pixels(open_page, browser, width, height, scale):
    page = open_page(browser, width=width, height=height, scale=scale)
    shown = page.js("[Image1.getBoundingClientRect().width, Image1.getBoundingClientRect().height, "
                    "devicePixelRatio, getComputedStyle(Image1).imageRendering, innerWidth]")
    shown_width, shown_height, ratio, rendering, inner = shown
    assert ratio == scale
    assert rendering == "pixelated"
    # Within half a device pixel: layout keeps sizes in fractions of a CSS pixel, and the
    # browser paints the canvas on whole device pixels.
    per_pixel = round(shown_width * ratio / 400)
    assert per_pixel >= 1
    assert abs(shown_width * ratio - 400 * per_pixel) < 0.5 and abs(shown_height * ratio - 200 * per_pixel) < 0.5
    assert shown_width <= inner


@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("file", [False, True], ids=["http", "file"])
def test_the_policy_holds_and_the_page_works_from_a_file(open_page, module, browser, file):
    lang, values, length, verdict = THROWS[0].values
    page = open_page(browser, file=file, lang=lang)
    throw(page, values)
    assert page.text("Label10") == length
    page("click", id="Button2")
    page.wait("notice.textContent.startsWith('Рисунок')")
    records = page("records")
    assert records["refused"] == [] and records["dialogs"] == []
    # Nothing of the page's own is refused by its policy...
    refused = [line for line in records["console"]
               if "content security policy" in line.lower() or "content-security-policy" in line.lower()]
    assert not refused
    # ... and the policy is in force: an inline style is refused.
    assert page.js("""(() => { const d = document.createElement('div'); d.setAttribute('style', 'width: 7px');
                       document.body.append(d); const w = d.getBoundingClientRect().width; d.remove(); return w; })()""") != 7


@pytest.mark.parametrize("browser", BOTH)
def test_no_request_to_another_address(open_page, module, server, browser):
    page = open_page(browser)
    throw(page, THROWS[0].values[1])
    page("click", id="Button2")
    page.wait("notice.textContent.startsWith('Рисунок')")
    records = page("records")
    assert records["requests"], "no request was seen: the driver records nothing"
    assert all(r.startswith((server, "data:")) for r in records["requests"]), records["requests"]


@pytest.mark.parametrize("browser", BOTH)
def test_a_phone_shows_it_all_in_a_column_and_taps_work(open_page, module, browser):
    width, height = PHONE
    page = open_page(browser, width=width, height=height, scale=2, mobile=True, touch=True)
    lang, values, length, verdict = THROWS[0].values
    for field, value in zip(FIELDS, values):
        page("tap", id=field)
        assert page.focused() == field
        page("type", text=value)
    page("tap", id="Button1")
    assert page.wait("Label10.textContent !== 'Label10' && Label10.textContent") == length
    page("tap", id="Button2")
    page.wait("notice.textContent.startsWith('Рисунок')")
    page.js("window.scrollTo(0, document.body.scrollHeight)")
    # Against the phone's width, not innerWidth: a mobile browser zooms out to show a page
    # wider than the screen, and innerWidth grows with it.
    assert max(page.js("[document.documentElement.scrollWidth, document.body.scrollWidth]")) <= width
    right = page.js("Math.max(...[...document.querySelectorAll('#client > *')].map((e) => e.getBoundingClientRect().right))")
    assert right <= width


@pytest.mark.parametrize("browser", BOTH)
@pytest.mark.parametrize("scheme", ["light", "dark"])
def test_text_contrast_in_either_scheme_before_and_after_a_plot(open_page, module, browser, scheme):
    page = open_page(browser, scheme=scheme)
    assert page.js("matchMedia('(prefers-color-scheme: %s)').matches" % scheme)
    for step in ("opened", "plotted", "report"):
        if step == "plotted":
            throw(page, THROWS[0].values[1], "Button2")
            page.wait("document.getElementById('client').classList.contains('white')")
        if step == "report":
            throw(page, ("abc", "1", "1", "1"))
            report_open(page)
        low = [row for row in page.js(CONTRAST_JS) if row[3] < 4.5]
        assert not low, "%s: %s" % (step, low)


def ax_nodes(page):
    return {node["id"]: node for node in page("axtree") if node["id"]}


def test_a_reader_gets_names_descriptions_and_notices(open_page, module, form):
    page = open_page("chromium", accessibility=True)
    nodes = ax_nodes(page)
    for name in FIELDS:
        assert (nodes[name]["role"], nodes[name]["name"], nodes[name]["description"]) == (
            "textbox", form[name]["accessibleName"], form[name]["accessibleDescription"]), name
    for name in ("Button1", "Button2"):
        assert (nodes[name]["role"], nodes[name]["name"], nodes[name]["description"]) == (
            "button", form[name]["text"], form[name]["accessibleDescription"]), name
    image = nodes["Image1"]
    assert (image["role"], image["name"], image["description"]) == (
        "image", form["Image1"]["accessibleName"], form["Image1"]["accessibleDescription"])
    assert nodes["notice"]["properties"].get("live") == "polite"
    assert nodes["status"]["role"] == "status"

    lang, values, length, verdict = THROWS[0].values
    throw(page, values)
    line = "L= %s м %s" % (length, verdict)
    page.wait("notice.textContent === %s" % json.dumps(line))
    assert ax_nodes(page)["status"]["name"] in ("", "Строка состояния")
    page("click", id="Button2")
    told = page.wait("notice.textContent.startsWith('Рисунок') && notice.textContent")
    words = page.text("Image1-description")
    assert told == "Рисунок «%s». %s" % (IMAGE_NAME, words) and words
    nodes = ax_nodes(page)
    assert nodes["Image1"]["description"] == words
    assert page.wait("document.getElementById('status').textContent.includes('Рисунок') && document.getElementById('status').textContent") == "%s. %s" % (line, told)

    throw(page, ("abc",) + values[1:])
    report_open(page)
    nodes = ax_nodes(page)
    assert (nodes["report"]["role"], nodes["report"]["name"]) == ("alertdialog", "ballthrow")
    assert nodes["report"]["description"].split() == page.text("report-text").split()
    assert nodes["report"]["properties"].get("modal") is True
    assert page.focused() == "report-ok"
    assert nodes["report-ok"]["properties"].get("focused") is True
