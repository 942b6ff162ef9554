#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The built program on Wayland: under a private headless weston, with Qt's Wayland platform,
# driven through the accessibility bus of a private D-Bus session (wayland_drive.py): what
# a screen reader is told of the window, "Бросок" with the right results, the error report,
# and Cancel on it ending the program with exit code 0. A screenshot of the compositor's
# output is kept. With --x11, the same on a private Xvfb. Skips (77) only when weston (with
# --x11: Xvfb or ImageMagick), D-Bus or pyatspi is not installed; a weston that is there
# but does not start fails.
#
#   wayland.sh [--x11] BALLTHROW WORKDIR
set -euo pipefail
export LC_ALL=C.UTF-8
. "$(dirname "$0")/../../scripts/common.sh"

if [ "${1:-}" = --in-session ]; then
    shift
    ballthrow=$1 work=$2 socket=$3
    if [ "$socket" = x11 ]; then
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 timeout 180 "$ballthrow" >"$work/app.log" 2>&1 &
        shot() { import -window root "$work/screen.png"; }
        keyboard=()
    else
        QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
            timeout 180 "$ballthrow" >"$work/app.log" 2>&1 &
        shot() { cd "$work" && rm -f wayland-screenshot*.png && WAYLAND_DISPLAY=$socket timeout 60 weston-screenshooter \
                     && mv wayland-screenshot*.png screen.png; }
        # The headless weston has no keyboard: nothing there is ever focused.
        keyboard=(--no-keyboard)
    fi
    app=$!
    export -f shot
    export work socket
    rc=0
    timeout 150 "$python" "$(dirname "$0")/wayland_drive.py" "${keyboard[@]}" "$(basename "$ballthrow")" bash -c shot || rc=$?
    if [ "$rc" -ne 0 ]; then
        kill "$app" 2>/dev/null || true
        cat "$work/app.log" >&2
        exit "$rc"
    fi
    ended() { ! kill -0 "$app" 2>/dev/null; }
    wait_until 60 ended || { kill "$app"; echo "FAIL: the program did not end on Cancel" >&2; exit 1; }
    code=0
    wait "$app" || code=$?
    [ "$code" = 0 ] || { echo "FAIL: exit code $code after Cancel, not 0" >&2; exit 1; }
    echo "Cancel ended the program with exit code 0"
    exit 0
fi

x11=''
[ "${1:-}" = --x11 ] && { x11=1; shift; }
ballthrow=$1 work=$2
if [ -n "$x11" ]; then
    need_commands Xvfb import dbus-run-session
else
    need_commands weston weston-screenshooter dbus-run-session
fi
# Debian's python3 carries the AT-SPI bindings; another python3 earlier on PATH may not.
python=''
for p in python3 /usr/bin/python3; do
    if "$p" -c 'import pyatspi' 2>/dev/null; then python=$p; break; fi
done
[ -n "$python" ] || skip "no python3 with pyatspi (python3-pyatspi) is installed"
export python

mkdir -p "$work"
tmp=$(mktemp -d "$work/run.XXXXXX")
chmod 700 "$tmp"
weston_pid='' xvfb_pid=''
cleanup() {
    set +e
    local pid
    for pid in $weston_pid $xvfb_pid; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

export XDG_RUNTIME_DIR=$tmp
if [ -n "$x11" ]; then
    socket=x11
    . "$(dirname "$0")/realwindow_common.sh"
    limit=(timeout 200)
    start_x 1366x768
else
    socket=ballthrow-$$
    # --debug lets weston-screenshooter take the output's picture, which --use-pixman draws.
    timeout 200 weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 --debug \
        --width=1366 --height=768 >"$tmp/weston.log" 2>&1 &
    weston_pid=$!
    # Up once its socket is there; a weston that ends first, or never makes it, fails.
    listening() { [ -S "$tmp/$socket" ] || ! kill -0 "$weston_pid" 2>/dev/null; }
    wait_until 60 listening || true
    if [ ! -S "$tmp/$socket" ]; then
        cat "$tmp/weston.log" >&2
        echo "FAIL: weston is installed but did not start" >&2
        exit 1
    fi
fi

# The session's exit status, not that of the filter of its noise.
set +e
dbus-run-session -- bash "$0" --in-session "$ballthrow" "$work" "$socket" >"$tmp/session.log" 2>&1
rc=$?
set -e
grep -v -e 'Failed to set fd limit' -e '^dbus-daemon\[' -e 'SpiRegistry daemon' "$tmp/session.log" || true
[ "$rc" != 0 ] || echo "screenshot of the output in $work/screen.png"
exit "$rc"
