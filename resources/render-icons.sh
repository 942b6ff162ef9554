#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders ballthrow.svg to the application icon's PNG sizes (icons/), the window's sizes
# also as raw pixels, and to the Windows icon ballthrow.ico (its sizes, 256 stored as PNG);
# the lists of sizes are cmake/desktop.cmake's. The renders are committed, so
# building needs no SVG renderer: run this after changing the SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick (imagemagick).
set -euo pipefail
cd "$(dirname "$0")"
sizes_of() { sed -n "s/^set($1 \\(.*\\))\$/\\1/p" "$2"; }
read -ra ico_sizes <<<"$(sizes_of BALLTHROW_ICO_SIZES ../cmake/desktop.cmake)"
read -ra sizes <<<"$(sizes_of BALLTHROW_ICON_SIZES ../cmake/desktop.cmake) ${ico_sizes[*]}"
[ ${#ico_sizes[@]} -gt 0 ] || { echo "cmake/desktop.cmake names no BALLTHROW_ICO_SIZES" >&2; exit 1; }
# ImageMagick 7 calls itself magick; Debian's 6 also installs a versioned convert.
im=$(command -v magick || command -v convert-im6.q16 || command -v convert)
mkdir -p icons
for n in $(printf '%s\n' "${sizes[@]}" | sort -nu); do
    rsvg-convert --width "$n" --height "$n" ballthrow.svg --output "icons/ballthrow-$n.png"
done
pngs=()
for n in "${ico_sizes[@]}"; do
    pngs+=("icons/ballthrow-$n.png")
done
# The ICO writer stores the 256 pixel image as PNG and the smaller ones as bitmaps.
"$im" "${pngs[@]}" ballthrow.ico
# The window's own sizes (BALLTHROW_WINDOW_ICON_SIZES in src/forms/CMakeLists.txt) also as raw
# 8-bit RGBA, which the program wraps as they are (QImage::Format_RGBA8888).
for n in $(sizes_of BALLTHROW_WINDOW_ICON_SIZES ../src/forms/CMakeLists.txt); do
    "$im" "icons/ballthrow-$n.png" -depth 8 "RGBA:icons/ballthrow-$n.rgba"
done
