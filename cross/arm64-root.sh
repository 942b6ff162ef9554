# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: the build root of the arm64 program, a Debian root of the build
# machine's release and architecture with arm64 added as a foreign one (multiarch): the
# cross compiler, the arm64 Qt and MPFR beside the build machine's Qt tools, and what the
# program needs to run. Made by mmdebstrap from the machine's own Debian archive, kept in
# the cache, keyed by the host's Qt and MPFR versions and the list of packages; the
# machine's own package database is not touched. About 2 minutes and 1.2 GB, once.
# shellcheck shell=bash
# shellcheck disable=SC2154 # cache, source_dir and qt_host_cmake are cross/run's

arm64_packages=(
    cmake make dpkg-dev file                 # the build, cpack -G DEB and its dpkg-shlibdeps
    g++-aarch64-linux-gnu                     # the cross compiler
    qt6-base-dev qt6-base-dev:arm64           # the build machine's moc, rcc, uic; arm64's Qt
    libmpfr-dev:arm64
    qt6-qpa-plugins:arm64 fonts-dejavu-core   # the window on X11 (libqt6gui6 recommends it), the font
    qemu-user                                 # runs the program there, called directly (no binfmt)
    locales                                   # the Russian locale the program is tested in
)
arm64_locale=ru_RU.UTF-8

# Sets `arm64_root` to the root's folder, complete once $arm64_root.done exists.
arm64_root_path() {
    local qt mpfr key
    qt=$(source_version qt6-base-dev) mpfr=$(source_version libmpfr-dev)
    key=$(printf '%s\n' "${arm64_packages[@]}" "$arm64_locale" | sha256sum | cut -c1-12)
    arm64_root=$cache/arm64/root-qt-${qt#*:}-mpfr-${mpfr#*:}-$key
}

# Makes the root unless the cache has it.
arm64_root() {
    arm64_root_path
    [ -f "$arm64_root.done" ] && return 0
    lock "$cache/arm64/root.lock" "the arm64 build root"
    if [ ! -f "$arm64_root.done" ]; then
        local suite sources
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        sources=$(debian_archive deb)
        [ -n "$sources" ] || skip "the arm64 program: no Debian archive in the machine's apt sources (or apt-get update never ran)"
        echo "making the arm64 build root in $arm64_root (about 2 minutes)" >&2
        rm -rf "$arm64_root.new" "$arm64_root"
        mmdebstrap --mode=root --variant=apt --architectures="$(dpkg --print-architecture),arm64" \
            --include="$(IFS=,; echo "${arm64_packages[*]}")" \
            --customize-hook="echo '$arm64_locale ${arm64_locale#*.}' >\"\$1/etc/locale.gen\" && chroot \"\$1\" locale-gen" \
            "$suite" "$arm64_root.new" - <<<"$sources" >"$arm64_root.log" 2>&1 ||
            { tail -n 20 "$arm64_root.log" >&2; echo "mmdebstrap failed; see $arm64_root.log" >&2; return 1; }
        mv "$arm64_root.new" "$arm64_root"
        touch "$arm64_root.done"
    fi
    unlock "$cache/arm64/root.lock"
}
