#!/usr/bin/env bash
# Builds and runs the fuzz targets of tests/fuzz (build tree build/fuzz, clang with libFuzzer and sanitizers),
# against libjpeg-turbo built here from the Debian source that scripts/setup.sh fetched, with the same sanitizers
# and coverage instrumentation (its SIMD code is left out, so that every decoding step is instrumented C).
#   fuzz.sh run [SECONDS]     fuzz each target to $FUZZ_RUNS executions (default 1,000,000) or for SECONDS
#                             (default $FUZZ_SECONDS or 900), whichever comes first; new inputs go to
#                             build/fuzz/corpus/<name>, findings to build/fuzz/artifacts/<name>/
#   fuzz.sh replay [SECONDS]  run each seed corpus tests/fuzz/corpus/<name>/ once, then fuzz SECONDS (default 10)
# A target <family>_<part>_fuzz shares the seeds of its family (jpeg_small_fuzz those of jpeg). The skin reader's
# targets (ini_*) are also seeded with the real skin definition (skin/SKIN.INI) and get a dictionary of its
# section and key names. Prints one line per target (executions, executions per second, coverage, findings) and
# ends with "fuzz: N passed, N failed", one count per target.
set -euo pipefail

kRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kBuild="$kRoot/build/fuzz"
kLogs="$kRoot/build/test-logs"
kJpegPrefix="$kBuild/jpeg"
kSkinIni="$kRoot/skin/SKIN.INI"
JOBS=${JOBS:-2}
FUZZ_RUNS=${FUZZ_RUNS:-1000000}

JpegSourceDir() {
  find "$kRoot/build/deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' 2>/dev/null | sort | tail -n 1
}

# The instrumentation flags of the fuzz targets themselves (tests/fuzz/CMakeLists.txt), for libjpeg's C code.
kJpegFlags="-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -fsanitize=fuzzer-no-link"

BuildJpeg() {
  local source stamp
  source=$(JpegSourceDir)
  [ -n "$source" ] || { echo "fuzz: no libjpeg-turbo source in build/deps/src (make deps fetches it)"; return 1; }
  stamp="$(basename "$source") $kJpegFlags"
  [ -f "$kJpegPrefix/lib/libjpeg.a" ] && [ "$(cat "$kJpegPrefix/.stamp" 2>/dev/null)" = "$stamp" ] && return 0
  echo "fuzz: building instrumented libjpeg-turbo from $(basename "$source")"
  rm -rf "$kBuild/jpeg-build" "$kJpegPrefix"
  cmake -S "$source" -B "$kBuild/jpeg-build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_COMPILER=clang -DCMAKE_C_FLAGS="$kJpegFlags" -DCMAKE_INSTALL_PREFIX="$kJpegPrefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >"$kBuild/jpeg-build.log" 2>&1 &&
    ninja -C "$kBuild/jpeg-build" -j "$JOBS" jpeg-static >>"$kBuild/jpeg-build.log" 2>&1 &&
    mkdir -p "$kJpegPrefix/lib" "$kJpegPrefix/include" &&
    cp "$kBuild/jpeg-build/libjpeg.a" "$kJpegPrefix/lib/" &&
    cp "$source/jpeglib.h" "$source/jerror.h" "$source/jmorecfg.h" "$kBuild/jpeg-build/jconfig.h" \
      "$kJpegPrefix/include/" || { tail -n 40 "$kBuild/jpeg-build.log"; return 1; }
  echo "$stamp" >"$kJpegPrefix/.stamp"
}

# libFuzzer's dictionary for the skin reader: every section and key name of the real skin definition.
WriteIniDictionary() {
  tr -d '\r' <"$kSkinIni" | sed -e '1s/^\xEF\xBB\xBF//' |
    sed -nE 's/^(\[[^]]+\]).*/\1/p; s/^([A-Za-z0-9_]+)=.*/\1=/p' | sort -u |
    sed -e 's/\\/\\\\/g' -e 's/"/\\"/g' -e 's/.*/"&"/' >"$kBuild/ini.dict"
}

Configure() {
  local args="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DJPEG_PREFIX=$kJpegPrefix"
  if [ ! -f "$kBuild/build.ninja" ] || [ "$(cat "$kBuild/.configure-args" 2>/dev/null)" != "$args" ]; then
    rm -f "$kBuild/.configure-args"
    # shellcheck disable=SC2086 # separate words
    cmake -S "$kRoot/tests/fuzz" -B "$kBuild" -G Ninja $args >/dev/null
    echo "$args" >"$kBuild/.configure-args"
  fi
}

Targets() {
  local source
  for source in "$kRoot"/tests/fuzz/*_fuzz.cpp; do
    [ -f "$source" ] && basename "$source" .cpp
  done
}

# The family a target belongs to: the name up to its first underscore (ini_draw_fuzz: ini).
Family() {  # name
  echo "${1%%_*}"
}

# Libfuzzer's options shared by both modes: a slow or huge input is a finding too.
FuzzOptions() {  # name
  local options="-timeout=20 -rss_limit_mb=2560 -artifact_prefix=$kBuild/artifacts/$1/ -print_final_stats=1"
  [ "$(Family "$1")" = ini ] && options+=" -dict=$kBuild/ini.dict"
  # The parser's cost grows with the input and it needs no whole skin to go deep: inputs up to 4 KB (the real
  # skin still seeds it, cut there). The drawing target loads and draws a whole skin per input, whose reading
  # is most of its time: up to 8 KB (dozens of elements; the real skin's 28 KB cut there) keeps it above 1,000
  # executions per second.
  [ "$1" = ini_fuzz ] && options+=" -max_len=4096"
  [ "$1" = ini_draw_fuzz ] && options+=" -max_len=8192"
  echo "$options"
}

# Seed folders: the family's own, and for the skin reader a folder holding the real skin definition.
Seeds() {  # name
  echo "$kRoot/tests/fuzz/corpus/$(Family "$1")"
  if [ "$(Family "$1")" = ini ]; then
    mkdir -p "$kBuild/seeds/ini"
    cp "$kSkinIni" "$kBuild/seeds/ini/SKIN.INI"
    echo "$kBuild/seeds/ini"
  fi
}

# Every seed once (a regression check), then fuzzing from the seeds and what earlier runs found.
FuzzTarget() {  # name seconds runs
  local name=$1 seeds
  seeds=$(Seeds "$name")
  mkdir -p "$kBuild/corpus/$name" "$kBuild/artifacts/$name" $seeds
  # shellcheck disable=SC2046,SC2086 # options and seed folders are separate words
  "$kBuild/$name" $(FuzzOptions "$name") -runs=0 $seeds &&
    "$kBuild/$name" $(FuzzOptions "$name") -max_total_time="$2" -runs="$3" "$kBuild/corpus/$name" $seeds
}

# One line per target from its log: executions, executions per second, the last coverage figures, and the
# findings kept so far.
Report() {  # name log
  local execs rate cov findings
  execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$2" | tail -n 1)
  rate=$(sed -nE 's/^stat::average_exec_per_sec: *([0-9]+).*/\1/p' "$2" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$2" | tail -n 1)
  findings=$(find "$kBuild/artifacts/$1" -type f 2>/dev/null | wc -l)
  echo "fuzz $1: ${execs:-0} executions, ${rate:-?} executions/s, ${cov:-cov: ?}, $findings findings in build/fuzz/artifacts/$1/"
}

Main() {
  local mode=${1:-run}
  local seconds=${2:-} runs
  case $mode in
    run) seconds=${seconds:-${FUZZ_SECONDS:-900}} runs=$FUZZ_RUNS ;;
    replay) seconds=${seconds:-10} runs=-1 ;;
    *) echo "usage: fuzz.sh run|replay [SECONDS]" >&2; exit 2 ;;
  esac
  local targets
  targets=$(Targets)
  if [ -z "$targets" ]; then
    echo "fuzz: no tests/fuzz/*_fuzz.cpp"
    echo "fuzz: 0 passed, 0 failed"
    return 0
  fi
  mkdir -p "$kBuild"
  if ! BuildJpeg; then
    echo "fuzz: 0 passed, $(echo "$targets" | wc -l) failed"
    return 1
  fi
  WriteIniDictionary
  Configure
  if ! ninja -C "$kBuild" -j "$JOBS"; then
    echo "fuzz: building the fuzz targets failed"
    echo "fuzz: 0 passed, $(echo "$targets" | wc -l) failed"
    return 1
  fi
  mkdir -p "$kLogs"
  local name passed=0 failed=0
  for name in $targets; do
    local log="$kLogs/fuzz-$name.log"
    echo "== fuzz $name ($mode, at most ${seconds}s$([ "$runs" -gt 0 ] && echo " or $runs executions"))"
    if FuzzTarget "$name" "$seconds" "$runs" >"$log" 2>&1; then
      passed=$((passed + 1))
      Report "$name" "$log"
      echo "fuzz $name: passed"
    else
      failed=$((failed + 1))
      tail -n 60 "$log"
      Report "$name" "$log"
      echo "fuzz $name: FAILED (full output in $log; inputs in $kBuild/artifacts/$name/)"
    fi
  done
  echo "fuzz: $passed passed, $failed failed"
  [ "$failed" = 0 ]
}

Main "$@"
