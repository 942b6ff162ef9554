#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows resources compile (MinGW-w64's windres) into the icon group
# MAINICON, the manifest and the version resource, and the icon holds the sizes
# cmake/desktop.cmake names (BALLTHROW_ICO_SIZES), in that order, the 256 pixel one as PNG.
# WINDOWS_DIR holds what CMake configured from the templates.
#
#   tst_package_winres.sh RESOURCES_DIR WINDOWS_DIR WORKDIR
set -euo pipefail
res=$1 windows=$2 work=$3
. "$(dirname "$0")/../../shell/common.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
ico=$res/ballthrow.ico
want=$(sed -n 's/^set(BALLTHROW_ICO_SIZES \(.*\))$/\1/p' "$res/../cmake/desktop.cmake")
read -ra want_sizes <<<"$want"
[ ${#want_sizes[@]} -gt 0 ] || fail "cmake/desktop.cmake names no BALLTHROW_ICO_SIZES"
count=${#want_sizes[@]}

# Each part needs a tool of its own: the icon icotool (icoutils), the resources windres.
if have icotool; then
    listing=$(icotool -l "$ico")
    sizes=$(sed -n 's/^--icon .* --width=\([0-9]*\) .*/\1/p' <<<"$listing" | tr '\n' ' ')
    sizes=" ${sizes% }"
    [ "$sizes" = " $want" ] || fail "ballthrow.ico holds the sizes$sizes, not $want"
    # The ICO writer stores the 256 pixel image as PNG, the others as bitmaps: one PNG inside.
    pngs=$(LC_ALL=C grep -c -a $'\x89PNG\r' "$ico" || true)
    [ "$pngs" = 1 ] || fail "ballthrow.ico holds $pngs PNG images, not 1 (the 256 pixel one)"
    echo "ballthrow.ico: sizes$sizes, 256 as PNG"
fi

windres=x86_64-w64-mingw32-windres
if have "$windres"; then
    mkdir -p "$work"
    "$windres" "$windows/ballthrow.rc" -O res -o "$work/ballthrow.res"
    dump=$("$windres" -J res -i "$work/ballthrow.res" -O rc)
    grep -q '^"MAINICON" 14 /\* RT_GROUP_ICON \*/' <<<"$dump" || fail "no icon group MAINICON"
    [ "$(grep -c '^[0-9]* 3 /\* RT_ICON \*/' <<<"$dump")" = "$count" ] || fail "MAINICON does not hold $count images"
    grep -q '^1 24 /\* RT_MANIFEST \*/' <<<"$dump" || fail "no manifest resource 1"
    grep -q '^1 VERSIONINFO' <<<"$dump" || fail "no version resource 1"
    echo "ballthrow.rc: MAINICON with $count images, the manifest and the version"
fi
skip_missing "what they check is unchecked (Debian: icoutils, binutils-mingw-w64-x86-64)"
