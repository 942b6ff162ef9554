#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a user installs: `cmake --install` puts every file in its standard place, and the
# Debian package built by CPack carries them with computed dependencies; its binary,
# unpacked into a scratch root, starts and, as a real window, ends when told to. lintian
# finds no error or warning in the package and, in an optimised build, hardening-check
# finds every hardening feature in its binary; without those two tools the rest is checked
# and the test skips naming them. Given DEB, the same checks read that package (the
# release's own), and BUILD_DIR gives only the reference tool.
#
#   tst_package.sh BUILD_DIR WORKDIR BUILD_TYPE CXX_COMPILER [DEB]
set -euo pipefail
# The tools' reports are parsed, in English: readelf follows LANGUAGE over a C locale.
export LC_ALL=C.UTF-8
unset LANGUAGE
build=$1 work=$2 build_type=$3 cxx=$4 deb=${5:-}
rm -rf "$work"
mkdir -p "$work"
. "$(dirname "$0")/../../shell/common.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
need_commands cpack dpkg-deb dpkg-shlibdeps
if [ -n "$deb" ]; then
    deb=$(realpath "$deb")
    [ -f "$deb" ] || fail "no package $deb"
fi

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

if [ -z "$deb" ]; then
    echo "== cmake --install"
    cmake --install "$build" --prefix "$work/prefix" >/dev/null
    check_tree "$work/prefix" "the installed tree"

    echo "== cpack -G DEB"
    cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 \
        || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
    debs=("$work"/cpack/ballthrow_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single ballthrow_*.deb"
    deb=${debs[0]}
fi
echo "== $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
grep -Eq '(^|, )fonts-dejavu-core(,|$)' <<<"$depends" || fail "the package does not depend on fonts-dejavu-core"
# Each library it links, with the lowest version that has the symbols it uses (under the
# package's name after Debian 13's 64-bit time_t renaming, where it was renamed).
for dep in libmpfr6 libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    grep -Eq "(^|, )$dep(t64)? \(>= [0-9][^)]*\)(,|$)" <<<"$depends" \
        || fail "the package does not depend on $dep with a version bound"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
grep -Eq "(^|, )qt6-wayland( |,|$)" <<<"$recommends" || fail "the package does not recommend qt6-wayland"

echo "== dpkg-deb -x"
dpkg-deb -x "$deb" "$work/unpacked"
check_tree "$work/unpacked/usr" "the package"
bin=$work/unpacked/usr/bin/ballthrow

# The libraries' part of Depends is exactly what dpkg-shlibdeps finds for the packaged
# binary: nothing written by hand, nothing loaded behind its back.
mkdir -p "$work/shlibdeps/debian"
printf 'Source: ballthrow\n\nPackage: ballthrow\nArchitecture: any\n' >"$work/shlibdeps/debian/control"
shlibs=$(cd "$work/shlibdeps" && dpkg-shlibdeps -O "$bin" 2>"$work/shlibdeps.log") \
    || { cat "$work/shlibdeps.log" >&2; fail "dpkg-shlibdeps cannot read the packaged binary"; }
[ "$depends" = "fonts-dejavu-core, ${shlibs#shlibs:Depends=}" ] \
    || fail "Depends is not fonts-dejavu-core and what dpkg-shlibdeps finds: $shlibs"
# The tools' output is taken first, so that their own failure fails the test.
libraries=$(ldd "$bin") || fail "ldd cannot read the packaged binary"
! grep 'not found' <<<"$libraries" || fail "the packaged binary misses libraries"
dynamic=$(readelf -d "$bin") || fail "readelf cannot read the packaged binary"
grep -q NEEDED <<<"$dynamic" || fail "readelf shows no libraries the packaged binary needs"
! grep -E 'RPATH|RUNPATH' <<<"$dynamic" || fail "the packaged binary carries a library search path"

# Started without a display it keeps running until it is stopped: 124 is timeout's word
# for "still running", anything else means it failed to start.
rc=0
QT_QPA_PLATFORM=offscreen timeout 3 "$bin" >"$work/offscreen.log" 2>&1 || rc=$?
[ "$rc" = 124 ] || { cat "$work/offscreen.log" >&2; fail "the packaged binary ended with $rc instead of running"; }

# As a real window it ends with exit code 0 when its error report is cancelled.
# The built layout tells where to click (the reference tool of the build tree).
/usr/bin/python3 "$(dirname "$0")/../session/realwindow.py" error-escape "$bin" "$build/tests/realwindow_reference" \
    "$work/realwindow"
echo "the package is complete"

echo "== lintian"
if have lintian; then
    bash "$(dirname "$0")/lintian.sh" "$deb"
fi

echo "== hardening-check"
case $build_type in
Release | RelWithDebInfo | MinSizeRel)
    if have hardening-check; then
        # The control-flow marking is the AND of every object linked: where the C library's
        # start files lack it (Debian 12's do), no program can have it, so it is required
        # only where they have it.
        skip_cf=()
        # A compiler that cannot find the file prints its bare name.
        start=$("$cxx" -print-file-name=Scrt1.o)
        [[ $start == /* && -f $start ]] || fail "$cxx finds no Scrt1.o (it answers \"$start\")"
        notes=$(readelf -n "$start") || fail "readelf cannot read the notes of $start"
        grep -q 'x86 feature: IBT, SHSTK' <<<"$notes" || {
            skip_cf=(--nocfprotection)
            echo "(control-flow protection not required: $start has no IBT/SHSTK marking)"
        }
        # ARM's branch protection is for ARM targets; a hardening-check that asks for it
        # everywhere (Debian 13's) is told so elsewhere.
        case $("$cxx" -dumpmachine) in
        arm* | aarch64*) ;;
        *) help=$(hardening-check --help 2>&1) || true
           [[ $help != *--nobranchprotection* ]] || skip_cf+=(--nobranchprotection) ;;
        esac
        hardening-check --nofortify "${skip_cf[@]}" "$bin" || fail "hardening-check finds the packaged binary unprotected"
        fortified "$bin" "$build/src/CMakeFiles/ballthrow.dir/flags.make" "$cxx" ||
            fail "the packaged binary is not built with _FORTIFY_SOURCE"
    fi ;;
*) echo "(not for a $build_type build: _FORTIFY_SOURCE needs the optimiser)" ;;
esac

skip_missing "the package is not checked by them (Debian: lintian, devscripts)"
