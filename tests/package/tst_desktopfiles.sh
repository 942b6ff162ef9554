#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry and the AppStream metainfo pass their validators, where installed.
#
#   tst_desktopfiles.sh RESOURCES_DIR
set -euo pipefail
res=$1
ran=0
if command -v desktop-file-validate >/dev/null; then
    # Hints (e.g. that Education and Science are both main categories) are advice only.
    out=$(desktop-file-validate "$res/ballthrow.desktop") || { echo "$out" >&2; exit 1; }
    ! grep -Ev ': hint: ' <<<"$out" | grep -q . || { echo "$out" >&2; exit 1; }
    echo "desktop entry valid"
    ran=1
fi
if command -v appstreamcli >/dev/null; then
    # The component id is the program's name, as the desktop entry, the icon and the
    # binary are; a reverse-DNS id would need a domain the project does not have, and a
    # homepage URL a homepage (AppStream 1.0 asks for one).
    # One --override, a comma-separated list: appstreamcli takes only the last one given.
    overrides=cid-desktopapp-is-not-rdns=info
    version=$(appstreamcli --version | awk '{ print $NF }')
    if dpkg --compare-versions "$version" ge 1.0; then
        overrides+=,url-homepage-missing=info
    fi
    appstreamcli validate --no-net --override="$overrides" "$res/ballthrow.metainfo.xml"
    ran=1
fi
[ $ran = 1 ] || { echo "SKIPPED: neither desktop-file-validate nor appstreamcli is installed"; exit 77; }
