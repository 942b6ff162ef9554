// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser as the page's tests drive it: one browser (Chromium over the DevTools
// protocol, Firefox over WebDriver BiDi, both through puppeteer-core) and one page, given
// commands as JSON lines on stdin, one answer a line on stdout: {"value": ...} or
// {"error": "..."}. The first command is "launch"; the page's JavaScript dialogs, console
// lines and every request it makes are recorded (a request for another address than the
// page's own is refused), for the tests to read.
//
//   node driver.mjs   (NODE_PATH: the folder that holds puppeteer-core)
import { createInterface } from "node:readline";
import { createRequire } from "node:module";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const require = createRequire(import.meta.url);
const puppeteer = require("puppeteer-core");

let browser = null;
let page = null;
let browserName = "";
const requests = [];
const refused = [];
const dialogs = [];
const consoleLines = [];

// The page's own addresses: the folder it was opened from (file:) or its server; data:
// for what the page makes itself.
function ownAddress(url, home) {
  if (url.startsWith("data:") || url.startsWith("blob:")) return true;
  const u = new URL(url);
  const h = new URL(home);
  if (u.protocol === "file:") return h.protocol === "file:";
  return u.origin === h.origin;
}

async function launch(o) {
  browserName = o.browser;
  const firefox = o.browser === "firefox";
  const prefs = {};
  const args = [];
  if (firefox) {
    if (o.lang) {
      prefs["intl.accept_languages"] = o.lang;
      prefs["intl.locale.requested"] = o.lang;
    }
    if (o.scheme) {
      // 0 dark, 1 light: the scheme a page is told, whatever the desktop's.
      prefs["layout.css.prefers-color-scheme.content-override"] = o.scheme === "dark" ? 0 : 1;
    }
  } else {
    // No offer to translate the page: its bubble takes the keyboard's focus from the page,
    // at a moment of its own, and a reader reads it out. The profile's setting is what
    // Chromium honours (its Translate feature switch no longer turns the offer off).
    if (o.profile) {
      mkdirSync(join(o.profile, "Default"), { recursive: true });
      writeFileSync(join(o.profile, "Default", "Preferences"), JSON.stringify({ translate: { enabled: false } }));
    }
    // Chromium's sandbox cannot run as root; a user's browser keeps it.
    if (process.getuid?.() === 0) args.push("--no-sandbox");
    args.push("--disable-gpu", "--font-render-hinting=none");
    if (o.lang) args.push("--lang=" + o.lang, "--accept-lang=" + o.lang);
    if (o.accessibility) args.push("--force-renderer-accessibility");
  }
  browser = await puppeteer.launch({
    browser: firefox ? "firefox" : "chrome",
    executablePath: o.executable,
    headless: o.headless === false ? false : true,
    args,
    extraPrefsFirefox: prefs,
    userDataDir: o.profile,
    env: Object.assign({}, process.env, o.lang ? { LANGUAGE: o.lang } : {}, o.env || {}),
  });
  // In Firefox a tab of its own, the one the browser started with closed: that first tab
  // takes keys but does not let Enter or Space press a focused button.
  const started = await browser.pages();
  page = firefox || !started.length ? await browser.newPage() : started[0];
  if (firefox) for (const other of started) await other.close();
  page.on("dialog", async (d) => {
    dialogs.push({ type: d.type(), message: d.message() });
    await d.dismiss();
  });
  page.on("console", (m) => consoleLines.push(m.type() + ": " + m.text()));
  page.on("pageerror", (e) => consoleLines.push("pageerror: " + e.message));
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    const url = r.url();
    requests.push(url);
    if (page.home && !ownAddress(url, page.home)) {
      refused.push(url);
      r.abort();
    } else {
      r.continue();
    }
  });
  await viewport(o);
  if (!firefox && o.scheme) {
    await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: o.scheme }]);
  }
  return (await browser.version());
}

async function viewport(o) {
  await page.setViewport({
    width: o.width || 1024,
    height: o.height || 768,
    deviceScaleFactor: o.scale || 1,
    isMobile: !!o.mobile,
    hasTouch: !!o.touch,
  });
}

// Chromium's accessibility tree as a screen reader gets it: the nodes with a role, each
// with its role, name, description, the DOM id it stands for, and its properties.
async function axtree() {
  const cdp = await page.createCDPSession();
  await cdp.send("DOM.getDocument", { depth: -1 });
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const out = [];
  for (const n of nodes) {
    if (n.ignored) continue;
    let id = null;
    if (n.backendDOMNodeId) {
      try {
        const { node } = await cdp.send("DOM.describeNode", { backendNodeId: n.backendDOMNodeId });
        const attrs = node.attributes || [];
        const at = attrs.indexOf("id");
        if (at >= 0) id = attrs[at + 1];
      } catch (e) {
        // a node without a DOM element of its own (a text run)
      }
    }
    const properties = {};
    for (const p of n.properties || []) properties[p.name] = p.value && p.value.value;
    out.push({
      id,
      role: n.role && n.role.value,
      name: n.name ? n.name.value : "",
      description: n.description ? n.description.value : "",
      properties,
    });
  }
  await cdp.detach();
  return out;
}

const commands = {
  launch,
  viewport,
  async goto(o) {
    page.home = o.url;
    await page.goto(o.url, { waitUntil: "load" });
    // The page's window the active one, as a user's is.
    await page.bringToFront();
    return page.url();
  },
  async eval(o) {
    return await page.evaluate(o.js);
  },
  async wait(o) {
    await page.waitForFunction(o.js, { timeout: (o.timeout || 60) * 1000, polling: 50 });
    return await page.evaluate(o.js);
  },
  // A key, or a chord such as "Shift+Tab": the modifiers held while the last key is pressed.
  async press(o) {
    const keys = o.key.split("+");
    let key = keys.pop();
    if (key === "Space") key = " "; // Chromium's name for it; WebDriver BiDi knows only " "
    for (const k of keys) await page.keyboard.down(k);
    await page.keyboard.press(key);
    for (const k of keys.reverse()) await page.keyboard.up(k);
    return null;
  },
  async type(o) {
    await page.keyboard.type(o.text);
    return null;
  },
  async click(o) {
    await page.click("#" + o.id);
    return null;
  },
  async tap(o) {
    await page.tap("#" + o.id);
    return null;
  },
  async screenshot(o) {
    await page.screenshot({ path: o.path, fullPage: !!o.full });
    return o.path;
  },
  axtree,
  async records() {
    return { requests, refused, dialogs, console: consoleLines };
  },
  async close() {
    if (browser) await browser.close();
    browser = null;
    return null;
  },
};

const lines = createInterface({ input: process.stdin });
for await (const line of lines) {
  let answer;
  try {
    const o = JSON.parse(line);
    const command = commands[o.command];
    if (!command) throw new Error("no command " + o.command);
    answer = { value: (await command(o)) ?? null };
  } catch (e) {
    answer = { error: String((e && e.stack) || e) };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
}
if (browser) await browser.close();
