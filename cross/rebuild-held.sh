#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A release being rebuilt (BALLTHROW_REBUILD=DIR) is built with exactly the versions DIR's
# .buildinfo files record. Run before anything is built, it fails naming each recorded
# version that cannot be had, part by part, so that the rebuild neither stops half-way nor
# builds other code:
#   the build roots     (arm64, armhf, and windows on a Debian 12 machine: cross/arm64-root.sh,
#                       cross/other-debian.sh) are made from the machine's Debian archive,
#                       the suites of its apt sources under each root's release's name,
#                       which must hold every version recorded; a root the cache holds
#                       already is not asked about
#   this machine        (amd64, web, and windows where it is built here) builds with what is
#                       installed, which must be the versions recorded
#   Debian's sources    (windows, web: X-Built-From-Debian-Sources) of the static Qt, GMP
#                       and MPFR are fetched at the versions recorded (fetch_source), which
#                       the deb-src of the archive they are fetched from must hold; one the
#                       cache holds already is not asked about
# Other ARTEFACTS (source) record nothing to check.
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
missing=0 differing=0

# Names those of PINS (package=version) the Debian archive of SOURCES does not hold for the
# ARCHITECTURES (unheld_pins), or says it holds them all.
archive_holds() { # what sources architectures pins...
    local what=$1 sources=$2 architectures=$3
    shift 3
    [ -n "$sources" ] || skip "$what: no Debian archive in the machine's apt sources (or apt-get update never ran)"
    unheld_pins "$what" "$sources" "$architectures" "$@"
    if [ ${#unheld[@]} -eq 0 ]; then
        echo "$what: the archive holds all $# recorded versions"
        return 0
    fi
    echo "$what: the archive does not hold ${#unheld[@]} of the $# recorded versions:" >&2
    printf '  %s\n' "${unheld[@]}" >&2
    missing=1
}

# The recorded versions among PACKAGES (pkg=version; the names alone are of no record), for
# the root ROOT of SUITE.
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
    archive_holds "$what" "$sources" "$architectures" "${pins[@]}"
}

# What dpkg has installed here, version by package: pkg:arch, and the bare name for the
# native and the arch-all ones, as a .buildinfo of this machine names them.
declare -A installed_version=()
while read -r status name arch version; do
    [ "$status" = installed ] || continue
    installed_version[$name:$arch]=$version
    [ "$arch" != "$native" ] && [ "$arch" != all ] || installed_version[$name]=$version
done < <(dpkg-query -W -f='${db:Status-Status} ${Package} ${Architecture} ${Version}\n')

# The versions BUILDINFO records, for files built on this machine with what it has
# installed: names each one installed here at another version, or not at all.
installed_here() { # what buildinfo
    local what=$1 pins=() differ=() p v
    mapfile -t pins < <(recorded_versions "$2")
    [ ${#pins[@]} -gt 0 ] || return 0
    for p in "${pins[@]}"; do
        v=${installed_version[${p%%=*}]:-}
        if [ -z "$v" ]; then
            differ+=("$p (not installed here)")
        elif [ "$v" != "${p#*=}" ]; then
            differ+=("$p (installed here: $v)")
        fi
    done
    if [ ${#differ[@]} -eq 0 ]; then
        echo "$what: installed here at all ${#pins[@]} recorded versions"
        return 0
    fi
    echo "$what: this machine does not have ${#differ[@]} of the ${#pins[@]} recorded versions installed:" >&2
    printf '  %s\n' "${differ[@]}" >&2
    differing=1
}

# The Debian sources BUILDINFO records (X-Built-From-Debian-Sources), source=version, as
# fetch_source fetches them from the deb-src of SOURCES (one-line deb sources): those its
# cache holds already are not asked about.
sources_held() { # what buildinfo sources
    local what=$1 recorded=() pins=() p deb_src
    mapfile -t recorded < <(sed -n '/^X-Built-From-Debian-Sources:/,/^[^ ]/s/^ \([^ ]*\) (= \([^)]*\))$/\1=\2/p' "$2")
    [ ${#recorded[@]} -gt 0 ] || return 0
    for p in "${recorded[@]}"; do
        [ -f "$(source_folder "${p%%=*}" "${p#*=}").done" ] || pins+=("$p")
    done
    if [ ${#pins[@]} -eq 0 ]; then
        echo "$what: fetched at the recorded versions already ($cache/src)"
        return 0
    fi
    [ ${#pins[@]} -eq ${#recorded[@]} ] ||
        echo "$what: $((${#recorded[@]} - ${#pins[@]})) of the ${#recorded[@]} recorded versions fetched already ($cache/src)"
    deb_src=$(awk '{ $1 = "deb-src" } 1' <<<"$3")
    archive_holds "$what" "$deb_src" "$native" "${pins[@]}"
}

# Each BUILDINFO of PATTERN in the release's folder, in turn, to COMMAND WHAT BUILDINFO ARGS.
recorded_in() { # pattern command what args...
    local pattern=$1 command=$2 what=$3 f
    shift 3
    for f in "$BALLTHROW_REBUILD"/$pattern; do
        [ -f "$f" ] || continue
        "$command" "$what" "$f" "$@"
    done
}

for part in "$@"; do
    case "$part" in
    amd64)
        recorded_in "ballthrow_*_amd64.buildinfo" installed_here "the amd64 package, built on this machine" ;;
    web)
        recorded_in "ballthrow-*-web.buildinfo" installed_here "the page, built on this machine"
        sources=$(debian_archive deb)
        recorded_in "ballthrow-*-web.buildinfo" sources_held \
            "the sources of the page's GMP and MPFR, from Debian ${debian_version[$this_suite]:-$this_suite}" "$sources" ;;
    windows)
        windows_root_path
        if [ -n "$windows_root" ]; then
            held "the Windows build root of Debian ${debian_version[$new_suite]}" "$windows_root" "$new_suite" \
                "$native" "${windows_packages[@]}"
        else
            recorded_in "ballthrow-*-windows-x86_64.buildinfo" installed_here "the Windows files, built on this machine"
        fi
        sources=$(other_archive "$new_suite")
        recorded_in "ballthrow-*-windows-x86_64.buildinfo" sources_held \
            "the sources of the Windows program's Qt, GMP and MPFR, from Debian ${debian_version[$new_suite]}" "$sources" ;;
    arm64 | armhf)
        for suite in "$old_suite" "$new_suite"; do
            arm_root_path "$part" "$suite"
            held "the $part root of Debian ${debian_version[$suite]}" "$arm_root" "$suite" "$native,$part" "${arm_include[@]}"
        done ;;
    esac
done
[ "$missing" = 0 ] ||
    echo "FAIL: a rebuild needs every recorded version: the release's updates and security archive in apt's sources (then apt-get update), or Debian's snapshot archive for those it replaced (docs/releases.md)" >&2
[ "$differing" = 0 ] ||
    echo "FAIL: what is built on this machine needs the recorded versions installed here: install them, those the archive no longer holds from Debian's snapshot archive (docs/releases.md)" >&2
[ "$missing" = 0 ] && [ "$differing" = 0 ] || exit 1
