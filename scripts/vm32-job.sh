# The 32-bit run's job inside the emulated machine (copied to the shared folder as job.sh; scripts/vm32-init.sh
# runs it with WINEPREFIX, DISPLAY and the rest set). Runs the i686 end-to-end tests against the 32-bit
# program, then the program's peak memory with large pictures. Settings come from job.env beside it.
# Everything is copied to /tmp first: Wine maps program images, which the shared folder does not do well.
set -uo pipefail

# shellcheck source=/dev/null
source /share/job.env
kWork=/tmp/job
kWine=/usr/lib/wine/wine
kMainWindowClass=TForm1

Log() { printf 'vm32-job: %s\n' "$*"; }

WineServer() {
  if command -v wineserver >/dev/null 2>&1; then wineserver "$@"; else /usr/lib/wine/wineserver32 "$@"; fi
}

WinPath() { printf 'Z:%s\n' "$1" | tr / '\\'; }

RunTests() {
  mkdir -p /tmp/e2e
  Log "end-to-end tests, filter $kFilter"
  local status=0
  E2E_DPI=96 \
    SETUP_DIST_DIR="$(WinPath "$kWork/dist")" \
    SETUP_CANARY_DIR="$(WinPath "$kWork/canary")" \
    E2E_TMP="$(WinPath /tmp/e2e)" \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES$kPlantingOverrides" \
    "$kWine" "$kWork/e2e_tests.exe" --gtest_filter="$kFilter" \
    --gtest_output="xml:$(WinPath /share/e2e-win32.xml)" "${kGtestArgs[@]}" </dev/null || status=$?
  WineServer -k 2>/dev/null
  WineServer -w
  return "$status"
}

# The program with PICTURE as its wall.jpg, from its start until its window (or an error box) is up and its
# resident size has stopped growing. Sets peak to the peak resident size of its process in KiB (VmHWM), as
# this machine's Linux counts it, and outcome to what it showed: its main window or a message. (No command
# substitution around Wine: its server would hold the pipe open.)
PeakWith() {  # picture
  local dir=/tmp/peak
  rm -rf "$dir" && cp -r "$kWork/dist" "$dir" && cp "$1" "$dir/wall.jpg"
  (cd "$dir" && exec "$kWine" "$dir/Setup.exe" </dev/null >/tmp/peak.log 2>&1) &
  local pid=$! tries
  outcome=none
  for tries in $(seq 40); do
    if "$kWine" "$kWork/WaitWindow.exe" wait '#32770' 1 </dev/null >/dev/null 2>&1; then
      outcome=message
      break
    fi
    if "$kWine" "$kWork/WaitWindow.exe" wait "$kMainWindowClass" 2 </dev/null >/dev/null 2>&1; then
      outcome=window
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
  done
  local last=-1 steady=0
  peak=0
  while kill -0 "$pid" 2>/dev/null && [ "$steady" -lt 6 ]; do
    peak=$(sed -nE 's/^VmHWM:[[:space:]]*([0-9]+) kB/\1/p' "/proc/$pid/status" 2>/dev/null)
    peak=${peak:-0}
    if [ "$peak" = "$last" ]; then steady=$((steady + 1)); else steady=0; fi
    last=$peak
    sleep 0.5
  done
  WineServer -k 2>/dev/null
  WineServer -w
  wait "$pid" 2>/dev/null
}

# Each picture's peak against the bound. A picture may be refused (a message) or shown; either way the
# process must stay under the bound.
MeasurePeaks() {
  local picture status=0 peak outcome
  for picture in "$kWork"/pictures/*.jpg; do
    [ -e "$picture" ] || continue
    PeakWith "$picture"
    if [ "$peak" = 0 ]; then
      Log "peak FAILED $(basename "$picture"): no reading (the program ended before it was measured)"
      status=1
    elif [ "$peak" -gt $((kPeakBoundMiB * 1024)) ]; then
      Log "peak $([ "$kEnforcePeak" = 1 ] && echo FAILED || echo over) $(basename "$picture"): $((peak / 1024)) MiB > $kPeakBoundMiB MiB ($outcome)"
      [ "$kEnforcePeak" = 1 ] && status=1
    else
      Log "peak ok $(basename "$picture"): $((peak / 1024)) MiB <= $kPeakBoundMiB MiB ($outcome)"
    fi
  done
  return "$status"
}

Main() {
  rm -rf "$kWork" && cp -r /share/payload "$kWork" || exit 1
  local status=0
  RunTests || status=1
  if [ "$kMeasurePeak" = 1 ]; then
    MeasurePeaks || status=1
  fi
  Log "done, status $status"
  return "$status"
}

Main
