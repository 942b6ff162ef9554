# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run (after cross/other-debian.sh): the roots of the program for an ARM
# architecture (arm64, or armhf: 32-bit ARM), a Debian root of a release (12 or 13) for the
# build machine's architecture with the ARM one added as a foreign one (multiarch): the
# cross compiler, that architecture's Qt and MPFR beside the release's own Qt tools, and
# what the program needs to run. Made by mmdebstrap from the machine's own Debian archive
# (another release's under its name, as cross/other-debian.sh does), kept in the cache,
# keyed by the release, the build machine's Qt and MPFR versions where it is this machine's
# release, and the list of packages (shell/paths.sh: where each lies, and what it holds);
# the machine's own package database is not touched. Made once for each architecture and
# release (the time and size: docs/testing.md).
# shellcheck shell=bash
# shellcheck disable=SC2154 # pinned_options is cross/sources.sh's
. shell/paths.sh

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
