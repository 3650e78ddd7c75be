#!/usr/bin/env bash
# `make test-win32`: the 32-bit program as shipped (dist/win32/Setup.exe) tested end to end by the i686 test
# driver (build/win32/e2e_tests.exe) under 32-bit Wine, inside the emulated machine of scripts/vm32-image.sh.
# Prints the guest's test output (GoogleTest's, counted by scripts/test.sh) and exits non-zero on any failure,
# including a guest that crashed, hung past the time limit or did not write its results.
#
# Usage: scripts/vm32.sh [extra gtest arguments, e.g. --gtest_filter='FrameTest.*']
#        scripts/vm32.sh image      build the image if needed and print its folder
# Environment: VM32_TIMEOUT (seconds for the whole boot, default 2700).
set -euo pipefail

kRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kWork=$kRoot/build/vm32
kTimeout=${VM32_TIMEOUT:-2700}

# The tests run in the guest: emulation makes Wine many times slower (a test takes 10 to 50 s there), so not the
# whole suite but every area the two builds could differ in: start-up and the main window, every action (the
# buttons, keys), the dialog (without the long soak), the frame, interruptions (presses held through a hidden
# window or a dialog, minimise and restore, the dialog ended each way, titles), the bad pictures with the
# process's peak memory as this guest's Linux counts it, and DLL planting. The density tests need the 120- and
# 144-DPI prefixes, which the guest does not have; mouse gestures, show commands, program names and places, the
# system menu's keys and the ways of ending are left to the x86_64 run.
kSuites=(
  MainWindowTest
  InstallerTest CloseButtonTest QuietButtonTest KeyClickTest
  DialogOpeningTest DialogCloseRequestTest DialogTest
  FrameTest
  InterruptionTest MainMinimiseTest DialogEndTest TitleTest
  PictureFaultTest PicturePeakTest DllPlantingTest
)
kExcluded='DialogTest.ManyOpenings*:*MainMinimiseTest.*/ShowMinimized*'
# Waits in the tests are this many times their usual length: a program start takes 5 to 40 s in the guest.
kTimeScale=10

# The program folder and the DLL-planting overrides, as the x86_64 run makes them.
export E2E_BUILD_DIR=$kRoot/build/win32 E2E_DIST_DIR=$kRoot/dist/win32
# shellcheck source=e2e.sh
source "$kRoot/scripts/e2e.sh"
# shellcheck source=vm32-image.sh
source "$kRoot/scripts/vm32-image.sh"

Log() { printf 'vm32: %s\n' "$*" >&2; }

# GoogleTest's filter: each suite by itself and under any instantiation prefix, less the exclusions.
Filter() {
  local suite filter=""
  for suite in "${kSuites[@]}"; do
    filter+="$suite.*:*/$suite.*:"
  done
  echo "${filter%:}-$kExcluded"
}

StageShare() {  # share
  local share=$1 payload=$1/payload dist
  rm -rf "$share"
  mkdir -p "$payload"
  dist=$(DistDir)
  cp -r "$dist" "$payload/dist"
  # The tests read the skin and the shipped picture from the source tree, found from where they run.
  mkdir -p "$payload/build/win32"
  cp "$E2E_BUILD_DIR/e2e_tests.exe" "$payload/build/win32/"
  cp -r "$E2E_BUILD_DIR/canary" "$payload/build/win32/canary"
  cp -r "$kRoot/skin" "$kRoot/resources" "$payload/"
  cp "$kRoot/scripts/vm32-job.sh" "$share/job.sh"
  {
    printf 'kFilter=%q\nkTimeScale=%q\n' "$(Filter)" "$kTimeScale"
    printf 'kGtestArgs=(%s)\n' "$([ $# = 0 ] || printf '%q ' "$@")"
    printf 'kPlantingOverrides=%q\n' "$(PlantingOverrides)"
  } >"$share/job.env"
}

RunInGuest() {  # gtest-arguments...
  local name
  for name in e2e_tests.exe canary; do
    [ -e "$E2E_BUILD_DIR/$name" ] || { Log "no $E2E_BUILD_DIR/$name: build the win32 tree first"; return 1; }
  done
  Vm32Image
  local share=$kWork/share console=$kWork/console.log
  mkdir -p "$kWork"
  StageShare "$share" "$@"
  Log "booting the 32-bit test machine (limit $kTimeout s; console in ${console#"$kRoot"/})"
  local start status=0
  start=$(date +%s)
  # The guest writes its output into the shared folder as it goes: show it live.
  : >"$share/job.log"
  tail -n +1 -F "$share/job.log" 2>/dev/null &
  local tailPid=$!
  # shellcheck disable=SC2064 # this follower, stopped however the run ends
  trap "kill $tailPid 2>/dev/null || true" EXIT
  Vm32Boot "$share" "$kTimeout" "$console" || status=$?
  sleep 0.5
  kill "$tailPid" 2>/dev/null || true
  wait "$tailPid" 2>/dev/null || true
  Log "the guest ran for $(($(date +%s) - start)) s"
  if [ "$status" != 0 ]; then
    tail -n 20 "$console" >&2 || true
    return 1
  fi
  local jobStatus
  jobStatus=$(cat "$share/job.status")
  [ "$jobStatus" = 0 ] || Log "the job in the guest failed (exit status $jobStatus)"
  [ "$jobStatus" = 0 ]
}

Main() {
  if [ "${1:-}" = image ]; then
    Vm32Image
    echo "$VM32_IMAGE"
    return
  fi
  RunInGuest "$@"
}

Main "$@"
