# SPDX-FileCopyrightText: 2026 The ballthrow developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the release and by the Windows build: Authenticode signing of the Windows
# files with osslsigncode (SHA-256), when a certificate and its key are given (run as
# `bash shell/sign.sh DESCRIPTION FILE`, it signs FILE: makensis signs the uninstaller so):
#   BALLTHROW_SIGN_CERT_FILE, BALLTHROW_SIGN_KEY_FILE   PEM files, or
#   BALLTHROW_SIGN_CERT, BALLTHROW_SIGN_KEY             the PEM text itself (a CI secret);
#   BALLTHROW_SIGN_PASSWORD                              the key's pass phrase, if it has one;
#   BALLTHROW_TIMESTAMP_URL                              an RFC 3161 time-stamp server.
# Without a certificate nothing is signed.
# shellcheck shell=bash

signing() { [ -n "${BALLTHROW_SIGN_CERT_FILE:-}${BALLTHROW_SIGN_CERT:-}" ]; }

sign_describe() {
    if signing; then
        echo "the Windows files are signed (Authenticode, SHA-256${BALLTHROW_TIMESTAMP_URL:+, time-stamped by $BALLTHROW_TIMESTAMP_URL})"
    else
        echo "the Windows files are NOT signed: no certificate given (BALLTHROW_SIGN_CERT_FILE and BALLTHROW_SIGN_KEY_FILE)"
    fi
}

# Signs FILE in place; does nothing without a certificate. DESCRIPTION is the name the
# elevation prompt shows. osslsigncode stores it as an ASCII string, where other letters
# would come out garbled, so it must be ASCII.
sign_pe() { # file description
    if LC_ALL=C grep -q '[^ -~]' <<<"$2"; then
        echo "sign_pe: the description \"$2\" is not ASCII, which the signature stores it as" >&2
        return 1
    fi
    signing || return 0
    command -v osslsigncode >/dev/null || need_packages osslsigncode
    local tmp cert key args
    tmp=$(mktemp -d)
    (
        trap 'rm -rf "$tmp"' EXIT
        umask 077
        cert=${BALLTHROW_SIGN_CERT_FILE:-$tmp/cert.pem}
        key=${BALLTHROW_SIGN_KEY_FILE:-$tmp/key.pem}
        [ -n "${BALLTHROW_SIGN_CERT_FILE:-}" ] || printf '%s\n' "$BALLTHROW_SIGN_CERT" >"$cert"
        [ -n "${BALLTHROW_SIGN_KEY_FILE:-}" ] || printf '%s\n' "${BALLTHROW_SIGN_KEY:?a certificate without its key}" >"$key"
        args=(-certs "$cert" -key "$key" -h sha256 -n "$2")
        if [ -n "${BALLTHROW_SIGN_PASSWORD:-}" ]; then
            printf '%s' "$BALLTHROW_SIGN_PASSWORD" >"$tmp/pass"
            args+=(-readpass "$tmp/pass")
        fi
        [ -z "${BALLTHROW_TIMESTAMP_URL:-}" ] || args+=(-ts "$BALLTHROW_TIMESTAMP_URL")
        osslsigncode sign "${args[@]}" -in "$1" -out "$tmp/signed" >/dev/null
        cat "$tmp/signed" >"$1" # the file keeps its mode
        echo "signed $1"
    )
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then # run, not sourced
    set -euo pipefail
    [ $# = 2 ] || { echo "usage: shell/sign.sh DESCRIPTION FILE" >&2; exit 2; }
    . "$(dirname "$0")/common.sh"
    sign_pe "$2" "$1"
fi
