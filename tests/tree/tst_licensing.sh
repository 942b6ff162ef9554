#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file of the source tree states its copyright and licence (REUSE). The files are the
# tree's as git lists them, less what .gitignore names (tree_files), copied apart, so that
# a source archive or a copy without git is checked as a checkout is.
set -euo pipefail
top=$1
. "$(dirname "$0")/../../shell/common.sh"
need_commands reuse
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
tree_files "$top" >"$copy/files"
[ -s "$copy/files" ] || { echo "FAIL: no file found in $top" >&2; exit 1; }
mkdir "$copy/tree"
tar -C "$top" --null -T "$copy/files" -cf - | tar -C "$copy/tree" -xf -
reuse --root "$copy/tree" lint
