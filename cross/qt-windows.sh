# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by cross/run: a static Qt for MinGW-w64 (Core, Gui, Widgets, the windows platform
# plugin, the vista and windows11 styles) from Debian's qt6-base source, the same version as
# the Qt of the machine or root that builds it, whose moc, rcc and uic the cross build runs.
# Cached in $cache, keyed by that version and a hash of the options and the compiler;
# about 3,500 CPU-seconds to build (13 minutes with 10 jobs on 15 cores; an estimated half
# hour on 2).
# shellcheck shell=bash
# shellcheck disable=SC2154 # cache, source_dir and qt_host_cmake are cross/run's

qt_options=(
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    # What the program does not use.
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_pkg_config=OFF
    # The copies bundled with Qt, not the host's.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_textmarkdownreader=OFF
    # Debian's repack dropped wintab, which tablet events need.
    -DFEATURE_tabletevent=OFF
    # No OpenGL: FEATURE_opengl=OFF alone leaves dynamic GL on, and qwindowswindow.cpp
    # then does not compile.
    -DINPUT_opengl=no -DFEATURE_dynamicgl=OFF -DFEATURE_opengl_dynamic=OFF
)
# Without DirectWrite 3, and on Qt 6.4 without direct2d, with which DirectWrite 3 leaves
# QWindowsDirectWriteFontDatabase unresolved; Qt 6.8 does not compile without direct2d
# (qwindowsfontdatabasebase.cpp).
if dpkg --compare-versions "$(source_version qt6-base-dev)" lt 6.8~; then
    qt_options+=(-DFEATURE_direct2d=OFF)
fi
qt_options+=(-DFEATURE_directwrite3=OFF)

# Sets `qt` to the prefix of the static Qt in the cache, complete once $qt/done exists.
windows_qt_prefix() {
    local version key
    version=$(source_version qt6-base-dev)
    [ -n "$version" ] || { echo "the host's Qt (qt6-base-dev) is not installed" >&2; return 1; }
    key=$( (printf '%s\n' "${qt_options[@]}" "SOURCE_DATE_EPOCH: the source's date"
            dpkg-query ${dpkg_admindir:+"--admindir=$dpkg_admindir"} -W -f='${Version}' g++-mingw-w64-x86-64-posix) |
        sha256sum | cut -c1-12)
    qt=$cache/x86_64-w64-mingw32/qt-${version#*:}-$key
}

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
