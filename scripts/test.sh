#!/usr/bin/env bash
# `make test`: builds everything with warnings as errors and runs every suite: native unit tests, the release
# checks of the shipped executables, the end-to-end tests under Wine (x86_64 here, i686 in an emulated machine:
# step e2e-win32), the signing tests and a short fuzz replay. Prints each suite's output, then each step's time
# and one summary line "N passed, N failed" over all of them; exits non-zero on any failure.
# A build that fails counts as one failure, and the suites that need it are skipped.
#
# The 32-bit run is emulation, bound by the processor, while the x86_64 steps mostly wait for windows: it runs
# beside them, at a lower priority, from as soon as the 32-bit program is built; its output is shown when it ends.
#
# ONLY="step ..." runs just those steps (unit-tests release-checks e2e e2e-win32 signing fuzz-replay) and the
# builds they need; FILTER='GoogleTest filter' is handed to the GoogleTest steps (unit-tests, e2e, e2e-win32).
# E2E_WIN32=0 leaves the 32-bit run out, for quick local runs only: CI runs it.
set -uo pipefail

kRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kLogs="$kRoot/build/test-logs"
kUnitTimeout=900
kE2eTimeout=2400
kFuzzTimeout=900
kSigningTimeout=300
FUZZ_REPLAY_SECONDS=${FUZZ_REPLAY_SECONDS:-10}

passed=0
failed=0
skipped=0
notes=()
times=()

Note() {
  notes+=("$*")
  echo "test: $*"
}

Elapsed() { echo "$(($(date +%s) - $1))s"; }

# Runs a step with its output shown and kept in build/test-logs/<name>.log; returns the step's status.
Step() {  # name command...
  local name=$1 start
  shift
  start=$(date +%s)
  echo
  echo "======== $name"
  "$@" 2>&1 | tee "$kLogs/$name.log"
  local status=${PIPESTATUS[0]}
  echo "======== $name: exit $status after $(Elapsed "$start")"
  times+=("$name $(Elapsed "$start") exit $status")
  return "$status"
}

# A step run in the background, its output only in its log until FinishBackground shows it.
declare -A background=()
StartBackground() {  # name command...
  local name=$1
  shift
  echo
  echo "======== $name: started in the background (log in build/test-logs/$name.log)"
  (
    start=$(date +%s)
    "$@" >"$kLogs/$name.log" 2>&1
    status=$?
    echo "$status $(Elapsed "$start")" >"$kLogs/$name.status"
  ) &
  background[$name]=$!
}

FinishBackground() {  # name; returns the step's status
  local name=$1 status seconds
  wait "${background[$name]}"
  echo
  echo "======== $name"
  cat "$kLogs/$name.log"
  read -r status seconds <"$kLogs/$name.status" || { status=1 seconds=?; }
  echo "======== $name: exit $status after $seconds (in the background)"
  times+=("$name $seconds exit $status (in the background)")
  return "$status"
}

# Whether ONLY (empty: every step) names the step.
Wants() {  # step
  [ -z "${ONLY:-}" ] && return 0
  [[ " $ONLY " == *" $1 "* ]]
}

# GoogleTest's arguments for FILTER.
FilterArgs() {
  [ -n "${FILTER:-}" ] && printf '%s\n' "--gtest_filter=$FILTER"
  return 0
}

Build() {  # name build.sh-arguments...
  local name=$1
  shift
  if Step "$name" bash "$kRoot/scripts/build.sh" "$@"; then
    return 0
  fi
  failed=$((failed + 1))
  Note "$name failed (counted as one failure)"
  return 1
}

# GoogleTest's closing lines: "[  PASSED  ] N tests." and "[  FAILED  ] N tests, listed below:", once per run.
CountGtest() {  # name status
  local log="$kLogs/$1.log" status=$2 p f s
  p=$(tr -d '\r' <"$log" | sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' | awk '{s += $1} END {print s + 0}')
  f=$(tr -d '\r' <"$log" | sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below.*/\1/p' | awk '{s += $1} END {print s + 0}')
  s=$(tr -d '\r' <"$log" | sed -nE 's/^\[  SKIPPED \] ([0-9]+) tests?,? .*/\1/p' | awk '{s += $1} END {print s + 0}')
  if [ "$status" != 0 ] && [ "$f" = 0 ]; then
    f=1 # it crashed, timed out or could not start: no test reported the failure
    Note "$1 exited with $status without a failed test: counted as one failure"
  fi
  passed=$((passed + p))
  failed=$((failed + f))
  skipped=$((skipped + s))
  echo "test: $1: $p passed, $f failed, $s skipped"
}

# Our own scripts close with "<word>: N passed, N failed".
CountSummary() {  # name status
  local log="$kLogs/$1.log" status=$2 line p f
  line=$(tr -d '\r' <"$log" | grep -E '^[a-z-]+: [0-9]+ passed, [0-9]+ failed$' | tail -n 1)
  p=$(echo "$line" | sed -nE 's/.* ([0-9]+) passed.*/\1/p')
  f=$(echo "$line" | sed -nE 's/.* ([0-9]+) failed.*/\1/p')
  p=${p:-0}
  f=${f:-0}
  if [ "$status" != 0 ] && [ "$f" = 0 ]; then
    f=1
    Note "$1 exited with $status without a counted failure: counted as one failure"
  fi
  passed=$((passed + p))
  failed=$((failed + f))
}

RunUnitTests() {
  local status=0 args
  mapfile -t args < <(FilterArgs)
  Step unit-tests timeout "$kUnitTimeout" "$kRoot/build/native/unit_tests" "${args[@]}" || status=$?
  CountGtest unit-tests "$status"
}

RunImportChecks() {
  local status=0
  Step release-checks bash "$kRoot/scripts/check-imports.sh" || status=$?
  CountSummary release-checks "$status"
}

RunE2e() {
  if [ ! -f "$kRoot/build/win64/e2e_tests.exe" ]; then
    failed=$((failed + 1))
    Note "no build/win64/e2e_tests.exe: end-to-end tests not run (counted as one failure)"
    return
  fi
  local status=0 args
  mapfile -t args < <(FilterArgs)
  # With a filter, the density runs only when it names their tests.
  if [ -n "${FILTER:-}" ] && [[ $FILTER != *Dpi* ]]; then
    export E2E_SKIP_DPI=1
  fi
  Step e2e timeout "$kE2eTimeout" bash "$kRoot/scripts/e2e.sh" "${args[@]}" || status=$?
  CountGtest e2e "$status"
}

# The 32-bit program in an emulated machine (this kernel cannot run it); the image is built on first use.
StartE2eWin32() {
  local args
  mapfile -t args < <(FilterArgs)
  StartBackground e2e-win32 nice -n 10 bash "$kRoot/scripts/vm32.sh" "${args[@]}"
}

FinishE2eWin32() {
  local status=0
  FinishBackground e2e-win32 || status=$?
  CountGtest e2e-win32 "$status"
}

RunSigning() {
  local status=0
  Step signing timeout "$kSigningTimeout" bash "$kRoot/scripts/test-signing.sh" || status=$?
  CountSummary signing "$status"
}

RunFuzzReplay() {
  local status=0
  Step fuzz-replay timeout "$kFuzzTimeout" bash "$kRoot/scripts/fuzz.sh" replay "$FUZZ_REPLAY_SECONDS" || status=$?
  CountSummary fuzz-replay "$status"
}

Dist() {  # tree
  Step "dist-$1" bash "$kRoot/scripts/dist.sh" "$1" && return 0
  failed=$((failed + 1))
  Note "dist-$1 failed"
  return 1
}

PrintTimes() {
  echo "step times:"
  local line name seconds rest
  for line in "${times[@]}"; do
    read -r name seconds rest <<<"$line"
    printf '  %-16s %6s  %s\n' "$name" "$seconds" "$rest"
  done
}

Main() {
  local start
  start=$(date +%s)
  mkdir -p "$kLogs"
  rm -f "$kLogs"/*.status
  export WERROR=ON
  local win32=0 win64=0 win32Run=0
  [ "${E2E_WIN32:-1}" != 0 ] && Wants e2e-win32 && win32Run=1
  if Wants release-checks || [ "$win32Run" = 1 ]; then win32=1; fi
  if Wants release-checks || Wants e2e || Wants signing; then win64=1; fi
  # Every Windows tree embeds a description made by the native tree.
  local nativeOk=0 win32Ok=0 win64Ok=0 win32Dist=0 win64Dist=0
  Build build-native native && nativeOk=1
  if [ "$nativeOk" = 1 ] && [ "$win32" = 1 ]; then
    Build build-win32 win32 && win32Ok=1
    [ "$win32Ok" = 1 ] && Dist win32 && win32Dist=1
  fi
  [ "$win32Dist" = 1 ] && [ "$win32Run" = 1 ] && StartE2eWin32
  [ "$nativeOk" = 1 ] && Wants unit-tests && RunUnitTests
  if [ "$nativeOk" = 1 ] && [ "$win64" = 1 ]; then
    Build build-win64 win64 && win64Ok=1
    [ "$win64Ok" = 1 ] && Dist win64 && win64Dist=1
  fi
  [ "$nativeOk" = 1 ] && Wants release-checks && RunImportChecks
  if [ "$win64Dist" = 1 ] && { Wants e2e || Wants signing; }; then
    # One virtual display for the Wine runs of this test run.
    # shellcheck source=wine-env.sh
    source "$kRoot/scripts/wine-env.sh"
    if WineDisplay; then
      Wants e2e && RunE2e
      Wants signing && RunSigning
    else
      failed=$((failed + 1))
      Note "no X display for the end-to-end and signing tests"
    fi
  fi
  Wants fuzz-replay && RunFuzzReplay
  [ -n "${background[e2e-win32]:-}" ] && FinishE2eWin32

  echo
  echo "======== summary after $(Elapsed "$start") (logs in ${kLogs#"$kRoot"/}/)"
  PrintTimes
  local note
  for note in "${notes[@]}"; do
    echo "  $note"
  done
  if [ "$skipped" -gt 0 ]; then
    echo "$passed passed, $failed failed, $skipped skipped"
  else
    echo "$passed passed, $failed failed"
  fi
  [ "$failed" = 0 ]
}

Main "$@"
