#!/usr/bin/env bash
# `make dist`: lays out the program folders as shipped, from the Windows builds:
# dist/<win32|win64>/Setup.exe, wall.jpg and data/InstDB.exe. Usage: dist.sh [win32] [win64]
#
# Signing: with SIGN_PFX (a PKCS#12 file holding the certificate and its key) and SIGN_PASSWORD_FILE (a file whose
# first line is that file's password), each Setup.exe is signed with osslsigncode (Authenticode, SHA-256), and
# time-stamped by SIGN_TIMESTAMP_URL if given. The certificate is tried before anything is staged, and a folder
# is staged and signed beside dist/<tree> and only then put in its place, so a failure leaves dist/ as it was:
# never a half-signed or unsigned program where a signed one was asked for. Without SIGN_PFX it builds unsigned
# and says so. DIST_DIR puts the folders elsewhere (the signing tests do).
set -euo pipefail

kRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kDist=${DIST_DIR:-$kRoot/dist}
kSignName="软件安装"

Fail() {
  echo "dist: $*" >&2
  exit 1
}

# Everything that can be wrong with the certificate shows here, before dist/ is touched.
CheckSigningInputs() {
  [ -f "$SIGN_PFX" ] && [ -r "$SIGN_PFX" ] || Fail "SIGN_PFX: no readable certificate file '$SIGN_PFX'"
  [ -n "${SIGN_PASSWORD_FILE:-}" ] || Fail "SIGN_PASSWORD_FILE is not set: name the file holding the password of $SIGN_PFX"
  [ -f "$SIGN_PASSWORD_FILE" ] && [ -r "$SIGN_PASSWORD_FILE" ] ||
    Fail "SIGN_PASSWORD_FILE: no readable password file '$SIGN_PASSWORD_FILE'"
  command -v osslsigncode >/dev/null || Fail "osslsigncode is not installed (make deps installs it)"
  local why
  if ! why=$(openssl pkcs12 -in "$SIGN_PFX" -passin "file:$SIGN_PASSWORD_FILE" -nokeys -noout 2>&1); then
    Fail "cannot open the certificate $SIGN_PFX with the password in $SIGN_PASSWORD_FILE (wrong password or not a PKCS#12 file): $(echo "$why" | head -n 1)"
  fi
}

Sign() {  # exe
  local exe=$1 signed=$1.signing
  local args=(sign -pkcs12 "$SIGN_PFX" -readpass "$SIGN_PASSWORD_FILE" -h sha256 -n "$kSignName")
  [ -n "${SIGN_TIMESTAMP_URL:-}" ] && args+=(-t "$SIGN_TIMESTAMP_URL")
  local log
  if ! log=$(osslsigncode "${args[@]}" -in "$exe" -out "$signed" 2>&1); then
    rm -f "$signed"
    echo "$log" >&2
    return 1
  fi
  mv "$signed" "$exe"
}

StageTree() {  # tree
  local build="$kRoot/build/$1" out="$kDist/$1"
  local staging="$kDist/.$1.staging" old="$kDist/.$1.old"
  rm -rf "$staging" "$old"
  mkdir -p "$staging/data"
  install -m 0755 "$build/Setup.exe" "$staging/Setup.exe"
  install -m 0644 "$kRoot/resources/wall.jpg" "$staging/wall.jpg"
  install -m 0755 "$build/InstDB.exe" "$staging/data/InstDB.exe"
  if [ -n "${SIGN_PFX:-}" ] && ! Sign "$staging/Setup.exe"; then
    rm -rf "$staging"
    Fail "signing ${out#"$kRoot"/}/Setup.exe failed; ${out#"$kRoot"/} is left as it was"
  fi
  [ -e "$out" ] && mv "$out" "$old"
  mv "$staging" "$out"
  rm -rf "$old"
  echo "dist: $out${SIGN_PFX:+ (Setup.exe signed)}"
}

Main() {
  local trees=("$@")
  [ ${#trees[@]} -gt 0 ] || trees=(win32 win64)
  if [ -n "${SIGN_PFX:-}" ]; then
    CheckSigningInputs
  else
    echo "dist: Setup.exe is not signed (SIGN_PFX and SIGN_PASSWORD_FILE name a certificate to sign it with)"
  fi
  mkdir -p "$kDist"
  local tree
  for tree in "${trees[@]}"; do
    StageTree "$tree"
  done
}

Main "$@"
