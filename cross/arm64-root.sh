# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run (after cross/other-debian.sh): the roots of the program for an ARM
# architecture (arm64, or armhf: 32-bit ARM), a Debian root of a release (12 or 13) for the
# build machine's architecture with the ARM one added as a foreign one (multiarch): the
# cross compiler, that architecture's Qt and MPFR beside the release's own Qt tools, and
# what the program needs to run. Made by mmdebstrap from the machine's own Debian archive
# (another release's under its name, as cross/other-debian.sh does), kept in the cache,
# keyed by the release, the build machine's Qt and MPFR versions where it is this machine's
# release, and the list of packages; the machine's own package database is not touched.
# Made once for each architecture and release (the time and size: docs/testing.md).
# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # its tables are read by cross/run; cache is cross/sources.sh's, the suites cross/other-debian.sh's

# The Debian architectures a root is made for, and their cross compilers' triplets.
declare -A arm_triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
arm_locale=ru_RU.UTF-8

# The releases each architecture has a package for. armhf's libraries changed their ABI in
# Debian 13 (64-bit time_t) and were renamed without the old names, so it has one package
# per release, versioned for it; arm64's renamed libraries provide the old names, so the
# older release's one package serves both, as amd64's does.
declare -A arm_package_suites=([arm64]="$old_suite" [armhf]="$old_suite $new_suite")

# Sets `arm_packages` to the packages of ARCH's root of SUITE.
arm_root_packages() { # arch suite
    local arch=$1
    arm_packages=(
        cmake make dpkg-dev file                 # the build, cpack -G DEB and its dpkg-shlibdeps
        "g++-${arm_triplet[$arch]}"              # the cross compiler
        qt6-base-dev "qt6-base-dev:$arch"        # the release's moc, rcc, uic; the target's Qt
        "libmpfr-dev:$arch"
        "qt6-qpa-plugins:$arch" fonts-dejavu-core  # the window on X11 (libqt6gui6 recommends it), the font
        qemu-user                                # runs the program there, called directly (no binfmt)
        locales                                  # the Russian locale the program is tested in
        libfaketime                              # a build there shifted in time (faketime_into)
    )
    # The other release's lintian reads the packages installed there.
    [ "$2" = "$this_suite" ] || arm_packages+=(lintian)
}

# The Debian release whose root built the package a .buildinfo of ARCH is of: the one its
# version names (1.0.0+deb13u1), else the first ARCH has a package for.
buildinfo_suite() { # buildinfo arch
    local release s
    release=$(sed -n 's/^Version: .*+deb\([0-9]*\)u[0-9]*$/\1/p' "$1")
    for s in "${!debian_version[@]}"; do
        [ "${debian_version[$s]}" != "$release" ] || { echo "$s"; return 0; }
    done
    echo "${arm_package_suites[$2]%% *}"
}

# Sets `arm_root` to the folder of ARCH's root of SUITE, complete once $arm_root.done exists,
# and `arm_include` to what it is made with: its packages, or where the release being
# rebuilt (BALLTHROW_REBUILD) has a package built in that root, the versions that root held.
arm_root_path() { # arch suite
    local arch=$1 suite=$2 qt mpfr key recorded
    arm_root_packages "$arch" "$suite"
    arm_include=("${arm_packages[@]}")
    for recorded in "${BALLTHROW_REBUILD:-/nonexistent}"/ballthrow_*_"$arch".buildinfo; do
        [ -f "$recorded" ] && [ "$(buildinfo_suite "$recorded" "$arch")" = "$suite" ] || continue
        pin_packages "$recorded" "${arm_packages[@]}"
        arm_include=("${pinned[@]}")
        key=$(printf '%s\n' "$suite" "${arm_include[@]}" "$arm_locale" | sha256sum | cut -c1-12)
        arm_root=$cache/$arch/root-$suite-rebuild-$key
        return 0
    done
    key=$(printf '%s\n' "${arm_packages[@]}" "$arm_locale" | sha256sum | cut -c1-12)
    if [ "$suite" = "$this_suite" ]; then
        qt=$(source_version qt6-base-dev) mpfr=$(source_version libmpfr-dev)
        arm_root=$cache/$arch/root-qt-${qt#*:}-mpfr-${mpfr#*:}-$key
    else
        key=$(printf '%s\n' "$suite" "$key" | sha256sum | cut -c1-12)
        arm_root=$cache/$arch/root-$suite-$key
    fi
}

# Makes ARCH's root of SUITE unless the cache has it.
arm_root() { # arch suite
    local arch=$1 suite=$2
    arm_root_path "$arch" "$suite"
    [ -f "$arm_root.done" ] && return 0
    lock "$cache/$arch/root.lock" "the $arch build root"
    if [ ! -f "$arm_root.done" ]; then
        echo "making the $arch root of Debian ${debian_version[$suite]} in $arm_root" >&2
        pinned_root_options "${arm_include[@]}"
        make_root "$arm_root" "$suite" "the $arch root of Debian ${debian_version[$suite]}" \
            --architectures="$(dpkg --print-architecture),$arch" \
            --include="$(IFS=,; echo "${arm_include[*]}")" "${pinned_options[@]}" \
            --customize-hook="echo '$arm_locale ${arm_locale#*.}' >\"\$1/etc/locale.gen\" && chroot \"\$1\" locale-gen"
    fi
    unlock "$cache/$arch/root.lock"
}
