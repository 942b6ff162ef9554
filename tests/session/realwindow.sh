#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The built program as a real X11 window under a private Xvfb, driven as a person would with
# the mouse and the keyboard (xdotool), checked from screenshots (ImageMagick).
#
#   realwindow.sh CASE BALLTHROW REFERENCE_TOOL WORKDIR
#   realwindow.sh --list      the cases, one a line
#
# CASE: picture      types 20 45 30 3, clicks both buttons, compares the picture and the
#                    results with the in-process rendering, pixel for pixel
#       keyboard     the same as picture with the keyboard alone: the values typed from the
#                    focus the window opens with, Tab between them, Space on each button
#       error-escape abc in the first field: the error report appears, Escape ends the
#                    program with exit code 0
#       error-ok     the same report answered with OK: the program goes on, and a later
#                    "Бросок" with good values shows its result
#       position-1920x1080, position-1366x768, position-800x480
#                    the window under a window manager (IceWM, which keeps a taskbar) on
#                    a screen of that size: its frame exactly at its stored position where
#                    it fits the free area, else moved the least distance that makes it fit
#                    (on the smallest, the stored position lies on no screen at all)
#       user-moved   the window under IceWM on 1366x768 dragged by its title bar, then maximised
#                    without borders and restored, and full screen and back: each time
#                    its frame returns to where the drag left it
# The program and the in-process rendering run in the locale REALWINDOW_LOCALE (default
# C.UTF-8), which sets the decimal separator they show.
# Clicks go to the middle of each control, where the built layout puts it; the window's
# stored place and size and its icon's sizes are the built program's too (REFERENCE_TOOL
# --layout). Every wait is bounded; Xvfb, the window manager and the program
# are ended on every way out.
set -euo pipefail
[ "${1:-}" != --list ] || { printf '%s\n' picture keyboard error-escape error-ok position-1920x1080 position-1366x768 \
                                position-800x480 user-moved; exit 0; }
# xdotool matches the Russian caption as UTF-8 only in a UTF-8 locale; C.UTF-8 is always there.
export LC_ALL=C.UTF-8

case_name=$1 ballthrow=$2 reference=$3 work=$4
app_locale=${REALWINDOW_LOCALE:-C.UTF-8}
caption='Бросание мяча в стенку'
mkdir -p "$work"
tmp=$(mktemp -d "$work/run.XXXXXX")

xvfb_pid='' app_pid='' wm_pid=''
cleanup() {
    set +e
    local pid
    for pid in $app_pid $wm_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
# Should this script be killed outright, Xvfb and the program still end by themselves.
limit=(timeout 200)

. "$(dirname "$0")/realwindow_common.sh"

# Starts the program and sets `win` to its main window.
start_app() {
    LC_ALL=$app_locale QT_QPA_PLATFORM=xcb "${limit[@]}" "$ballthrow" >"$tmp/app.log" 2>&1 &
    app_pid=$!
    wait_window "$caption" "no window captioned \"$caption\""
    win=$found
}

# The smallest region "WxH+X+Y" that holds the controls named.
region_of() { # control...
    local x y w h left=1000000 top=1000000 right=-1000000 bottom=-1000000 name
    for name in "$@"; do
        control "$name"
        x=$cx y=$cy w=$cw h=$ch
        left=$((x < left ? x : left)) top=$((y < top ? y : top))
        right=$((x + w > right ? x + w : right)) bottom=$((y + h > bottom ? y + h : bottom))
    done
    echo "$((right - left))x$((bottom - top))+$left+$top"
}

click_edit1() { click_on Edit1; }
click_button1() { click_on Button1; }
click_button2() { click_on Button2; }

# A window manager that frames windows and keeps a taskbar, on a home of its own. It drops
# the borders of a maximised window, so that maximising changes the frame's margins.
start_wm() {
    mkdir -p "$tmp/home/.icewm"
    printf 'HideBordersMaximized=1\nHideTitleBarWhenMaximized=1\n' >"$tmp/home/.icewm/preferences"
    HOME=$tmp/home "${limit[@]}" icewm >"$tmp/wm.log" 2>&1 &
    wm_pid=$!
    wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
    wait_until 60 wm_up || fail "the window manager did not start"
}

# The frame of `win` as "X Y WIDTH HEIGHT", once the window manager has framed it and it
# has stayed in one place for half a second.
frame_geometry() {
    local last='' now i extents l r t b x y w h
    for i in $(seq 240); do
        extents=$(xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
        if [ -n "$extents" ]; then
            read -r l r t b <<<"$extents"
            read -r x y w h < <(geometry "$win")
            now="$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
            [ "$now" = "$last" ] && { echo "$now"; return 0; }
            last=$now
        fi
        sleep 0.25
    done
    fail "the window was never framed, or never stopped moving"
}

# What the same presses with 20 45 30 3 show in-process: $tmp/picture.png (Image1's
# picture) and $tmp/window.png (the whole window).
render_reference() {
    LC_ALL=$app_locale QT_QPA_PLATFORM=offscreen "$reference" "$tmp/picture.png" "$tmp/window.png" 20 45 30 3 \
        || fail "the in-process rendering failed"
}

# Waits (at most 60 s) until the region CROP (WxH+X+Y) of the window equals the same region
# of the reference image REF at offset ROFF (+X+Y); keeps the last screenshot in $tmp/shot.png.
wait_region() { # crop ref roff what
    local crop=$1 ref=$2 roff=$3 what=$4 size=${1%%+*} ae i
    for i in $(seq 240); do
        import -window "$win" "$tmp/shot.png"
        ae=$(compare -metric AE "${ref}[$size$roff]" "$tmp/shot.png[$crop]" "$tmp/diff.png" 2>&1) || true
        [ "$ae" = 0 ] && return 0
        sleep 0.25
    done
    cp "$tmp/shot.png" "$tmp/diff.png" "$ref" "$work/" 2>/dev/null || true
    fail "$what: $ae pixels differ from the in-process rendering (see $work)"
}

# Clicks into the first field, types 20 45 30 3 with Tab between the fields, clicks
# "Бросок" and then "Траектория".
throw_by_mouse() {
    click_edit1
    type_fields 20 45 30 3
    click_button1
    click_button2
}

# The picture, and L and the verdict (Label9..Label12) beside it, are those of the
# reference; $1 is added to the failure's wording.
expect_reference() {
    control Image1
    wait_region "${cw}x$ch+$cx+$cy" "$tmp/picture.png" +0+0 "the picture$1"
    local result
    result=$(region_of Label9 Label10 Label11 Label12)
    wait_region "$result" "$tmp/window.png" "+${result#*+}" "the result$1"
}

tools=(Xvfb xdotool xwininfo xprop import compare)
[[ $case_name == position-* || $case_name == user-moved ]] && tools+=(icewm)
need_commands "${tools[@]}"

read_layout "$reference"
if [[ $case_name == position-* ]]; then
    size=${case_name#position-}
    start_x "$size"
    start_wm
    start_app
    read -r fx fy fw fh < <(frame_geometry)
    read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d , | cut -d' ' -f1-4)
    echo "screen $size, free area ${aw}x$ah+$ax+$ay, frame ${fw}x$fh+$fx+$fy"
    if [ "$fx" -lt "$ax" ] || [ "$fy" -lt "$ay" ] || [ $((fx + fw)) -gt $((ax + aw)) ] \
        || [ $((fy + fh)) -gt $((ay + ah)) ]; then fail "the frame is not inside the free area"; fi
    # Where it belongs: its stored position, or as near to it as the free area allows.
    read -r sx sy _ <<<"${place[TForm1]}"
    want_x=$((sx + fw > ax + aw ? ax + aw - fw : sx)) want_y=$((sy + fh > ay + ah ? ay + ah - fh : sy))
    [ "$fx $fy" = "$want_x $want_y" ] || fail "the frame is at $fx,$fy, not $want_x,$want_y"
    import -window root "$work/screen.png"
    echo "frame at $fx,$fy; screenshot in $work/screen.png"
    exit 0
fi

if [ "$case_name" = user-moved ]; then
    # A screen on which the window has to be moved to fit: placement has work to finish.
    start_x 1366x768
    start_wm
    start_app
    frame=$(frame_geometry)
    read -r fx fy fw fh <<<"$frame"
    extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    read -r _ _ top _ <<<"$extents"
    [ "${top:-0}" -gt 0 ] || fail "the window has no title bar to drag"
    # Dragged by the middle of its title bar, in steps, as a hand does.
    grab_x=$((fx + fw / 2)) grab_y=$((fy + top / 2)) dx=250 dy=-250
    xdotool mousemove --sync "$grab_x" "$grab_y" mousedown 1
    for i in 1 2 3 4 5; do
        xdotool mousemove --sync $((grab_x + dx * i / 5)) $((grab_y + dy * i / 5))
    done
    xdotool mouseup 1
    frame=$(frame_geometry)
    read -r mx my _ _ <<<"$frame"
    [ "$mx $my" = "$((fx + dx)) $((fy + dy))" ] || fail "the drag left the frame at $mx,$my, not $((fx + dx)),$((fy + dy))"
    # The window manager's own keys: maximise and restore, full screen and back.
    for keys in "alt+F10 alt+F5" "alt+F11 alt+F11"; do
        read -r on off <<<"$keys"
        xdotool windowactivate --sync "$win" key "$on"
        frame_geometry >/dev/null
        extents=$(xprop -id "$win" _NET_FRAME_EXTENTS | sed -n 's/.*= //p')
        [ "$extents" = "0, 0, 0, 0" ] || fail "after $on the frame kept its margins ($extents)"
        xdotool windowactivate --sync "$win" key "$off"
        frame=$(frame_geometry)
        read -r x y _ _ <<<"$frame"
        [ "$x $y" = "$mx $my" ] || fail "after $keys the frame is at $x,$y, not where it was dragged ($mx,$my)"
    done
    echo "dragged to $mx,$my; it stayed there through maximise and full screen"
    exit 0
fi

start_x
start_app
read -r x y w h < <(geometry "$win")
read -r sx sy sw sh <<<"${place[TForm1]}"
[ "$w $h" = "$sw $sh" ] || fail "client area is ${w}x$h, not ${sw}x$sh"
[ "$x $y" = "$sx $sy" ] || fail "window is at $x,$y, not $sx,$sy"
# The application icon reaches the window manager in each of its sizes.
icons=$(xprop -id "$win" _NET_WM_ICON)
for size in "${icon_sizes[@]}"; do
    grep -q "Icon ($size x $size):" <<<"$icons" || fail "the window's icon lacks its $size pixel image"
done

case $case_name in
picture)
    render_reference
    throw_by_mouse
    expect_reference ""
    cp "$tmp/shot.png" "$work/window.png"
    echo "picture identical; window screenshot in $work/window.png"
    ;;
keyboard)
    render_reference
    # What a window manager does for a new window; no window manager runs here.
    xdotool windowfocus --sync "$win"
    type_fields 20 45 30 3
    xdotool key Tab space Tab space
    expect_reference ""
    echo "keyboard alone: result and picture identical to the in-process rendering"
    ;;
error-escape)
    click_edit1
    type_fields abc
    click_button1
    wait_report "$(basename "$ballthrow")"
    xdotool key Escape
    wait_exit
    [ "$rc" = 0 ] || fail "exit code $rc after Escape, not 0"
    echo "error report shown; Escape ended the program with exit code 0"
    ;;
error-ok)
    render_reference
    click_edit1
    type_fields abc
    click_button1
    wait_report "$(basename "$ballthrow")"
    xdotool key Return
    wait_report_gone "$(basename "$ballthrow")"
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended after OK"
    throw_by_mouse
    expect_reference " after OK"
    echo "OK kept the program running; the next presses worked"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
