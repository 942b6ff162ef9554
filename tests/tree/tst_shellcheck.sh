#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every bash file of the tree (a .sh file, or a file whose first line runs bash) passes the
# linter, shellcheck, following the files it sources. Only in a git checkout, which lists the files.
set -euo pipefail
cd "$1"
. scripts/common.sh
need_commands shellcheck git
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || skip "not a git checkout: no list of the tree's files"
files=()
while IFS= read -r -d '' f; do
    [ -f "$f" ] || continue
    if [[ $f == *.sh ]] || head -n 1 "$f" | grep -Eq '^#!.*\bbash\b'; then files+=("$f"); fi
done < <(git ls-files -z)
[ ${#files[@]} -gt 0 ] || { echo "FAIL: no bash file found" >&2; exit 1; }
# Sourced paths are written from the top of the tree, or from the file's own folder.
shellcheck --external-sources --source-path=SCRIPTDIR --source-path=. "${files[@]}"
echo "shellcheck: ${#files[@]} files clean"
