#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The release is reproducible: reprotest runs scripts/release twice on a fresh clone of the
# commit checked out here, the second time in another folder, more than half a year later
# (faketime), with another umask, time zone, locale, host and domain name, home, file order
# (disorderfs), CPU count and kernel name, and compares every file byte for byte. On a difference it fails and
# keeps diffoscope's report and both builds' files in build/reproducible/.
# Another user builds too when BALLTHROW_REPROTEST_USER names one (user:group) to build as.
# With the Windows files, a third release signs them with a throw-away certificate: the
# program, the installer and the uninstaller inside it verify, the installer holds the
# signed program, and the program and the uninstaller with their signatures removed are the
# unsigned release's again, as is every other file the installer holds.
#
# PART is what is compared: source,amd64 (the source archive and the amd64 package, and what
# the release refuses), windows (the Windows files: SKIPPED unless the static Qt for Windows
# is cached), web (the page's zip, its GMP and MPFR for wasm built into the cache if need be), arm64 or armhf (that architecture's packages: SKIPPED unless its roots of
# both Debian releases are cached; a run that varies neither file order nor host and domain
# name, see there) or signed (the Windows files signed, against the unsigned ones that the
# windows part kept).
#   tests/release/reproducible.sh source,amd64|windows|web|arm64|armhf|signed
set -euo pipefail
cd "$(dirname "$0")/../.."
. shell/common.sh
. shell/paths.sh
part=${1:-}
case "$part" in
source,amd64 | windows | web | arm64 | armhf | signed) ;;
*) echo "usage: tests/release/reproducible.sh source,amd64|windows|web|arm64|armhf|signed" >&2; exit 2 ;;
esac
case "$part" in
windows | signed)
    # Built here, or on Debian 12 in the Debian 13 root (cross/run windows-gui).
    windows_root_path
    if [ -n "$windows_root" ]; then
        [ -f "$windows_root.done" ] ||
            skip "the Windows files: no Debian ${debian_version[$new_suite]} root to build them in cached (cross/run windows-gui makes it)"
        dpkg_admindir=$windows_root/var/lib/dpkg
    fi
    qt=''
    # The static Qt's cache is keyed by the cross compiler's version: no compiler, no cache.
    if [ -n "$windows_root" ] || installed g++-mingw-w64-x86-64-posix; then windows_qt_prefix; fi # sets qt
    [ -n "$qt" ] && [ -f "$qt/done" ] ||
        skip "the Windows files: no static Qt for Windows cached (cross/run windows-gui builds it)" ;;
arm64 | armhf)
    need_root "the $part package (its build roots are entered with chroot)"
    for suite in "$old_suite" "$new_suite"; do
        arm_root_path "$part" "$suite" # sets arm_root
        [ -f "$arm_root.done" ] ||
            skip "the $part package: no $part root of Debian ${debian_version[$suite]} cached (cross/run $part-gui makes it)"
    done ;;
esac
need_packages git "${BUILD_PACKAGES[@]}" reprotest diffoscope-minimal faketime disorderfs locales-all

store=$PWD/build/reproducible/$part
[ "$part" = signed ] || { rm -rf "$store" && mkdir -p "$store"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git clone -q --no-local . "$tmp/ballthrow"
git -C "$tmp/ballthrow" checkout -q --detach "$(git rev-parse HEAD)"

# What the release refuses, before it builds anything.
refuses() { # what message-expected
    local out rc=0
    rm -rf "$tmp/refused"
    out=$("$tmp/refuse/scripts/release" --only source "$tmp/refused" 2>&1) || rc=$?
    [ "$rc" -ne 0 ] || { echo "FAIL: the release did not refuse $1" >&2; exit 1; }
    grep -qF "$2" <<<"$out" || { echo "FAIL: refusing $1, the release said: $out" >&2; exit 1; }
    echo "the release refuses $1"
}
if [ "$part" = source,amd64 ]; then
    git clone -q --no-local "$tmp/ballthrow" "$tmp/refuse"
    touch "$tmp/refuse/stray"
    refuses "a file that is not committed" "the tree has changes that are not committed"
    rm "$tmp/refuse/stray"
    sed -i '1s/(\([^)]*\))/(\1.1)/' "$tmp/refuse/resources/debian/changelog.in"
    git -C "$tmp/refuse" -c user.name=test -c user.email=test@localhost commit -qam "another version"
    refuses "a changelog of another version" "the changelog's top entry"
fi

vary=(--vary=-user_group)
if [ -n "${BALLTHROW_REPROTEST_USER:-}" ]; then
    vary=("--vary=user_group.available+=$BALLTHROW_REPROTEST_USER")
fi
# reprotest sets the host and domain name in a user namespace (unshare -r --uts); where none
# can be had (a chroot, as a debootstrap'd machine is entered) they are not varied.
if ! why=$(unshare -r --uts true 2>&1); then
    vary+=(--vary=-domain_host)
    echo "the host name is not varied: no user namespace can be had here ($why)"
fi
# HOME differs between the builds: both use this machine's cache of the cross toolchains.
export BALLTHROW_CACHE=$cache
# Two releases of ARTEFACTS compared, reprotest keeping them in $store/NAME: compare NAME ARTEFACTS [OPTION...]
# The Windows files are built without their wine tests (--untested), which the legs run on
# the same bytes; the tests change no file.
compare() {
    local rc=0
    reprotest --min-cpus="$BALLTHROW_JOBS" "${vary[@]}" "${@:3}" --store-dir="$store" \
        -c "scripts/release --only $2 --untested build/out" "$tmp/ballthrow" 'build/out/*' || rc=$?
    if [ "$rc" -eq 1 ]; then
        report=$(find "$store" -name '*.diffoscope.out' -print -quit)
        echo "FAIL: two releases of $(git rev-parse --short HEAD) differ; diffoscope's report: ${report:-none, see above}" >&2
        exit 1
    elif [ "$rc" -ne 0 ]; then
        echo "FAIL: reprotest could not make the two releases of $(git rev-parse --short HEAD) (exit $rc, see above)" >&2
        exit 1
    fi
    echo "the same bytes twice: ${2//,/, }"
}
# Each package and the Windows files come with what they were built with.
check_buildinfo() {
    local built
    built=$(find "$store" -path '*/build/out/SHA256SUMS' -print -quit)
    [ -n "$built" ] || { echo "FAIL: reprotest kept no build/out in $store" >&2; exit 1; }
    bash tests/release/buildinfo.sh "${built%/SHA256SUMS}"
}
# The arm64 and armhf legs build each in its cached root seen through an overlay mounted in
# the work tree, and mount /proc there. Neither works in two of reprotest's variations, so
# this run varies everything else: file order (the kernel's overlay takes no upper layer on
# disorderfs' FUSE file system) and host and domain name (reprotest sets them in a user
# namespace, unshare -r, where /proc cannot be mounted). On Debian 12 the Windows files are
# built in a Debian 13 root too (its overlay outside the work tree), which mounts /proc.
# The builds inside those roots are shifted in time as well: faketime's variables and shared
# memory are carried into them, where their own library reads them (faketime_into,
# shell/common.sh); there as here only the clock is shifted, not the files' times.
windows_vary=()
[ "$part" != windows ] || [ -z "$windows_root" ] || windows_vary=(--vary=-domain_host)
case "$part" in
source,amd64) compare "$part" "$part"; check_buildinfo; git rev-parse HEAD >"$store/commit" ;;
windows) compare windows windows "${windows_vary[@]}"; check_buildinfo; git rev-parse HEAD >"$store/commit" ;;
web) compare web web; check_buildinfo ;;
arm64 | armhf) compare "$part" "$part" --vary=-fileordering,-domain_host; check_buildinfo ;;
esac
[ "$part" = signed ] || exit 0

# Signing, with a throw-away self-signed certificate: the program, the installer and its
# uninstaller verify, the installer holds the zip's signed program, and that program and
# the uninstaller with their signatures removed are the unsigned release's bytes again.
step "the Windows files signed with a throw-away certificate"
need_packages openssl osslsigncode unzip wine64
# Debian's wine64 without the wine package's launcher, as cross/run names it.
WINELOADER=/usr/lib/wine/wine64 WINESERVER=/usr/lib/wine/wineserver
unsigned=$(find "${store%/*}/windows" -path '*/build/out/SHA256SUMS' -print -quit 2>/dev/null) || true
unsigned=${unsigned%/SHA256SUMS}
[ -n "$unsigned" ] || { echo "FAIL: no unsigned Windows release kept in ${store%/*}/windows (the windows part makes it)" >&2; exit 1; }
# The files carry the commit's time: the unsigned ones must be of this very commit.
kept=$(cat "${store%/*}/windows/commit" 2>/dev/null) || true
[ "$kept" = "$(git rev-parse HEAD)" ] ||
    { echo "FAIL: the unsigned Windows release kept is of commit ${kept:-unknown}, not $(git rev-parse HEAD): run the windows part again" >&2; exit 1; }
keys=$tmp/keys
mkdir -m 700 "$keys"
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=ballthrow throw-away test signer" \
    -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null
git -C "$tmp/ballthrow" clean -qdffx
BALLTHROW_SIGN_CERT_FILE=$keys/cert.pem BALLTHROW_SIGN_KEY_FILE=$keys/key.pem \
    "$tmp/ballthrow/scripts/release" --only windows --untested "$tmp/signed"
version=$(sed -nE 's/^project\(ballthrow VERSION ([^ )]+).*/\1/p' CMakeLists.txt)
zip=ballthrow-$version-windows-x86_64.zip setup=ballthrow-$version-setup.exe
mkdir -p "$tmp/signed-zip" "$tmp/unsigned-zip"
unzip -q -d "$tmp/signed-zip" "$tmp/signed/$zip"
unzip -q -d "$tmp/unsigned-zip" "$unsigned/$zip"
exe=$(cd "$tmp/signed-zip" && find . -name ballthrow.exe)
# What each installer installs, the uninstaller it writes included: run silently for the
# current user under wine, each in a wine prefix of its own, and its folder copied out.
# (7-Zip 25.01, Debian 13's, lists no uninstaller in these installers; Debian 12's did.)
installed_by() { # setup dir
    local prefix=$tmp/wine-${2##*/}
    # What wineboot says is kept, for a failure to show.
    WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" timeout 120 "$WINELOADER" wineboot -i \
        >"$prefix.wineboot.log" 2>&1 ||
        { echo "FAIL: wine does not start (wineboot exits $?):" >&2; cat "$prefix.wineboot.log" >&2; exit 1; }
    WINEPREFIX=$prefix WINEDEBUG=-all timeout 120 "$WINELOADER" "$1" /S /CurrentUser '/D=C:\ballthrow' ||
        { echo "FAIL: $(basename "$1") /S failed under wine" >&2; exit 1; }
    WINEPREFIX=$prefix timeout 60 "$WINESERVER" -w
    cp -r "$prefix/drive_c/ballthrow" "$2"
}
installed_by "$tmp/signed/$setup" "$tmp/signed-setup"
installed_by "$unsigned/$setup" "$tmp/unsigned-setup"
cmp "$tmp/signed-setup/ballthrow.exe" "$tmp/signed-zip/$exe"
echo "the installer holds the zip's signed ballthrow.exe"
[ -f "$tmp/signed-setup/uninstall.exe" ] || { echo "FAIL: no uninstall.exe in the signed installer" >&2; exit 1; }
diff -r -x ballthrow.exe -x uninstall.exe "$tmp/unsigned-setup" "$tmp/signed-setup" ||
    { echo "FAIL: the signed installer holds other files than the unsigned one" >&2; exit 1; }
for f in "$tmp/signed-zip/$exe" "$tmp/signed/$setup" "$tmp/signed-setup/uninstall.exe"; do
    osslsigncode verify -CAfile "$keys/cert.pem" -in "$f" >"$tmp/verify.log" ||
        { cat "$tmp/verify.log" >&2; echo "FAIL: $f does not verify" >&2; exit 1; }
    grep -q 'Message digest algorithm *: SHA256' "$tmp/verify.log" || { echo "FAIL: $f is not signed with SHA-256" >&2; exit 1; }
    echo "$(basename "$f"): signed, and the signature verifies"
done
# The names the elevation prompt shows: the desktop entry's English name.
name_en=$(sed -n 's/^Name=//p' resources/ballthrow.desktop)
for f in "$tmp/signed/$setup:$name_en setup" "$tmp/signed-setup/uninstall.exe:$name_en uninstaller"; do
    osslsigncode verify -CAfile "$keys/cert.pem" -in "${f%%:*}" >"$tmp/verify.log"
    grep -qx "[[:space:]]*Text description: ${f#*:}" "$tmp/verify.log" ||
        { echo "FAIL: ${f%%:*} is not signed as \"${f#*:}\": $(grep 'Text description' "$tmp/verify.log")" >&2; exit 1; }
done
echo "the installer and the uninstaller are signed as \"$name_en setup\" and \"$name_en uninstaller\""
cmp -s "$tmp/signed-zip/$exe" "$tmp/unsigned-zip/$exe" && { echo "FAIL: the signed program is the unsigned one" >&2; exit 1; }
osslsigncode remove-signature -in "$tmp/signed-zip/$exe" -out "$tmp/removed.exe" >/dev/null
cmp "$tmp/removed.exe" "$tmp/unsigned-zip/$exe"
echo "ballthrow.exe with its signature removed: the unsigned release's bytes"
cmp -s "$tmp/signed-setup/uninstall.exe" "$tmp/unsigned-setup/uninstall.exe" &&
    { echo "FAIL: the signed installer's uninstaller is the unsigned one" >&2; exit 1; }
# Signing sets the uninstaller's PE checksum (makensis leaves it 0) and pads the file with
# zeros to align the signature; removing the signature keeps both. All else is the same.
pe_bytes() { # file: its bytes without the PE checksum and without trailing zeros
    # perl -n only warns of a file it cannot open; this fails, as on a file too short for a PE.
    perl -0777 -e 'open my $f, "<:raw", $ARGV[0] or die "$ARGV[0]: $!\n"; local $_ = <$f>;
                   my $pe = length > 0x40 ? unpack "V", substr $_, 0x3c, 4 : 0;
                   $pe && length >= $pe + 0x5c or die "$ARGV[0]: not a PE file\n";
                   substr($_, $pe + 0x58, 4) = "\0" x 4; s/\0+\z//; print' "$1"
}
osslsigncode remove-signature -in "$tmp/signed-setup/uninstall.exe" -out "$tmp/removed-uninstall.exe" >/dev/null
# Into files, not process substitutions: errexit then sees either side fail.
pe_bytes "$tmp/removed-uninstall.exe" >"$tmp/removed-uninstall.bytes"
pe_bytes "$tmp/unsigned-setup/uninstall.exe" >"$tmp/unsigned-uninstall.bytes"
cmp "$tmp/removed-uninstall.bytes" "$tmp/unsigned-uninstall.bytes"
echo "uninstall.exe with its signature removed: the unsigned release's bytes, but for the PE checksum and padding"
