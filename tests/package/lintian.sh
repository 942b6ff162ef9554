#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# lintian finds no error or warning in the Debian package DEB (of any architecture) but the
# ones accepted below.
#
#   lintian.sh DEB
set -euo pipefail
deb=$1
# The project has no mail address of its own: the placeholder maintainer's address is the
# one thing lintian may flag (in the control file and the changelog's signature).
# The AppStream validator's warnings that the metainfo's id is no reverse domain name and
# that it names no homepage (the project has neither) are accepted, as tst_desktopfiles.sh
# accepts them, which runs the validator itself and fails on anything else.
allowed='^W: ballthrow: appstream-metadata-validation-failed '
maintainer=$(dpkg-deb -f "$deb" Maintainer)
[[ $maintainer == *@localhost\> ]] &&
    allowed+='|^E: ballthrow: bogus-mail-host(-in-debian-changelog)? '
report=$(lintian --fail-on none --display-info "$deb" 2>&1) ||
    { echo "$report" >&2; echo "FAIL: lintian failed" >&2; exit 1; }
grep -v 'running with root privileges' <<<"$report" || true
flagged=$(grep -E '^[EW]: ' <<<"$report" | grep -Ev "$allowed") || true
[ -z "$flagged" ] || { echo "FAIL: lintian finds errors or warnings in the package" >&2; exit 1; }
