#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a user installs: `cmake --install` puts every file in its standard place, and the
# Debian package built by CPack carries them with computed dependencies; its binary,
# unpacked into a scratch root, starts and, as a real window, ends when told to.
#
#   tst_package.sh BUILD_DIR WORKDIR REALWINDOW_SCRIPT
set -euo pipefail
build=$1 work=$2 realwindow=$3
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done

expected=(
    bin/ballthrow
    share/applications/ballthrow.desktop
    share/metainfo/ballthrow.metainfo.xml
    share/icons/hicolor/scalable/apps/ballthrow.svg
)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x$size/apps/ballthrow.png")
done
check_tree() { # root what
    local f
    for f in "${expected[@]}"; do
        [ -s "$1/$f" ] || fail "$2 lacks $f"
    done
    # Each hicolor PNG is as large as the folder it lies in says.
    for size in 16 32 48 64 128 256; do
        file "$1/share/icons/hicolor/${size}x$size/apps/ballthrow.png" | grep -q "PNG image data, $size x $size," \
            || fail "$2: the ${size}x$size icon is not a $size pixel PNG"
    done
}

echo "== cmake --install"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_tree "$work/prefix" "the installed tree"

echo "== cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/cpack/ballthrow_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single ballthrow_*.deb"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in fonts-dejavu-core libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "the package does not depend on $dep"
done

echo "== dpkg-deb -x"
dpkg-deb -x "$deb" "$work/unpacked"
check_tree "$work/unpacked/usr" "the package"
bin=$work/unpacked/usr/bin/ballthrow
! ldd "$bin" | grep 'not found' || fail "the packaged binary misses libraries"
! readelf -d "$bin" | grep -E 'RPATH|RUNPATH' || fail "the packaged binary carries a library search path"

# Started without a display it keeps running until it is stopped: 124 is timeout's word
# for "still running", anything else means it failed to start.
rc=0
QT_QPA_PLATFORM=offscreen timeout 3 "$bin" >"$work/offscreen.log" 2>&1 || rc=$?
[ "$rc" = 124 ] || { cat "$work/offscreen.log" >&2; fail "the packaged binary ended with $rc instead of running"; }

# As a real window it ends with exit code 0 when its error report is cancelled.
# The built layout tells where to click (the reference tool of the build tree).
bash "$realwindow" error-escape "$bin" "$build/tests/realwindow_reference" "$work/realwindow"
echo "the package is complete"
