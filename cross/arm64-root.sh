# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: the build root of the program for an ARM architecture (arm64, or
# armhf: 32-bit ARM), a Debian root of the build machine's release and architecture with
# the ARM one added as a foreign one (multiarch): the cross compiler, that architecture's
# Qt and MPFR beside the build machine's Qt tools, and what the program needs to run. Made
# by mmdebstrap from the machine's own Debian archive, kept in the cache, keyed by the
# host's Qt and MPFR versions and the list of packages; the machine's own package database
# is not touched. About 2 minutes and 1.2 GB, once for each architecture.
# shellcheck shell=bash
# shellcheck disable=SC2154 # cache, source_dir and qt_host_cmake are cross/run's

# The Debian architectures a root is made for, and their cross compilers' triplets.
declare -A arm_triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
arm_locale=ru_RU.UTF-8

# Sets `arm_packages` to the root's packages for ARCH.
arm_root_packages() { # arch
    local arch=$1
    arm_packages=(
        cmake make dpkg-dev file                 # the build, cpack -G DEB and its dpkg-shlibdeps
        "g++-${arm_triplet[$arch]}"              # the cross compiler
        qt6-base-dev "qt6-base-dev:$arch"        # the build machine's moc, rcc, uic; the target's Qt
        "libmpfr-dev:$arch"
        "qt6-qpa-plugins:$arch" fonts-dejavu-core  # the window on X11 (libqt6gui6 recommends it), the font
        qemu-user                                # runs the program there, called directly (no binfmt)
        locales                                  # the Russian locale the program is tested in
    )
}

# Sets `arm_root` to ARCH's root folder, complete once $arm_root.done exists.
arm_root_path() { # arch
    local qt mpfr key
    arm_root_packages "$1"
    qt=$(source_version qt6-base-dev) mpfr=$(source_version libmpfr-dev)
    key=$(printf '%s\n' "${arm_packages[@]}" "$arm_locale" | sha256sum | cut -c1-12)
    arm_root=$cache/$1/root-qt-${qt#*:}-mpfr-${mpfr#*:}-$key
}

# Makes ARCH's root unless the cache has it.
arm_root() { # arch
    local arch=$1
    arm_root_path "$arch"
    [ -f "$arm_root.done" ] && return 0
    lock "$cache/$arch/root.lock" "the $arch build root"
    if [ ! -f "$arm_root.done" ]; then
        local suite sources
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        sources=$(debian_archive deb)
        [ -n "$sources" ] || skip "the $arch program: no Debian archive in the machine's apt sources (or apt-get update never ran)"
        echo "making the $arch build root in $arm_root (about 2 minutes)" >&2
        rm -rf "$arm_root.new" "$arm_root"
        mmdebstrap --mode=root --variant=apt --architectures="$(dpkg --print-architecture),$arch" \
            --include="$(IFS=,; echo "${arm_packages[*]}")" \
            --customize-hook="echo '$arm_locale ${arm_locale#*.}' >\"\$1/etc/locale.gen\" && chroot \"\$1\" locale-gen" \
            "$suite" "$arm_root.new" - <<<"$sources" >"$arm_root.log" 2>&1 ||
            { tail -n 20 "$arm_root.log" >&2; echo "mmdebstrap failed; see $arm_root.log" >&2; return 1; }
        mv "$arm_root.new" "$arm_root"
        touch "$arm_root.done"
    fi
    unlock "$cache/$arch/root.lock"
}
