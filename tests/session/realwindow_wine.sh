#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows files as Windows shows them: the program under wine as a real window on a
# private Xvfb, driven as a person would with the mouse and the keyboard (xdotool), checked
# from screenshots (ImageMagick) against what the Linux program renders in-process for the
# same presses; its resources as Explorer reads them; the portable zip; the installer in
# both modes.
#
#   realwindow_wine.sh BALLTHROW.EXE ZIP SETUP.EXE REFERENCE_TOOL WORKDIR [CASE...]
#   realwindow_wine.sh --list      the cases, one a line
#
# CASE (all by default):
#   window        the caption, and the client area the built layout gives the window
#   picture       20 45 30 3 typed with Tab between the fields, both buttons clicked: the
#                 picture equals the Linux rendering outside the cells of its tick labels,
#                 and the captions L and the verdict read as in the Linux rendering
#   decimal-ru    the Russian regional setting (decimal comma): "30,5" is a number
#   decimal-en    the English one (decimal point): "30,5" brings the error report
#   error-escape  "abc": the error report, and Escape ends the program with exit code 0
#   error-ok      the same report answered with OK: the program goes on, and the next
#                 presses show what the Linux rendering shows
#   version       the version resource of the program (Properties, Details; Task Manager):
#                 the installer's values, the version of the files' names, and the names
#                 of the program
#   manifest      the program's manifest: common controls 6, asInvoker, the Windows versions
#                 it supports; the installer's: the same versions, DPI-aware, the highest
#                 level the user has
#   zip           the zip holds the tested program, and a README.txt of its own for
#                 Windows users (CRLF, a byte-order mark, short lines, the zip's files)
#   installer     /S installs for all users into Program Files: the files, the Start-menu
#                 entry, the Add/Remove entry with its version and size; the installed
#                 program starts; the uninstaller's /S removes it all again
#   installer-user   the same for the current user (/CurrentUser), the entry in HKCU,
#                 removed by the entry's own QuietUninstallString
#   installer-folder /D= installs into the folder it names, in either mode
#   installer-modes  for the current user and then for all users, and the reverse: one
#                 Start-menu entry and one uninstall entry, for the later mode
#   installer-defines the installer script refuses to build without each define it needs
#   installer-running installer-pages installer-move installer-clean installer-russian dpi
#                 a running program, an update, another folder, what is left, the Russian
#                 names, the screen densities: tests/session/installer_wine.sh (NEXT_SETUP,
#                 the installer of a later version, for the first three)
# Exits 77 when wine, Xvfb or the X tools are missing. Every wait is bounded; the program,
# wine and Xvfb are ended on every way out.
set -euo pipefail
# xdotool matches the Russian caption as UTF-8 only in a UTF-8 locale; C.UTF-8 is always there.
export LC_ALL=C.UTF-8

# The installer's cases with a running program, a later version, another density.
# shellcheck source=installer_wine.sh
. "$(dirname "$(realpath "$0")")/installer_wine.sh"
all_cases=(window picture decimal-ru decimal-en error-escape error-ok version manifest zip
           installer installer-user installer-folder installer-modes installer-defines
           "${installer_cases[@]}")
[ "${1:-}" != --list ] || { printf '%s\n' "${all_cases[@]}"; exit 0; }
[ $# -ge 5 ] || { echo "usage: realwindow_wine.sh BALLTHROW.EXE ZIP SETUP.EXE REFERENCE_TOOL WORKDIR [CASE...]" >&2; exit 2; }
for file in "$1" "$2" "$3" "$4"; do
    [ -f "$file" ] || { echo "realwindow_wine.sh: no file $file" >&2; exit 2; }
done
mkdir -p "$5"
exe=$(realpath "$1")
zip=$(realpath "$2")
setup=$(realpath "$3")
reference=$4
work=$(realpath "$5")
shift 5
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=("${all_cases[@]}")
here=$(dirname "$(realpath "$0")")
nsi=$here/../../resources/ballthrow.nsi
caption='Бросание мяча в стенку'
# The names a menu shows, the desktop entry's, by the language of the version table and
# of the installer that names them: Russian (the caption) and English.
declare -A names
names[0419]=$(sed -n 's/^Name\[ru\]=//p' "$here/../../resources/ballthrow.desktop")
names[0409]=$(sed -n 's/^Name=//p' "$here/../../resources/ballthrow.desktop")
[ "${names[0419]}" = "$caption" ] && [ -n "${names[0409]}" ] ||
    { echo "resources/ballthrow.desktop: no Name, or Name[ru] is not \"$caption\"" >&2; exit 2; }
# The installer under this script's locale (C) speaks English.
menu_name=${names[0409]}
title=$(basename "$exe" .exe) # the error report's: the executable's name
version=$(basename "$setup")
version=${version#ballthrow-} version=${version%-setup.exe}

# What the exercise shows for the throw the cases make, under the Russian regional setting.
throw_values=(20 45 30 3) throw_L=7,921 throw_verdict=перелет
# The ids of the Windows versions the program and the installer declare (Microsoft's
# manifest GUIDs): Windows 10 and 11, 8.1, 8, 7.
supported_os=(8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a 1f676c76-80e1-4239-95bb-83d0f6d0da78
              4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 35138b9a-5d96-4fbd-8e2d-a2440225f93a)

. "$here/realwindow_common.sh"
windres=x86_64-w64-mingw32-windres
wine_session "$work" import compare convert tesseract "$windres" wrestool makensis cmake
export WINEPREFIX=${WINEPREFIX:-$work/wine} WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Should this script be killed outright, Xvfb still ends by itself.
limit=(timeout 900)
click_pause=0.3 type_delay=20

read_layout "$reference"
mapfile -t tick_labels < <(QT_QPA_PLATFORM=offscreen "$reference" --ticks 2>/dev/null)
[ ${#tick_labels[@]} -gt 0 ] || fail "$reference --ticks printed no tick labels"
start_x

# A wine prefix of its own, made once (about 15 s).
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 120 "$wine" wineboot -i >"$tmp/wineboot.log" 2>&1 || { cat "$tmp/wineboot.log" >&2; exit 1; }
    timeout 120 "$wineserver" -w
fi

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
    win=$(timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n1) || true
    [ -n "$win" ] || fail "no window captioned \"$caption\""
}

# Ends the program and whatever wine still runs.
stop_app() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null || true
    if [ -n "$app_pid" ]; then wait "$app_pid" 2>/dev/null || true; fi
    app_pid=''
}

# Clicks into the first field, types the four values with Tab between the fields, clicks
# "Бросок" and, unless told otherwise, "Траектория".
throw() { # V0 A S H [noplot]
    click_on Edit1
    type_fields "$1" "$2" "$3" "$4"
    click_on Button1
    [ "${5:-}" = noplot ] || click_on Button2
}

# What the same presses show in-process under Linux: $tmp/picture.png and $tmp/window.png,
# in a Russian locale (the decimal separator Qt reads from the environment).
render_reference() { # V0 A S H
    env LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen "$reference" "$tmp/picture.png" "$tmp/window.png" "$@" \
        || fail "the in-process rendering failed"
}

# The picture's tick labels come in the platform's font, which differs between wine and
# Linux; their cells are painted over in both images. A cell starts at the label's corner
# as the plot places it and is large enough for a label in either font.
label_cell=(26 19)
label_cells() {
    local xy x y cells=()
    for xy in "${tick_labels[@]}"; do
        read -r x y <<<"$xy"
        cells+=(-draw "rectangle $x,$y $((x + label_cell[0])),$((y + label_cell[1]))")
    done
    printf '%s\n' -fill magenta "${cells[@]}"
}

# Waits (at most 60 s) until the window's picture equals the reference's outside the label
# cells; keeps the last screenshot in $tmp/shot.png.
wait_picture() { # what
    local cells ae
    mapfile -t cells < <(label_cells)
    control Image1
    convert "$tmp/picture.png" "${cells[@]}" "$tmp/picture-cells.png"
    for _ in $(seq 120); do
        import -window "$win" "$tmp/shot.png"
        convert "$tmp/shot.png" -crop "${cw}x$ch+$cx+$cy" +repage "${cells[@]}" "$tmp/shot-cells.png"
        ae=$(compare -metric AE "$tmp/picture-cells.png" "$tmp/shot-cells.png" "$tmp/diff.png" 2>&1) || true
        [ "$ae" = 0 ] && return 0
        sleep 0.5
    done
    cp "$tmp/shot.png" "$tmp/diff.png" "$tmp/picture.png" "$work/" 2>/dev/null || true
    fail "$1: $ae pixels of the picture differ from the Linux rendering outside the label cells (see $work)"
}

# The one line of text in the region CROP (WxH+X+Y) of IMAGE, read by OCR (tesseract) in
# LANG; a number's characters only, if asked.
ocr() { # image crop lang [number]
    local chars=()
    # shellcheck disable=SC2054 # the comma is one of the characters
    [ -z "${4:-}" ] || chars=(-c tessedit_char_whitelist=0123456789,.-E)
    convert "$1" -crop "$2" +repage -colorspace gray -resize 400% -bordercolor white -border 20 "$tmp/ocr.png"
    tesseract "$tmp/ocr.png" - -l "$3" --psm 7 "${chars[@]}" 2>/dev/null | tr -d '\f' | sed '/^[[:space:]]*$/d'
}

# The text of LABEL's caption in IMAGE, read from the place the layout gives it: numbers as
# English text limited to what a number shows, words as Russian.
read_caption() { # image label
    control "$2"
    # The label grows with its text; 100 pixels hold any L and verdict, and nothing else.
    if [ "$2" = Label10 ]; then ocr "$1" "100x$ch+$cx+$cy" eng number; else ocr "$1" "100x$ch+$cx+$cy" rus; fi
}

# The number FIELD (Edit1 …) shows in IMAGE, inside its frame (INSET pixels wide at most).
read_field() { # image field inset
    control "$2"
    ocr "$1" "$((cw - 2 * $3))x$((ch - 2 * $3))+$((cx + $3))+$((cy + $3))" eng number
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
            fail "$1: $label reads \"$got\" in the window and \"$ref\" in the Linux rendering, not \"$want\""
    done
    echo "  the captions read \"$2\" and \"$3\" (OCR), as in the Linux rendering"
}

check_window() {
    local x y w h
    read -r x y w h <<<"$(geometry "$win")"
    control TForm1
    [ "$w $h" = "$cw $ch" ] || fail "client area is ${w}x$h, not the layout's ${cw}x$ch"
    echo "  \"$caption\", client area ${w}x$h at $x,$y"
}

# --- The resources, read from the built files as Windows reads them ---------------------

# The string values of FILE's version resources (one or one a language), one
# "LANG Name=Value" a line (UTF-8; LANG the four hex digits of its table's language), then
# "Block=" (each string table's language and code page) and "Translation=" (each pair
# Explorer looks a table up by), as windres decompiles them.
version_info() { # file
    local dump
    dump=$("$windres" -i "$1" -O rc) || fail "windres cannot read the resources of $1"
    sed -n '/^1 VERSIONINFO/,/^END/p' <<<"$dump" | perl -CS -ne '
        if (/^\s*BLOCK "([0-9a-fA-F]{8})"/) { $lang = lc substr $1, 0, 4; print "Block=", lc $1, "\n" }
        elsif (/^\s*VALUE "Translation", (.*)/) {
            my @pairs = split /,\s*/, $1;
            while (my ($l, $c) = splice @pairs, 0, 2) { printf "Translation=%04x%04x\n", hex $l, $c } }
        elsif (/^\s*VALUE "(\w+)", L?"(.*)"\s*$/) {
            my ($k, $v) = ($1, $2);
            $v =~ s/\\x([0-9a-fA-F]{4})/chr hex $1/ge;
            $v =~ s/\\([0-7]{3})/chr oct $1/ge;
            print "$lang $k=$v\n" }'
}

# The manifest (resource type 24) of FILE, on one line.
manifest() { # file
    wrestool -x --raw -t 24 "$1" | tr -d '\r\n' || fail "no manifest in $1"
}

# --- The installer -----------------------------------------------------------------------
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\ballthrow'
all_dir='C:\Program Files\ballthrow'
# The Windows folders of the prefix as Linux paths.
unix() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
wine_env() { "$wine" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
user_dir="$(wine_env LOCALAPPDATA)\\Programs\\ballthrow"
menu_all=$(unix 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs')
menu_user=$(unix "$(wine_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
[ -n "$menu_all" ] && [ -n "$menu_user" ] && [ "$user_dir" != '\Programs\ballthrow' ] ||
    fail "wine gives no Start-menu or local application data folder"

# VALUE of the uninstall entry under ROOT (HKLM or HKCU), empty when there is none.
entry() { # root value
    "$wine" reg query "$1\\$key" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_[A-Z_]* *//p" || true
}
has_entry() { "$wine" reg query "$1\\$key" >/dev/null 2>&1; } # root
# The name Add/Remove Programs shows under ROOT, in UTF-8 whatever its letters (reg query
# prints in the console's code page; an export is UTF-16).
display_name() { # root
    "$wine" reg export "$1\\$key" 'C:\entry.reg' /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16LE -t UTF-8 "$(unix 'C:\entry.reg')" | tr -d '\r' | sed -n 's/^"DisplayName"="\(.*\)"$/\1/p'
    rm -f "$(unix 'C:\entry.reg')"
}

# Removes what any installation left, so that each case starts from none.
no_installation() {
    local root dir name
    for root in HKLM HKCU; do
        "$wine" reg delete "$root\\$key" /f >/dev/null 2>&1 || true
    done
    for dir in "$all_dir" "$user_dir" 'C:\Tools'; do
        rm -rf "$(unix "$dir")"
    done
    for name in ballthrow "${names[@]}"; do
        rm -f "$menu_all/$name.lnk" "$menu_user/$name.lnk"
    done
    timeout 60 "$wineserver" -w
}

# Runs the installer with the command line ARGUMENTS as typed at a prompt: through cmd,
# since /D= must come last and unquoted, and wine would quote an argument with a blank. The
# installer is run from a folder of the prefix, whose Windows path has no blank.
run_setup() { # arguments
    local dir
    dir=$(unix 'C:\ballthrow-setup')
    mkdir -p "$dir"
    cp "$setup" "$dir/"
    timeout 120 "$wine" cmd /c "C:\\ballthrow-setup\\$(basename "$setup") $1" || fail "the installer failed with $1"
    timeout 60 "$wineserver" -w
}

# The files, the Start-menu entry in MENU and the uninstall entry under ROOT of an
# installation into DIR: the version, the folder and the size Add/Remove Programs shows.
expect_installed() { # dir root menu
    local dir=$1 root=$2 menu=$3 unix_dir f size bytes=0 files=0
    unix_dir=$(unix "$dir")
    for f in ballthrow.exe README.txt LICENSE.txt uninstall.exe; do
        [ -f "$unix_dir/$f" ] || fail "the installer did not install $f into $dir"
    done
    [ -f "$menu/$menu_name.lnk" ] || fail "no Start-menu entry \"$menu_name\" in $menu: $(ls "$menu")"
    [ "$(display_name "$root")" = "$menu_name" ] ||
        fail "Add/Remove Programs ($root) names it \"$(display_name "$root")\", not \"$menu_name\""
    [ "$(entry "$root" DisplayVersion)" = "$version" ] ||
        fail "Add/Remove Programs ($root) shows version \"$(entry "$root" DisplayVersion)\", not $version"
    [ "$(entry "$root" InstallLocation)" = "$dir" ] ||
        fail "the uninstall entry ($root) names the folder \"$(entry "$root" InstallLocation)\", not $dir"
    # EstimatedSize is in KiB: the folder's files, each rounded at most a KiB either way.
    size=$(entry "$root" EstimatedSize)
    [ -n "$size" ] || fail "the uninstall entry ($root) has no EstimatedSize"
    for f in "$unix_dir"/*; do
        bytes=$((bytes + $(stat -c %s "$f"))) files=$((files + 1))
    done
    [ $((size * 1024)) -ge $((bytes - 1024 * files)) ] && [ $((size * 1024)) -le $((bytes + 1024 * files)) ] ||
        fail "EstimatedSize is $((size)) KiB, the folder holds $((bytes / 1024)) KiB"
    echo "  installed into $dir, Start-menu entry, $root entry: version $version, $((size)) KiB"
}

# The uninstall entry's own QuietUninstallString, run as Windows runs it: nothing is left.
uninstall() { # root dir menu
    local quiet program arguments
    quiet=$(entry "$1" QuietUninstallString)
    [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "the $1 entry's QuietUninstallString is \"$quiet\""
    program=${BASH_REMATCH[1]} arguments=${BASH_REMATCH[2]}
    # shellcheck disable=SC2086 # the arguments as the entry gives them
    timeout 120 "$wine" "$program" $arguments || fail "the uninstaller failed"
    timeout 60 "$wineserver" -w # it runs from a copy of itself, which ends later
    [ ! -e "$(unix "$2")" ] || fail "the uninstaller left $2: $(ls "$(unix "$2")")"
    [ ! -e "$3/$menu_name.lnk" ] || fail "the uninstaller left the Start-menu entry"
    ! has_entry "$1" || fail "the uninstaller left $1\\$key"
    echo "  its QuietUninstallString removed it all"
}

# --- The cases. Each starts from a fresh program and the Russian regional setting. -------
case_window() {
    start_app
    check_window
    import -window "$win" "$work/window-wine.png"
}

case_picture() {
    render_reference "${throw_values[@]}"
    start_app
    check_window
    throw "${throw_values[@]}"
    wait_picture "${throw_values[*]}"
    expect_captions "${throw_values[*]}" "$throw_L" "$throw_verdict"
    cp "$tmp/shot.png" "$work/window-wine.png"
}

case_decimal_ru() {
    # What Linux shows for the same presses under a Russian locale.
    render_reference 20 45 30,5 3
    start_app
    throw 20 45 30,5 3
    # The picture drawn: both presses were handled, and a report would have come first.
    wait_picture "20 45 30,5 3"
    ! xdotool search --onlyvisible --name "^$title\$" >/dev/null ||
        fail "\"30,5\" was rejected under the Russian regional setting"
    expect_captions "20 45 30,5 3" "$(read_caption "$tmp/window.png" Label10)" "$throw_verdict"
}

case_decimal_en() {
    regional . ,
    start_app
    throw 20 45 30,5 3 noplot
    wait_report "$title"
    xdotool key Return
    wait_report_gone "$title"
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended after OK"
}

case_error_escape() {
    start_app
    click_on Edit1
    type_fields abc
    click_on Button1
    wait_report "$title"
    xdotool key Escape
    wait_exit
    [ "$rc" = 0 ] || fail "exit code $rc after Escape, not 0"
}

case_error_ok() {
    render_reference "${throw_values[@]}"
    start_app
    click_on Edit1
    type_fields abc
    click_on Button1
    wait_report "$title"
    xdotool key Return
    wait_report_gone "$title"
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended after OK"
    throw "${throw_values[@]}"
    wait_picture "after OK"
    expect_captions "after OK" "$throw_L" "$throw_verdict"
}

case_version() {
    local program installer name value lang file blocks
    declare -A want
    program=$(version_info "$exe")
    installer=$(version_info "$setup")
    # Explorer finds a table only under a language and code page Translation names.
    blocks=$(sed -n 's/^Block=//p' <<<"$program" | sort)
    [ "$blocks" = "$(sed -n 's/^Translation=//p' <<<"$program" | sort)" ] ||
        fail "the program's tables are not under the languages its Translation names: $program"
    for lang in "${!names[@]}"; do
        for file in program installer; do
            value=$(sed -n "s/^$lang FileDescription=//p" <<<"${!file}")
            [ -n "$value" ] || fail "the $file has no table for the language $lang"
            # Each table's text is in its own language: Cyrillic only under Russian.
            if [ "$lang" = 0409 ] && grep -q "^$lang .*[А-яЁё]" <<<"${!file}"; then
                fail "the $file's English table holds Russian text: $(grep "^$lang .*[А-яЁё]" <<<"${!file}")"
            fi
        done
        # The values the program shares with the installer are the installer's.
        for name in CompanyName ProductName FileVersion ProductVersion LegalCopyright; do
            value=$(sed -n "s/^$lang $name=//p" <<<"$program")
            [ -n "$value" ] || fail "the program's $lang table has no $name"
            [ "$value" = "$(sed -n "s/^$lang $name=//p" <<<"$installer")" ] ||
                fail "the program's $lang $name is \"$value\", the installer's \"$(sed -n "s/^$lang $name=//p" <<<"$installer")\""
        done
        want=([FileVersion]=$version [ProductVersion]=$version [FileDescription]=${names[$lang]}
              [OriginalFilename]=$(basename "$exe") [InternalName]=$title)
        for name in "${!want[@]}"; do
            value=$(sed -n "s/^$lang $name=//p" <<<"$program")
            [ "$value" = "${want[$name]}" ] || fail "the program's $lang $name is \"$value\", not \"${want[$name]}\""
        done
        # The installer's: the name of its own file, and a description in the table's language.
        value=$(sed -n "s/^$lang OriginalFilename=//p" <<<"$installer")
        [ "$value" = "$(basename "$setup")" ] || fail "the installer's $lang OriginalFilename is \"$value\""
        value=$(sed -n "s/^$lang FileDescription=//p" <<<"$installer")
        [[ $value == "${names[$lang]}"?* ]] || fail "the installer's $lang FileDescription is \"$value\""
    done
    grep -q "^ FILEVERSION ${version//./, }, 0\$" <<<"$("$windres" -i "$exe" -O rc)" ||
        fail "the program's numeric FILEVERSION is not $version"
    echo "  $(grep -v '^Block=\|^Translation=' <<<"$program" | tr '\n' ' ')"
    echo "  installer: $(grep 'FileDescription\|OriginalFilename' <<<"$installer" | tr '\n' ' ')"
}

case_manifest() {
    local program installer id
    program=$(manifest "$exe")
    installer=$(manifest "$setup")
    for id in "${supported_os[@]}"; do
        grep -qi "<supportedOS Id=\"{$id}\"/>" <<<"$program" || fail "the program's manifest lacks supportedOS $id"
        grep -qi "<supportedOS Id=\"{$id}\"/>" <<<"$installer" || fail "the installer's manifest lacks supportedOS $id"
    done
    grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$program" ||
        fail "the program's manifest does not ask for common controls 6"
    grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$program" ||
        fail "the program's manifest does not run it as invoker"
    # Qt sets the program's DPI awareness itself, per monitor; a manifest's would come first.
    ! grep -qi 'dpiAware' <<<"$program" || fail "the program's manifest declares a DPI awareness"
    grep -qi '<dpiAware[^>]*>true</dpiAware>' <<<"$installer" || fail "the installer is not DPI-aware"
    grep -q 'requestedExecutionLevel level="highestAvailable"' <<<"$installer" ||
        fail "the installer does not ask for the highest level the user has"
    echo "  program: common controls 6, asInvoker, ${#supported_os[@]} Windows versions;" \
         "installer: the same versions, DPI-aware, highestAvailable"
}

case_zip() {
    local dir readme listed files name line
    dir=$tmp/zip
    mkdir -p "$dir"
    (cd "$dir" && cmake -E tar xf "$zip")
    dir=$(echo "$dir"/*/)
    cmp "$dir/ballthrow.exe" "$exe" || fail "the zip's ballthrow.exe is not the program tested here"
    readme=$dir/README.txt
    [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
        fail "README.txt has no UTF-8 byte-order mark (Notepad before Windows 10 reads it as ANSI)"
    [ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] || fail "README.txt has lines not ended by CRLF"
    [ -z "$(tail -c 1 "$readme")" ] || fail "README.txt does not end with a line break"
    ! grep -q 'SPDX\|apt-get\|cmake\|](' "$readme" || fail "README.txt is the Linux README: $(grep -m1 'SPDX\|apt-get\|cmake\|](' "$readme")"
    line=$(perl -CSD -ne 's/\r?\n$//; if (length > 78) { print "$.: $_"; exit }' "$readme")
    [ -z "$line" ] || fail "README.txt has a line longer than 78 characters: $line"
    for name in "using the window" "what counts as a number" "the error report" "the files"; do
        grep -qix "$name"$'\r' "$readme" || fail "README.txt has no section \"$name\""
    done
    # Its list of files is the zip's.
    listed=$(tr -d '\r' <"$readme" | sed -n '/^The files$/,$p' | sed -n 's/^  \([^ ]*\.[a-z]*\)  .*/\1/p' | sort)
    files=$(cd "$dir" && printf '%s\n' * | sort)
    [ "$listed" = "$files" ] || fail "README.txt lists ${listed//$'\n'/ }, the zip holds ${files//$'\n'/ }"
    [ "$(grep -c $'\r$' "$dir/LICENSE.txt")" = "$(wc -l <"$dir/LICENSE.txt")" ] ||
        fail "LICENSE.txt has lines not ended by CRLF"
    echo "  $(basename "$dir"): ${files//$'\n'/ }; README.txt for Windows, CRLF, $(wc -l <"$readme") lines"
}

case_installer() {
    no_installation
    run_setup /S
    expect_installed "$all_dir" HKLM "$menu_all"
    start_app "$all_dir\\ballthrow.exe"
    check_window
    stop_app
    uninstall HKLM "$all_dir" "$menu_all"
}

case_installer_user() {
    no_installation
    run_setup '/S /CurrentUser'
    expect_installed "$user_dir" HKCU "$menu_user"
    ! has_entry HKLM || fail "a per-user installation wrote HKLM\\$key"
    [ ! -e "$menu_all/$menu_name.lnk" ] || fail "a per-user installation made an entry in the all-users Start menu"
    start_app "$user_dir\\ballthrow.exe"
    check_window
    stop_app
    uninstall HKCU "$user_dir" "$menu_user"
}

case_installer_folder() {
    local dir='C:\Tools\Ball Throw'
    no_installation
    run_setup "/S /D=$dir"
    expect_installed "$dir" HKLM "$menu_all"
    uninstall HKLM "$dir" "$menu_all"
    run_setup "/S /CurrentUser /D=$dir"
    expect_installed "$dir" HKCU "$menu_user"
    uninstall HKCU "$dir" "$menu_user"
}

case_installer_modes() {
    no_installation
    run_setup '/S /CurrentUser'
    run_setup '/S /AllUsers'
    expect_installed "$all_dir" HKLM "$menu_all"
    ! has_entry HKCU || fail "per user, then for all users: the per-user uninstall entry stayed"
    [ ! -e "$menu_user/$menu_name.lnk" ] || fail "per user, then for all users: two Start-menu entries"
    [ ! -e "$(unix "$user_dir")" ] || fail "per user, then for all users: the per-user folder stayed"
    run_setup '/S /CurrentUser'
    expect_installed "$user_dir" HKCU "$menu_user"
    ! has_entry HKLM || fail "for all users, then per user: the all-users uninstall entry stayed"
    [ ! -e "$menu_all/$menu_name.lnk" ] || fail "for all users, then per user: two Start-menu entries"
    [ ! -e "$(unix "$all_dir")" ] || fail "for all users, then per user: the all-users folder stayed"
    uninstall HKCU "$user_dir" "$menu_user"
}

case_installer_defines() {
    local missing define defines out status
    for missing in INFO STAGE ICON OUTFILE; do
        defines=()
        for define in INFO STAGE ICON OUTFILE; do
            [ "$define" = "$missing" ] || defines+=("-D$define=$tmp/none")
        done
        status=0
        out=$(makensis -V2 "${defines[@]}" "$nsi" 2>&1) || status=$?
        [ "$status" != 0 ] || fail "makensis built the installer without $missing"
        grep -q "$missing is not defined" <<<"$out" || fail "makensis without $missing: $out"
    done
    echo "  makensis refuses each of INFO, STAGE, ICON and OUTFILE missing, naming it"
}


passed=0 failed=0
for c in "${cases[@]}"; do
    declare -F "case_${c//-/_}" >/dev/null || { echo "unknown case $c" >&2; exit 2; }
    echo "--- $c"
    # Each case in a subshell of its own, with set -e: its first failing step ends it.
    set +e
    (
        set -e
        trap stop_app EXIT
        regional , ' '
        "case_${c//-/_}"
    )
    status=$?
    set -e
    "$wineserver" -k 2>/dev/null || true
    if [ "$status" = 0 ]; then
        passed=$((passed + 1))
        echo "PASS: $c"
    else
        failed=$((failed + 1))
        echo "FAILED: $c"
    fi
done
echo "Windows tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
