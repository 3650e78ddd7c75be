#!/usr/bin/env bash
# Installs everything the builds, the Wine runs and the tests need: Debian packages, then libjpeg-turbo
# cross-built as static libraries for both Windows targets. Idempotent: a second run only checks and returns.
# Usage: setup.sh [all|run]. `run` (for `make run`) installs only what building and showing the x86_64 program
# takes: no i686 compiler, test libraries, fuzzing compiler, emulated machine or signing tool, and libjpeg-turbo
# for x86_64 only.
set -euo pipefail

kRoot=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kDeps="$kRoot/build/deps"
# The program only decodes: no arithmetic encoder, and a SIMD dispatcher without the encoder's entries (see
# DecoderOnlySimd), which alone would pull the whole SIMD encoder into the program (its Huffman tables are 98 KB).
# Built with a section per function and per object, so that the program's link drops whatever its decoding never
# reaches; with the C runtime DLL's own formatting (the error manager's message formatting, which the program
# never shows, would otherwise link the C runtime's whole static printf engine); and without the environment
# overrides (JPEGMEM, which the program replaces with its own memory limit anyway, would link a static scanf).
kJpegCFlags="-ffunction-sections -fdata-sections -D__USE_MINGW_ANSI_STDIO=0 -DNO_GETENV"
kJpegOptions=(-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
  -DWITH_ARITH_ENC=OFF)
# Built for size: what runs once per picture (API, markers, master control, memory, errors, module set-up) and
# the inverse DCTs that SIMD replaces or that the program's scales never select. The per-row and per-block code
# (entropy decoding, coefficient control, colour conversion, upsampling, quantisers) keeps the library's -O3.
kJpegColdSources=(jcomapi jdapimin jdapistd jdatasrc jdinput jdmarker jdmaster jddctmgr jerror jmemmgr jmemnobs
  jutils jaricom jidctflt jidctfst jidctint)
kJpegVariant=decoder-simd-4
kTriples=(i686-w64-mingw32 x86_64-w64-mingw32)

# What `make run` needs: the native tool that stores the skin, the x86_64 program, Wine and a virtual display.
kRunPackages=(
  make g++ cmake ninja-build nasm dpkg-dev pkg-config
  g++-mingw-w64-x86-64 libjpeg62-turbo-dev
  wine wine64 fonts-wine fonts-wqy-zenhei
  libxrender1 libxrandr2 libxcursor1 libxi6 libxinerama1 libxcomposite1  # loaded by Wine's X11 driver
  xvfb xauth x11-utils imagemagick
)
# Everything else the builds, tests, benchmarks and signing use.
kMorePackages=(
  g++-mingw-w64-i686
  libjpeg-turbo-progs libgtest-dev googletest
  clang libclang-rt-14-dev
  xdotool x11-apps
  osslsigncode openssl  # signing the shipped programs (scripts/dist.sh) and its tests
  nsis  # the installer builder's welcome page, an anchor of the start-up benchmark
  debootstrap qemu-system-x86 e2fsprogs  # the emulated machine that runs the 32-bit program (scripts/vm32.sh)
)

Log() { printf 'setup: %s\n' "$*" >&2; }

AsRoot() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

MissingPackages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null | grep -q '^install ok installed$' || echo "$pkg"
  done
}

InstallPackages() {  # package...
  local missing
  missing=$(MissingPackages "$@")
  [ -z "$missing" ] && return 0
  Log "installing:" $missing
  # The source entries first, so that one index update serves the packages and libjpeg-turbo's source.
  AddSourceEntries
  AsRoot env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086 # one word per package
  AsRoot env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o Dpkg::Options::=--force-unsafe-io $missing
}

HasSourceEntries() {
  grep -rqsE '^(Types:.*deb-src|deb-src[[:space:]])' /etc/apt/sources.list /etc/apt/sources.list.d/
}

# Debian ships no MinGW build of libjpeg-turbo, so its source package is built here; that needs deb-src
# entries mirroring the system's own binary entries.
AddSourceEntries() {
  HasSourceEntries && return 0
  local deb822=/etc/apt/sources.list.d/debian.sources
  if [ -f "$deb822" ]; then
    sed -E 's/^Types:.*/Types: deb-src/' "$deb822" | AsRoot tee /etc/apt/sources.list.d/setup-deb-src.sources >/dev/null
  else
    grep -hE '^deb[[:space:]]' /etc/apt/sources.list | sed -E 's/^deb/deb-src/' |
      AsRoot tee /etc/apt/sources.list.d/setup-deb-src.list >/dev/null
  fi
  Log "added deb-src entries"
}

JpegSourceDir() {
  find "$kDeps/src" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' 2>/dev/null | sort | tail -n 1
}

FetchJpegSource() {
  [ -n "$(JpegSourceDir)" ] && return 0
  AddSourceEntries
  if ! apt-cache showsrc libjpeg-turbo 2>/dev/null | grep -q '^Package:'; then
    AsRoot apt-get update -q
  fi
  mkdir -p "$kDeps/src"
  Log "fetching Debian's libjpeg-turbo source"
  (cd "$kDeps/src" && apt-get source -q libjpeg-turbo >/dev/null 2>&1) ||
    (cd "$kDeps/src" && apt-get source libjpeg-turbo)
  [ -n "$(JpegSourceDir)" ] || { Log "apt-get source libjpeg-turbo gave no source folder"; exit 1; }
}

# For i686 also without DWARF unwind tables (about 15 KB): nothing unwinds through libjpeg's frames, as its
# errors leave by longjmp, which there follows only the system's exception chain. x86_64 keeps its unwind data,
# which Windows itself reads to walk the stack (its longjmp among others).
JpegCFlags() {  # arch
  if [ "$1" = i686 ]; then echo "$kJpegCFlags -fno-asynchronous-unwind-tables"; else echo "$kJpegCFlags"; fi
}

# Read by libjpeg-turbo's CMake right after its project(): gives the cold sources their size flag.
WriteJpegColdFlags() {  # file
  {
    echo "# Made by scripts/setup.sh: cold sources of libjpeg built for size."
    echo "foreach(name ${kJpegColdSources[*]})"
    echo '  set_source_files_properties(${name}.c PROPERTIES COMPILE_OPTIONS -Os)'
    echo "endforeach()"
  } >"$1"
}

JpegStamp() {
  echo "$(basename "$(JpegSourceDir)") ${kJpegOptions[*]} $(JpegCFlags "$1") ${kJpegColdSources[*]} $kJpegVariant" \
    "$(md5sum "$kRoot/cmake/toolchain-$1.cmake" | cut -d' ' -f1)"
}

# The SIMD dispatcher (simd/<arch>/jsimd.c) answers for the encoder and the decoder alike, so linking it for the
# decoder pulls in every SIMD encoder routine. Its encoder entries (colour conversion to YCbCr, downsampling,
# forward DCT, quantisation, Huffman encoding) become stubs that report no SIMD support: an encoder linked with
# this library still works, on its C code. The original is kept beside it as jsimd.c.orig.
DecoderOnlySimd() {
  local encoder='^jsimd_(can_)?(rgb_ycc|rgb_gray|rgb_ycc_convert|rgb_gray_convert|h2v[12]_downsample|convsamp(_float)?'
  encoder+='|fdct_(islow|ifast|float)|quantize(_float)?|huff_encode_one_block|encode_mcu_AC_(first|refine)_prepare)\('
  local file
  for file in "$(JpegSourceDir)"/simd/i386/jsimd.c "$(JpegSourceDir)"/simd/x86_64/jsimd.c; do
    [ -f "$file.orig" ] || cp "$file" "$file.orig"
    awk -v encoder="$encoder" '
      stub && inBody && /^}/ { if (result != "") print result; print; stub = 0; inBody = 0; next }
      stub && inBody { next }
      stub && /^{/ { print; inBody = 1; next }
      $0 ~ encoder {
        stub = 1
        result = previous ~ /GLOBAL\(void\)/ ? "" : previous ~ /\*/ ? "  return NULL;" : "  return 0;"
      }
      { print; previous = $0 }' "$file.orig" >"$file"
  done
}

BuildJpeg() {
  local triple=$1 arch=${1%%-*}
  local prefix="$kDeps/$triple" work="$kDeps/build-$triple"
  local stamp="$prefix/.stamp"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(JpegStamp "$arch")" ] && [ -f "$prefix/lib/libjpeg.a" ]; then
    return 0
  fi
  Log "building libjpeg-turbo for $triple"
  rm -rf "$work" "$prefix"
  DecoderOnlySimd
  WriteJpegColdFlags "$work.cold.cmake"
  cmake -S "$(JpegSourceDir)" -B "$work" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$kRoot/cmake/toolchain-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${kJpegOptions[@]}" "-DCMAKE_C_FLAGS=$(JpegCFlags "$arch")" -DCMAKE_PROJECT_INCLUDE="$work.cold.cmake" \
    >"$work.log" 2>&1 || { cat "$work.log"; exit 1; }
  # Only the library: the command-line tools and the test programs are never used here.
  ninja -C "$work" -j 2 jpeg-static >>"$work.log" 2>&1 || { tail -n 50 "$work.log"; exit 1; }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/libjpeg.a" "$prefix/lib/"
  cp "$(JpegSourceDir)/jpeglib.h" "$(JpegSourceDir)/jerror.h" "$(JpegSourceDir)/jmorecfg.h" "$work/jconfig.h" \
    "$prefix/include/"
  JpegStamp "$arch" >"$stamp"
}

JpegReady() {
  local triple
  for triple in "${kTriples[@]}"; do
    local arch=${triple%%-*} stamp="$kDeps/$triple/.stamp"
    [ -f "$stamp" ] && [ -f "$kDeps/$triple/lib/libjpeg.a" ] || return 1
    [ "$(cat "$stamp")" = "$(JpegStamp "$arch")" ] || return 1
  done
}

Main() {
  case ${1:-all} in
    all) InstallPackages "${kRunPackages[@]}" "${kMorePackages[@]}" ;;
    run) InstallPackages "${kRunPackages[@]}"; kTriples=(x86_64-w64-mingw32) ;;
    *) Log "unknown set-up '$1' (all or run)"; exit 2 ;;
  esac
  mkdir -p "$kDeps"
  # Two make targets may run this at once; the second waits instead of building the library twice.
  exec 9>"$kDeps/.lock"
  flock 9
  JpegReady && return 0
  FetchJpegSource
  local triple
  for triple in "${kTriples[@]}"; do
    BuildJpeg "$triple"
  done
}

Main "$@"
