// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's core as the page loads it: ballthrow.js alone in a folder (the WebAssembly
// inside it), its factory createBallthrow, run where code from strings is refused as a
// Content-Security-Policy without 'unsafe-eval' refuses it (node is started with
// --disallow-code-generation-from-strings). A fault in C++ comes back as a return code
// and a report, not as an exception in JavaScript.
//   node --disallow-code-generation-from-strings web_module.js BALLTHROW_JS
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// The separators the page may pass, and the caption of L they give for one throw.
const throwFields = ['20', '45', '10', '1'];
const separatorCases = [
    { name: 'comma', decimal: ',', thousands: '\u00a0', caption: '7,541' },
    { name: 'point', decimal: '.', thousands: ',', caption: '7.541' },
    { name: 'no grouping', decimal: ',', thousands: null, caption: '7,541' },
];
// A field's text goes in whole, a NUL in it included, and comes back in the report with
// the NUL shown as its picture.
const badFields = [
    { text: 'x', message: '"x" is an invalid float.' },
    { text: '1\u00002', message: '"1\u24002" is an invalid float.' },
];

async function load(file) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ballthrow-web-'));
    try {
        const copy = path.join(folder, 'ballthrow.js');
        fs.copyFileSync(file, copy);
        const createBallthrow = require(copy);
        assert.equal(typeof createBallthrow, 'function', 'ballthrow.js exports no factory');
        return await createBallthrow();
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
}

async function main() {
    const file = path.resolve(process.argv[2]);
    const code = (text) => (text === null ? 0 : text.codePointAt(0));
    for (const c of separatorCases) {
        const m = await load(file); // separators are set once, at start-up
        const text = (which) => m.ccall('ballthrow_text', 'string', ['number'], [which]);
        const press = (name, fields) => {
            fields.forEach((value, i) => {
                const bytes = new TextEncoder().encode(value);
                const room = m.ccall('ballthrow_field', 'number', ['number', 'number'], [i + 1, bytes.length]);
                m.HEAPU8.set(bytes, room);
            });
            return m.ccall(name, 'number', [], []);
        };
        m.ccall('ballthrow_separators', null, ['number', 'number'], [code(c.decimal), code(c.thousands)]);

        assert.equal(press('ballthrow_throw', throwFields), 0, `${c.name}: the throw failed`);
        assert.equal(text(0), c.caption, `${c.name}: L`);
        assert.equal(text(1), 'перелет', `${c.name}: the verdict`);

        // A field that is not a number: caught in C++, reported, nothing thrown here; the
        // captions stay.
        for (const bad of badFields) {
            assert.equal(press('ballthrow_throw', [bad.text, ...throwFields.slice(1)]), 1, `${c.name}: ${JSON.stringify(bad.text)} was read`);
            assert.equal(text(4), bad.message, `${c.name}: the message`);
            assert.equal(text(3), `${bad.message}\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.`, `${c.name}: the report`);
            assert.equal(text(0), c.caption, `${c.name}: L changed after a failed throw`);
        }
        const message = text(4);

        assert.equal(press('ballthrow_plot', throwFields), 0, `${c.name}: the plot failed`);
        const width = m.ccall('ballthrow_width', 'number', [], []);
        const height = m.ccall('ballthrow_height', 'number', [], []);
        assert.deepEqual([width, height], [400, 200], `${c.name}: the picture's size`);
        const pixels = m.ccall('ballthrow_pixels', 'number', [], []);
        const rgba = m.HEAPU8.subarray(pixels, pixels + width * height * 4);
        assert.ok(rgba.some((byte, i) => i % 4 !== 3 && byte !== rgba[i % 4]), `${c.name}: the picture is one colour`);
        assert.notEqual(text(2), '', `${c.name}: the picture is not told in words`);
        console.log(`${c.name}: L = ${text(0)}; reported: ${message}; the picture drawn`);
    }
}

main().catch((error) => {
    console.error(`FAIL: ${error.message}`);
    process.exit(1);
});
