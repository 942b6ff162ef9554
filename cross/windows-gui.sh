# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: its target windows-gui, the whole program for Windows (static Qt),
# built into build/cross/windows-gui/ and tested there under wine (cross/run's usage says
# what its options do).
# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # top, target, the options, the toolchain and qt_host_cmake are cross/run's; dpkg_admindir is read by shell/paths.sh

# The tests under wine (pytest) on the Windows files in build/cross/windows-gui: `window`,
# the real-window, resource, zip and installer cases, in one prefix; `uia`, what a screen
# reader is sent, in a prefix of its own. ARGUMENTS go to pytest (--case CASE: that case).
wine_tests() { # window|uia [argument...]
    local out=$top/windows-gui tests options work
    if [ "$1" = uia ]; then
        work=$out/uia tests=(tests/session/test_uia.py) options=(--prefix "$out/uia/wine" --screen 1280x1024)
    else
        # The zip, the installer and the later version the installer's cases update to.
        local zips=("$out"/ballthrow-*-windows-x86_64.zip) setups=("$out"/ballthrow-*-setup.exe)
        local nexts=("$out"/next/ballthrow-*-setup.exe)
        work=$out/tests tests=(tests/session/test_wine.py tests/session/test_installer.py)
        # A screen the window fits at twice its size, for the densities' case.
        options=(--prefix "$out/wine" --screen 2560x1600
                 --zip "${zips[0]}" --setup "${setups[0]}" --next-setup "${nexts[0]}")
    fi
    mkdir -p "$work"
    /usr/bin/python3 tests/session/run.py -p wine_fixtures "${tests[@]}" --program "$out/ballthrow.exe" \
        --reference "$PWD/build/default/tests/realwindow_reference" --work "$work" --basetemp "$work/pytest" \
        "${options[@]}" "${@:2}"
}

# The Windows program of the tree SOURCE, built in OUT/build: OUT/ballthrow.exe, the zip
# and the installer, each signed when a certificate is given (the installer's and the
# uninstaller's descriptions, the desktop entry's English name, are what the elevation
# prompt names: a signature's description is ASCII). Sets windows_version and windows_name.
windows_build() { # source out
    local src out=$2 title
    src=$(realpath "$1")
    # A build folder configured with another Qt keeps that Qt's packages in its cache
    # (Qt6BundledFreetype_DIR and the like): the program would link parts of both.
    if [ -f "$out/build/CMakeCache.txt" ] &&
        grep -o "${qt%/*}/qt-[^/;]*" "$out/build/CMakeCache.txt" | grep -qvxF "$qt"; then
        rm -rf "${out:?}/build"
    fi
    cmake -S "$src" -B "$out/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cross/$triple.cmake" \
        -DCMAKE_FIND_ROOT_PATH="$qt;$prefix" -DCMAKE_PREFIX_PATH="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$qt_host_cmake" \
        -DCMAKE_BUILD_TYPE=Release -DBALLTHROW_TESTS=OFF \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" # optimised as the builds the suites test
    cmake --build "$out/build" --parallel "$BALLTHROW_JOBS"
    windows_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")
    windows_name=ballthrow-$windows_version-windows-x86_64
    local name=$windows_name stage=$out/stage/$windows_name info=$out/build/windows/version.nsh
    title=$(sed -n 's/^!define NAME_EN "\(.*\)"$/\1/p' "$info")
    rm -rf "${out:?}/stage" && cmake --install "$out/build" --prefix "$stage"
    sign_pe "$stage/ballthrow.exe" ballthrow # signed, if asked, before it is packed
    cp "$stage/ballthrow.exe" "$out/ballthrow.exe"
    reproducible_zip "$out/$name.zip" "$out/stage" "$name"
    local sign_uninstaller=()
    ! signing || sign_uninstaller=(-DSIGN_UNINSTALLER="bash '$PWD/shell/sign.sh' '$title uninstaller'")
    makensis -V2 -DINFO="$info" -DSTAGE="$stage" -DICON="$src/resources/ballthrow.ico" \
        "${sign_uninstaller[@]}" -DOUTFILE="$out/ballthrow-$windows_version-setup.exe" "$src/resources/ballthrow.nsi"
    sign_pe "$out/ballthrow-$windows_version-setup.exe" "$title setup"
}

# A case under wine on what --build-only made, as that left it in `built`: skipped where
# the build was skipped, failed where it failed or never ran.
windows_case() { # case
    local state
    state=$(cat "$top/windows-gui/built" 2>/dev/null) || state="no build: run cross/run windows-gui --build-only first"
    case "$state" in
    built) ;;
    SKIPPED:*) skip "${state#SKIPPED: }" ;;
    *) echo "FAIL: the Windows program was not built ($state)" >&2; exit 1 ;;
    esac
    if [ "$1" = uia ]; then
        wine_tests uia
    else
        wine_tests window --case "$1"
    fi
}

windows_gui_target() { # option...
    local out=$top/windows-gui windows_root='' what build_args version name next rc
    program_options "$@"
    if [ -n "$wine_case" ]; then
        windows_case "$wine_case"
        return 0
    fi
    # What the cases read: the outcome so far, then the reason of a skip, or "built".
    mkdir -p "$out"
    rm -f "$out/tested"
    echo "FAILED: the build did not end" >"$out/built"
    skip() {
        echo "SKIPPED: $*" | tee "$top/windows-gui/built"
        exit "$skip_code"
    }

    toolchain x86_64-w64-mingw32 x86_64-w64-mingw32-gcc-posix g++-mingw-w64-x86-64-posix .exe
    if [ -n "$build_here" ]; then
        install_tools "${WINDOWS_BUILD_PACKAGES[@]}"
    else
        install_tools "${WINDOWS_BUILD_PACKAGES[@]}" mmdebstrap mount wine64 "${REALWINDOW_PACKAGES[@]}" \
            tesseract-ocr tesseract-ocr-rus fonts-dejavu-core icoutils locales-all
    fi

    # The Windows program gets the Qt of Debian 13, a long-term release that Debian keeps
    # secure: on Debian 12 it is built in a Debian 13 root (cross/windows-root.sh).
    [ -n "$build_here" ] || windows_root_path
    if [ -n "$windows_root" ]; then
        what="the Windows program's Debian ${debian_version[$new_suite]} build root"
        if [ -n "$cached_only" ] && [ ! -f "$windows_root.done" ]; then
            skip "the Windows program: no Debian ${debian_version[$new_suite]} root to build it in, in $cache (made once by cross/run windows-gui; its time and size: docs/testing.md)"
        fi
        need_root "$what (entered with chroot)"
        mount_namespace
        step "windows-gui: $what"
        other_root windows "$new_suite" "${windows_packages[@]}"
        [ "$root" = "$windows_root" ] || { echo "cross/run: the Windows build root is $root, not $windows_root" >&2; exit 1; }
        dpkg_admindir=$windows_root/var/lib/dpkg
    fi
    windows_qt_prefix
    if [ -n "$cached_only" ] && [ ! -f "$qt/done" ]; then
        skip "the Windows program: no static Qt for Windows in $cache (built once by cross/run windows-gui; its time: docs/testing.md)"
    fi

    if [ -n "$windows_root" ]; then
        step "windows-gui: the build, in its Debian ${debian_version[$new_suite]} root"
        build_args=(--build-here)
        [ -z "$files_only" ] || build_args+=(--files-only)
        "${in_namespace[@]}" bash cross/windows-root.sh "$windows_root" "$cache" \
            bash cross/run windows-gui "${build_args[@]}"
        windows_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/build/CMakeCache.txt")
        version=$windows_version name=ballthrow-$windows_version-windows-x86_64
        ls -l "$out/ballthrow.exe" "$out/$name.zip" "$out/ballthrow-$version-setup.exe"
    else
        step "$target: GMP and MPFR from Debian's sources"
        gmp_mpfr
        step "windows-gui: the static Qt for Windows"
        windows_qt
        . shell/sign.sh
        . shell/zip.sh
        step "windows-gui: building ballthrow.exe"
        windows_build . "$out"
        version=$windows_version name=$windows_name
        ls -l "$out/ballthrow.exe" "$out/$name.zip" "$out/ballthrow-$version-setup.exe"
        if [ -z "$files_only" ]; then
            # What an update installs over this one: the same tree, a later version.
            step "windows-gui: a later version to update to, from a copy of the tree"
            next=$out/next
            rm -rf "$next" && mkdir -p "$next/src"
            tar -c --exclude=./build --exclude=./.git . | tar -x -C "$next/src"
            perl -pi -e 's/^(project\(ballthrow VERSION \d+)\.(\d+)\.\d+/"$1." . ($2 + 1) . ".0"/e' "$next/src/CMakeLists.txt"
            windows_build "$next/src" "$next"
            [ "$windows_version" != "$version" ] || { echo "the later build has the version $version too" >&2; exit 1; }
        fi
    fi

    [ -z "$build_here" ] || return 0
    if [ -n "$files_only" ]; then
        echo "windows-gui: the files only, not tested"
        return 0
    fi

    # The cases' reference is the Linux program's own offscreen rendering of the same presses.
    cmake --preset default >/dev/null
    cmake --build --preset default --parallel "$BALLTHROW_JOBS" --target realwindow_reference
    if [ -n "$build_only" ]; then
        echo built >"$out/built"
        return 0
    fi
    step "windows-gui: the real-window tests under wine"
    rc=0
    wine_tests window || rc=$?
    # Every tool was installed above: a test that cannot run here fails the run.
    [ "$rc" != 77 ] || { echo "FAIL: the Windows real-window tests could not run (see above)" >&2; exit 1; }
    [ "$rc" = 0 ] || exit "$rc"
    step "windows-gui: what a screen reader is sent, through a stand-in UIAutomationCore.dll"
    wine_tests uia || rc=$?
    [ "$rc" != 77 ] || { echo "FAIL: the Windows screen-reader test could not run (see above)" >&2; exit 1; }
    [ "$rc" = 0 ] || exit "$rc"
    (cd "$out" && sha256sum ballthrow.exe "$name.zip" "ballthrow-$version-setup.exe" >tested)
    echo "windows-gui: every real-window test passed on the files listed in $out/tested"
}
