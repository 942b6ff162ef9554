# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: the cache of what the cross runs build once (Debian's sources, GMP
# and MPFR for each target, the static Qt for Windows), outside the work tree so that a
# new clone or `git clean` does not throw it away.
# shellcheck shell=bash

cache=${BALLTHROW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ballthrow}

# The version of the source package the host's binary package PACKAGE was built from.
source_version() {
    dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null
}

# Fetches Debian's source package NAME at VERSION through a private apt configuration with
# deb-src (the machine's own apt setup is left as it is) and unpacks it, Debian's patches
# applied, into $cache/src/NAME-VERSION (without the epoch). Prints that folder. Fails, saying why, when the
# archive cannot be reached or no longer has that version.
fetch_source() { # name version
    local name=$1 version=$2 dir=$cache/src/$1-${2#*:}
    if [ ! -f "$dir.done" ]; then
        local apt=$cache/apt suite mirror
        mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$cache/src"
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        # The machine's own archive (its first one that is not the security archive).
        mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
            awk '/^(deb|URIs:)[ \t]/ { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) print $i }' | grep -v security | head -n 1)
        [ -n "$mirror" ] || { echo "no Debian archive in the apt sources" >&2; return 1; }
        echo "deb-src $mirror $suite main" >"$apt/sources.list"
        local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
        local dl=$cache/src/download
        rm -rf "$dl" "$dir" && mkdir -p "$dl"
        apt-get "${opts[@]}" update -qq >&2 || { echo "apt-get update (deb-src) failed" >&2; return 1; }
        (cd "$dl" && apt-get "${opts[@]}" source -qq --download-only "$name=$version" >&2) ||
            { echo "could not download the source of $name $version" >&2; return 1; }
        dpkg-source --no-check -x "$dl"/*.dsc "$dir" >/dev/null ||
            { echo "could not unpack the source of $name $version" >&2; return 1; }
        # dpkg-source copies the upstream tarball beside the folder it unpacks into.
        rm -rf "$dl" "$cache/src/${name}_"*.orig.tar.*
        touch "$dir.done"
    fi
    echo "$dir"
}
