#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under wine as a real window on a private Xvfb, driven as a person
# would with the mouse and the keyboard (xdotool), checked from screenshots (ImageMagick)
# against what the Linux program renders in-process for the same presses.
#
#   realwindow_wine.sh BALLTHROW.EXE SETUP.EXE REFERENCE_TOOL WORKDIR [CASE...]
#
# CASE (all by default):
#   window        the caption and the 684 x 406 client area
#   picture       20 45 30 3 typed with Tab between the fields, both buttons clicked: the
#                 picture equals the Linux rendering outside the cells of its tick labels,
#                 and the captions L and the verdict read as in the Linux rendering
#   decimal-ru    the Russian regional setting (decimal comma): "30,5" is a number
#   decimal-en    the English one (decimal point): "30,5" brings the error report
#   error-escape  "abc": the error report, and Escape ends the program with exit code 0
#   error-ok      the same report answered with OK: the program goes on, and the next
#                 presses show what the Linux rendering shows
#   installer     the installer's /S installs, the installed program starts from the
#                 Start-menu entry's target, the uninstaller's /S removes it all again
# Exits 77 when wine, Xvfb or the X tools are missing. Every wait is bounded; the program,
# wine and Xvfb are ended on every way out.
set -euo pipefail
# xdotool matches the Russian caption as UTF-8 only in a UTF-8 locale; C.UTF-8 is always there.
export LC_ALL=C.UTF-8

[ $# -ge 4 ] || { echo "usage: realwindow_wine.sh BALLTHROW.EXE SETUP.EXE REFERENCE_TOOL WORKDIR [CASE...]" >&2; exit 2; }
mkdir -p "$4"
exe=$(realpath "$1") setup=$(realpath "$2") reference=$3 work=$(realpath "$4")
shift 4
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(window picture decimal-ru decimal-en error-escape error-ok installer)
caption='Бросание мяча в стенку'
ui=$(dirname "$(realpath "$0")")/../src/unit1/unit1.ui

wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
for tool in "$wine" "$wineserver" Xvfb xdotool xwininfo import compare convert tesseract; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed" >&2; exit 77; }
done
export WINEPREFIX=${WINEPREFIX:-$work/wine} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

tmp=$(mktemp -d "$work/run.XXXXXX")
xvfb_pid='' app_pid=''
cleanup() {
    set +e
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && { kill "$xvfb_pid"; wait "$xvfb_pid"; } 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
# Should this script be killed outright, Xvfb still ends by itself.
limit=(timeout 600)

fail() { echo "FAIL: $*" >&2; return 1; }

# A display of our own; Xvfb picks a free number and tells it through the descriptor.
"${limit[@]}" Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 -dpi 96 \
    3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for i in $(seq 100); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$tmp/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"

# A wine prefix of its own, made once (about 15 s).
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 120 "$wine" wineboot -i >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log" >&2; exit 1; }
    timeout 120 "$wineserver" -w
fi

# The geometry of a control in the window, from the form's layout: "X Y WIDTH HEIGHT".
control() {
    awk -v name="$1" '
        index($0, "name=\"" name "\"") { found = 1; next }
        found && /name="geometry"/ {
            gsub(/<[^>]*>/, " "); k = split($0, f, " ")
            n = 0; for (i = 1; i <= k; i++) if (f[i] ~ /^[0-9]+$/) v[++n] = f[i]
            print v[1], v[2], v[3], v[4]; exit
        }' "$ui"
}
click() { # control
    local x y w h
    read -r x y w h < <(control "$1")
    # wine takes the pointer's move as its own event: a click at once may land where the
    # pointer was, and a click while the last one is handled may be lost.
    xdotool mousemove --window "$win" $((x + w / 2)) $((y + h / 2)) sleep 0.3 click 1 sleep 0.3
}

# The regional setting wine's programs read (GetLocaleInfo): the decimal and the
# thousands separator, as Control Panel stores them for the user.
regional() { # decimal thousands
    "$wine" reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d "$1" /f >/dev/null
    "$wine" reg add 'HKCU\Control Panel\International' /v sThousand /t REG_SZ /d "$2" /f >/dev/null
    timeout 60 "$wineserver" -w
}

# Starts PROGRAM (the one under test unless given) and sets `win` to its main window.
start_app() {
    "$wine" "${1:-$exe}" >"$tmp/app.log" 2>&1 &
    app_pid=$!
    win=$(timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) \
        || fail "no window captioned \"$caption\""
}

# Ends the program and whatever wine still runs.
stop_app() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
    app_pid=''
}

# Waits (at most 10 s) for the program to end; sets `rc` to its exit code.
wait_exit() {
    local i
    for i in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && { fail "the program did not end"; return 1; }
    rc=0
    wait "$app_pid" || rc=$?
    app_pid=''
}

# Replaces the text of the focused field and the ones after it, Tab between them.
type_fields() {
    local first=1 text
    for text in "$@"; do
        [ $first -eq 1 ] || xdotool key Tab
        first=0
        xdotool key ctrl+a
        xdotool type --delay 20 "$text"
    done
}

# Clicks into the first field, types the four values with Tab between the fields, clicks
# "Бросок" and, unless told otherwise, "Траектория".
throw() { # V0 A S H [noplot]
    click Edit1
    type_fields "$1" "$2" "$3" "$4"
    click Button1
    [ "${5:-}" = noplot ] || click Button2
}

# What the same presses show in-process under Linux: $tmp/picture.png and $tmp/window.png;
# in the locale $ref_locale (the decimal separator Qt reads from the environment).
ref_locale=ru_RU.UTF-8
render_reference() { # V0 A S H
    env LC_ALL="$ref_locale" QT_QPA_PLATFORM=offscreen "$reference" "$tmp/picture.png" "$tmp/window.png" "$@" \
        || fail "the in-process rendering failed"
}

# The picture's tick labels come in the platform's font, which differs between wine and
# Linux; their cells are painted over in both images. The labels stand right of each tick
# on the axis and above each tick on the left edge (the plot's TextOut positions).
label_cells() {
    local n cells=()
    for n in 50 100 150 200 250 300 350 400; do cells+=(-draw "rectangle $((n + 7)),180 $((n + 7 + 26)),199"); done
    for n in 50 100 150; do cells+=(-draw "rectangle 0,$((180 - n)) 26,$((180 - n + 19))"); done
    printf '%s\n' -fill magenta "${cells[@]}"
}

# Waits (at most 15 s) until the window's picture equals the reference's outside the label
# cells; keeps the last screenshot in $tmp/shot.png.
wait_picture() { # what
    local cells ae i x y w h
    mapfile -t cells < <(label_cells)
    read -r x y w h < <(control Image1)
    convert "$tmp/picture.png" "${cells[@]}" "$tmp/picture-cells.png"
    for i in $(seq 30); do
        import -window "$win" "$tmp/shot.png"
        convert "$tmp/shot.png" -crop "${w}x$h+$x+$y" +repage "${cells[@]}" "$tmp/shot-cells.png"
        ae=$(compare -metric AE "$tmp/picture-cells.png" "$tmp/shot-cells.png" "$tmp/diff.png" 2>&1) || true
        [ "$ae" = 0 ] && return 0
        sleep 0.5
    done
    cp "$tmp/shot.png" "$tmp/diff.png" "$tmp/picture.png" "$work/" 2>/dev/null || true
    fail "$1: $ae pixels of the picture differ from the Linux rendering outside the label cells (see $work)"
}

# The text of LABEL's caption in IMAGE, read by OCR (tesseract) from the region the form
# gives it: numbers as English text limited to what a number shows, words as Russian.
read_caption() { # image label
    local x y w h lang=rus chars=()
    read -r x y w h < <(control "$2")
    [ "$2" = Label10 ] && lang=eng chars=(-c tessedit_char_whitelist=0123456789,.-E)
    # The label grows with its text; 100 pixels hold any L and verdict, and nothing else.
    convert "$1" -crop "100x$h+$x+$y" +repage -colorspace gray -resize 400% -bordercolor white -border 20 "$tmp/ocr.png"
    tesseract "$tmp/ocr.png" - -l "$lang" --psm 7 "${chars[@]}" 2>/dev/null | tr -d '\f' | sed '/^[[:space:]]*$/d'
}

# The captions L and the verdict read the same in the window (in wine's font) as in the
# Linux rendering of the same presses (DejaVu Sans), and as the case expects. The fonts
# differ, so the pixels cannot be compared; OCR reads both.
expect_captions() { # what L verdict
    local label want got ref
    for label in Label10 Label12; do
        want=$2
        [ "$label" = Label12 ] && want=$3
        got=$(read_caption "$tmp/shot.png" "$label")
        ref=$(read_caption "$tmp/window.png" "$label")
        [ -n "$want" ] && [ "$got" = "$want" ] && [ "$ref" = "$want" ] ||
            { fail "$1: $label reads \"$got\" in the window and \"$ref\" in the Linux rendering, not \"$want\""; return 1; }
    done
    echo "  the captions read \"$2\" and \"$3\" (OCR), as in the Linux rendering"
}

check_window() {
    local x y w h
    read -r x y w h < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                                   /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
    [ "$w $h" = "684 406" ] || { fail "client area is ${w}x$h, not 684x406"; return 1; }
    echo "  \"$caption\", client area 684x406 at $x,$y"
}

# Waits (at most 10 s) for the error report, whose title is the executable's name.
wait_report() {
    report=$(timeout 10 xdotool search --sync --onlyvisible --name "^ballthrow\$" | head -n1) \
        || { fail "no error report appeared"; return 1; }
    xdotool windowactivate --sync "$report" 2>/dev/null || xdotool windowfocus --sync "$report"
}
report_gone() {
    local i
    for i in $(seq 40); do
        xdotool search --onlyvisible --name "^ballthrow\$" >/dev/null || return 0
        sleep 0.25
    done
    fail "the error report stayed"
}

# The cases. Each starts from a fresh program and the Russian regional setting.
case_window() {
    start_app && check_window || return 1
    import -window "$win" "$work/window-wine.png"
}

case_picture() {
    render_reference 20 45 30 3 && start_app && check_window || return 1
    throw 20 45 30 3
    wait_picture "20 45 30 3" && expect_captions "20 45 30 3" 7,921 перелет || return 1
    cp "$tmp/shot.png" "$work/window-wine.png"
}

case_decimal_ru() {
    start_app || return 1
    throw 20 45 30,5 3
    sleep 2
    if xdotool search --onlyvisible --name "^ballthrow\$" >/dev/null; then
        fail "\"30,5\" was rejected under the Russian regional setting"
        return 1
    fi
    # What Linux shows for the same presses under a Russian locale.
    ref_locale=ru_RU.UTF-8 render_reference 20 45 30,5 3 || return 1
    wait_picture "20 45 30,5 3" && expect_captions "20 45 30,5 3" "$(read_caption "$tmp/window.png" Label10)" перелет
}

case_decimal_en() {
    regional . , && start_app || return 1
    throw 20 45 30,5 3 noplot
    wait_report || { fail "\"30,5\" was accepted under the English regional setting"; return 1; }
    xdotool key Return
    report_gone || return 1
    kill -0 "$app_pid" 2>/dev/null || { fail "the program ended after OK"; return 1; }
}

case_error_escape() {
    start_app || return 1
    click Edit1
    type_fields abc
    click Button1
    wait_report || return 1
    xdotool key Escape
    wait_exit || return 1
    [ "$rc" = 0 ] || { fail "exit code $rc after Escape, not 0"; return 1; }
}

case_error_ok() {
    render_reference 20 45 30 3 && start_app || return 1
    click Edit1
    type_fields abc
    click Button1
    wait_report || return 1
    xdotool key Return
    report_gone || return 1
    kill -0 "$app_pid" 2>/dev/null || { fail "the program ended after OK"; return 1; }
    throw 20 45 30 3
    wait_picture "after OK" && expect_captions "after OK" 7,921 перелет
}

case_installer() {
    local dir='C:\Program Files\ballthrow' key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ballthrow'
    local unix_dir menu version
    timeout 120 "$wine" "$setup" /S || { fail "the installer failed"; return 1; }
    timeout 60 "$wineserver" -w
    unix_dir=$("$wine" winepath -u "$dir" 2>/dev/null | tr -d '\r')
    menu=$("$wine" winepath -u 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs' 2>/dev/null | tr -d '\r')
    for f in ballthrow.exe README.txt LICENSE.txt uninstall.exe; do
        [ -f "$unix_dir/$f" ] || { fail "the installer did not install $f into $dir"; return 1; }
    done
    [ -f "$menu/ballthrow.lnk" ] || { fail "no Start-menu entry"; return 1; }
    version=$("$wine" reg query "$key" /v DisplayVersion 2>/dev/null | tr -d '\r' | awk '/DisplayVersion/ {print $NF}')
    [ -n "$version" ] && [[ "$(basename "$setup")" == "ballthrow-$version-setup.exe" ]] ||
        { fail "Add/Remove Programs shows version \"$version\""; return 1; }
    echo "  installed into $dir, Start-menu entry, version $version in Add/Remove Programs"
    start_app "$dir\\ballthrow.exe" && check_window || return 1
    stop_app
    timeout 120 "$wine" "$dir\\uninstall.exe" /S || { fail "the uninstaller failed"; return 1; }
    timeout 60 "$wineserver" -w # it runs from a copy of itself, which ends later
    [ ! -e "$unix_dir" ] || { fail "the uninstaller left $dir: $(ls "$unix_dir")"; return 1; }
    [ ! -e "$menu/ballthrow.lnk" ] || { fail "the uninstaller left the Start-menu entry"; return 1; }
    "$wine" reg query "$key" >/dev/null 2>&1 && { fail "the uninstaller left $key"; return 1; }
    echo "  the uninstaller removed it all"
}

passed=0 failed=0
for c in "${cases[@]}"; do
    echo "--- $c"
    regional , ' '
    if "case_${c//-/_}"; then
        passed=$((passed + 1)) && echo "PASS: $c"
    else
        failed=$((failed + 1)) && echo "FAILED: $c"
    fi
    stop_app
done
echo "Windows real-window tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
