#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the page costs: the bytes a browser loads (each file of build/web/site as it is and
# compressed with gzip -9, the way a web server may send it; ballthrow.js split into its
# WebAssembly and the JavaScript around it) and the time of a press in the WebAssembly,
# under node. Builds the page first (scripts/web). Usage: bench/wasm.sh [PRESSES]
set -euo pipefail
cd "$(dirname "$0")/.."
. shell/common.sh
presses=${1:-200}

scripts/web >/dev/null
site=build/web/site
step "the page's files: bytes, and gzip -9"
total=0 total_gz=0
for f in "$site"/*; do
    raw=$(wc -c <"$f") gz=$(gzip -9c "$f" | wc -c)
    total=$((total + raw)) total_gz=$((total_gz + gz))
    printf '%-16s %8d %8d\n' "$(basename "$f")" "$raw" "$gz"
done
printf '%-16s %8d %8d\n' all "$total" "$total_gz"

step "ballthrow.js: its WebAssembly and its JavaScript, and $presses presses of each button"
node - "$PWD/$site/ballthrow.js" "$presses" <<'EOF'
'use strict';
const fs = require('node:fs');
const zlib = require('node:zlib');
const [file, presses] = [process.argv[2], Number(process.argv[3])];
const text = fs.readFileSync(file, 'utf8');
const embedded = text.match(/data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)/);
const wasm = Buffer.from(embedded[1], 'base64');
const glue = Buffer.from(text.replace(embedded[1], ''));
const gz = (b) => zlib.gzipSync(b, { level: 9 }).length;
console.log(`WebAssembly ${wasm.length} bytes (gzip -9 ${gz(wasm)}), as base64 in the script ${embedded[1].length}`);
console.log(`JavaScript around it ${glue.length} bytes (gzip -9 ${gz(glue)})`);
require(file)().then((m) => {
    m.ccall('ballthrow_separators', null, ['number', 'number'], [0x2c, 0xa0]);
    const fields = ['20', '45', '30', '3'];
    for (const name of ['ballthrow_throw', 'ballthrow_plot']) {
        const times = [];
        for (let i = 0; i < presses; i++) {
            const start = process.hrtime.bigint();
            m.ccall(name, 'number', ['string', 'string', 'string', 'string'], fields);
            times.push(Number(process.hrtime.bigint() - start) / 1000);
        }
        times.sort((a, b) => a - b);
        console.log(`${name}: median ${times[times.length >> 1].toFixed(1)} µs, fastest ${times[0].toFixed(1)} µs`);
    }
});
EOF
