#!/usr/bin/env bash
# Start-up time and peak memory of this tree's Setup.exe against the Setup.exe of another revision, whole
# processes under the same Wine, with a 1920 x 1080 and an 8000 x 6000 wall.jpg: the pairs alternate which goes
# first, and the median of the per-pair ratios is printed with the load average before and after. For a change
# that should make no difference, or a claimed gain. Asserts nothing.
# Usage: scripts/compare-startup.sh REVISION [RUNS, default 31]; SIZES="WxH ..." picks other picture sizes
# shellcheck source=scripts/wine-env.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
revision=${1:?usage: compare-startup.sh REVISION [RUNS]}
runs=${2:-31}
source "$root/scripts/wine-env.sh"

work="$root/build/bench/compare"
other="$work/tree"
rm -rf "$work"
mkdir -p "$work"
git -C "$root" worktree prune
git -C "$root" worktree add --detach "$other" "$revision" >/dev/null
trap 'git -C "$root" worktree remove --force "$other" >/dev/null 2>&1 || true' EXIT
# The other tree builds against the same cross-built libjpeg-turbo.
mkdir -p "$other/build"
ln -s "$root/build/deps" "$other/build/deps"
echo "compare-startup: building $revision" >&2
bash "$other/scripts/build.sh" win64 -- Setup >"$work/other-build.log" 2>&1 || {
  tail -30 "$work/other-build.log" >&2
  exit 1
}
bash "$root/scripts/build.sh" native -- picture_bench
bash "$root/scripts/build.sh" win64 -- Setup startup_timer

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
WineSetup 96
WineDisplay
for size in ${SIZES:-1920x1080 8000x6000}; do
  for side in this other; do
    mkdir -p "$work/$side-$size"
    [ "$side" = this ] && cp "$root/build/win64/Setup.exe" "$work/$side-$size/" ||
      cp "$other/build/win64/Setup.exe" "$work/$side-$size/"
    "$root/build/native/picture_bench" --make "$work/$side-$size/wall.jpg" "${size%x*}" "${size#*x}" >/dev/null
  done
  echo "== $size: this tree against $revision ($(git -C "$root" rev-parse --short "$revision"))"
  "$WINE64" "$(WineWindowsPath "$root/build/win64/startup_timer.exe")" "$runs" \
    "$(WineWindowsPath "$work/other-$size/Setup.exe")" "$(WineWindowsPath "$work/this-$size/Setup.exe")" </dev/null
done
WineStop
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
