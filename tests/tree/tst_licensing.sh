#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file of the source tree states its copyright and licence (REUSE), where reuse is installed.
# Only in a git checkout: there reuse skips what .gitignore names, such as the build folders.
set -euo pipefail
top=$1
command -v reuse >/dev/null || { echo "SKIPPED: reuse is not installed"; exit 77; }
git -C "$top" rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "SKIPPED: not a git checkout"; exit 77; }
reuse --root "$top" lint
