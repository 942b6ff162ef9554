# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by ./run and ./test: say each step, install missing Debian packages.
# shellcheck shell=bash

step() { printf '\n==> %s\n' "$*"; }

# Installs the Debian packages among "$@" that are not installed yet, as root or through sudo.
need_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "missing packages: ${missing[*]}; install them as root" >&2; exit 1; }
        sudo=(sudo)
    fi
    step "installing Debian packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the program needs; fonts-dejavu-core gives the Russian texts their glyphs,
# libmpfr-dev the correctly rounded extended arithmetic.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev fonts-dejavu-core libmpfr-dev)

# What the fuzz targets need: clang's libFuzzer and sanitizer runtime, RE2 for the
# independent grammars they check the number text against. Debian's default clang, whose
# version the distribution picks: the presets and fuzz/run.sh call it clang++.
FUZZ_PACKAGES=(clang libclang-rt-dev libre2-dev)

build() { # preset [target...]
    local preset=$1
    shift
    step "configuring ($preset)"
    cmake --preset "$preset" >/dev/null
    step "building ($preset${*:+: $*})"
    cmake --build --preset "$preset" --parallel "$(nproc)" ${*:+--target "$@"}
}
