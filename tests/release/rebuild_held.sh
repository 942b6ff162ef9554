#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A rebuild (BALLTHROW_REBUILD) stops before it builds when a version a .buildinfo records
# cannot be had, naming it (cross/rebuild-held.sh). A release of this machine's Debian
# release recorded with versions installed here that the archive holds passes: an armhf
# package, whose root would be made from this machine's archive, the amd64 package and the
# page, built here, the page's GMP and MPFR from the Debian sources of the versions installed
# here. Refused, each naming what cannot be had and nothing else: the armhf package with one
# version no archive holds; the page with one version other than the one installed here; the
# Windows files with a qt6-base source no archive holds, both it and the one package they
# record (which neither the archive nor this machine has) named.
#   tests/release/rebuild_held.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
. shell/common.sh
. shell/paths.sh
. cross/sources.sh
release=${debian_version[$this_suite]:-}
[ -n "$release" ] || skip "this machine is ${this_suite:-no Debian release}, not one of ${!debian_version[*]}"
need_tools "rebuild check" dpkg-dev libgmp-dev libmpfr-dev
[ -n "$(debian_archive deb)" ] || skip "no Debian archive in the machine's apt sources (or apt-get update never ran)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The archive's indexes are the shared cache's; the rest of the cache (the roots, Debian's
# sources) is empty, so that every recorded version is asked about.
mkdir -p "$cache/apt-pins" "$tmp/cache"
ln -s "$cache/apt-pins" "$tmp/cache/apt-pins"
export BALLTHROW_CACHE=$tmp/cache

# Versions installed here that this machine's archive serves.
recorded=()
for p in "${BUILD_PACKAGES[@]}" libc6 dpkg-dev libgmp-dev; do
    version=$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null) || continue
    apt-cache madison "$p" | awk -F'|' '{ gsub(/ /, "", $2); print $2 }' | grep -qxF "$version" &&
        recorded+=("$p (= $version)")
done
[ ${#recorded[@]} -ge 3 ] || fail "fewer than three packages installed here at a version the archive holds: ${recorded[*]}"
gone=0.0~not-in-any-archive
# The sources of the GMP and MPFR installed here, which the archive serves with them.
sources=()
for p in libgmp-dev:gmp libmpfr-dev:mpfr4; do
    [[ " ${recorded[*]} " == *" ${p%%:*} (= "* ]] || fail "${p%%:*} is not installed here at a version the archive holds"
    sources+=("${p#*:} (= $(source_version "${p%%:*}"))")
done

# FILE, a .buildinfo of a package of VERSION for ARCH recording PACKAGES, and the Debian
# SOURCES its libraries are built from.
buildinfo() { # file version arch packages... [-- sources...]
    local file=$1 version=$2 arch=$3 packages=() p
    shift 3
    while [ $# -gt 0 ] && [ "$1" != -- ]; do packages+=("$1"); shift; done
    [ $# -eq 0 ] || shift
    mkdir -p "$(dirname "$file")"
    {
        printf 'Format: 1.0\nSource: ballthrow\nArchitecture: %s\nVersion: %s\n' "$arch" "$version"
        echo "Installed-Build-Depends:"
        for p in "${packages[@]}"; do echo " $p,"; done | sed '$s/,$//'
        [ $# -eq 0 ] || { echo "X-Built-From-Debian-Sources:"; printf ' %s\n' "$@"; }
    } >"$file"
}
armhf=ballthrow_1.0.0+deb${release}u1_armhf.buildinfo
buildinfo "$tmp/held/$armhf" "1.0.0+deb${release}u1" armhf "${recorded[@]}"
buildinfo "$tmp/held/ballthrow_1.0.0_amd64.buildinfo" 1.0.0 amd64 "${recorded[@]}"
buildinfo "$tmp/held/ballthrow-1.0.0-web.buildinfo" 1.0.0 all "${recorded[@]}" -- "${sources[@]}"

out=$(bash cross/rebuild-held.sh "$tmp/held" source amd64 armhf web 2>&1) ||
    fail "versions that can be had are refused: $out"
for said in "the armhf root of Debian $release: the archive holds all ${#recorded[@]} recorded versions" \
    "the amd64 package[^:]*: installed here at all ${#recorded[@]} recorded versions" \
    "the page[^:]*: installed here at all ${#recorded[@]} recorded versions" \
    "the sources of the page[^:]*: the archive holds all ${#sources[@]} recorded versions"; do
    grep -qx "$said" <<<"$out" || fail "not said: '$said'; the check said: $out"
done
echo "held: ${recorded[*]}; sources: ${sources[*]}"

# Refused: exit 1, naming exactly PINS (package=version or source=version), in that order;
# what the check said in `out`.
refused() { # what dir artefact pins...
    local what=$1 dir=$2 artefact=$3 rc=0 named
    shift 3
    out=$(bash cross/rebuild-held.sh "$dir" "$artefact" 2>&1) || rc=$?
    [ "$rc" = 1 ] || fail "$what: exit $rc, not 1: $out"
    named=$(sed -n 's/^  \([^ ]*\).*/\1/p' <<<"$out")
    [ "$named" = "$(printf '%s\n' "$@")" ] || fail "$what: not $* named: $out"
    echo "refused, naming $*: $what"
}

buildinfo "$tmp/gone/$armhf" "1.0.0+deb${release}u1" armhf "${recorded[@]}" "libuuid1 (= $gone)"
refused "the armhf root with a version no archive holds" "$tmp/gone" armhf "libuuid1=$gone"

# The page with another dpkg-dev than this machine's, which is named beside it.
dpkg_dev=$(dpkg-query -W -f='${Version}' dpkg-dev)
buildinfo "$tmp/other/ballthrow-1.0.0-web.buildinfo" 1.0.0 all \
    "${recorded[@]/#dpkg-dev (=*/dpkg-dev (= $dpkg_dev+other)}" -- "${sources[@]}"
refused "the page with a version not installed here" "$tmp/other" web "dpkg-dev=$dpkg_dev+other"
grep -qxF "  dpkg-dev=$dpkg_dev+other (installed here: $dpkg_dev)" <<<"$out" || fail "the installed version is not named: $out"

# Its root (on Debian 12) or this machine (on Debian 13) lacks the package it records too.
buildinfo "$tmp/qt/ballthrow-1.0.0-windows-x86_64.buildinfo" 1.0.0 all "libuuid1 (= $gone)" -- \
    "qt6-base (= $gone)"
refused "the Windows files with a qt6-base source no archive holds" "$tmp/qt" windows \
    "libuuid1=$gone" "qt6-base=$gone"
