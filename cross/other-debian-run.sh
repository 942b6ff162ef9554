#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The other Debian release, run by cross/run other-debian in a mount namespace of its own
# where it can have one (mount_namespace, shell/common.sh); its mounts are undone as it
# ends either way. Each cached root is seen through an overlay
# whose changes go to OUT, so the cache stays as it was made.
#  - In the build root, with the work tree at /src and OUT/build as its build/, the default
#    preset is configured, built and its whole suite run by ctest (offscreen, the real window
#    under Xvfb, Wayland under weston, AT-SPI, Orca), as ./test runs it here, but for the
#    page's cases in browsers (label web), which each Debian's own ./test runs.
#  - The Debian 12 package DEB (`build`: made here, by cpack in the build root, which is
#    Debian 12 then) is installed into the user's root of Debian 13 with apt, as a
#    user installs it (its dependencies from that root's archive), and started there as a
#    real window on this machine's Xvfb (tests/session/realwindow.py); Debian 13's lintian reads it,
#    the build root's or this machine's (LINTIAN: build or host).
#
# The packages apt fetches for it are kept in ARCHIVES (a cache beside the user's root), so
# that later runs install them without the archive.
#
#   other-debian-run.sh BUILD_ROOT USER_ROOT OUT DEB|build REFERENCE_TOOL LINTIAN ARCHIVES
set -euo pipefail
. shell/common.sh
build_root=$1 user_root=$2 out=$3 deb=$4 reference=$5 lintian=$6 archives=$7
rel=${out#"$PWD"/}
[ "$rel" != "$out" ] || { echo "other-debian-run.sh: $out is not inside the work tree" >&2; exit 2; }

# ROOT seen through an overlay at OUT/NAME/root, with /proc, /dev and a /tmp of its own.
enter() { # name root
    local dir=$out/$1
    mkdir -p "$dir/upper" "$dir/work" "$dir/root"
    mount -t overlay overlay -o "lowerdir=$2,upperdir=$dir/upper,workdir=$dir/work" "$dir/root"
    mount -t proc proc "$dir/root/proc"
    root_dev "$dir/root"
    mount -t tmpfs tmpfs "$dir/root/tmp"
    mount --make-rslave "$dir/root"
    merged=$dir/root
}
in_root() { # root command...
    local root=$1
    shift
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"
}

unmount_below "$out"
rm -rf --one-file-system "$out"
mkdir -p "$out/build"
trap 'unmount_below "$out"' EXIT

echo "== the build root: the work tree at /src, its build/ kept in $rel/build"
enter build "$build_root"
build=$merged
mkdir -p "$build/src"
mount --bind "$PWD" "$build/src"
mount --bind "$out/build" "$build/src/build"
# A worktree's .git names its repository's folders by their paths here: they are seen at
# the same paths there, read-only.
for git_dir in "$(git rev-parse --path-format=absolute --git-dir)" "$(git rev-parse --path-format=absolute --git-common-dir)"; do
    case "$git_dir" in "$PWD"/*) continue ;; esac
    mkdir -p "$build$git_dir"
    mount --bind "$git_dir" "$build$git_dir"
    mount -o remount,bind,ro "$build$git_dir"
done
mount --make-rslave "$build"
# shellcheck disable=SC2016 # expanded by the root's shell
in_root "$build" sh -c '. /etc/os-release && echo "$PRETTY_NAME: $(dpkg-query -W -f "Qt \${Version}" qt6-base-dev), $(g++ --version | head -n 1)"'

# The suite's failure is told at the end, after the package's checks have run too.
suite() {
    echo "== cmake --preset default"
    in_root "$build" sh -c 'cd /src && cmake --preset default' >"$out/configure.log" ||
        { cat "$out/configure.log" >&2; echo "FAIL: the default preset does not configure" >&2; return 1; }
    echo "== building"
    in_root "$build" sh -c "cd /src && cmake --build --preset default --parallel $BALLTHROW_JOBS"
    echo "== ctest --preset default"
    # -LE takes the place of the preset's own exclusion (the legs' labels), so both are named.
    in_root "$build" sh -c "cd /src && ctest --preset default --parallel $BALLTHROW_JOBS -LE '^(cross|fuzz|release|web)$'"
}
set +e
(set -e; suite)
suite_rc=$?
set -e

if [ "$deb" = build ]; then
    [ "$suite_rc" = 0 ] || { echo "FAIL: the build or the suite failed in the build root, so it made no package" >&2; exit 1; }
    echo "== cpack -G DEB, in the build root"
    in_root "$build" cpack -G DEB --config /src/build/default/CPackConfig.cmake -B "/src/build/cpack" >"$out/cpack.log"
    debs=("$out"/build/cpack/ballthrow_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made no single ballthrow_*.deb" >&2; exit 1; }
    deb=${debs[0]}
fi
dpkg-deb -f "$deb" Package Version Architecture Depends

echo "== the Debian 12 package, installed with apt into the user's root"
enter user "$user_root"
user=$merged
cp "$deb" "$user/tmp/"
mkdir -p "$archives/partial"
mount --bind "$archives" "$user/var/cache/apt/archives"
mount --make-rslave "$user"
# Runs at once take turns over the kept packages.
flock "$archives/partial" chroot "$user" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q "/tmp/$(basename "$deb")" >"$out/install.log" 2>&1 ||
    { cat "$out/install.log" >&2; echo "FAIL: the package does not install" >&2; exit 1; }
grep -E '^(Setting up|Unpacking) (ballthrow|libqt6core6)' "$out/install.log" || true
# shellcheck disable=SC2016 # dpkg-query's own fields
in_root "$user" dpkg-query -W -f '${Package} ${Version}: ${Status}\n' ballthrow

echo "== the installed program as a real window"
# Started by a command of the program's own name, which its error report shows as its
# title; the display and the locale pass into the root.
mkdir -p "$out/bin"
printf '#!/bin/sh\nexec chroot "%s" /usr/bin/ballthrow "$@"\n' "$user" >"$out/bin/ballthrow"
chmod +x "$out/bin/ballthrow"
for case in picture keyboard error-escape; do
    echo "-- $case"
    /usr/bin/python3 tests/session/realwindow.py "$case" "$out/bin/ballthrow" "$reference" "$out/realwindow/$case"
done

echo "== lintian of Debian 13"
if [ "$lintian" = build ]; then
    cp "$deb" "$build/tmp/"
    in_root "$build" lintian --version
    in_root "$build" bash /src/tests/package/lintian.sh "/tmp/$(basename "$deb")"
else
    lintian --version
    LC_ALL=C.UTF-8 bash tests/package/lintian.sh "$deb"
fi
echo "the Debian 12 package installs and runs on Debian 13: $deb"
[ "$suite_rc" = 0 ] || { echo "FAIL: the build or the suite failed in the build root (see above)" >&2; exit 1; }
