# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by ./run, ./test, the scripts and the tests' drivers: say each step, install
# missing Debian packages, and the one rule for skipping.
# shellcheck shell=bash
# shellcheck disable=SC2034 # the package lists are for the scripts that source this

step() { printf '\n==> %s\n' "$*"; }

# reprotest's time variation (faketime) carried into a build root entered with a clean
# environment: faketime's variables in `faketime_env`, and the shared memory that holds the
# time it counts from bound at its place in ROOT. The library they preload is the root's
# own (its packages include libfaketime), built for the root's C library, which may be older
# than this machine's. Only the clock is shifted there, never a file's times (NO_FAKE_STAT):
# libraries differ in which of the stat calls they shift (Debian 13's shifts statx and fstat,
# Debian 12's fstat but not statx), and a tool that copies the times it read (tar, cp -p) would
# write them back shifted, a file then newer than those made after it (ninja's manifest
# stays dirty for ever). Fails unless the root's clock then reads as faked as this one's,
# and a file's time there as the file system has it.
# Nothing where faketime is not in use.
faketime_into() { # root
    faketime_env=()
    [ -n "${FAKETIME:-}" ] || return 0
    local v here there
    for v in LD_PRELOAD "${!FAKETIME@}"; do
        [ -z "${!v:-}" ] || faketime_env+=("$v=${!v}")
    done
    faketime_env+=(NO_FAKE_STAT=1)
    mkdir -p "$1/dev/shm"
    mount --bind /dev/shm "$1/dev/shm"
    here=$(date +%s)
    there=$(timeout 60 chroot "$1" env -i "${faketime_env[@]}" date +%s) ||
        { echo "faketime: its library does not run in $1" >&2; return 1; }
    [ "$((there - here))" -lt 60 ] && [ "$((here - there))" -lt 60 ] ||
        { echo "faketime: the clock in $1 reads $there, this machine's faked one $here" >&2; return 1; }
    here=$(env -u LD_PRELOAD stat -c %Y "$1/usr/bin/env")
    there=$(chroot "$1" env -i "${faketime_env[@]}" stat -c %Y /usr/bin/env)
    [ "$there" = "$here" ] ||
        { echo "faketime: a file's time in $1 reads $there, the file system's $here" >&2; return 1; }
}

# Roots entered with chroot are mounted in a mount namespace of their own where one can be
# had, so that none of their mounts outlives the run; a chroot whose root is no mount point
# (a debootstrap'd machine) cannot make one private. `in_namespace` is the command that
# runs a script in one, or nothing where there is none; either way the script makes its
# mounts slaves (nothing mounted or unmounted there reaches this machine's own) and undoes
# them as it ends (unmount_below).
mount_namespace() {
    local why
    in_namespace=(unshare --mount --propagation private)
    if ! why=$(unshare --mount --propagation private true 2>&1); then
        echo "no private mount namespace here ($why): the roots' mounts are undone as the run ends"
        in_namespace=()
    fi
}

# A /dev of its own in the root ROOT, not this machine's: a tmpfs with the few devices a
# build and a session read, its own pseudo-terminals and shared memory. Whatever happens to
# the root's folders, a mount left behind included, never reaches this machine's devices.
root_dev() { # root
    local device name major minor
    mount -t tmpfs -o mode=755 tmpfs "$1/dev"
    for device in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
        IFS=: read -r name major minor <<<"$device"
        mknod -m 666 "$1/dev/$name" c "$major" "$minor"
    done
    ln -s /proc/self/fd "$1/dev/fd"
    ln -s /proc/self/fd/0 "$1/dev/stdin"
    ln -s /proc/self/fd/1 "$1/dev/stdout"
    ln -s /proc/self/fd/2 "$1/dev/stderr"
    mkdir "$1/dev/shm" "$1/dev/pts"
    mount -t tmpfs -o mode=1777 tmpfs "$1/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=620 devpts "$1/dev/pts"
    ln -s pts/ptmx "$1/dev/ptmx"
}

# Undoes every mount at or below DIR, the deepest first; fails if one stays. Before a folder
# that held mounts is removed (rm --one-file-system), and as a script that mounts ends.
unmount_below() { # dir
    local below m left
    below=$(realpath -m "$1")
    for m in $(mounts_below "$below"); do umount -l "$m" 2>/dev/null || true; done
    left=$(mounts_below "$below")
    [ -z "$left" ] || { echo "cannot unmount: $left" >&2; return 1; }
}
mounts_below() { # dir
    findmnt -rn -o TARGET | awk -v d="$1" '$0 == d || index($0, d "/") == 1' | sort -r
}

# The skip rule, the one for every check (tests/session/skips.py says it again for the
# Python ones): a check skips only when a tool or a source cannot be had, and says which.
# A tool that is there but fails to start, or a step that fails, fails the check; so does
# a check that cannot run for any other reason (not root, say). docs/testing.md lists the
# reasons a check may give.
# skip says "SKIPPED: WHY" and exits 77, CTest's SKIP_RETURN_CODE for every test; any
# other caller sees a run that did not do its work. Never call it in a subshell (a command
# substitution, a pipeline), where it would end only that.
skip_code=77
skip() {
    echo "SKIPPED: $*"
    exit "$skip_code"
}

# Skips unless each command named is installed (on PATH, or a path that can be run).
need_commands() { # command...
    local c
    for c in "$@"; do
        command -v "$c" >/dev/null || skip "$c is not installed"
    done
}

# For a check of several parts, each needing a tool of its own: `have COMMAND` is true
# where it is installed, and otherwise notes it and is false, so that the part is left
# out and the rest runs; skip_missing, once the rest has passed, skips naming each
# command that was missing (and so the part it was for).
missing_commands=()
have() { # command
    command -v "$1" >/dev/null && return 0
    missing_commands+=("$1")
    return 1
}
skip_missing() { # what-the-missing-tools-left-out
    [ ${#missing_commands[@]} -eq 0 ] || skip "${missing_commands[*]} not installed: $*"
}

# Fails unless run as root: WHAT (entered with chroot, say) cannot be done otherwise.
# Not a skip: every tool is there, the check could run, it was started without the rights.
# hardening-check's check of _FORTIFY_SOURCE looks for the calls the compiler protected: a
# copy into an object whose size it knows becomes __memcpy_chk. A program whose copies all
# go into memory of run-time size has no such call, and hardening-check then says "no, only
# unprotected functions found" however it was built. `fortified BINARY FLAGS COMPILER...`
# passes where hardening-check finds protected calls in BINARY, or where it finds only
# unprotected ones and the program's own compile line (FLAGS, CMake's flags.make of its
# target) turns a copy into a fixed buffer into a protected call; it says which.
fortified() { # binary flags.make compiler-command...
    local binary=$1 flags=$2 line defines options
    shift 2
    line=$(hardening-check --verbose "$binary" 2>/dev/null | grep 'Fortify Source functions:') || true
    case $line in
    *": yes"*) return 0 ;;
    *"only unprotected functions found"*) ;;
    *) echo "hardening-check: ${line:-no Fortify Source line} ($binary)" >&2; return 1 ;;
    esac
    defines=$(sed -n 's/^CXX_DEFINES = //p' "$flags") options=$(sed -n 's/^CXX_FLAGS = //p' "$flags")
    [ -n "$options" ] || { echo "no compile line in $flags" >&2; return 1; }
    local probe
    # shellcheck disable=SC2086 # the compile line's words
    probe=$(printf '#include <cstring>\nchar b[8];\nvoid f(const char *s, unsigned long n) { std::memcpy(b, s, n); }\n' |
        "$@" $defines $options -x c++ -S -o - -) || { echo "the compiler fails on the fortify probe" >&2; return 1; }
    grep -q '__memcpy_chk' <<<"$probe" ||
        { echo "the program's compile line ($flags) does not fortify a copy into a fixed buffer" >&2; return 1; }
    echo "(Fortify Source: no call the compiler could protect in $binary; its compile line fortifies one)"
}

need_root() { # what
    [ "$(id -u)" = 0 ] && return 0
    echo "FAIL: $1 needs root: run it as root (sudo)" >&2
    exit 1
}

# The files of the tree TOP, NUL-separated, as git would list them (tracked or not, but
# never what .gitignore names) without needing git or a checkout: a source archive or a
# copy checks the same files. .gitignore keeps to what this reads: names (`__pycache__/`,
# `*.o`) and paths from the top (`/build/`), no negation.
tree_files() { # top
    local line prune=(-name .git)
    while IFS= read -r line || [ -n "$line" ]; do
        [[ -n $line && $line != \#* ]] || continue
        [[ $line != !* ]] || { echo "tree_files: a negated pattern in .gitignore: $line" >&2; return 1; }
        line=${line%/}
        if [[ $line == /* ]]; then prune+=(-o -path ".$line"); else prune+=(-o -name "$line"); fi
    done <"$1/.gitignore"
    (cd "$1" && find . \( "${prune[@]}" \) -prune -o -type f -print0)
}

# The most jobs a step runs at once (a build, make, ctest), for every script and step:
# BALLTHROW_JOBS, by default 8 (a machine shared with other runs), and never more than
# this machine's processors. Read here and nowhere else; exported for the scripts run
# from this one (they read it again, with the same outcome).
BALLTHROW_JOBS=${BALLTHROW_JOBS:-8}
[[ $BALLTHROW_JOBS =~ ^[1-9][0-9]*$ ]] || { echo "BALLTHROW_JOBS=$BALLTHROW_JOBS: not a number of jobs" >&2; exit 2; }
[ "$BALLTHROW_JOBS" -le "$(nproc)" ] || BALLTHROW_JOBS=$(nproc)
export BALLTHROW_JOBS

# Runs COMMAND every tenth of a second until it succeeds, for at most SECONDS: a wait on
# the event itself with a deadline, never a fixed sleep. Fails when the deadline passes.
wait_until() { # seconds command...
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

installed() { # package
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# apt-get "$@" as root (through sudo when not root), without questions.
apt_get() {
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "apt-get $*: run as root, or install sudo" >&2; exit 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# Installs the Debian packages among "$@" that are not installed yet.
need_packages() {
    local missing=() p
    for p in "$@"; do
        installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    step "installing Debian packages: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# The same for a run that cannot go on without them: SKIPPED (the WHAT run) when some are
# neither installed nor in the archive; a failing installation fails.
need_tools() { # what packages...
    local what=$1 missing=() unknown=() p candidate
    shift
    for p in "$@"; do
        installed "$p" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    apt_get update -qq
    for p in "${missing[@]}"; do
        candidate=$(apt-cache policy "$p" | sed -n 's/^ *Candidate: //p')
        [ -n "$candidate" ] && [ "$candidate" != "(none)" ] || unknown+=("$p")
    done
    [ ${#unknown[@]} -eq 0 ] || skip "the $what run (the archive has no ${unknown[*]})"
    need_packages "${missing[@]}"
}

# What building the program needs; fonts-dejavu-core gives the Russian texts their glyphs,
# libmpfr-dev the correctly rounded extended arithmetic.
BUILD_PACKAGES=(cmake make g++ qt6-base-dev fonts-dejavu-core libmpfr-dev)

# What the fuzz targets need: clang's libFuzzer and sanitizer runtime, RE2 for the
# independent grammars they check the number text against. Debian's default clang, whose
# version the distribution picks: the presets and fuzz/run.sh call it clang++.
FUZZ_PACKAGES=(clang libclang-rt-dev libre2-dev)

# What building the Windows program needs: the MinGW-w64 compilers, the host's Qt for its
# moc, rcc and uic, GMP's and MPFR's versions (their sources are fetched at those versions)
# and what their builds run (GMP's configure wants a native C compiler too), the
# installer's and the zip's makers; osslsigncode signs, when a release is signed.
WINDOWS_BUILD_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 cmake ninja-build
    qt6-base-dev libgmp-dev libmpfr-dev gcc libc6-dev make m4 dpkg-dev xz-utils nsis zip)

# What the WebAssembly builds need (the core's cross run, the page, the release's web zip):
# Debian's emscripten and node to run its programs, GMP's and MPFR's versions (their
# sources are fetched at those versions) and what their builds run; python3 serves the page.
WASM_PACKAGES=(emscripten nodejs cmake make libgmp-dev libmpfr-dev m4 dpkg-dev xz-utils python3)

# What the whole suite needs besides the build (./test installs them; the other Debian
# release's root is made with them).
# The program as a real window (tests/session/realwindow.py): the X server, input and
# screenshots, a window manager that frames it, with a taskbar, and the cases' runner.
REALWINDOW_PACKAGES=(xvfb xdotool x11-utils imagemagick icewm python3-pytest)

# Debian's npm, unless an npm is there already: a Node.js from elsewhere (NodeSource's, say)
# brings its own, and its package conflicts with Debian's.
NPM_PACKAGE=(npm)
! command -v npm >/dev/null || NPM_PACKAGE=()

TEST_PACKAGES=(
    "${BUILD_PACKAGES[@]}"
    "${REALWINDOW_PACKAGES[@]}"             # the program as a real window
    weston qt6-wayland                      # the program on Wayland, under a headless weston
    dbus-daemon at-spi2-core python3-pyatspi  # ... driven through the accessibility bus
    orca xclip                              # the window with a real screen reader; a text to paste
    chromium firefox-esr nodejs "${NPM_PACKAGE[@]}" # the page in real browsers, driven by puppeteer-core
    adwaita-qt6                             # a dark theme, as a desktop sets it
    desktop-file-utils appstream            # validators of the desktop entry and metainfo
    dpkg-dev file                           # cpack -G DEB computes the package's dependencies
    lintian devscripts                      # the package checked as Debian checks it (hardening-check)
    binutils-mingw-w64-x86-64 gcc-mingw-w64-x86-64-posix icoutils # windres and the C preprocessor it runs, to compile the Windows resources; icotool reads the icon
    "${FUZZ_PACKAGES[@]}"                   # clang (also the sanitizer build), libFuzzer, the sanitizers' runtime, RE2
    libbenchmark-dev                        # the benchmarks are built (not run) with the rest
    reuse git                               # every file states its copyright and licence; git: the release's clones
    shellcheck                              # what is written in bash
)

build() { # preset [target...]
    local preset=$1 targets=()
    shift
    [ $# -eq 0 ] || targets=(--target "$@")
    step "configuring ($preset)"
    cmake --preset "$preset" >/dev/null
    step "building ($preset${*:+: $*})"
    cmake --build --preset "$preset" --parallel "$BALLTHROW_JOBS" "${targets[@]}"
}
