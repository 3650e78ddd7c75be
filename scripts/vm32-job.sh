# The 32-bit run's job inside the emulated machine (copied to the shared folder as job.sh; scripts/vm32-init.sh
# runs it with WINEPREFIX, DISPLAY and the rest set): the i686 end-to-end tests against the 32-bit program.
# Settings come from job.env beside it.
# Everything is copied to /tmp first: Wine maps program images, which the shared folder does not do well.
set -uo pipefail

# shellcheck source=/dev/null
source /share/job.env
kWork=/tmp/job
kWine=/usr/lib/wine/wine

Log() { printf 'vm32-job: %s\n' "$*"; }

WineServer() {
  if command -v wineserver >/dev/null 2>&1; then wineserver "$@"; else /usr/lib/wine/wineserver32 "$@"; fi
}

WinPath() { printf 'Z:%s\n' "$1" | tr / '\\'; }

RunTests() {
  mkdir -p /tmp/e2e
  Log "end-to-end tests, filter $kFilter"
  local status=0
  E2E_DPI=96 E2E_TIME_SCALE="$kTimeScale" \
    SETUP_DIST_DIR="$(WinPath "$kWork/dist")" \
    SETUP_CANARY_DIR="$(WinPath "$kWork/build/win32/canary")" \
    E2E_TMP="$(WinPath /tmp/e2e)" \
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES$kPlantingOverrides" \
    "$kWine" "$kWork/build/win32/e2e_tests.exe" --gtest_filter="$kFilter" \
    --gtest_output="xml:$(WinPath /share/e2e-win32.xml)" "${kGtestArgs[@]}" </dev/null || status=$?
  WineServer -k 2>/dev/null
  WineServer -w
  return "$status"
}

Main() {
  rm -rf "$kWork" && cp -r /share/payload "$kWork" || exit 1
  local status=0
  RunTests || status=1
  Log "done, status $status"
  return "$status"
}

Main
