#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of ballthrow against a Qt window showing one label (baseline_window), both built
# in this tree, under a private Xvfb: time from exec to the first mapped window (mapwait,
# alternating the two programs run by run, and hyperfine over the same commands), peak
# resident memory up to the first paint (/usr/bin/time -v), and the instructions from exec
# to the request that maps the window (callgrind). Usage: bench/startup.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. shell/common.sh
runs=${1:-40}

need_packages "${BUILD_PACKAGES[@]}" libbenchmark-dev libx11-dev xvfb hyperfine time valgrind
build default
bin=build/default
program=$bin/src/ballthrow
baseline=$bin/bench/baseline_window
mapwait=$bin/bench/mapwait

out=$(mktemp -d)
step "starting Xvfb"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$out/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$out"' EXIT
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
[ -s "$out/display" ] || { echo "Xvfb gave no display number within 10 s" >&2; exit 1; }
DISPLAY=":$(cat "$out/display")"
export DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$out/runtime"
mkdir -m 700 "$out/runtime"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mean() { awk '{ s += $1 } END { printf "%.2f\n", s / NR }'; }

step "warming up (font caches)"
for _ in 1 2 3; do "$mapwait" "$program" >/dev/null; "$mapwait" "$baseline" >/dev/null; done

step "exec to first mapped window, $runs runs each, alternating"
for ((i = 0; i < runs; i++)); do
    "$mapwait" "$program" >>"$out/program.ms"
    "$mapwait" "$baseline" >>"$out/baseline.ms"
done

step "peak RSS up to the first paint, $((runs / 4)) runs each, alternating"
for ((i = 0; i < runs / 4; i++)); do
    for p in program baseline; do
        exe=$program; [ $p = baseline ] && exe=$baseline
        /usr/bin/time -v "$mapwait" --linger 300 "$exe" 2>&1 >/dev/null |
            awk '/Maximum resident set size/ { print $NF }' >>"$out/$p.kb"
    done
done

step "hyperfine (each run: exec, first map, kill)"
hyperfine -N --warmup 3 --runs "$runs" --export-markdown "$out/hyperfine.md" \
    -n ballthrow "$mapwait $program" -n baseline "$mapwait $baseline" >/dev/null
cat "$out/hyperfine.md"

# Callgrind writes its counts when the program first asks the X server to map a window, so
# the figure ends exactly there and the program, far slower under it, is killed later.
step "instructions from exec to the first map request (callgrind)"
instructions() { # program
    local dir
    dir=$(mktemp -d "$out/callgrind.XXXXXX")
    "$mapwait" --linger 2000 valgrind --tool=callgrind --dump-before=xcb_map_window \
        --callgrind-out-file="$dir/out" "$1" >/dev/null 2>"$dir/log"
    [ -s "$dir/out.1" ] || { cat "$dir/log" >&2; echo "callgrind wrote no count at the map" >&2; exit 1; }
    awk '/^summary:/ { print $2 }' "$dir/out.1"
}
pi=$(instructions "$program"); bi=$(instructions "$baseline")

step "results"
pm=$(median <"$out/program.ms"); bm=$(median <"$out/baseline.ms")
pa=$(mean <"$out/program.ms"); ba=$(mean <"$out/baseline.ms")
pr=$(median <"$out/program.kb"); br=$(median <"$out/baseline.kb")
printf '%-22s %12s %12s %8s\n' "" ballthrow baseline ratio
printf '%-22s %12s %12s %8s\n' "map, median (ms)" "$pm" "$bm" "$(awk -v a="$pm" -v b="$bm" 'BEGIN { printf "%.3f", a / b }')"
printf '%-22s %12s %12s %8s\n' "map, mean (ms)" "$pa" "$ba" "$(awk -v a="$pa" -v b="$ba" 'BEGIN { printf "%.3f", a / b }')"
printf '%-22s %12s %12s %8s\n' "peak RSS, median (kB)" "$pr" "$br" "$(awk -v a="$pr" -v b="$br" 'BEGIN { printf "%.3f", a / b }')"
printf '%-22s %12s %12s %8s\n' "instructions to map" "$pi" "$bi" "$(awk -v a="$pi" -v b="$bi" 'BEGIN { printf "%.3f", a / b }')"
