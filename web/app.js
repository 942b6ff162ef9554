// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the window: it hands the fields' texts to the core (ballthrow.js, the
// same code the desktop program runs) and shows what comes back: the captions, the picture's
// pixels, the words that tell of it and the error report. It computes nothing itself.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const fields = ["Edit1", "Edit2", "Edit3", "Edit4"].map($);
  const client = $("client");
  const image = $("Image1");
  const notice = $("notice");
  const status = $("status");
  const report = $("report");
  // The status bar's panels: the last results, and what the picture last showed.
  const panels = ["", ""];
  let core = null;
  let focusBeforeReport = null;

  // The user's separators, as the browser's language writes numbers: decimal and group
  // (0 where the language groups with nothing), as Unicode code points.
  function separators() {
    const language = (navigator.languages && navigator.languages[0]) || navigator.language || "ru";
    const parts = new Intl.NumberFormat(language).formatToParts(1234567.5);
    const part = (type) => parts.find((p) => p.type === type);
    const decimal = part("decimal");
    const group = part("group");
    return [decimal ? decimal.value.codePointAt(0) : 0x2e, group ? group.value.codePointAt(0) : 0];
  }

  // The fields' texts handed to the core as UTF-8 with their lengths (a pasted text may hold
  // a NUL), each into the room the core gives it.
  function giveFields() {
    const encoder = new TextEncoder();
    fields.forEach((field, i) => {
      const bytes = encoder.encode(field.value);
      const room = core.field(i + 1, bytes.length);
      core.module.HEAPU8.set(bytes, room);
    });
  }

  // A text a reader says now: emptied first, so that the same text said again is heard.
  // The live region keeps one text node and changes its text: readers (Orca) speak a
  // text inserted into a live region, where some take a new node for static text and say
  // nothing.
  const noticeText = notice.appendChild(document.createTextNode(""));
  // The text is said once: the notice is emptied and given it in the next frame. The
  // status bar takes it only in a task after that frame: Orca takes the status bar for a
  // live region too, and of two equal messages says only the first it is sent.
  function announce(text, panel) {
    noticeText.data = "";
    window.requestAnimationFrame(() => {
      noticeText.data = text;
      window.setTimeout(() => setStatus(panel, text), 0);
    });
  }

  function setStatus(panel, text) {
    panels[panel] = text;
    status.textContent = panels.filter((p) => p !== "").join(". ");
  }

  // The line a reader hears after "Бросок": the results' labels as they read, spaces
  // simplified.
  function resultsLine() {
    return ["Label9", "Label10", "Label11", "Label12"]
      .map((id) => $(id).textContent.replace(/\s+/g, " ").trim())
      .filter((t) => t !== "")
      .join(" ");
  }

  // Shown at a whole number of device pixels per picture pixel: the most that fits the
  // room the layout gives it, at least one.
  function fitPicture() {
    const ratio = window.devicePixelRatio || 1;
    const room = image.parentElement.clientWidth;
    const wide = window.matchMedia("(min-width: 720px)").matches;
    let scale = Math.max(1, Math.floor(ratio));
    if (!wide) {
      const styles = window.getComputedStyle(image.parentElement);
      const inner = room - parseFloat(styles.paddingLeft) - parseFloat(styles.paddingRight);
      scale = Math.max(1, Math.floor((inner * ratio) / image.width));
    }
    image.style.width = (image.width * scale) / ratio + "px";
    image.style.height = (image.height * scale) / ratio + "px";
  }

  function watchPixelRatio() {
    const query = window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)");
    query.addEventListener("change", () => {
      fitPicture();
      watchPixelRatio();
    }, { once: true });
  }

  function showPicture() {
    const width = core.width();
    const height = core.height();
    const start = core.pixels();
    const bytes = new Uint8ClampedArray(core.module.HEAPU8.subarray(start, start + width * height * 4));
    image.getContext("2d").putImageData(new ImageData(bytes, width, height), 0, 0);
  }

  function openReport() {
    focusBeforeReport = document.activeElement;
    $("report-title").textContent = core.text(5);
    $("report-text").textContent = core.text(3);
    report.returnValue = "";
    report.showModal();
    $("report-ok").focus();
  }

  // As far as a page can end a program: the window goes, and a line says how to start it
  // again.
  function end() {
    $("Form1").remove();
    report.remove();
    $("ended").hidden = false;
  }

  report.addEventListener("close", () => {
    if (report.returnValue !== "ok") {
      end();
      return;
    }
    if (focusBeforeReport && document.contains(focusBeforeReport)) {
      focusBeforeReport.focus();
    }
  });
  $("report-ok").addEventListener("click", () => report.close("ok"));
  $("report-cancel").addEventListener("click", () => report.close("cancel"));

  function throwBall() {
    if (!core) {
      return;
    }
    giveFields();
    if (core.throwBall() !== 0) {
      openReport();
      return;
    }
    $("Label10").textContent = core.text(0);
    $("Label12").textContent = core.text(1);
    const line = resultsLine();
    announce(line, 0);
  }

  function plot() {
    if (!core) {
      return;
    }
    giveFields();
    const result = core.plot();
    if (result === 1) {
      openReport();
      return;
    }
    client.classList.add("white");
    showPicture();
    if (result === 2) {
      openReport();
      return;
    }
    const words = core.text(2);
    $("Image1-description").textContent = words;
    const told = "Рисунок «" + image.getAttribute("aria-label") + "». " + words;
    announce(told, 1);
  }

  // Tab goes round the window's controls, as on the desktop: from the last to the first and
  // back.
  const first = fields[0];
  const last = $("Button2");
  $("Form1").addEventListener("keydown", (event) => {
    if (event.key !== "Tab" || event.altKey || event.ctrlKey || event.metaKey) {
      return;
    }
    const to = event.shiftKey ? (event.target === first ? last : null) : (event.target === last ? first : null);
    if (to) {
      event.preventDefault();
      to.focus();
    }
  });

  $("Button1").addEventListener("click", throwBall);
  $("Button2").addEventListener("click", plot);
  fitPicture();
  watchPixelRatio();
  window.addEventListener("resize", fitPicture);

  if (typeof window.createBallthrow !== "function") {
    $("unloaded").hidden = false;
    return;
  }
  window.createBallthrow().then((module) => {
    core = {
      module: module,
      field: module.cwrap("ballthrow_field", "number", ["number", "number"]),
      throwBall: module.cwrap("ballthrow_throw", "number", []),
      plot: module.cwrap("ballthrow_plot", "number", []),
      pixels: module.cwrap("ballthrow_pixels", "number", []),
      width: module.cwrap("ballthrow_width", "number", []),
      height: module.cwrap("ballthrow_height", "number", []),
      text: module.cwrap("ballthrow_text", "string", ["number"]),
    };
    module.ccall("ballthrow_separators", null, ["number", "number"], separators());
    document.documentElement.dataset.ready = "true";
  });
}());
