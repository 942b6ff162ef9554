#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The table of core cases of each preset's build is REFERENCE, line for line; a preset whose
# core_cases is not built yet is built here.
#   tests/unit/same_core_cases.sh REFERENCE PRESET...
set -euo pipefail
cd "$(dirname "$0")/../.."
. shell/common.sh
reference=$1
shift
for preset in "$@"; do
    program=build/$preset/tests/core_cases
    [ -x "$program" ] || build "$preset" core_cases
    "$program" >"build/core_cases.$preset.txt"
    diff -u "$reference" "build/core_cases.$preset.txt"
    echo "$preset: the same $(wc -l <"$reference") lines"
done
