#!/usr/bin/env bash
# Times the background picture's load + decode + stretch to the 557 x 421 client area against libjpeg-turbo
# decoding the same file in the same process with its defaults, as paired ratios, on synthetic 1920 x 1080
# pictures (baseline and progressive) and on the largest pictures the limits accept (the worst decoding times);
# and against the floor that libjpeg-turbo's own decoding at the same scale sets. Every side writes into a
# buffer it reuses.
# Asserts nothing.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/native"
pictures="$build/bench"
repetitions=${REPETITIONS:-31}

cmake -S "$root" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target picture_bench -j 2
mkdir -p "$pictures"
Make() {  # name width height [--progressive]
  [ -f "$pictures/$1" ] || "$build/picture_bench" --make "$pictures/$1" "${@:2}"
}
Make wall-1920x1080.jpg 1920 1080
Make wall-1920x1080-progressive.jpg 1920 1080 --progressive
Make wall-8000x6000-progressive.jpg 8000 6000 --progressive
Make wall-8192x8192.jpg 8192 8192
for picture in wall-1920x1080.jpg wall-1920x1080-progressive.jpg; do
  "$build/picture_bench" "$pictures/$picture" "$repetitions"
done
for picture in wall-8000x6000-progressive.jpg wall-8192x8192.jpg; do
  "$build/picture_bench" "$pictures/$picture" 5
done
