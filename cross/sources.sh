# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: what fills the cache with what the cross runs build once (Debian's
# sources, GMP and MPFR for each target, the static Qt for Windows, the build roots); where
# each lies is shell/paths.sh's. Each entry is made under a lock (flock), so that runs from
# several clones at once wait for each other instead of building over each other; an entry
# is complete once its `done` file exists, and is never changed after that.
# shellcheck shell=bash
# shellcheck disable=SC2034 # pinned_options is read by the roots' makers
. shell/paths.sh

# Takes the lock FILE, waiting (and saying so) while another run holds it. The lock is
# held until `unlock FILE` or the end of this shell.
declare -A lock_fds=()
lock() { # file what
    local fd
    mkdir -p "$(dirname "$1")"
    exec {fd}>"$1"
    if ! flock -n "$fd"; then
        echo "waiting for another run making $2 (lock $1)" >&2
        flock "$fd"
    fi
    lock_fds[$1]=$fd
}
unlock() { # file
    local fd=${lock_fds[$1]}
    unset "lock_fds[$1]"
    exec {fd}>&-
}

# What mmdebstrap is told to let apt do where a root takes recorded versions: some are
# older than the archive's newest, which apt installs only when allowed.
pinned_root_options() { # packages...
    pinned_options=()
    [[ "$*" != *=* ]] || pinned_options=(--aptopt='APT::Get::Allow-Downgrades "true";')
}

# Sets `unheld` to those of PINS (package[:arch]=version) that the Debian archive of SOURCES
# (one-line apt sources) does not hold for the ARCHITECTURES (comma-separated, the native
# one first, as a .buildinfo names them: pkg:arm64 for a foreign one's): a root made
# with them would stop at the first (mmdebstrap: "Version ... was not found"). Only the
# archive counts, not what is installed here. Its indexes are kept in the cache, keyed by
# SOURCES and ARCHITECTURES, and brought up to date each time; WHAT names the root in a
# skip, when they cannot be fetched.
unheld_pins() { # what sources architectures pins...
    local what=$1 sources=$2 architectures=$3 apt key rc=0 p
    shift 3
    unheld=()
    key=$(printf '%s\n' "$sources" "$architectures" | sha256sum | cut -c1-12)
    apt=$cache/apt-pins/$key
    lock "$apt.lock" "the archive's indexes for $what"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
    printf '%s\n' "$sources" >"$apt/sources.list"
    : >"$apt/status"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                -o "Dir::State::Lists=$apt/lists" -o "Dir::State::status=$apt/status" -o "Dir::Cache=$apt/cache"
                -o "APT::Architecture=${architectures%%,*}" -o "APT::Architectures=$architectures"
                -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" update -qq >&2 || rc=$?
    [ "$rc" = 0 ] || skip "$what: the archive's indexes cannot be fetched (apt-get update: exit $rc)"
    # madison: "name[:arch] | version | where", a line for each version held, the name as
    # it was asked for.
    local names=() held
    for p in "$@"; do names+=("${p%%=*}"); done
    held=$(apt-cache "${opts[@]}" madison "${names[@]}" 2>/dev/null |
        awk -F'|' '{ gsub(/ /, "", $1); gsub(/ /, "", $2); print $1 "=" $2 }' | sort -u)
    unlock "$apt.lock"
    for p in "$@"; do
        grep -qxF "$p" <<<"$held" || unheld+=("$p")
    done
}

# The machine's own Debian archive as one-line apt sources of TYPE (deb or deb-src): every
# suite and component apt has fetched indexes for from Debian (the release, -updates,
# -security), as apt itself reads the sources (either format); other repositories left
# out. Needs apt's lists, which `apt-get update` fetches.
debian_archive() { # type
    # shellcheck disable=SC2016 # apt-get's own placeholders
    apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 'Origin: Debian' |
        sort -u | awk -v type="$1" '
            { key = $1 " " $2; if (!(key in parts)) order[n++] = key; parts[key] = parts[key] " " $3 }
            END { for (i = 0; i < n; i++) print type, order[i] parts[order[i]] }'
}

# The folder of the cache Debian's source package NAME at VERSION is unpacked into, complete
# once FOLDER.done exists.
source_folder() { # name version
    echo "$cache/src/$1-${2#*:}"
}

# Fetches Debian's source package NAME at VERSION through a private apt configuration with
# deb-src lines made from the machine's own archive (its apt setup is left as it is) and
# unpacks it, Debian's patches applied, into $cache/src/NAME-VERSION (without the epoch);
# sets `source_dir` to that folder. SKIPPED when the archive cannot be reached, no longer
# holds that version or does not serve one of its files; fails when fetching or unpacking
# what it serves fails.
fetch_source() { # name version
    local name=$1 version=$2
    source_dir=$(source_folder "$1" "$2")
    [ -f "$source_dir.done" ] && return 0
    lock "$cache/src/lock" "Debian's sources"
    if [ ! -f "$source_dir.done" ]; then
        local apt=$cache/apt
        mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
        debian_archive deb-src >"$apt/sources.list"
        [ -s "$apt/sources.list" ] || skip "no Debian archive in the machine's apt sources (or apt-get update never ran)"
        local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
                    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
        local rc=0
        apt-get "${opts[@]}" update -qq >&2 || rc=$?
        [ "$rc" = 0 ] || skip "the Debian archive's source indexes cannot be fetched (apt-get update: exit $rc)"
        local held
        held=$(apt-cache "${opts[@]}" showsrc --only-source "$name" 2>/dev/null) || true
        grep -qx "Version: $version" <<<"$held" || skip "the Debian archive no longer holds the source of $name $version"
        local dl=$cache/src/download
        rm -rf "$dl" "$source_dir" && mkdir -p "$dl"
        # A file the archive lists but does not serve (404) is a source that cannot be had;
        # any other failure of the download fails.
        local log missing
        rc=0 # its messages (stderr) kept, its output on stderr
        log=$(cd "$dl" && apt-get "${opts[@]}" source -qq --download-only "$name=$version" 3>&2 2>&1 1>&3) || rc=$?
        [ -z "$log" ] || echo "$log" >&2
        if [ "$rc" != 0 ]; then
            missing=$(sed -nE 's|^[EW]: Failed to fetch ([^ ]*/)?([^ /]+) +404 .*|\2|p' <<<"$log" | paste -sd ' ')
            rm -rf "$dl"
            [ -z "$missing" ] || skip "the Debian archive does not serve $missing of the source $name $version (404)"
            echo "fetching the source of $name $version failed (apt-get source: exit $rc)" >&2
            return 1
        fi
        dpkg-source --no-check -x "$dl"/*.dsc "$source_dir" >/dev/null
        # dpkg-source copies the upstream tarball beside the folder it unpacks into.
        rm -rf "$dl" "$cache/src/${name}_"*.orig.tar.*
        touch "$source_dir.done"
    fi
    unlock "$cache/src/lock"
}
