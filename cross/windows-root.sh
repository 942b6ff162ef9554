#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND in the cached Debian 13 root that builds the Windows program on a Debian 12
# machine (cross/run windows-gui), with the work tree and the cache at their own paths, so
# that what it builds lands where this machine's tests read it.
#  - The root is seen through an overlay whose changes go to a temporary folder (in TMPDIR:
#    the work tree may be on a file system that cannot hold them, as reprotest's is), so the
#    cache's root stays as it was made.
#  - cross/run runs this in a mount namespace of its own (unshare) where it can have one, so
#    that its mounts end with it; either way they are undone on the way out, and none of
#    them passes a mount or an unmount back to this machine's (they are slaves).
#  - What a signed release signs with is handed in as text (BALLTHROW_SIGN_CERT, _KEY),
#    since the files it names may lie outside what the root sees.
#   windows-root.sh ROOT CACHE COMMAND...
set -euo pipefail
. shell/common.sh
root=$1 cache=$2
shift 2
[ -f "$root.done" ] || { echo "windows-root.sh: no complete root $root" >&2; exit 2; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/ballthrow-windows-root.XXXXXX")
merged=$dir/root
# The folder is removed only once nothing is mounted in it any more.
cleanup() {
    unmount_below "$dir" || return 0
    rm -rf --one-file-system "$dir"
}
trap cleanup EXIT
mkdir -p "$dir/upper" "$dir/work" "$merged" "$cache"
mount -t overlay overlay -o "lowerdir=$root,upperdir=$dir/upper,workdir=$dir/work" "$merged"
mount -t proc proc "$merged/proc"
root_dev "$merged"
mount -t tmpfs tmpfs "$merged/tmp"
# The names of the archive's hosts, as this machine resolves them (Debian's sources).
[ ! -f /etc/resolv.conf ] || { touch "$merged/etc/resolv.conf"; mount --bind /etc/resolv.conf "$merged/etc/resolv.conf"; }
for d in "$PWD" "$cache"; do
    mkdir -p "$merged$d"
    mount --bind "$d" "$merged$d"
done
faketime_into "$merged"
mount --make-rslave "$merged"

environment=(PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 BALLTHROW_CACHE="$cache"
    BALLTHROW_JOBS="$BALLTHROW_JOBS" "SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}" "${faketime_env[@]}")
# The locale is the root's own (C.UTF-8); the time zone is this machine's.
[ -z "${TZ:-}" ] || environment+=("TZ=$TZ")
if [ -n "${BALLTHROW_SIGN_CERT_FILE:-}${BALLTHROW_SIGN_CERT:-}" ]; then
    environment+=("BALLTHROW_SIGN_CERT=${BALLTHROW_SIGN_CERT:-$(cat "$BALLTHROW_SIGN_CERT_FILE")}"
        "BALLTHROW_SIGN_KEY=${BALLTHROW_SIGN_KEY:-$(cat "$BALLTHROW_SIGN_KEY_FILE")}")
    for v in BALLTHROW_SIGN_PASSWORD BALLTHROW_TIMESTAMP_URL; do
        [ -z "${!v:-}" ] || environment+=("$v=${!v}")
    done
fi
# shellcheck disable=SC2016 # expanded by the root's shell
chroot "$merged" env -i "${environment[@]}" sh -c 'cd "$1" && shift && exec "$@"' sh "$PWD" "$@"
