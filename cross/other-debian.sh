# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: the roots of the other supported Debian release (Debian 13 on a
# Debian 12 machine, Debian 12 on a Debian 13 one), made by mmdebstrap from the machine's
# own Debian archive, the same suites under the other release's name, and kept in the
# cache, keyed by the release and the list of packages:
#   the build root   everything ./test installs for the suite (TEST_PACKAGES), where the
#                    program is built and its whole suite runs
#   the user's root  Debian 13 with apt and nothing else, where the Debian 12 package is
#                    installed as a user installs it, with the archive's lists kept
# (their time and size: docs/testing.md). On a machine of neither release the other is
# Debian 13 (cross/run). Where each lies, and the releases' table: shell/paths.sh.
# shellcheck shell=bash
# shellcheck disable=SC2154 # pinned_options is cross/sources.sh's
. shell/paths.sh

# The machine's Debian archive as one-line sources of SUITE: each of the machine's suites
# (the release, -updates, -security) under SUITE's name.
other_archive() { # suite
    debian_archive deb | awk -v from="$this_suite" -v to="$1" '
        $3 == from || index($3, from "-") == 1 { $3 = to substr($3, length(from) + 1) } { print }'
}

# Makes the root DIR of SUITE from the machine's archive (other_archive) with mmdebstrap and
# its OPTIONS, through DIR.new and with its log in DIR.log; complete once DIR.done exists.
# WHAT names it in a skip: an archive that cannot be reached is a source that cannot be had.
make_root() { # dir suite what mmdebstrap-option...
    local made=$1 suite=$2 what=$3 sources rc=0
    shift 3
    sources=$(other_archive "$suite")
    [ -n "$sources" ] || skip "$what: no Debian archive in the machine's apt sources (or apt-get update never ran)"
    rm -rf "$made.new" "$made"
    mmdebstrap --mode=root --variant=apt "$@" "$suite" "$made.new" - <<<"$sources" >"$made.log" 2>&1 || rc=$?
    if [ "$rc" != 0 ]; then
        tail -n 20 "$made.log" >&2
        rm -rf "$made.new"
        if grep -Eq 'Could not resolve|Failed to fetch|Temporary failure|Connection (failed|refused|timed out)|Unable to connect' "$made.log"; then
            skip "$what: the archive cannot be reached (see $made.log)"
        fi
        echo "mmdebstrap failed; see $made.log" >&2
        return 1
    fi
    mv "$made.new" "$made"
    touch "$made.done"
}

# Makes the root of `other_root_path` unless the cache has it; sets `root`.
other_root() { # name suite packages...
    local name=$1 suite=$2
    other_root_path "$@"
    shift 2
    [ -f "$root.done" ] && return 0
    lock "$cache/debian-$suite/$name.lock" "the Debian ${debian_version[$suite]} $name root"
    if [ ! -f "$root.done" ]; then
        local include=()
        [ $# -eq 0 ] || include=(--include="$(IFS=,; echo "$*")")
        echo "making the Debian ${debian_version[$suite]} $name root in $root" >&2
        pinned_root_options "$@"
        # The archive's lists stay, so that apt in the root can install without an update.
        make_root "$root" "$suite" "the Debian ${debian_version[$suite]} $name root" \
            --skip=cleanup/apt/lists "${include[@]}" "${pinned_options[@]}"
    fi
    unlock "$cache/debian-$suite/$name.lock"
}
