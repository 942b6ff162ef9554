#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The arm64 (or armhf) program, run by cross/run arm64-gui (armhf-gui) in a mount
# namespace of its own where it can have one (mount_namespace, shell/common.sh); its
# mounts are undone as it ends either way. Each ROOT, a cached root
# of a Debian release (cross/arm64-root.sh), is seen through an overlay whose changes go to
# OUT/SUITE, with the work tree mounted in it at /src. For each ROOT in turn:
#  - build: the program is built there with the cross compiler and packaged (cpack, its
#    dependencies from dpkg-shlibdeps), for the Debian version RELEASE where it has one
#    (its package then carries it: 1.0.0+deb13u1), and hardening-check reads it;
#  - install: the package built last is the one, installed there too.
# The package is installed with dpkg, which checks its dependencies against that release's
# libraries, and the installed program runs in the root under qemu-aarch64 (qemu-arm) as a
# real window on this machine's Xvfb (tests/session/realwindow.py), compared with the
# in-process rendering of this machine's own program under LOCALE; that release's lintian
# reads the package (this machine's, or the root's for the other release). A package of
# another release that the root's libraries cannot take must be refused there. OUT/packages
# lists the packages made, each with the release and root it was built in.
#
#   arm64-gui.sh arm64|armhf OUT REFERENCE_TOOL QT_HOST_CMAKE_DIR LOCALE \
#       build|install:SUITE:RELEASE:ROOT...
set -euo pipefail
. shell/common.sh
. cross/other-debian.sh
arch=$1 out=$2 reference=$3 qt_host_cmake=$4 locale=$5
shift 5
# The cross compiler's triplet, the emulator, and what file(1) says of the program.
case "$arch" in
arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 machine='ARM aarch64' ;;
armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm machine='ARM, EABI5' ;;
*) echo "arm64-gui.sh: no architecture $arch" >&2; exit 2 ;;
esac
rel=${out#"$PWD"/}
[ "$rel" != "$out" ] || { echo "arm64-gui.sh: $out is not inside the work tree" >&2; exit 2; }

unmount_below "$out"
rm -rf --one-file-system "$out"
mkdir -p "$out"
trap 'unmount_below "$out"' EXIT
: >"$out/packages"
# Their reports are parsed, in English: readelf follows LANGUAGE over a C locale, and
# hardening-check sets only LANG.
export LC_ALL=C.UTF-8
unset LANGUAGE

deb='' refused=''
for entry in "$@"; do
    IFS=: read -r mode suite release root <<<"$entry"
    what="Debian ${debian_version[$suite]} ($arch)"
    dir=$out/$suite
    mkdir -p "$dir/overlay/upper" "$dir/overlay/work" "$dir/overlay/root"
    merged=$dir/overlay/root
    mount -t overlay overlay -o "lowerdir=$root,upperdir=$dir/overlay/upper,workdir=$dir/overlay/work" "$merged"
    mount -t proc proc "$merged/proc"
    root_dev "$merged"
    mkdir -p "$merged/src"
    mount --bind "$PWD" "$merged/src"
    faketime_into "$merged"
    mount --make-rslave "$merged"
    in_root() {
        chroot "$merged" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
            ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} "${faketime_env[@]}" "$@"
    }
    # shellcheck disable=SC2016 # expanded by the root's shell
    in_root sh -c '. /etc/os-release && echo "== $PRETTY_NAME: $(dpkg-query -W -f "Qt \${Version}" qt6-base-dev:$(dpkg --print-architecture))"'

    if [ "$mode" = build ]; then
        echo "== building ballthrow for $arch on $what"
        # Optimised and with warnings as errors, as the build whose package the suite tests.
        for_release=()
        [ -z "$release" ] || for_release=(-DBALLTHROW_DEBIAN_RELEASE="$release" -DBALLTHROW_DEBIAN_SUITE="$suite")
        in_root cmake -S /src -B "/src/$rel/$suite/build" -DCMAKE_TOOLCHAIN_FILE="/src/cross/$triplet-multiarch.cmake" \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$qt_host_cmake" \
            -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALLTHROW_WERROR=ON -DBALLTHROW_TESTS=OFF -DBALLTHROW_BENCHMARKS=OFF \
            "${for_release[@]}" >"$dir/configure.log"
        in_root cmake --build "/src/$rel/$suite/build" --parallel "$BALLTHROW_JOBS"

        echo "== cpack -G DEB"
        in_root cpack -G DEB --config "/src/$rel/$suite/build/CPackConfig.cmake" -B "/src/$rel/$suite/cpack" >"$dir/cpack.log"
        debs=("$dir"/cpack/ballthrow_*_"$arch".deb)
        if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then echo "FAIL: cpack made no single ballthrow_*_$arch.deb" >&2; exit 1; fi
        # The package a release's root cannot take, for the check below.
        [ -z "$deb" ] || refused=$deb
        deb=$out/$(basename "${debs[0]}")
        cp "${debs[0]}" "$deb"
        version=$(dpkg-deb -f "$deb" Version)
        case "$version" in
        *+deb*) [ -n "$release" ] && [[ "$version" == *"+deb${release}u"* ]] ||
            { echo "FAIL: the package's version $version names another release than ${release:-none}" >&2; exit 1; } ;;
        *) [ -z "$release" ] || { echo "FAIL: the package for Debian $release has the version $version" >&2; exit 1; } ;;
        esac
        echo "$(basename "$deb") $suite $root" >>"$out/packages"

        # hardening-check cannot disassemble ARM, so it reports the stack-clash probes as
        # unknown, and its control-flow check is x86's. The arm64 marking (BTI and PAC) is
        # the AND of every object linked, so it is required only where the C library's start
        # files have it; 32-bit ARM has none. A hardening-check that checks it (Debian 13's)
        # is told so where it is not required.
        rm -rf "$dir/unpacked"
        dpkg-deb -x "$deb" "$dir/unpacked"
        start=$(in_root "$triplet-g++" -print-file-name=Scrt1.o)
        notes=$(readelf -n "$merged$start")
        not_required=(--nocfprotection)
        if [ "$arch" = arm64 ] && grep -q 'AArch64 feature: BTI, PAC' <<<"$notes"; then
            notes=$(readelf -n "$dir/unpacked/usr/bin/ballthrow")
            grep -q 'AArch64 feature: BTI, PAC' <<<"$notes" ||
                { echo "FAIL: the program lacks the BTI and PAC marking its start files have" >&2; exit 1; }
        else
            if [ "$arch" = arm64 ]; then
                echo "(control-flow marking not required: $start has no BTI/PAC marking)"
            else
                echo "(no control-flow marking on 32-bit ARM)"
            fi
            help=$(hardening-check --help 2>&1) || true
            [[ $help != *--nobranchprotection* ]] || not_required+=(--nobranchprotection)
        fi
        hardening-check --nofortify "${not_required[@]}" "$dir/unpacked/usr/bin/ballthrow" 2> >(grep -v "can't disassemble" >&2)
        fortified "$dir/unpacked/usr/bin/ballthrow" "$PWD/$rel/$suite/build/src/CMakeFiles/ballthrow.dir/flags.make" \
            in_root "$triplet-g++" ||
            { echo "FAIL: the $arch program is not built with _FORTIFY_SOURCE" >&2; exit 1; }
    fi
    [ -n "$deb" ] || { echo "arm64-gui.sh: nothing built to install into $what" >&2; exit 2; }
    dpkg-deb -f "$deb" Package Version Architecture Depends
    # man-db's trigger would index the package's manual page, which nothing here reads; under
    # faketime, Debian 13's mandb was seen to hang in dlclose.
    rm -f "$merged/var/lib/man-db/auto-update"

    if [ -n "$refused" ]; then
        echo "== $(basename "$refused"), for another release, refused on $what"
        cp "$refused" "$merged/tmp/"
        rc=0
        log=$(in_root dpkg -i "/tmp/$(basename "$refused")" 2>&1) || rc=$?
        [ "$rc" != 0 ] && grep -q 'dependency problems' <<<"$log" ||
            { echo "$log" >&2; echo "FAIL: $what took $(basename "$refused") (exit $rc): it needs no package of its own" >&2; exit 1; }
        grep -E "depends on|Package .* is not installed" <<<"$log" | head -n 3
        in_root dpkg --purge ballthrow >/dev/null
        refused=''
    fi

    echo "== dpkg -i, on $what"
    cp "$deb" "$merged/tmp/"
    in_root dpkg -i "/tmp/$(basename "$deb")"
    bin=$merged/usr/bin/ballthrow
    file -b "$bin" | grep -q "$machine" || { echo "FAIL: the installed program is not an $arch one" >&2; exit 1; }

    echo "== the installed program under $qemu, as a real window, on $what"
    # Started by a command of the program's own name, which its error report shows as its
    # title; the environment (the display, the locale) passes into the root.
    mkdir -p "$dir/bin"
    printf '#!/bin/sh\nexec chroot "%s" %s /usr/bin/ballthrow "$@"\n' "$merged" "$qemu" >"$dir/bin/ballthrow"
    chmod +x "$dir/bin/ballthrow"
    for case in picture keyboard error-escape error-ok position-1920x1080 position-1366x768; do
        echo "-- $case"
        REALWINDOW_LOCALE=$locale /usr/bin/python3 tests/session/realwindow.py "$case" "$dir/bin/ballthrow" "$reference" \
            "$dir/realwindow/$case"
    done

    echo "== lintian of $what"
    if [ "$suite" = "$this_suite" ]; then
        lintian --version
        bash tests/package/lintian.sh "$deb"
    else
        in_root lintian --version
        in_root bash /src/tests/package/lintian.sh "/tmp/$(basename "$deb")"
    fi
    echo "the $arch package on $what: $deb"
done
