#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and the extended type TYPE (x87, the default, or
# portable: the software type) and runs each for SECONDS (default 25) from its seed corpus.
# New inputs go to build/fuzz/TYPE/found/, never into the committed corpus; a failing input
# is written to build/fuzz/TYPE/ and the script fails.
#   fuzz/run.sh [SECONDS [TYPE]]
set -euo pipefail
cd "$(dirname "$0")/.."
. shell/common.sh
need_packages "${FUZZ_PACKAGES[@]}" libmpfr-dev # the product's arithmetic links MPFR
seconds=${1:-25} type=${2:-x87}
out=build/fuzz/$type
cmake -S fuzz -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DFUZZ_EXTENDED="$type" >/dev/null
cmake --build "$out" --parallel "$BALLTHROW_JOBS"
for target in reader display; do
    mkdir -p "$out/found/$target"
    case $target in
        reader) max_len=600 ;;  # past the 255-character limit
        display) max_len=9 ;;   # eight bytes of a double and a separator choice
    esac
    echo "fuzzing the $target ($type) for ${seconds}s"
    log=$out/$target.log
    if ! "$out/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$out/" \
        "$out/found/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
        grep -v '^#' "$log" | tail -n 60
        exit 1
    fi
    grep -E '^(Done|stat::new_units_added)' "$log"
done
