# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the real-window tests share (sourced by realwindow.sh and orca.sh): a private Xvfb,
# where the built layout puts each control, the mouse and the keyboard, and the waits for
# the error report and for the program's end.
#
# One failure convention: fail() says what failed and exits; realwindow.sh runs one case
# per process. A step whose exit status is not checked fails the case (set -e holds: no
# case runs as the condition of an if, && or ||, where bash turns it off).
#
# The caller sets `tmp` (a private folder) and `limit` (the bound on every process left
# running) before it calls these; `app_pid` is the program under test.
# shellcheck shell=bash
# shellcheck disable=SC2154,SC2034 # tmp, limit, win and app_pid are the caller's; rc and report are for it

# Command substitutions keep set -e too, so a step inside one fails it.
shopt -s inherit_errexit
# The skip rule and the waits on events (wait_until).
# shellcheck source=scripts/common.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own; Xvfb picks a free number and tells it through the descriptor. Qt
# takes 96 dpi on X11 unless told otherwise, as the offscreen platform does; the screen
# says the same. Sets `xvfb_pid` and DISPLAY.
start_x() { # [WIDTHxHEIGHT]
    # A display number left by an earlier Xvfb would be read before this one's is written.
    rm -f "$tmp/display"
    "${limit[@]}" Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${1:-1280x1024}x24" -dpi 96 \
        3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb_pid=$!
    displayed() { [ -s "$tmp/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
    wait_until 60 displayed || true
    [ -s "$tmp/display" ] || { cat "$tmp/xvfb.log" >&2; fail "Xvfb did not start, or gave no display number"; }
    DISPLAY=":$(head -n1 "$tmp/display")"
    export DISPLAY
}

# Where the built layout puts the window (TForm1: its stored place on the screen) and each
# control (in the window), as the Linux program lays them out (REFERENCE_TOOL --layout):
# place[NAME]="X Y WIDTH HEIGHT"; the sizes of the application's icon: icon_sizes.
declare -A place
icon_sizes=()
read_layout() { # reference-tool
    local name rest layout
    layout=$(QT_QPA_PLATFORM=offscreen "$1" --layout 2>/dev/null) || fail "$1 --layout failed"
    while read -r name rest; do
        if [ "$name" = icon ]; then icon_sizes+=("$rest"); else place[$name]=$rest; fi
    done <<<"$layout"
    for name in TForm1 Edit1 Button1 Button2 Image1 Label9 Label10 Label11 Label12; do
        [ -n "${place[$name]:-}" ] || fail "the layout names no $name"
    done
    [ ${#icon_sizes[@]} -gt 0 ] || fail "the layout names no icon size"
}

# Sets cx, cy, cw and ch to the place of CONTROL in the window; fails for a name the layout
# does not have.
control() { # control
    [ -n "${place[$1]:-}" ] || fail "the layout names no control $1"
    read -r cx cy cw ch <<<"${place[$1]}"
}

# Clicks the middle of CONTROL in `win`.
click_on() { # control
    control "$1"
    xdotool mousemove --window "$win" $((cx + cw / 2)) $((cy + ch / 2)) click 1
}

# The client area of window WIN: "X Y WIDTH HEIGHT".
geometry() { # win
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# Replaces the text of the focused field and the ones after it, Tab between them.
type_delay=10
type_fields() {
    local first=1 text
    for text in "$@"; do
        [ $first -eq 1 ] || xdotool key Tab
        first=0
        xdotool key ctrl+a
        xdotool type --delay "$type_delay" "$text"
    done
}

# Sets `found` to a shown window titled exactly TITLE; fails when there is none. A window
# that goes away while xdotool looks (a window manager reparenting, Qt's own) fails only
# this look, not the wait it is in.
window_titled() { # title
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) && [ -n "$found" ]
}

# Waits (at most 60 s) for a shown window titled TITLE; sets `found`.
wait_window() { # title what
    wait_until 60 window_titled "$1" || fail "$2"
}

# Waits (at most 60 s) for the error report titled TITLE and focuses it; sets `report`.
wait_report() { # title
    wait_window "$1" "no error report appeared"
    report=$found
    xdotool windowactivate --sync "$report" 2>/dev/null || xdotool windowfocus --sync "$report"
}

# Waits (at most 60 s) for the error report titled TITLE to close.
wait_report_gone() { # title
    report_gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null; }
    wait_until 60 report_gone "$1" || fail "the error report stayed"
}

# Waits (at most 60 s) for the program to end; sets `rc` to its exit code.
wait_exit() {
    app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
    wait_until 60 app_ended || fail "the program did not end"
    rc=0
    wait "$app_pid" || rc=$?
    app_pid=''
}
