#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every bash file of the tree (a .sh file, or a file whose first line runs bash) passes the
# linter, shellcheck, following the files it sources. The files are the tree's as git lists
# them, less what .gitignore names (tree_files): a checkout or not, the same files.
set -euo pipefail
cd "$1"
. shell/common.sh
need_commands shellcheck
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
tree_files . >"$listed"
files=()
while IFS= read -r -d '' f; do
    if [[ $f == *.sh ]] || head -n 1 "$f" | grep -Eq '^#!.*\bbash\b'; then files+=("${f#./}"); fi
done <"$listed"
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no bash file found" >&2; exit 1; }
# Sourced paths are written from the top of the tree, or from the file's own folder.
shellcheck --external-sources --source-path=SCRIPTDIR --source-path=. "${files[@]}"
echo "shellcheck: ${#files[@]} files clean"
