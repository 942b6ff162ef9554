#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A release being rebuilt (BALLTHROW_REBUILD=DIR) has its build roots made with exactly the
# versions DIR's .buildinfo files record (cross/arm64-root.sh, cross/other-debian.sh). Run
# before anything is built: fails unless the machine's Debian archive, the suites of its
# apt sources under each root's release's name, holds every one of them, naming each it
# does not, root by root. A root the cache holds already is not asked about; ARTEFACTS
# other than arm64, armhf and windows have no root.
#   cross/rebuild-held.sh DIR ARTEFACT...
set -euo pipefail
cd "$(dirname "$0")/.."
. shell/common.sh
. shell/paths.sh
. cross/sources.sh
. cross/other-debian.sh
[ $# -ge 1 ] || { echo "usage: cross/rebuild-held.sh DIR ARTEFACT..." >&2; exit 2; }
BALLTHROW_REBUILD=$(realpath "$1")
shift
infos=("$BALLTHROW_REBUILD"/*.buildinfo)
[ -f "${infos[0]}" ] || { echo "FAIL: $BALLTHROW_REBUILD holds no .buildinfo to rebuild from" >&2; exit 1; }
native=$(dpkg --print-architecture)
missing=0

# The recorded versions among PACKAGES (pkg=version; the names alone are of no record).
held() { # what root suite architectures packages...
    local what=$1 root=$2 suite=$3 architectures=$4 pins=() p sources
    shift 4
    for p in "$@"; do [[ "$p" != *=* ]] || pins+=("$p"); done
    [ ${#pins[@]} -gt 0 ] || return 0
    if [ -f "$root.done" ]; then
        echo "$what: made with the recorded versions already ($root)"
        return 0
    fi
    sources=$(other_archive "$suite")
    [ -n "$sources" ] || skip "$what: no Debian archive in the machine's apt sources (or apt-get update never ran)"
    unheld_pins "$what" "$sources" "$architectures" "${pins[@]}"
    if [ ${#unheld[@]} -eq 0 ]; then
        echo "$what: the archive holds all ${#pins[@]} recorded versions"
        return 0
    fi
    echo "$what: the archive does not hold ${#unheld[@]} of the ${#pins[@]} recorded versions:" >&2
    printf '  %s\n' "${unheld[@]}" >&2
    missing=1
}

for part in "$@"; do
    case "$part" in
    windows)
        windows_root_path
        [ -z "$windows_root" ] ||
            held "the Windows build root of Debian ${debian_version[$new_suite]}" "$windows_root" "$new_suite" \
                "$native" "${windows_packages[@]}" ;;
    arm64 | armhf)
        for suite in "$old_suite" "$new_suite"; do
            arm_root_path "$part" "$suite"
            held "the $part root of Debian ${debian_version[$suite]}" "$arm_root" "$suite" "$native,$part" "${arm_include[@]}"
        done ;;
    esac
done
[ "$missing" = 0 ] || {
    echo "FAIL: a rebuild needs every recorded version: the release's updates and security archive in apt's sources (then apt-get update), or Debian's snapshot archive for those it replaced (docs/releases.md)" >&2
    exit 1
}
