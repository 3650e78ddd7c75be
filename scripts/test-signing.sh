#!/usr/bin/env bash
# Tests of signing the shipped program (scripts/dist.sh): a throw-away certificate made here signs a staged copy
# of the x86_64 build; the signature verifies against that certificate; the signed program still starts and shows
# its main window under Wine and ends with exit code 0; a wrong password, a missing certificate or password file
# fail with a clear message and leave the program folder exactly as it was (nothing half-signed, nothing left
# over); without a certificate the folder is staged unsigned and the output says so.
# Needs build/win64 (Setup.exe, InstDB.exe, WaitWindow.exe). Ends with "signing: N passed, N failed".
set -uo pipefail

kRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kBuild=$kRoot/build/win64
kMainWindowClass=TForm1
kWork=$(mktemp -d "${TMPDIR:-/tmp}/setup-signing.XXXXXX")

# shellcheck source=wine-env.sh
source "$kRoot/scripts/wine-env.sh"

# shellcheck source=checks.sh
source "$kRoot/scripts/checks.sh"

Cleanup() {
  rm -rf "$kWork"
  WineCleanup
}

MakeCertificate() {  # folder
  local dir=$1
  printf 'correct horse\n' >"$dir/password"
  printf 'wrong horse\n' >"$dir/wrong-password"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Setup Launcher Test Signing" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -keyout "$dir/key.pem" -out "$dir/cert.pem" >/dev/null 2>&1 &&
    openssl pkcs12 -export -inkey "$dir/key.pem" -in "$dir/cert.pem" -passout "file:$dir/password" \
      -out "$dir/cert.pfx" >/dev/null 2>&1
}

# dist.sh for the x86_64 tree into the given folder; its output (both streams) into the given file.
Dist() {  # dist-folder output-file [VAR=value...]
  local dir=$1 output=$2
  shift 2
  env -u SIGN_PFX -u SIGN_PASSWORD_FILE -u SIGN_TIMESTAMP_URL DIST_DIR="$dir" "$@" \
    bash "$kRoot/scripts/dist.sh" win64 >"$output" 2>&1
}

Verifies() {  # exe
  osslsigncode verify -CAfile "$kWork/cert.pem" -in "$1" >"$kWork/verify.log" 2>&1
}

HasNoSignature() {  # exe
  ! osslsigncode extract-signature -in "$1" -out "$kWork/none.sig" >/dev/null 2>&1
}

Says() {  # file pattern
  grep -qiE "$2" "$1" || { echo "       output was: $(head -c 400 "$1")"; return 1; }
}

# A listing of every file under the folder with its checksum: equal listings mean nothing changed or was left.
Listing() {  # folder
  (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum; find . | sort)
}

SameListing() {  # folder expected-listing-file
  diff <(Listing "$1") "$2" >/dev/null || { echo "       the folder changed:"; diff <(Listing "$1") "$2" | head -n 8; return 1; }
}

# The signed program under Wine: its main window shows, and it ends with exit code 0 when closed.
StartsAndShows() {  # exe
  local exe=$1 pid status=0
  WineSetup 96
  WineDisplay || return 1
  (cd "$(dirname "$exe")" && exec "$WINE64" "$exe" </dev/null >/dev/null 2>&1) &
  pid=$!
  if ! "$WINE64" "$kBuild/WaitWindow.exe" wait "$kMainWindowClass" 60 </dev/null >/dev/null 2>&1; then
    echo "       no visible $kMainWindowClass window"
    kill "$pid" 2>/dev/null
    WineStop
    return 1
  fi
  "$WINE64" "$kBuild/WaitWindow.exe" close "$kMainWindowClass" </dev/null >/dev/null 2>&1
  local waited
  for waited in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "       the program did not end after its window was closed"
    WineStop
  fi
  wait "$pid" || status=$?
  [ "$status" = 0 ] || echo "       exit code $status"
  [ "$status" = 0 ]
}

Main() {
  trap Cleanup EXIT
  local name
  for name in Setup.exe InstDB.exe WaitWindow.exe; do
    [ -f "$kBuild/$name" ] || { echo "test-signing: no $kBuild/$name (build the win64 tree first)"; echo "signing: 0 passed, 1 failed"; return 1; }
  done
  if ! MakeCertificate "$kWork"; then
    echo "test-signing: openssl could not make the test certificate"
    echo "signing: 0 passed, 1 failed"
    return 1
  fi
  local dist=$kWork/dist out=$kWork/out.log before=$kWork/before.listing

  Check "unsigned: staged" Dist "$dist" "$out"
  Check "unsigned: says that it is not signed" Says "$out" "not signed"
  Check "unsigned: Setup.exe carries no signature" HasNoSignature "$dist/win64/Setup.exe"
  Listing "$dist" >"$before"

  Check "wrong password: fails" eval '! Dist "$dist" "$out" SIGN_PFX="$kWork/cert.pfx" SIGN_PASSWORD_FILE="$kWork/wrong-password"'
  Check "wrong password: says so" Says "$out" "password"
  Check "wrong password: the folder is left as it was" SameListing "$dist" "$before"

  Check "missing certificate: fails" eval '! Dist "$dist" "$out" SIGN_PFX="$kWork/absent.pfx" SIGN_PASSWORD_FILE="$kWork/password"'
  Check "missing certificate: names the file" Says "$out" "absent\\.pfx"
  Check "missing certificate: the folder is left as it was" SameListing "$dist" "$before"

  Check "missing password file: fails" eval '! Dist "$dist" "$out" SIGN_PFX="$kWork/cert.pfx" SIGN_PASSWORD_FILE="$kWork/absent-password"'
  Check "missing password file: names the file" Says "$out" "absent-password"
  Check "missing password file: the folder is left as it was" SameListing "$dist" "$before"

  Check "signed: staged" Dist "$dist" "$out" SIGN_PFX="$kWork/cert.pfx" SIGN_PASSWORD_FILE="$kWork/password"
  Check "signed: says so" Says "$out" "signed\\)"
  Check "signed: the signature verifies against the certificate" Verifies "$dist/win64/Setup.exe"
  Check "signed: the installer beside it is left unsigned" cmp -s "$dist/win64/data/InstDB.exe" "$kBuild/InstDB.exe"
  Check "signed: nothing is left over beside the folder" \
    test "$(find "$dist" -mindepth 1 -maxdepth 1 | wc -l)" = 1
  Check "signed: the signed program starts, shows its window and ends with 0" StartsAndShows "$dist/win64/Setup.exe"

  echo "signing: $passed passed, $failed failed"
  [ "$failed" = 0 ]
}

Main "$@"
