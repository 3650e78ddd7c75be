#!/usr/bin/env bash
# `make reproduce`: builds the shipped programs twice from this source tree, in two fresh folders of different
# names and path lengths (each building its own libjpeg-turbo from the same Debian source), and compares
# Setup.exe and data/InstDB.exe of both architectures byte for byte. Exits non-zero if any pair differs.
# REPRODUCE_KEEP=1 keeps the two folders (their paths are printed) for a closer look.
set -euo pipefail

kRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kWork=$(mktemp -d "${TMPDIR:-/tmp}/setup-reproduce.XXXXXX")
kTrees=("$kWork/a" "$kWork/second-build-folder")
kPrograms=(win32/Setup.exe win32/InstDB.exe win64/Setup.exe win64/InstDB.exe)

Log() { printf 'reproduce: %s\n' "$*" >&2; }

Cleanup() {
  if [ "${REPRODUCE_KEEP:-0}" = 1 ]; then
    Log "kept $kWork"
  else
    rm -rf "$kWork"
  fi
}

# The source as it is now (uncommitted changes included), without build outputs; libjpeg-turbo's source only.
CopySource() {  # target
  mkdir -p "$1/build/deps"
  tar -C "$kRoot" --exclude=./build --exclude=./dist --exclude=./.git -cf - . | tar -C "$1" -xf -
  cp -a "$kRoot/build/deps/src" "$1/build/deps/src"
}

BuildTree() {  # folder
  local dir=$1
  Log "building in $dir (log: $dir.log)"
  (cd "$dir" && bash scripts/setup.sh && bash scripts/build.sh win32 win64 -- Setup InstDB) >"$dir.log" 2>&1 ||
    { tail -n 30 "$dir.log" >&2; Log "the build in $dir failed"; return 1; }
}

Main() {
  trap Cleanup EXIT
  [ -d "$kRoot/build/deps/src" ] || bash "$kRoot/scripts/setup.sh"
  local dir
  for dir in "${kTrees[@]}"; do
    CopySource "$dir"
    BuildTree "$dir"
  done
  local program differ=0 a b
  for program in "${kPrograms[@]}"; do
    a="${kTrees[0]}/build/$program"
    b="${kTrees[1]}/build/$program"
    if cmp -s "$a" "$b"; then
      echo "same      $program  $(sha256sum "$a" | cut -c1-16)  $(stat -c %s "$a") bytes"
    else
      echo "DIFFERENT $program  $(cmp "$a" "$b" 2>&1 | head -n 1)"
      differ=$((differ + 1))
    fi
  done
  if [ "$differ" = 0 ]; then
    echo "reproduce: both builds gave byte-identical programs"
  else
    echo "reproduce: $differ of ${#kPrograms[@]} programs differ between the two builds"
  fi
  [ "$differ" = 0 ]
}

Main "$@"
