# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the builds of the Windows files and the release: a zip whose bytes depend only
# on the files' contents, names and modes. Info-ZIP's zip, given the names sorted, with every time set to SOURCE_DATE_EPOCH
# (the commit's time when unset; with neither, no zip) and written in UTC (a zip's times
# are local times), and -X: no owner, no extra times.
# shellcheck shell=bash

reproducible_zip() { # zip-file folder top-level-name
    local zip=$1 dir=$2 name=$3 epoch
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        epoch=$SOURCE_DATE_EPOCH
    else
        # The commit's time, or no zip: a zip stamped with the clock is not reproducible.
        epoch=$(git log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ] ||
            { echo "reproducible_zip: no SOURCE_DATE_EPOCH and no commit to take its time from" >&2; return 1; }
    fi
    rm -f "$zip"
    find "$dir/$name" -exec touch -h -d "@$epoch" {} +
    (cd "$dir" && find "$name" -print | LC_ALL=C sort | TZ=UTC0 zip -q -X -@ "$zip")
}
