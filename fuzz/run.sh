#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each for SECONDS (default 25) from its seed
# corpus. New inputs go to build/fuzz/found/, never into the committed corpus; a failing
# input is written to build/fuzz/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/common.sh
need_packages "${FUZZ_PACKAGES[@]}" libmpfr-dev # the product's arithmetic links MPFR
seconds=${1:-25}
cmake -S fuzz -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz --parallel "$(nproc)"
for target in reader display; do
    mkdir -p "build/fuzz/found/$target"
    case $target in
        reader) max_len=600 ;;  # past the 255-character limit
        display) max_len=9 ;;   # eight bytes of a double and a separator choice
    esac
    echo "fuzzing the $target for ${seconds}s"
    log=build/fuzz/$target.log
    if ! "build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build/fuzz/ \
        "build/fuzz/found/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
        grep -v '^#' "$log" | tail -n 60
        exit 1
    fi
    grep -E '^(Done|stat::new_units_added)' "$log"
done
