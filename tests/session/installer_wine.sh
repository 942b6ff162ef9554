# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer's cases that need a running program, a later version or another screen
# density; sourced by tests/realwindow_wine.sh, whose helpers (start_app, run_setup,
# expect_installed, uninstall, ...) they use. NEXT_SETUP is the installer of a later
# version of the same tree (cross/run windows-gui builds it from a copy with the minor
# version raised); the cases that need it fail without it.
#
#   installer-running  an update (/S) while the installed program runs fails with a
#                      non-zero exit code and replaces nothing; so does a silent uninstall;
#                      once the program is closed, the update installs the later program
#   installer-pages    the same page by page: the installer asks to close the program, and
#                      Retry, once it is closed, goes on and installs the update
#   installer-move     an update into another folder (/D= through cmd, with blanks) while
#                      the program runs from the first fails and leaves it; once closed, the
#                      first folder's own uninstaller removes it: one installation is left
#   installer-clean    installing and uninstalling in either mode and folder leaves the
#                      registry (reg export) and the file tree as they were
#   installer-russian  on a Russian system the Start-menu entry and the Apps entry carry the
#                      Russian name
#   dpi                at 96, 120, 144 and 192 dpi: the window is the layout at the whole
#                      scale the program rounds to, every field and button keeps its four
#                      edges, and the picture is the Linux rendering scaled by that number,
#                      each of its pixels an even block
# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # realwindow_wine.sh's variables, and installer_cases for it

installer_cases=(installer-running installer-pages installer-move installer-clean installer-russian dpi)

next_setup() {
    [ -f "${NEXT_SETUP:-}" ] || fail "NEXT_SETUP names no installer of a later version (${NEXT_SETUP:-unset})"
    next_version=$(basename "$NEXT_SETUP") next_version=${next_version#ballthrow-} next_version=${next_version%-setup.exe}
    next_exe=$(dirname "$NEXT_SETUP")/ballthrow.exe
    [ "$next_version" != "$version" ] && [ -f "$next_exe" ] ||
        fail "NEXT_SETUP ($NEXT_SETUP) is not a later version with its ballthrow.exe beside it"
}

# Runs LINE as a batch file does, so that the quoting is Windows' own, and sets `status`
# to its exit code.
win_cmd() { # line
    local dir
    dir=$(unix 'C:\ballthrow-setup')
    mkdir -p "$dir"
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$dir/run.bat"
    status=0
    timeout 120 "$wine" cmd /c 'C:\ballthrow-setup\run.bat' || status=$?
    [ "$status" != 124 ] || fail "$1 did not end within 120 s"
}

# Runs SETUP with the command line ARGUMENTS, and sets `status` to its exit code.
setup_status() { # setup arguments
    mkdir -p "$(unix 'C:\ballthrow-setup')"
    cp "$1" "$(unix 'C:\ballthrow-setup')/"
    win_cmd "C:\\ballthrow-setup\\$(basename "$1") $2"
}

# The installation in DIR holds the program PROGRAM, the entry under ROOT names VERSION.
expect_program() { # dir root program version
    cmp -s "$(unix "$1")/ballthrow.exe" "$3" || fail "$1\\ballthrow.exe is not the program of $4"
    [ "$(entry "$2" DisplayVersion)" = "$4" ] ||
        fail "Add/Remove Programs ($2) shows version \"$(entry "$2" DisplayVersion)\", not $4"
}

case_installer_running() {
    next_setup
    no_installation
    run_setup '/S /AllUsers'
    start_app "$all_dir\\ballthrow.exe"
    setup_status "$NEXT_SETUP" '/S /AllUsers'
    [ "$status" != 0 ] || fail "the update over a running program exited with 0"
    expect_program "$all_dir" HKLM "$exe" "$version"
    echo "  the update over the running program: exit code $status, $version kept"
    # The entry's own silent uninstall runs from a copy of itself, so its exit code is the
    # copy's start; run in place (_?=), the uninstaller's own tells.
    win_cmd "$(entry HKLM QuietUninstallString)"
    win_cmd "\"$all_dir\\uninstall.exe\" /AllUsers /S _?=$all_dir"
    [ "$status" != 0 ] || fail "the uninstaller run in place beside the running program exited with 0"
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended during the uninstall"
    expect_installed "$all_dir" HKLM "$menu_all"
    expect_program "$all_dir" HKLM "$exe" "$version"
    echo "  the uninstall beside the running program: exit code $status, nothing removed"
    stop_app
    setup_status "$NEXT_SETUP" '/S /AllUsers'
    [ "$status" = 0 ] || fail "the update with the program closed exited with $status"
    timeout 60 "$wineserver" -w
    version=$next_version expect_installed "$all_dir" HKLM "$menu_all"
    expect_program "$all_dir" HKLM "$next_exe" "$next_version"
    version=$next_version uninstall HKLM "$all_dir" "$menu_all"
}

case_installer_pages() {
    local setup_pid installer question
    next_setup
    no_installation
    run_setup '/S /AllUsers'
    start_app "$all_dir\\ballthrow.exe"
    "$wine" "$NEXT_SETUP" /AllUsers >"$tmp/setup.log" 2>&1 &
    setup_pid=$!
    # Page by page (the licence, for whom, the folder) until the installer asks.
    next_pages "$menu_name $next_version" "is running from"
    expect_program "$all_dir" HKLM "$exe" "$version"
    stop_app_only
    xdotool windowfocus "$question" key Return # Retry, the default answer
    wait_text "$installer" Completed
    xdotool windowfocus "$installer" key Return # Close
    status=0
    timeout 60 tail --pid="$setup_pid" -f /dev/null || fail "the installer did not end after Close"
    wait "$setup_pid" || status=$?
    [ "$status" = 0 ] || fail "the installer, page by page, exited with $status"
    timeout 60 "$wineserver" -w
    expect_program "$all_dir" HKLM "$next_exe" "$next_version"
    echo "  asked to close the running program; Retry, once it was closed, installed $next_version"
    version=$next_version uninstall HKLM "$all_dir" "$menu_all"
}

# Ends the program alone, leaving the rest of wine (the installer) running.
stop_app_only() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=''
}

# Presses Return in the installer's window titled TITLE... (its default button: Next,
# Install) until a second window of that title opens, the question, and shows TEXT (at
# most 10 pages). Sets `installer` to the installer's window, `question` to the question's.
next_pages() { # title text
    local i windows
    for i in $(seq 10); do
        mapfile -t windows < <(timeout 60 xdotool search --sync --onlyvisible --name "^$1")
        [ ${#windows[@]} -gt 0 ] || fail "no installer window \"$1\""
        installer=${windows[0]} question=${windows[-1]}
        if [ ${#windows[@]} -gt 1 ]; then
            window_text "$question"
            grep -qiF "$2" "$tmp/window.txt" && return 0
        fi
        xdotool windowfocus "$installer" key Return
        sleep 1
    done
    fail "the installer never asked \"$2\" (see $work/no-text.png): $(cat "$tmp/window.txt" 2>/dev/null)"
}

# What window WIN shows, by OCR, in $tmp/window.txt; its screenshot in $work/no-text.png.
window_text() { # win
    import -window "$1" "$work/no-text.png"
    convert "$work/no-text.png" -resize 300% "$tmp/window-ocr.png"
    tesseract "$tmp/window-ocr.png" - -l eng 2>/dev/null | tr '\n' ' ' >"$tmp/window.txt"
}

# Waits (at most 30 s) until window WIN shows TEXT.
wait_text() { # win text
    local i
    for i in $(seq 30); do
        window_text "$1"
        grep -qiF "$2" "$tmp/window.txt" && return 0
        sleep 1
    done
    fail "the installer never showed \"$2\" (see $work/no-text.png): $(cat "$tmp/window.txt")"
}

case_installer_move() {
    local first='C:\Some Folder With Spaces' second='C:\Other Folder'
    next_setup
    no_installation
    run_setup "/S /AllUsers /D=$first"
    start_app "$first\\ballthrow.exe"
    setup_status "$NEXT_SETUP" "/S /AllUsers /D=$second"
    [ "$status" != 0 ] || fail "the update into another folder exited with 0 while the program ran from the first"
    expect_installed "$first" HKLM "$menu_all"
    expect_program "$first" HKLM "$exe" "$version"
    stop_app
    setup_status "$NEXT_SETUP" "/S /AllUsers /D=$second"
    [ "$status" = 0 ] || fail "the update into another folder exited with $status"
    timeout 60 "$wineserver" -w
    [ ! -e "$(unix "$first")" ] || fail "the update into $second left $first: $(ls "$(unix "$first")")"
    version=$next_version expect_installed "$second" HKLM "$menu_all"
    expect_program "$second" HKLM "$next_exe" "$next_version"
    echo "  $first removed by its own uninstaller, $next_version in $second"
    version=$next_version uninstall HKLM "$second" "$menu_all"
}

# What the registry and the file tree hold, wine's own changing parts left out: the
# registry's Software keys of the machine and the user, without the time stamps wine
# writes, and every file and folder of the C: drive outside wine's Windows folder, the
# temporary folders and the copy of the installer run_setup makes.
snapshot() { # file
    local root
    : >"$1"
    mkdir -p "$(unix 'C:\ballthrow-setup')"
    for root in HKLM HKCU; do
        "$wine" reg export "$root\\Software" 'C:\ballthrow-setup\snapshot.reg' /y >"$tmp/reg.log" 2>&1 ||
            fail "reg export $root\\Software failed: $(cat "$tmp/reg.log")"
        iconv -f UTF-16LE -t UTF-8 "$(unix 'C:\ballthrow-setup\snapshot.reg')" | tr -d '\r' |
            sed '/^#time=/d; /^\[.*\] [0-9]*$/s/ [0-9]*$//' >>"$1"
    done
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path ./ballthrow-setup -prune \
        -o -path './users/*/Temp' -prune -o -path './users/*/AppData/Local/Temp' -prune -o -print) | sort >>"$1"
}

case_installer_clean() {
    no_installation
    # Windows always has the user's Uninstall key; a new wine prefix makes it at the first
    # installation for the current user, which must not count as left behind.
    "$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f >/dev/null
    timeout 60 "$wineserver" -w
    snapshot "$tmp/before.txt"
    run_setup '/S /AllUsers'
    uninstall HKLM "$all_dir" "$menu_all"
    run_setup '/S /CurrentUser'
    uninstall HKCU "$user_dir" "$menu_user"
    run_setup '/S /CurrentUser /D=C:\Tools\Ball Throw'
    uninstall HKCU 'C:\Tools\Ball Throw' "$menu_user"
    timeout 60 "$wineserver" -w
    snapshot "$tmp/after.txt"
    diff -u "$tmp/before.txt" "$tmp/after.txt" >"$tmp/clean.diff" ||
        fail "installing and uninstalling changed the registry or the files: $(cat "$tmp/clean.diff")"
    echo "  $(wc -l <"$tmp/after.txt") registry lines and files, the same before and after"
}

case_installer_russian() {
    local menu_name=${names[0419]}
    no_installation
    LC_ALL=ru_RU.UTF-8 run_setup '/S /AllUsers'
    expect_installed "$all_dir" HKLM "$menu_all"
    [ ! -e "$menu_all/${names[0409]}.lnk" ] || fail "the Russian installation made an English Start-menu entry too"
    # Removed whatever the language of the removal.
    uninstall HKLM "$all_dir" "$menu_all"
}

# The screen density wine gives its programs (Control Panel, Display: 100 % is 96).
log_pixels() { # dpi
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    "$wineserver" -k 2>/dev/null || true
    timeout 60 "$wineserver" -w
}

# The colour of the pixel X,Y of IMAGE.
pixel() { # image x y
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}

# The middle of each side of CONTROL (its place at 96 dpi), scaled by SCALE: "X Y" a line.
edge_points() { # control scale
    local x y w h s=$2
    read -r x y w h <<<"${unscaled[$1]}"
    printf '%s %s\n' $(((x + w / 2) * s)) $((y * s)) \
        $(((x + w / 2) * s)) $(((y + h) * s - 1)) \
        $((x * s)) $(((y + h / 2) * s)) \
        $(((x + w) * s - 1)) $(((y + h / 2) * s))
}

# The first field or button of the window in IMAGE (at SCALE, HEIGHT pixels high) that has
# no edge in the middle of a side, and where; nothing when each has all four. The window's
# background is its bottom left pixel.
missing_edge() { # image scale height
    local name point x y px background
    background=$(pixel "$1" 0 $(($3 - 1)))
    for name in Edit1 Edit2 Edit3 Edit4 Button1 Button2; do
        [ -n "${unscaled[$name]:-}" ] || { echo "the layout names no $name"; return 0; }
        while read -r point; do
            read -r x y <<<"$point"
            px=$(pixel "$1" "$x" "$y")
            if [ -z "$px" ] || [ "$px" = "$background" ]; then
                echo "$name has no edge at $x,$y (${px:-no pixel}, the background's)"
                return 0
            fi
        done < <(edge_points "$name" "$2")
    done
}

# Waits (at most 15 s) until the window's picture (Image1, in `place` scaled) is the Linux
# rendering scaled SCALE times: every pixel of it an even SCALE × SCALE block, and those
# equal to the rendering outside the label cells. Keeps the screenshot in $tmp/shot.png.
wait_picture_scaled() { # what scale
    local cells ae='' even='' w h
    mapfile -t cells < <(label_cells)
    convert "$tmp/picture.png" "${cells[@]}" "$tmp/picture-cells.png"
    read -r w h <<<"$(identify -format '%w %h' "$tmp/picture.png")"
    control Image1
    for _ in $(seq 30); do
        import -window "$win" "$tmp/shot.png"
        convert "$tmp/shot.png" -crop "${cw}x$ch+$cx+$cy" +repage "$tmp/shot-crop.png"
        convert "$tmp/shot-crop.png" -sample "${w}x$h!" "$tmp/shot-1x.png"
        convert "$tmp/shot-1x.png" -sample "${cw}x$ch!" "$tmp/shot-blocks.png"
        even=$(compare -metric AE "$tmp/shot-crop.png" "$tmp/shot-blocks.png" null: 2>&1) || true
        convert "$tmp/shot-1x.png" "${cells[@]}" "$tmp/shot-cells.png"
        ae=$(compare -metric AE "$tmp/picture-cells.png" "$tmp/shot-cells.png" "$tmp/diff.png" 2>&1) || true
        [ "$even $ae" = "0 0" ] && return 0
        sleep 0.5
    done
    cp "$tmp/shot.png" "$tmp/diff.png" "$work/" 2>/dev/null || true
    fail "$1: $even pixels of the picture are not in even $2 × $2 blocks, $ae differ from the Linux rendering outside the label cells (see $work)"
}

case_dpi() {
    local dpi scale name p96 shot i edge_fault got
    declare -A unscaled
    for name in "${!place[@]}"; do unscaled[$name]=${place[$name]}; done
    # A screen the window fits at twice its size, so that it opens where it does at 1×.
    start_x 2560x1600
    trap 'stop_app; log_pixels 96; kill "$xvfb_pid"' EXIT
    render_reference "${throw_values[@]}"
    for dpi in 96 120 144 192; do
        # The whole scale the program rounds to: the nearest, halves up.
        scale=$(((dpi * 2 + 96) / 192))
        log_pixels "$dpi"
        for name in "${!unscaled[@]}"; do
            read -r -a p96 <<<"${unscaled[$name]}"
            # shellcheck disable=SC2004 # place is realwindow_wine.sh's associative array
            place[$name]="$((p96[0] * scale)) $((p96[1] * scale)) $((p96[2] * scale)) $((p96[3] * scale))"
        done
        start_app
        check_window
        shot=$work/window-wine-$dpi.png
        # Every field and button keeps its edges: the outermost pixel in the middle of each
        # side is not the window's background (the style draws frames a device pixel wide
        # at any scale). Waits (at most 15 s) for the window to be painted so.
        for _ in $(seq 30); do
            import -window "$win" "$shot"
            edge_fault=$(missing_edge "$shot" "$scale" "$ch")
            [ -z "$edge_fault" ] && break
            sleep 0.5
        done
        [ -z "$edge_fault" ] || fail "$dpi dpi: $edge_fault (see $shot)"
        throw "${throw_values[@]}"
        wait_picture_scaled "$dpi dpi" "$scale"
        cp "$tmp/shot.png" "$shot"
        # The fields show what was typed into them.
        for i in "${!throw_values[@]}"; do
            name=Edit$((i + 1))
            got=$(read_field "$shot" "$name" $((3 * scale)))
            [ "$got" = "${throw_values[i]}" ] || fail "$dpi dpi: $name shows \"$got\" (OCR), not the \"${throw_values[i]}\" typed (see $shot)"
        done
        echo "  $dpi dpi: scale $scale, client area ${cw}x$ch of the picture; every field and button with its edges, and showing what was typed"
        stop_app
    done
}
