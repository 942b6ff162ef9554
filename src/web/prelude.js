// SPDX-FileCopyrightText: 2026 The ballthrow developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Run first inside the module's factory. The module's WebAssembly is inside it, as base64:
// nothing is to be fetched, and the page's Content-Security-Policy allows no fetch at all.
// Some emscripten versions still try fetch() on that data: URL first and fall back to
// decoding it; with fetch hidden from the module's code they decode it straight away.
var fetch;
