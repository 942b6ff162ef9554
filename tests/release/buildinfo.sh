#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A release in DIR says what it was built with: each package, the Windows files and the page have a
# .buildinfo, listed in SHA256SUMS, that names their checksums and, under
# Installed-Build-Depends, the version installed here of each package the build used.
#
#   tests/release/buildinfo.sh DIR
set -euo pipefail
dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

# Every field of a paragraph's multi-line FIELD, one entry a line.
field() { # file field
    awk -v f="$2:" '$1 == f { on = 1; next } /^[^ ]/ { on = 0 } on { sub(/^ /, ""); sub(/,$/, ""); print }' "$1"
}
# Fails unless FILE's Installed-Build-Depends holds each PACKAGE at the version dpkg has
# installed (in the dpkg database ADMINDIR).
records() { # file admindir packages...
    local file=$1 admindir=$2 p version entries
    shift 2
    entries=$(field "$file" Installed-Build-Depends)
    for p in "$@"; do
        version=$(dpkg-query --admindir="$admindir" -W -f='${Version}' "$p") ||
            fail "$p is not installed where $(basename "$file") says it was built"
        grep -qxF "$p (= $version)" <<<"$entries" ||
            fail "$(basename "$file") does not record $p (= $version)"
    done
}

checked=0
for f in "$dir"/*.deb "$dir"/*-windows-x86_64.zip "$dir"/*-setup.exe "$dir"/*-web.zip; do
    [ -f "$f" ] || continue
    name=$(basename "$f")
    case "$name" in
    *.deb) info=${name%.deb}.buildinfo ;;
    *.zip) info=${name%.zip}.buildinfo ;;
    *-setup.exe) info=${name%-setup.exe}-windows-x86_64.buildinfo ;;
    esac
    [ -f "$dir/$info" ] || fail "$name has no $info beside it"
    grep -qxF "$(sha256sum "$dir/$info" | cut -d' ' -f1)  $info" "$dir/SHA256SUMS" || fail "SHA256SUMS does not list $info"
    grep -qxF "$(sha256sum "$f" | cut -d' ' -f1) $(stat -c %s "$f") $name" <(field "$dir/$info" Checksums-Sha256) ||
        fail "$info does not name $name's checksum and size"
    echo "$name: $info names it and $(field "$dir/$info" Installed-Build-Depends | wc -l) installed packages"
    checked=$((checked + 1))
done
[ "$checked" -gt 0 ] || fail "$dir holds no package"

# What builds each: the compiler, Qt and MPFR, at the versions installed here.
for info in "$dir"/*_amd64.buildinfo; do
    [ -f "$info" ] && records "$info" /var/lib/dpkg g++ libc6-dev qt6-base-dev libmpfr-dev cmake
done
# The ARM packages: in their cached build roots, with the cross compiler and that
# architecture's own Qt and MPFR; a package built for one release (1.0.0+deb13u1) in that
# release's root, the one package of an architecture in the first release's.
for debian_arch in arm64 armhf; do
    for info in "$dir"/*_"$debian_arch".buildinfo; do
        [ -f "$info" ] || continue
        root=$(. shell/common.sh && . shell/paths.sh &&
            arm_root_path "$debian_arch" "$(buildinfo_suite "$info" "$debian_arch")" &&
            echo "$arm_root ${arm_triplet[$debian_arch]}")
        records "$info" "${root% *}/var/lib/dpkg" "g++-${root##* }" "qt6-base-dev:$debian_arch" "libmpfr-dev:$debian_arch" cmake
    done
done
# The Windows files: here, or on Debian 12 in the Debian 13 root they are built in.
windows_admin=$(. shell/common.sh && . shell/paths.sh && windows_admindir)
for info in "$dir"/*-windows-x86_64.buildinfo; do
    [ -f "$info" ] || continue
    records "$info" "$windows_admin" g++-mingw-w64-x86-64-posix nsis zip
    grep -qxF " qt6-base (= $(dpkg-query --admindir="$windows_admin" -W -f='${source:Version}' qt6-base-dev))" "$info" ||
        fail "$(basename "$info") does not name the Qt source the static Qt is built from"
done
# The page: here, with emscripten, and the GMP and MPFR sources it compiles.
for info in "$dir"/*-web.buildinfo; do
    [ -f "$info" ] || continue
    records "$info" /var/lib/dpkg emscripten nodejs libmpfr-dev zip
    grep -qxF " mpfr4 (= $(dpkg-query -W -f='${source:Version}' libmpfr-dev))" "$info" ||
        fail "$(basename "$info") does not name the MPFR source its library is built from"
done
echo "each package names what it was built with"
