#!/usr/bin/env bash
# Start-up time and peak memory of Setup.exe under Wine, from process start until its finished window (frame,
# picture and every button) is on the screen, with a 1920 x 1080, a 640 x 480 and an 8000 x 6000 wall.jpg, each
# paired with a bare Win32 program that shows a window of the same size with the same seven texts, alternating
# which goes first; then the launcher's window structure alone (an application window, a shaped main window and
# six child windows painting the same texts) paired the same way. Then the launcher and the structure against an
# installer made with NSIS (its default welcome page), and last the CPU time the launcher takes while idle against the
# structure's. Warm: the wineserver runs and the files are cached. Prints the load
# average before and after. Asserts nothing. Before the idle time: the launcher against its structure directly, each
# beside the floor at the same picture size (bare_floor: the structure with the least a launcher adds, a frame and
# the picture's thread, decoding and stretching).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${RUNS:-15}
# shellcheck source=scripts/wine-env.sh
source "$root/scripts/wine-env.sh"

bash "$root/scripts/build.sh" native -- picture_bench
bash "$root/scripts/build.sh" win64 -- Setup bare_window bare_structure bare_floor startup_timer
bash "$root/scripts/dist.sh" win64 >/dev/null

work="$root/build/bench/startup"
rm -rf "$work"
mkdir -p "$work/bare"
cp "$root/build/win64/bare_window.exe" "$work/bare/"
programs=()
againstStructure=()
for size in 1920x1080 640x480 8000x6000; do
  cp -r "$root/dist/win64" "$work/wall-$size"
  "$root/build/native/picture_bench" --make "$work/wall-$size/wall.jpg" "${size%x*}" "${size#*x}" >/dev/null
  programs+=("$(WineWindowsPath "$work/wall-$size/Setup.exe")")
  cp "$root/build/win64/bare_floor.exe" "$work/wall-$size/"
  againstStructure+=("$(WineWindowsPath "$work/wall-$size/bare_floor.exe")" "${programs[-1]}")
done
# The launcher's window structure alone: what any program built of these windows pays over the bare one.
# The installer builder users pick instead, as an anchor: Debian's NSIS, its default welcome page (modern UI).
mkdir -p "$work/nsis"
cat >"$work/nsis/welcome.nsi" <<'NSI'
Unicode true
Target amd64-unicode
!include "MUI2.nsh"
Name "Setup"
OutFile "welcome.exe"
RequestExecutionLevel user
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_LANGUAGE "English"
Section
SectionEnd
NSI
(cd "$work/nsis" && makensis -V1 welcome.nsi >/dev/null)
mkdir -p "$work/structure"
cp "$root/build/win64/bare_structure.exe" "$work/structure/"
programs+=("$(WineWindowsPath "$work/structure/bare_structure.exe")")

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
WineSetup 96
WineDisplay
"$WINE64" "$(WineWindowsPath "$root/build/win64/startup_timer.exe")" "$runs" \
  "$(WineWindowsPath "$work/bare/bare_window.exe")" "${programs[@]}" </dev/null
# The launcher against the installer builder's welcome page, and the launcher's window structure alone against
# it: how far below the welcome page any launcher of this structure can come.
"$WINE64" "$(WineWindowsPath "$root/build/win64/startup_timer.exe")" "$runs" \
  "$(WineWindowsPath "$work/nsis/welcome.exe")" "${programs[0]}" "${programs[3]}" </dev/null
# The launcher against its structure, and beside it the floor at the same picture size: what the structure, a
# frame, and a picture opened, decoded and shown cost at the least.
"$WINE64" "$(WineWindowsPath "$root/build/win64/startup_timer.exe")" "$runs" \
  "${programs[3]}" "${againstStructure[@]}" </dev/null
# Idle: the CPU time that the launcher and its window structure alone take over 10 s with their windows up,
# active, the pointer away: from Linux's scheduler statistics, in nanoseconds per thread (Wine's own answer for
# another process is the caller's, and the clock-tick totals charge a whole 10 ms tick to whoever runs at it).
# A thread that ends in between takes its share with it.
ThreadTimes() {  # pid: "thread nanoseconds" lines
  local task
  for task in /proc/"$1"/task/*; do
    [ -r "$task/schedstat" ] && echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat")"
  done
}
IdleCpuMs() {  # exe
  local pid before after
  "$WINE64" "$1" </dev/null >/dev/null 2>&1 &
  pid=$!
  sleep 3
  before=$(ThreadTimes "$pid")
  sleep 10
  after=$(ThreadTimes "$pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  if [ -z "$before" ] || [ -z "$after" ]; then
    echo "n/a (the program was not running)"
    return
  fi
  awk 'NR == FNR { start[$1] = $2; next } { total += $2 - ($1 in start ? start[$1] : 0) }
       END { printf "%.1f", total / 1e6 }' <(echo "$before") <(echo "$after")
}
echo "CPU time while idle for 10 s, alternating (ms, launcher / structure):"
idlePairs=$(( (runs + 3) / 4 ))
for ((i = 0; i < idlePairs; i++)); do
  if (( i % 2 == 0 )); then
    launcher=$(IdleCpuMs "${programs[0]}"); structure=$(IdleCpuMs "${programs[3]}")
  else
    structure=$(IdleCpuMs "${programs[3]}"); launcher=$(IdleCpuMs "${programs[0]}")
  fi
  echo "  $launcher / $structure"
done
WineStop
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
