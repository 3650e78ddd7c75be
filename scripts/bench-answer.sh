#!/usr/bin/env bash
# How long the launcher's window keeps the user waiting while a slow background picture is read and decoded:
# the longest it takes to answer a message, asked every 10 ms for 10 s from its first showing, with the slowest
# pictures within the limits (grey noise at quality 97, 8192 x 6144, arithmetic-coded, sequential and
# progressive, made with Debian's cjpeg) and an 8000 x 6000 progressive photograph. Asserts nothing.
# shellcheck source=scripts/wine-env.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/wine-env.sh"

bash "$root/scripts/build.sh" native -- picture_bench
bash "$root/scripts/build.sh" win64 -- Setup startup_timer
bash "$root/scripts/dist.sh" win64 >/dev/null

work="$root/build/bench/answer"
rm -rf "$work"
mkdir -p "$work"
noise="$work/noise.pgm"
{ printf 'P5\n8192 6144\n255\n'; head -c $((8192 * 6144)) /dev/urandom; } >"$noise"
programs=()
for picture in arithmetic progressive-arithmetic photo-8000x6000; do
  cp -r "$root/dist/win64" "$work/$picture"
  case $picture in
    arithmetic) cjpeg -grayscale -arithmetic -quality 97 "$noise" >"$work/$picture/wall.jpg" ;;
    progressive-arithmetic) cjpeg -grayscale -arithmetic -progressive -quality 97 "$noise" >"$work/$picture/wall.jpg" ;;
    photo-8000x6000) "$root/build/native/picture_bench" --make "$work/$picture/wall.jpg" 8000 6000 >/dev/null ;;
  esac
  echo "$picture: $(stat -c %s "$work/$picture/wall.jpg") bytes"
  programs+=("$(WineWindowsPath "$work/$picture/Setup.exe")")
done
rm -f "$noise"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
WineSetup 96
WineDisplay
"$WINE64" "$(WineWindowsPath "$root/build/win64/startup_timer.exe")" --answer 10 "${programs[@]}" </dev/null
WineStop
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
