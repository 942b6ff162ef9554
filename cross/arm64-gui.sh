#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The arm64 (or armhf) program, run by cross/run arm64-gui (armhf-gui) in a mount
# namespace of its own (unshare),
# so that its mounts end with it: the cached build root seen through an overlay whose
# changes go to OUT, the work tree mounted in it at /src. There the program is built with
# the cross compiler and packaged (cpack, its dependencies from dpkg-shlibdeps), and the
# package installed with dpkg, which checks those dependencies; then the installed program
# runs in the root under qemu-aarch64 (qemu-arm) as a real window on this machine's Xvfb
# (tests/session/realwindow.py), compared with the in-process rendering of this machine's own
# program under a Russian locale. lintian and hardening-check read the package.
#
#   arm64-gui.sh arm64|armhf ROOT OUT REFERENCE_TOOL QT_HOST_CMAKE_DIR LOCALE
set -euo pipefail
. scripts/common.sh
arch=$1 root=$2 out=$3 reference=$4 qt_host_cmake=$5 locale=$6
# The cross compiler's triplet, the emulator, and what file(1) says of the program.
case "$arch" in
arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 machine='ARM aarch64' ;;
armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm machine='ARM, EABI5' ;;
*) echo "arm64-gui.sh: no architecture $arch" >&2; exit 2 ;;
esac
rel=${out#"$PWD"/}
[ "$rel" != "$out" ] || { echo "arm64-gui.sh: $out is not inside the work tree" >&2; exit 2; }
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

rm -rf "$out"
mkdir -p "$out/overlay/upper" "$out/overlay/work" "$out/overlay/root"
merged=$out/overlay/root
mount -t overlay overlay -o "lowerdir=$root,upperdir=$out/overlay/upper,workdir=$out/overlay/work" "$merged"
mount -t proc proc "$merged/proc"
mount --rbind /dev "$merged/dev"
mkdir -p "$merged/src"
mount --bind "$PWD" "$merged/src"
faketime_into "$merged"

in_root() {
    chroot "$merged" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} "${faketime_env[@]}" "$@"
}

echo "== building ballthrow for $arch"
# Optimised and with warnings as errors, as the build whose package the suite tests.
in_root cmake -S /src -B "/src/$rel/build" -DCMAKE_TOOLCHAIN_FILE="/src/cross/$triplet-multiarch.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$qt_host_cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBALLTHROW_WERROR=ON -DBALLTHROW_TESTS=OFF -DBALLTHROW_BENCHMARKS=OFF \
    >"$out/configure.log"
in_root cmake --build "/src/$rel/build" --parallel "$jobs"

echo "== cpack -G DEB"
in_root cpack -G DEB --config "/src/$rel/build/CPackConfig.cmake" -B "/src/$rel/cpack" >"$out/cpack.log"
debs=("$out"/cpack/ballthrow_*_"$arch".deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then echo "FAIL: cpack made no single ballthrow_*_$arch.deb" >&2; exit 1; fi
deb=$out/$(basename "${debs[0]}")
cp "${debs[0]}" "$deb"
dpkg-deb -f "$deb" Package Version Architecture Depends

echo "== dpkg -i, in the $arch root"
in_root dpkg -i "/src/$rel/$(basename "$deb")"
bin=$merged/usr/bin/ballthrow
file -b "$bin" | grep -q "$machine" || { echo "FAIL: the installed program is not an $arch one" >&2; exit 1; }

echo "== the installed program under $qemu, as a real window"
# Started by a command of the program's own name, which its error report shows as its
# title; the environment (the display, the locale) passes into the root.
mkdir -p "$out/bin"
printf '#!/bin/sh\nexec chroot "%s" %s /usr/bin/ballthrow "$@"\n' "$merged" "$qemu" >"$out/bin/ballthrow"
chmod +x "$out/bin/ballthrow"
for case in picture keyboard error-escape error-ok position-1920x1080 position-1366x768; do
    echo "-- $case"
    REALWINDOW_LOCALE=$locale /usr/bin/python3 tests/session/realwindow.py "$case" "$out/bin/ballthrow" "$reference" \
        "$out/realwindow/$case"
done

echo "== lintian, hardening-check"
# Their reports are parsed, in English: readelf follows LANGUAGE over a C locale, and
# hardening-check sets only LANG.
export LC_ALL=C.UTF-8
unset LANGUAGE
bash tests/package/lintian.sh "$deb"
dpkg-deb -x "$deb" "$out/unpacked"
# hardening-check cannot disassemble ARM, so it reports the stack-clash probes as unknown,
# and its control-flow check is x86's. The arm64 marking (BTI and PAC) is the AND of every
# object linked, so it is required only where the C library's start files have it; 32-bit
# ARM has none.
start=$(in_root "$triplet-g++" -print-file-name=Scrt1.o)
notes=$(readelf -n "$merged$start")
if [ "$arch" = arm64 ] && grep -q 'AArch64 feature: BTI, PAC' <<<"$notes"; then
    notes=$(readelf -n "$out/unpacked/usr/bin/ballthrow")
    grep -q 'AArch64 feature: BTI, PAC' <<<"$notes" ||
        { echo "FAIL: the program lacks the BTI and PAC marking its start files have" >&2; exit 1; }
elif [ "$arch" = arm64 ]; then
    echo "(control-flow marking not required: $start has no BTI/PAC marking)"
else
    echo "(no control-flow marking on 32-bit ARM)"
fi
hardening-check --nocfprotection "$out/unpacked/usr/bin/ballthrow" 2> >(grep -v "can't disassemble" >&2)
echo "the $arch package: $deb"
