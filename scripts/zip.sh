# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: a zip whose bytes depend only on the files' contents, names and
# modes. Info-ZIP's zip, given the names sorted, with every time set to SOURCE_DATE_EPOCH
# (the commit's time when unset) and written in UTC (a zip's times are local times), and -X:
# no owner, no extra times.
# shellcheck shell=bash

reproducible_zip() { # zip-file folder top-level-name
    local zip=$1 dir=$2 name=$3 epoch
    epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
    rm -f "$zip"
    find "$dir/$name" -exec touch -h -d "@$epoch" {} +
    (cd "$dir" && find "$name" -print | LC_ALL=C sort | TZ=UTC0 zip -q -X -@ "$zip")
}
