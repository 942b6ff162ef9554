// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the page costs in a browser: the bytes it loads, the time from navigation until its
// fields can be used (the page marks <html data-ready>), cold, on loopback and on a 5 Mbit/s
// link with 40 ms latency (the DevTools protocol's throttling), each against a blank page
// loaded the same way beside it; and the time of a press of "Бросок" and "Траектория"
// against a press of a button that does nothing. Chromium, headless, through puppeteer-core.
// A benchmark, not a test: it prints figures and checks none.
//
//   NODE_PATH=<folder holding puppeteer-core> node bench/web.mjs SITE [RUNS]
// SITE is the built page's folder (scripts/web builds it); CHROMIUM names the browser
// (default: chromium on PATH).
import { createServer } from "node:http";
import { existsSync, readFileSync, readdirSync } from "node:fs";
import { join, extname } from "node:path";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";

const require = createRequire(import.meta.url);
const puppeteer = require("puppeteer-core");

const site = process.argv[2];
const runs = Number(process.argv[3] || 9);
if (!site) {
  console.error("usage: node bench/web.mjs SITE [RUNS]");
  process.exit(2);
}

const types = { ".html": "text/html; charset=utf-8", ".css": "text/css", ".js": "text/javascript" };
// The page's files, each as it is and gzipped at level 9, as a compressing host serves it.
const files = new Map();
for (const name of readdirSync(site)) {
  const body = readFileSync(join(site, name));
  files.set("/" + name, { body, gzip: gzipSync(body, { level: 9 }), type: types[extname(name)] || "application/octet-stream" });
}
const blank = Buffer.from('<!DOCTYPE html><html lang="ru"><head><meta charset="utf-8"><title>blank</title></head><body></body></html>');
files.set("/blank.html", { body: blank, gzip: gzipSync(blank, { level: 9 }), type: types[".html"] });

const server = createServer((req, res) => {
  const path = req.url.split("?")[0];
  const file = files.get(path === "/" ? "/index.html" : path);
  if (!file) {
    res.writeHead(404).end();
    return;
  }
  const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
  res.writeHead(200, { "Content-Type": file.type, "Cache-Control": "no-store", ...(gzip ? { "Content-Encoding": "gzip" } : {}) });
  res.end(gzip ? file.gzip : file.body);
});
await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
const home = `http://127.0.0.1:${server.address().port}`;

const args = ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
// The browser on PATH, unless CHROMIUM names one.
const onPath = (name) => process.env.PATH.split(":").map((d) => join(d, name)).find((f) => existsSync(f));
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || onPath("chromium"), headless: true, args });

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

// One cold load (a new browser context, the cache off): the milliseconds from navigation
// to `ready` (the page's mark, or the load event for the blank page) and the bytes received.
async function load(path, link, ready) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  if (link) await cdp.send("Network.emulateNetworkConditions", { offline: false, ...link });
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => (bytes += e.encodedDataLength));
  await page.evaluateOnNewDocument(() => {
    new MutationObserver((_, observer) => {
      if (document.documentElement.dataset.ready === "true") {
        window.readyAt = performance.now();
        observer.disconnect();
      }
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready"] });
  });
  await page.goto(home + path, { waitUntil: "load" });
  let ms;
  if (ready) {
    await page.waitForFunction(() => window.readyAt !== undefined, { polling: "mutation", timeout: 60000 });
    ms = await page.evaluate(() => window.readyAt);
  } else {
    ms = await page.evaluate(() => performance.getEntriesByType("navigation")[0].loadEventEnd);
  }
  await context.close();
  return { ms, bytes };
}

const links = [
  ["loopback", null],
  ["5 Mbit/s, 40 ms", { latency: 40, downloadThroughput: (5e6 / 8), uploadThroughput: (5e6 / 8) }],
];
const rows = [];
for (const [name, link] of links) {
  const page = [], base = [];
  let bytes = 0;
  for (let i = 0; i < runs; ++i) { // alternately, so that both see the same machine
    const p = await load("/index.html", link, true);
    page.push(p.ms);
    bytes = p.bytes;
    base.push((await load("/blank.html", link, false)).ms);
  }
  rows.push([name, median(page), median(base), bytes]);
}

// Presses on the page as a user makes them, in the page's own time: a click's handler runs
// to its end before click() returns.
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.goto(home + "/index.html", { waitUntil: "load" });
await page.waitForFunction(() => document.documentElement.dataset.ready === "true");
const presses = await page.evaluate((count) => {
  const fields = ["20", "45", "30", "3"];
  fields.forEach((v, i) => (document.getElementById("Edit" + (i + 1)).value = v));
  const idle = document.createElement("button");
  document.body.append(idle);
  // The mean of COUNT presses in a row: the page's clock is too coarse for one press of a
  // button that does nothing.
  const time = (button) => {
    const t = performance.now();
    for (let i = 0; i < count; ++i) button.click();
    return (performance.now() - t) / count;
  };
  return { nothing: time(idle), throw: time(document.getElementById("Button1")), plot: time(document.getElementById("Button2")) };
}, 200);
await context.close();
await browser.close();
server.close();

const sizes = [...files].filter(([n]) => n !== "/blank.html");
const raw = sizes.reduce((s, [, f]) => s + f.body.length, 0), gz = sizes.reduce((s, [, f]) => s + f.gzip.length, 0);
console.log(`| what | page | baseline | ratio |\n|---|---:|---:|---:|`);
for (const [name, ms, base, bytes] of rows)
  console.log(`| fields usable, cold, ${name} (${(bytes / 1024).toFixed(0)} KiB received) | ${ms.toFixed(0)} ms | ${base.toFixed(0)} ms (blank page) | ${(ms / base).toFixed(1)} |`);
console.log(`| a press of "Бросок" (the mean of 200) | ${presses.throw.toFixed(3)} ms | ${presses.nothing.toFixed(4)} ms (a button doing nothing) | ${(presses.throw / presses.nothing).toFixed(0)} |`);
console.log(`| a press of "Траектория" (the mean of 200) | ${presses.plot.toFixed(3)} ms | ${presses.nothing.toFixed(4)} ms | ${(presses.plot / presses.nothing).toFixed(0)} |`);
console.log(`| a 60 Hz frame | 16.7 ms | | "Бросок" ${(presses.throw / 16.7).toFixed(3)}, "Траектория" ${(presses.plot / 16.7).toFixed(3)} of it |`);
console.log(`\nthe page's files: ${(raw / 1024).toFixed(0)} KiB, ${(gz / 1024).toFixed(0)} KiB gzipped at level 9`);
