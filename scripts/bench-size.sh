#!/usr/bin/env bash
# Size of both Setup.exe builds, and where the bytes of each come from, read from the link map: the program, libjpeg,
# the C++ runtime, the C runtime, import stubs and resources, and whether a static printf or scanf engine is linked.
# Asserts nothing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/build.sh" win32 win64 -- Setup >/dev/null
for target in win32 win64; do
  exe="$root/build/$target/Setup.exe"
  size=$(stat -c %s "$exe")
  printf '%s Setup.exe: %d bytes (%d KB)\n' "$target" "$size" $(((size + 1023) / 1024))
  awk -v file_size="$size" -f "$root/scripts/size-table.awk" "$root/build/$target/Setup.map"
  # The C runtime's static printf and scanf engines (about 45 KB each way) come in through one stray call.
  engines=$(grep -oE 'libmingwex\.a\([^)]*(pformat|vfscanf|gdtoa|strtodg)[^)]*\)' "$root/build/$target/Setup.map" |
    sed -E 's/.*-([a-z_]+)\.o\)/\1/' | sort -u | tr '\n' ' ' || true)
  printf '    %-34s %s\n' "static formatting engines linked" "${engines:-none}"
done
