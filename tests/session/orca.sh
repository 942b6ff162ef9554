#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The built program with a real screen reader: Orca, headless on a private Xvfb in a private
# D-Bus session, the window driven from the keyboard (xdotool); what Orca says at each step
# is compared with a table of utterances (orca_drive.py). Orca writes each utterance to its
# debug file before it looks for a speech server, so none is needed. Skips (77) only when
# Orca, Xvfb, xdotool, D-Bus or pyatspi is not installed; an Orca that does not start fails.
#
#   orca.sh BALLTHROW WORKDIR
set -euo pipefail
# xdotool matches the Russian caption as UTF-8 only in a UTF-8 locale; Orca speaks English
# role names in it.
export LC_ALL=C.UTF-8 LANGUAGE=
. "$(dirname "$0")/../../scripts/common.sh"

if [ "${1:-}" = --in-session ]; then
    shift
    ballthrow=$1 tmp=$2
    orca_pid='' app_pid=''
    cleanup() {
        set +e
        local pid
        for pid in $orca_pid $app_pid; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    }
    trap cleanup EXIT
    # Orca's own preferences and no others; the debug file is written line by line, so
    # nothing is lost when Orca ends. Never --replace: it would end every Orca of the user.
    timeout 200 /usr/bin/python3 "$here/orca_run.py" "$tmp/speech.log" \
        -u "$tmp/prefs" -d braille,key-echo >"$tmp/orca.out" 2>&1 &
    orca_pid=$!
    speaking() { grep -q 'SPEECH OUTPUT' "$tmp/speech.log" 2>/dev/null || ! kill -0 "$orca_pid" 2>/dev/null; }
    wait_until 60 speaking || true
    grep -q 'SPEECH OUTPUT' "$tmp/speech.log" 2>/dev/null \
        || { cat "$tmp/orca.out" >&2; echo "FAIL: Orca did not start" >&2; exit 1; }
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout 200 "$ballthrow" >"$tmp/app.log" 2>&1 &
    app_pid=$!
    rc=0
    timeout 180 /usr/bin/python3 "$here/orca_drive.py" "$tmp/speech.log" "$(basename "$ballthrow")" || rc=$?
    # Orca is ended while the program still runs, as a user ends it.
    kill -TERM "$orca_pid"
    wait "$orca_pid" || true
    orca_pid=''
    cp "$tmp/speech.log" "$work/speech.log"
    if [ "$rc" -ne 0 ]; then
        echo "--- the program's output:" >&2
        cat "$tmp/app.log" >&2
        exit "$rc"
    fi
    kill -0 "$app_pid" 2>/dev/null || { echo "FAIL: the program ended with Orca" >&2; exit 1; }
    exit 0
fi

ballthrow=$(realpath "$1") work=$2
here=$(cd "$(dirname "$0")" && pwd)
need_commands orca Xvfb xdotool xclip dbus-run-session
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "Orca's python3-pyatspi is not installed"

mkdir -p "$work"
tmp=$(mktemp -d "$work/run.XXXXXX")
chmod 700 "$tmp"
xvfb_pid=''
cleanup() {
    set +e
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

. "$here/realwindow_common.sh"
limit=(timeout 220)
start_x
export XDG_RUNTIME_DIR=$tmp HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
export here work

set +e
dbus-run-session -- bash "$0" --in-session "$ballthrow" "$tmp" >"$tmp/session.log" 2>&1
rc=$?
set -e
grep -v -e 'Failed to set fd limit' -e '^dbus-daemon\[' -e 'SpiRegistry daemon' "$tmp/session.log" >&2 || true
exit "$rc"
