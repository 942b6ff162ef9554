# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/release: what each file of a release was built with, as Debian writes it
# for a package (dpkg-genbuildinfo): the files' checksums, and under Installed-Build-Depends
# the exact version of every package the build's packages need, with all they depend on and
# the essential ones, as installed where it was built. Two fields that tell only when and
# where it was built are left out, so that a rebuild with the same packages writes the same
# bytes: Build-Date and Build-Path (dpkg-genbuildinfo writes the path only under /build).
# The environment recorded is SOURCE_DATE_EPOCH, the one variable the release's builds read.
# shellcheck shell=bash

# Writes DIR/NAME.buildinfo for FILES (in DIR), built for ARCH in the root whose dpkg
# database is ADMINDIR, from PACKAGES; EXTRA (deb822 lines) is added at the end.
write_buildinfo() { # dir name arch admindir extra files... -- packages...
    local dir=$1 name=$2 arch=$3 admindir=$4 extra=$5 files=() tmp f depends
    shift 5
    while [ $# -gt 0 ] && [ "$1" != -- ]; do files+=("$1"); shift; done
    shift
    tmp=$(mktemp -d)
    mkdir "$tmp/debian"
    depends=$(IFS=,; echo "$*")
    {
        printf 'Source: ballthrow\nBuild-Depends: %s\n\n' "${depends//,/, }"
        printf 'Package: ballthrow\nArchitecture: any\nDescription: ballthrow\n ballthrow\n'
    } >"$tmp/debian/control"
    # The changelog names the version: a package's own (a package built for one release has
    # that release's version), else the source's, whose signature line is not read.
    if [[ "${files[0]}" == *.deb ]]; then
        dpkg-deb --fsys-tarfile "$dir/${files[0]}" | tar -xO ./usr/share/doc/ballthrow/changelog.gz | gzip -d >"$tmp/debian/changelog"
    else
        sed 's/@BALLTHROW_MAINTAINER@/ballthrow <ballthrow@localhost>/' resources/debian/changelog.in >"$tmp/debian/changelog"
    fi
    for f in "${files[@]}"; do echo "$f science optional"; done >"$tmp/debian/files"
    (cd "$tmp" && env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH" \
        DEB_HOST_ARCH="$arch" dpkg-genbuildinfo --build=any --admindir="$admindir" -u"$dir" -O) >"$tmp/out" ||
        { rm -rf "$tmp"; echo "dpkg-genbuildinfo failed for $name" >&2; return 1; }
    # Build-Tainted-By reads this machine's own folders (/usr/local and the like): for a
    # build in a root of its own it would tell of the wrong machine, so it is left out there.
    local tainted=1
    [ "$admindir" = /var/lib/dpkg ] || tainted=0
    awk -v tainted="$tainted" '
        /^[^ ]/ { skip = ($1 == "Build-Date:" || $1 == "Build-Path:" || (!tainted && $1 == "Build-Tainted-By:")) }
        !skip' "$tmp/out" >"$dir/$name.buildinfo"
    [ -z "$extra" ] || printf '%s\n' "$extra" >>"$dir/$name.buildinfo"
    rm -rf "$tmp"
    grep -q '^Installed-Build-Depends:' "$dir/$name.buildinfo" ||
        { echo "$name.buildinfo names no installed packages" >&2; return 1; }
}
