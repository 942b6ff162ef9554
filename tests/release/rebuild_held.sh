#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A rebuild (BALLTHROW_REBUILD) stops before it builds when the archive no longer holds a
# version a .buildinfo records, naming it (cross/rebuild-held.sh): a release of this
# machine's Debian release with an armhf package, whose root would be made from this
# machine's archive, recorded with versions installed here that the archive holds passes;
# the same with one version that no archive holds fails, naming that one alone.
#   tests/release/rebuild_held.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
. shell/common.sh
. shell/paths.sh
. cross/sources.sh
release=${debian_version[$this_suite]:-}
[ -n "$release" ] || skip "this machine is ${this_suite:-no Debian release}, not one of ${!debian_version[*]}"
need_tools "rebuild check" dpkg-dev
[ -n "$(debian_archive deb)" ] || skip "no Debian archive in the machine's apt sources (or apt-get update never ran)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Versions installed here that this machine's archive serves.
recorded=()
for p in "${BUILD_PACKAGES[@]}" libc6 dpkg-dev; do
    version=$(dpkg-query -W -f='${Version}' "$p" 2>/dev/null) || continue
    apt-cache madison "$p" | awk -F'|' '{ gsub(/ /, "", $2); print $2 }' | grep -qxF "$version" &&
        recorded+=("$p (= $version)")
done
[ ${#recorded[@]} -ge 3 ] || fail "fewer than three packages installed here at a version the archive holds: ${recorded[*]}"
gone="libuuid1 (= 0.0~not-in-any-archive)"

# A release folder of an armhf package built on this release, recording PACKAGES.
release_with() { # dir packages...
    local dir=$1 p
    shift
    mkdir -p "$dir"
    {
        printf 'Format: 1.0\nSource: ballthrow\nArchitecture: armhf\nVersion: 1.0.0+deb%su1\n' "$release"
        echo "Installed-Build-Depends:"
        for p in "$@"; do echo " $p,"; done | sed '$s/,$//'
    } >"$dir/ballthrow_1.0.0+deb${release}u1_armhf.buildinfo"
}
release_with "$tmp/held" "${recorded[@]}"
release_with "$tmp/gone" "${recorded[@]}" "$gone"

out=$(bash cross/rebuild-held.sh "$tmp/held" source amd64 armhf 2>&1) ||
    fail "versions the archive holds are refused: $out"
grep -qF "the archive holds all ${#recorded[@]} recorded versions" <<<"$out" || fail "the check said: $out"
echo "held: ${recorded[*]}"

rc=0
out=$(bash cross/rebuild-held.sh "$tmp/gone" armhf 2>&1) || rc=$?
[ "$rc" = 1 ] || fail "a version no archive holds: exit $rc, not 1: $out"
grep -qxF "  libuuid1=0.0~not-in-any-archive" <<<"$out" || fail "the missing version is not named: $out"
[ "$(grep -c '^  ' <<<"$out")" = 1 ] || fail "more than the missing version is named: $out"
echo "refused, naming it: $gone"
