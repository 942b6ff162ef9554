#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The commands the documents DOC... give for running one check are true: each, taken from
# their fenced `sh` blocks as written, runs from the top of the tree TOP and passes. A
# command runs one check where it starts with `ctest` or runs a program of a build folder
# (`build/...`, after any VAR=value); commands chained with && are taken one by one, and
# the others (the build, ./test) left to the checks of their own. A ctest command that
# selects no test fails (--no-tests=error): a renamed test leaves no command passing idly.
#
#   tst_docs_commands.sh TOP DOC...
set -euo pipefail
top=$1
shift
cd "$top"
commands=()
declare -A seen=()
for doc in "$@"; do
    [ -f "$doc" ] || { echo "FAIL: no document $doc" >&2; exit 1; }
    fenced=0
    while IFS= read -r line; do
        case $line in
        '```sh') fenced=1; continue ;;
        '```') fenced=0; continue ;;
        esac
        [ "$fenced" = 1 ] || continue
        line=$(sed -E 's/[[:space:]]+#.*$//' <<<"$line")
        while [ -n "$line" ]; do
            part=${line%%&&*}
            if [ "$part" = "$line" ]; then line=''; else line=${line#*&&}; fi
            part=$(sed -E 's/^[[:space:]]+|[[:space:]]+$//g' <<<"$part")
            if [[ $part == ctest\ * ]]; then
                part+=" --no-tests=error"
            elif ! [[ $part =~ ^([A-Z_]+=[^[:space:]]+[[:space:]]+)*build/ ]]; then
                continue
            fi
            # A command in both documents runs once.
            [ -n "${seen[$part]:-}" ] || commands+=("$doc: $part")
            seen[$part]=1
        done
    done <"$doc"
done
[ ${#commands[@]} -gt 0 ] || { echo "FAIL: no command that runs one check in $*" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=()
for c in "${commands[@]}"; do
    echo "== ${c}"
    rc=0
    bash -c "${c#*: }" >"$log" 2>&1 || rc=$?
    if [ "$rc" != 0 ]; then
        tail -n 30 "$log"
        failed+=("${c} (exit $rc)")
    fi
done
for f in "${failed[@]}"; do echo "FAIL: $f" >&2; done
[ ${#failed[@]} -eq 0 ] || exit 1
echo "${#commands[@]} commands of the documents pass"
