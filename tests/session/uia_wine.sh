#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows screen reader is sent: the Windows program under wine, as a real window on
# a private Xvfb, in a wine prefix of its own whose system folder holds a stand-in
# UIAutomationCore.dll (uia_standin.c, built here with MinGW-w64, never shipped). The
# stand-in answers that a client listens and logs each UI Automation event the program's
# providers raise; uia_client.c asks the window for its provider first, as a reader does
# when the window comes to the front. The window is driven from the keyboard (xdotool),
# and the notifications logged are compared with a table, one row per step.
#
#   uia_wine.sh BALLTHROW.EXE REFERENCE_TOOL WORKDIR
#
# The log of the whole run is kept as WORKDIR/uia.log. Exits 77 when wine, the cross
# compiler, Xvfb or the X tools are missing. Every wait is bounded; the program, wine and
# Xvfb are ended on every way out.
set -euo pipefail
# xdotool matches the Russian caption as UTF-8 only in a UTF-8 locale, and wine passes the
# caption on to the client as UTF-16 from it.
export LC_ALL=C.UTF-8

[ $# -eq 3 ] || { echo "usage: uia_wine.sh BALLTHROW.EXE REFERENCE_TOOL WORKDIR" >&2; exit 2; }
[ -f "$1" ] || { echo "uia_wine.sh: no file $1" >&2; exit 2; }
mkdir -p "$3"
exe=$(realpath "$1") reference=$2 work=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
caption='Бросание мяча в стенку'
title=$(basename "$exe" .exe) # the error report's: the executable's name

# What a reader is sent at each step, as the stand-in logs it: where the focus is when it
# comes (the focus does not move for it) | the element that raises the notification | the
# text to be said (\n a line break). Each is of kind Other; its processing is the one the
# Qt inside the program gives: All (each said in turn) for Qt 6.8's announcements,
# ImportantMostRecent for the value changes Qt 6.4 is sent instead.
table=$(cat <<TABLE
20 45 30 3, Tab, Space on "Бросок" | Бросок | L= 7,921 м перелет | L= 7,921 м перелет
Tab, Space on "Траектория" | Траектория | Рисунок «Траектория полёта» | Рисунок «Траектория полёта». Траектория поднимается до 10,2 м над отметкой 20,4 м, пересекает стенку на высоте 7,9 м, ниже её верха (9 м), уходит за правый край рисунка на высоте 1,3 м.
Shift+Tab, Space on "Бросок" again | Бросок | L= 7,921 м перелет | L= 7,921 м перелет
abc in V0, Space on "Бросок" | OK | $title | "abc" is an invalid float.\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.
TABLE
)

# The real-window tests' helpers.
# shellcheck source=realwindow_common.sh
. "$here/realwindow_common.sh"
cc=x86_64-w64-mingw32-gcc-posix
wine_session "$work" "$cc"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;uiautomationcore=n"
# shellcheck disable=SC2034 # read by the real-window tests' helpers
limit=(timeout 300)
# shellcheck disable=SC2034 # read by their click and type helpers
click_pause=0.3 type_delay=20

echo "--- the stand-in UIAutomationCore.dll and the client"
flags=(-std=c11 -O2 -Wall -Wextra -Wpedantic -Werror -static-libgcc)
"$cc" "${flags[@]}" -shared -o "$tmp/UIAutomationCore.dll" "$here/uia_standin.c" -loleaut32
"$cc" "${flags[@]}" -o "$tmp/uia_client.exe" "$here/uia_client.c" -lshell32

read_layout "$reference"
start_x

# The prefix, made once (about 15 s); the stand-in replaces wine's own DLL of that name in
# its system folder, where Qt loads it from.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 120 "$wine" wineboot -i >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log" >&2; exit 1; }
    timeout 120 "$wineserver" -w
fi
system32=$WINEPREFIX/drive_c/windows/system32
find "$system32" -maxdepth 1 -iname uiautomationcore.dll -delete
cp "$tmp/UIAutomationCore.dll" "$system32/"
# The Russian regional setting: the decimal comma.
"$wine" reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d , /f >/dev/null
"$wine" reg add 'HKCU\Control Panel\International' /v sThousand /t REG_SZ /d ' ' /f >/dev/null
timeout 60 "$wineserver" -w

log=$tmp/uia.log
: >"$log"
BALLTHROW_UIA_LOG=$("$wine" winepath -w "$log" 2>/dev/null | tr -d '\r')
export BALLTHROW_UIA_LOG

# Waits (at most 10 s) until the log holds more than COUNT lines of KIND; WHAT names the
# step for the failure.
wait_logged() { # kind count what
    local _
    for _ in $(seq 100); do
        [ "$(grep -c "^$1"$'\t' "$log")" -gt "$2" ] && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "$3: the program ended"
        sleep 0.1
    done
    echo "--- the log:" >&2
    cat "$log" >&2
    fail "$3: no $1 was raised"
}
notifications() { grep -c $'^notification\t' "$log" || true; }

echo "--- the program, and a client asking its window for its provider"
"$wine" "$exe" >"$tmp/app.log" 2>&1 &
app_pid=$!
win=$(timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) || true
[ -n "$win" ] || fail "no window captioned \"$caption\""
timeout 60 "$wine" "$tmp/uia_client.exe" "$caption" || fail "the client could not ask the window"
wait_logged root 0 "the client's request"
echo "  the client was given the provider of \"$(sed -n $'s/^root\t//p' "$log" | head -n1)\""

# Each step's keys, in the table's order.
step_keys() { # row
    case $1 in
    0) click_on Edit1
       type_fields 20 45 30 3
       xdotool key Tab space ;;
    1) xdotool key Tab space ;;
    2) xdotool key shift+Tab space ;;
    3) click_on Edit1
       type_fields abc
       xdotool key Tab Tab Tab Tab space ;;
    esac
}
mapfile -t rows <<<"$table"
for row in "${!rows[@]}"; do
    step=${rows[$row]%% | *}
    before=$(notifications)
    step_keys "$row"
    wait_logged notification "$before" "$step"
    echo "  $step: $(grep $'^notification\t' "$log" | tail -n1 | cut -f5)"
done
wait_report "$title"
xdotool key Escape
wait_exit
cp "$log" "$work/uia.log"

# Every notification of the run, in order, as the table has them, and no other; each with
# the element that last had the focus before it, and no activity id.
qt=$(grep -a -o -m 1 -E 'Qt [0-9]+\.[0-9.]+ \(' "$exe") || fail "$exe names no Qt version"
qt=${qt%%$'\n'*} && qt=${qt#Qt } && qt=${qt% (}
processing=All
[ "$(printf '%s\n' "$qt" 6.8 | sort -V | head -n 1)" = 6.8 ] || processing=ImportantMostRecent
want=$(sed "s/ | /\t/g; s/^[^\t]*\t//; s/\$/\tOther\t$processing\t/" <<<"$table")
got=$(awk -F '\t' -v OFS='\t' '
    $1 == "event" && $2 == "AutomationFocusChanged" { focus = $3 }
    $1 == "notification" { print focus, $2, $5, $3, $4, $6 }' "$log")
if [ "$got" != "$want" ]; then
    diff <(echo "$want") <(echo "$got") >&2 || true
    fail "the notifications are not the table's (< the table, > the log; the whole log in $work/uia.log)"
fi
echo "PASS: $(wc -l <<<"$got") notifications, as the table has them"
