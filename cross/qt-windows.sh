# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: a static Qt for MinGW-w64 (Core, Gui, Widgets, the windows platform
# plugin, the vista and windows11 styles) from Debian's qt6-base source, the same version as
# the Qt of the machine or root that builds it, whose moc, rcc and uic the cross build runs.
# Cached in $cache, keyed by that version and a hash of the options and the compiler;
# about 3,500 CPU-seconds to build (13 minutes with 10 jobs on 15 cores; an estimated half
# hour on 2). Its prefix and options: shell/paths.sh (windows_qt_prefix).
# shellcheck shell=bash
# shellcheck disable=SC2154 # source_dir and qt_host_cmake are cross/run's
. shell/paths.sh

# Sets `qt` to the prefix of the static Qt, building it first unless the cache has it.
windows_qt() {
    windows_qt_prefix
    [ -f "$qt/done" ] && return 0
    lock "$cache/x86_64-w64-mingw32/qt.lock" "the static Qt for Windows"
    if [ ! -f "$qt/done" ]; then
        local build=$cache/x86_64-w64-mingw32/qt-build
        fetch_source qt6-base "$(source_version qt6-base-dev)"
        echo "building a static Qt for Windows in $qt (about 3,500 CPU-seconds; log in $build)" >&2
        rm -rf "$build" "$qt" && mkdir -p "$build"
        # rcc stamps Qt's own resources with SOURCE_DATE_EPOCH's time, which goes into every
        # program linked with this Qt: the source package's own date, as Debian's build of it
        # has, not the time of whichever release happened to build this cache first.
        local stamp
        stamp=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -STimestamp)
        (cd "$build" && export SOURCE_DATE_EPOCH=$stamp &&
            nice cmake -S "$source_dir" -B . -G Ninja "${qt_options[@]}" -DCMAKE_INSTALL_PREFIX="$qt" \
                -DCMAKE_TOOLCHAIN_FILE="$OLDPWD/cross/x86_64-w64-mingw32.cmake" \
                -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix \
                -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$qt_host_cmake" \
                >configure.log 2>&1 &&
            nice cmake --build . --parallel "$BALLTHROW_JOBS" >build.log 2>&1 &&
            cmake --install . >install.log 2>&1) ||
            { echo "building Qt for Windows failed; see $build/*.log" >&2; return 1; }
        rm -rf "$build"
        touch "$qt/done"
    fi
    unlock "$cache/x86_64-w64-mingw32/qt.lock"
}
