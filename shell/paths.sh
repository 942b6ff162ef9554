# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced after shell/common.sh: where the cache is and where each of its build roots and
# its static Qt for Windows lies, and the tables of Debian releases those paths are keyed
# by. The one place that knows them: whatever makes a root or builds into the cache, and
# whatever reads what was made there (a release's records, the checks of a release, a
# rebuild), finds it through these functions. Nothing here makes or fetches anything; a
# path is complete once its `done` file (a root's: ROOT.done) exists.
# The cache lies outside the work tree, so that a new clone or `git clean` does not throw it
# away.
# shellcheck shell=bash
# shellcheck disable=SC2034 # the tables and the paths set are read by those who source this

cache=${BALLTHROW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ballthrow}

# The two releases, each with its Debian version; either one's other is the other.
declare -A debian_version=([bookworm]=12 [trixie]=13)
declare -A other_suite=([bookworm]=trixie [trixie]=bookworm)
# The older release builds the one amd64 package; the newer is the one it must also serve.
old_suite=bookworm new_suite=trixie

this_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")

# The version of the source package the host's binary package PACKAGE was built from; in
# the root whose dpkg database is $dpkg_admindir, where that is set.
source_version() {
    dpkg-query ${dpkg_admindir:+"--admindir=$dpkg_admindir"} -W -f='${source:Version}' "$1" 2>/dev/null
}

# A release being rebuilt: BALLTHROW_REBUILD names the folder of its files, whose .buildinfo
# files record the exact version of every package each build root held. Those roots are
# then made with those versions, from the machine's archive, and kept apart from the
# others, keyed by them.
# The packages a .buildinfo records (Installed-Build-Depends) as apt's pins,
# package[:arch]=version, a line each.
recorded_versions() { # buildinfo
    sed -n '/^Installed-Build-Depends:/,/^[^ ]/s/^ \([^ ]*\) (= \([^)]*\)),\?$/\1=\2/p' "$1"
}
# PACKAGES with BUILDINFO's pins in place of the names it pins, in `pinned`.
pin_packages() { # buildinfo packages...
    local from=$1 p
    shift
    mapfile -t pinned < <(recorded_versions "$from")
    [ ${#pinned[@]} -gt 0 ] || { echo "$from records no package" >&2; return 1; }
    local -A has=()
    for p in "${pinned[@]}"; do has[${p%%=*}]=1; done
    for p in "$@"; do [ -n "${has[$p]:-}" ] || pinned+=("$p"); done
}

# --- The other Debian release's roots ------------------------------------------------------
# Sets `root` to the folder of the root of SUITE named NAME with PACKAGES (none: apt alone):
# the build root (everything the suite needs), the user's root (apt alone), the Windows
# build root.
other_root_path() { # name suite packages...
    local name=$1 suite=$2 key
    shift 2
    key=$(printf '%s\n' "$suite" "$@" | sha256sum | cut -c1-12)
    root=$cache/debian-$suite/$name-$key
}

# Sets `other_debian` to the suite of the other release (on a machine of neither release,
# Debian 14 or Ubuntu, the newer one), and `other_build_root` and `other_user_root` to the
# folders of its build root (everything the suite needs, TEST_PACKAGES) and of the user's
# root of the newer release (apt alone); `other_build_root_as` and `other_user_root_as`
# are the names, suites and packages each is made with.
other_debian_root_paths() {
    other_debian=${other_suite[$this_suite]:-$new_suite}
    other_build_root_as=(build "$other_debian" "${TEST_PACKAGES[@]}")
    other_user_root_as=(user "$new_suite")
    other_root_path "${other_build_root_as[@]}"
    other_build_root=$root
    other_root_path "${other_user_root_as[@]}"
    other_user_root=$root
}

# Sets `windows_root` to the folder of the Debian 13 root the Windows program is built in on
# a Debian 12 machine, so that it gets Debian 13's Qt; empty where this machine is Debian 13
# and builds it itself.
# `windows_packages` is what that root is made with: its packages, or the versions the
# release being rebuilt (BALLTHROW_REBUILD) records for the Windows files.
windows_root_path() {
    local recorded
    windows_root=''
    [ "$this_suite" = "$old_suite" ] || return 0
    windows_packages=("${WINDOWS_BUILD_PACKAGES[@]}" osslsigncode libfaketime)
    for recorded in "${BALLTHROW_REBUILD:-/nonexistent}"/ballthrow-*-windows-x86_64.buildinfo; do
        [ -f "$recorded" ] || continue
        pin_packages "$recorded" "${windows_packages[@]}"
        windows_packages=("${pinned[@]}")
    done
    other_root_path windows "$new_suite" "${windows_packages[@]}"
    windows_root=$root
}

# Prints the dpkg database of the packages the Windows files are built with: the Debian 13
# root's (windows_root_path), or this machine's.
windows_admindir() {
    windows_root_path
    echo "${windows_root:-}/var/lib/dpkg"
}

# --- The static Qt for Windows ---------------------------------------------------------------
# Sets `qt_options` to the options the static Qt for MinGW-w64 is configured with (Core, Gui,
# Widgets, the windows platform plugin, the vista and windows11 styles), which depend on
# the version of the Qt it is built from: the host's, or the root's where $dpkg_admindir
# is set.
windows_qt_options() {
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
}

# Sets `qt` to the prefix of the static Qt in the cache, keyed by the version of the Qt it
# is built from, its options and the cross compiler's version; sets `qt_options` too.
windows_qt_prefix() {
    local version key
    version=$(source_version qt6-base-dev)
    [ -n "$version" ] || { echo "the host's Qt (qt6-base-dev) is not installed" >&2; return 1; }
    windows_qt_options
    key=$( (printf '%s\n' "${qt_options[@]}" "SOURCE_DATE_EPOCH: the source's date"
            dpkg-query ${dpkg_admindir:+"--admindir=$dpkg_admindir"} -W -f='${Version}' g++-mingw-w64-x86-64-posix) |
        sha256sum | cut -c1-12)
    qt=$cache/x86_64-w64-mingw32/qt-${version#*:}-$key
}

# --- The ARM roots -----------------------------------------------------------------------------
# A Debian root of a release (12 or 13) for the build machine's architecture with an ARM
# one (arm64, or armhf: 32-bit ARM) added as a foreign one (multiarch): the cross compiler,
# that architecture's Qt and MPFR beside the release's own Qt tools, and what the program
# needs to run. Keyed by the release, the build machine's Qt and MPFR versions where it is
# this machine's release, and the list of packages.

# The Debian architectures a root is made for, and their cross compilers' triplets.
declare -A arm_triplet=([arm64]=aarch64-linux-gnu [armhf]=arm-linux-gnueabihf)
arm_locale=ru_RU.UTF-8

# The releases each architecture has a package for. armhf's libraries changed their ABI in
# Debian 13 (64-bit time_t) and were renamed without the old names, so it has one package
# per release, versioned for it; arm64's renamed libraries provide the old names, so the
# older release's one package serves both, as amd64's does.
declare -A arm_package_suites=([arm64]="$old_suite" [armhf]="$old_suite $new_suite")

# Sets `arm_packages` to the packages of ARCH's root of SUITE.
arm_root_packages() { # arch suite
    local arch=$1
    arm_packages=(
        cmake make dpkg-dev file                 # the build, cpack -G DEB and its dpkg-shlibdeps
        "g++-${arm_triplet[$arch]}"              # the cross compiler
        qt6-base-dev "qt6-base-dev:$arch"        # the release's moc, rcc, uic; the target's Qt
        "libmpfr-dev:$arch"
        "qt6-qpa-plugins:$arch" fonts-dejavu-core  # the window on X11 (libqt6gui6 recommends it), the font
        qemu-user                                # runs the program there, called directly (no binfmt)
        locales                                  # the Russian locale the program is tested in
        libfaketime                              # a build there shifted in time (faketime_into)
    )
    # The other release's lintian reads the packages installed there.
    [ "$2" = "$this_suite" ] || arm_packages+=(lintian)
}

# The Debian release whose root built the package a .buildinfo of ARCH is of: the one its
# version names (1.0.0+deb13u1), else the first ARCH has a package for.
buildinfo_suite() { # buildinfo arch
    local release s
    release=$(sed -n 's/^Version: .*+deb\([0-9]*\)u[0-9]*$/\1/p' "$1")
    for s in "${!debian_version[@]}"; do
        [ "${debian_version[$s]}" != "$release" ] || { echo "$s"; return 0; }
    done
    echo "${arm_package_suites[$2]%% *}"
}

# Sets `arm_root` to the folder of ARCH's root of SUITE, complete once $arm_root.done exists,
# and `arm_include` to what it is made with: its packages, or where the release being
# rebuilt (BALLTHROW_REBUILD) has a package built in that root, the versions that root held.
arm_root_path() { # arch suite
    local arch=$1 suite=$2 qt mpfr key recorded
    arm_root_packages "$arch" "$suite"
    arm_include=("${arm_packages[@]}")
    for recorded in "${BALLTHROW_REBUILD:-/nonexistent}"/ballthrow_*_"$arch".buildinfo; do
        [ -f "$recorded" ] && [ "$(buildinfo_suite "$recorded" "$arch")" = "$suite" ] || continue
        pin_packages "$recorded" "${arm_packages[@]}"
        arm_include=("${pinned[@]}")
        key=$(printf '%s\n' "$suite" "${arm_include[@]}" "$arm_locale" | sha256sum | cut -c1-12)
        arm_root=$cache/$arch/root-$suite-rebuild-$key
        return 0
    done
    key=$(printf '%s\n' "${arm_packages[@]}" "$arm_locale" | sha256sum | cut -c1-12)
    if [ "$suite" = "$this_suite" ]; then
        qt=$(source_version qt6-base-dev) mpfr=$(source_version libmpfr-dev)
        arm_root=$cache/$arch/root-qt-${qt#*:}-mpfr-${mpfr#*:}-$key
    else
        key=$(printf '%s\n' "$suite" "$key" | sha256sum | cut -c1-12)
        arm_root=$cache/$arch/root-$suite-$key
    fi
}
