#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop entry and the AppStream metainfo pass their validators; a validator that is
# not installed leaves its file unchecked, and the test skips naming it.
#
#   tst_desktopfiles.sh RESOURCES_DIR
set -euo pipefail
res=$1
. "$(dirname "$0")/../../shell/common.sh"
if have desktop-file-validate; then
    # Hints (e.g. that Education and Science are both main categories) are advice only.
    out=$(desktop-file-validate "$res/ballthrow.desktop") || { echo "$out" >&2; exit 1; }
    ! grep -Ev ': hint: ' <<<"$out" | grep -q . || { echo "$out" >&2; exit 1; }
    echo "desktop entry valid"
fi
if have appstreamcli; then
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
fi
skip_missing "the files they validate are unchecked (Debian: desktop-file-utils, appstream)"
