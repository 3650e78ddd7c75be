# The emulated machine that runs the 32-bit program (this kernel cannot execute 32-bit code): its image and
# how it boots. Sourced by scripts/vm32.sh; defines functions only. Building needs root (or sudo).
#
#   Vm32Image          make sure the image exists (built once per machine, about 7 min) and set VM32_IMAGE to
#                      its folder (image.ext4, vmlinuz, initrd.img)
#   Vm32Boot SHARE SECONDS LOG [persist]
#                      boot it with SHARE as the guest's /share; the guest runs SHARE/job.sh and leaves
#                      job.log and job.status there (see scripts/vm32-init.sh). The serial console goes to LOG.
#                      Returns 0 only if the guest wrote job.status in time; the job's own status is in it.
#
# The image is a minimal Debian of this machine's release from its own mirror: the stock kernel (which keeps
# 32-bit support), Xvfb, the CJK font, Wine's glyphs and 32-bit Wine, with one 32-bit prefix made on a first
# boot and given the same settings as the x86_64 prefixes (scripts/wine-env.sh). It is cached in
# /var/cache/setup-launcher-vm32/<key>/, the key being a hash of everything that went into it: this file,
# the guest's init, the package list, the release and the prefix settings. Other keys are removed when a new
# image is built.

_kVm32Root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
_kVm32Cache=${VM32_CACHE:-/var/cache/setup-launcher-vm32}
_kVm32Packages=linux-image-amd64,initramfs-tools,kmod,xvfb,xauth,x11-utils,fonts-wqy-zenhei,fonts-wine
_kVm32WinePackages="wine wine32:i386"
_kVm32PrefixTimeout=1200

# shellcheck source=wine-env.sh
source "$_kVm32Root/scripts/wine-env.sh"

_Vm32Log() { printf 'vm32: %s\n' "$*" >&2; }

_Vm32AsRoot() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

_Vm32Suite() {
  sed -nE 's/^VERSION_CODENAME=//p' /etc/os-release
}

# The first Debian mirror among the system's own binary entries for its release (deb822 or one-line form).
_Vm32Mirror() {
  local suite
  suite=$(_Vm32Suite)
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '
      function flush() { if (deb && hasSuite && uri != "") { print uri; found = 1; exit } deb = 0; hasSuite = 0; uri = "" }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) hasSuite = 1 }
      /^URIs:/ { uri = $2 }
      END { if (!found) flush() }' "$file"
  done
  grep -hsE "^deb[[:space:]]" /etc/apt/sources.list /etc/apt/sources.list.d/*.list |
    sed -E 's/\[[^]]*\]//' | awk -v suite="$suite" '$3 == suite { print $2 }'
}

# The prefix's registry settings, in the form regedit reads: UTF-16 with a byte-order mark.
_Vm32SettingsFile() {  # path
  { printf '\xff\xfe'; _WineSettings 96 | iconv -f UTF-8 -t UTF-16LE; } >"$1"
}

# What the image is made of: the functions that build it (not how it is booted later), the guest's init, the
# packages, the release and the prefix settings.
_Vm32Key() {
  {
    declare -f _Vm32BuildRoot _Vm32MakePrefix _Vm32SettingsFile _Vm32Chroot
    cat "$_kVm32Root/scripts/vm32-init.sh"
    echo "$_kVm32Packages $_kVm32WinePackages $(_Vm32Suite)"
    _WineSettings 96
  } | sha256sum | cut -c1-16
}

Vm32Boot() {  # share seconds log [persist]
  local share=$1 seconds=$2 log=$3 persist=${4:-}
  local snapshot=(-snapshot)
  [ "$persist" = persist ] && snapshot=()
  rm -f "$share/job.status" "$share/job.log"
  local status=0
  # -cpu max without SMAP: under emulation SMAP makes 32-bit Wine processes die with kernel faults.
  # panic=1 with -no-reboot turns a guest kernel panic into the end of qemu instead of a hang.
  timeout --kill-after=15 "$seconds" qemu-system-x86_64 \
    -accel tcg,thread=multi -cpu max,-smap -m 2048 -smp 2 \
    -display none -monitor none -serial "file:$log" -no-reboot -nic none \
    -kernel "$VM32_IMAGE/vmlinuz" -initrd "$VM32_IMAGE/initrd.img" \
    -append "root=/dev/vda rw console=ttyS0 init=/sbin/vm32-init panic=1 quiet mitigations=off vm32.timeout=$((seconds - 60))" \
    -drive "file=$VM32_IMAGE/image.ext4,if=virtio,format=raw,cache=unsafe" \
    -virtfs "local,path=$share,mount_tag=share,security_model=none" \
    "${snapshot[@]}" </dev/null || status=$?
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    _Vm32Log "the guest did not finish within $seconds s (stopped)"
    return 1
  fi
  if [ "$status" != 0 ]; then
    _Vm32Log "qemu failed with exit status $status"
    return 1
  fi
  # qemu ends with 0 however the guest ended: only the result file tells an orderly end.
  if grep -qE 'Kernel panic|BUG:|Oops' "$log" 2>/dev/null; then
    _Vm32Log "the guest kernel failed: $(grep -m1 -E 'Kernel panic|BUG:|Oops' "$log")"
    return 1
  fi
  if ! grep -qxE '[0-9]+' "$share/job.status" 2>/dev/null; then
    _Vm32Log "the guest wrote no result (no job.status); its console is in $log"
    return 1
  fi
  return 0
}

_Vm32Chroot() {  # root command...
  local root=$1
  shift
  _Vm32AsRoot chroot "$root" /usr/bin/env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"
}

_Vm32BuildRoot() {  # work
  local work=$1 root=$1/root mirror suite
  suite=$(_Vm32Suite)
  mirror=$(_Vm32Mirror | head -n 1)
  [ -n "$mirror" ] || { _Vm32Log "no Debian mirror for $suite in /etc/apt/sources*"; return 1; }
  _Vm32Log "debootstrap $suite from $mirror (about 5 min)"
  _Vm32AsRoot debootstrap --variant=minbase --include="$_kVm32Packages" "$suite" "$root" "$mirror" \
    >"$work/debootstrap.log" 2>&1 || { tail -n 30 "$work/debootstrap.log" >&2; return 1; }
  _Vm32Log "installing 32-bit Wine in the image"
  _Vm32AsRoot mount -t proc proc "$root/proc"
  local status=0
  {
    _Vm32Chroot "$root" dpkg --add-architecture i386 &&
      _Vm32Chroot "$root" apt-get update -q &&
      # shellcheck disable=SC2086 # one word per package
      _Vm32Chroot "$root" apt-get install -y -q --no-install-recommends $_kVm32WinePackages &&
      _Vm32Chroot "$root" apt-get clean
  } >"$work/wine-install.log" 2>&1 || status=$?
  _Vm32AsRoot umount "$root/proc"
  [ "$status" = 0 ] || { tail -n 30 "$work/wine-install.log" >&2; return 1; }
  _Vm32AsRoot install -m 0755 "$_kVm32Root/scripts/vm32-init.sh" "$root/sbin/vm32-init"
  local kernel initrd
  kernel=$(find "$root/boot" -maxdepth 1 -name 'vmlinuz-*' | sort | tail -n 1)
  initrd=$(find "$root/boot" -maxdepth 1 -name 'initrd.img-*' | sort | tail -n 1)
  if [ -z "$initrd" ] && [ -n "$kernel" ]; then
    _Vm32Chroot "$root" update-initramfs -c -k "${kernel##*/vmlinuz-}" >>"$work/wine-install.log" 2>&1
    initrd=$(find "$root/boot" -maxdepth 1 -name 'initrd.img-*' | sort | tail -n 1)
  fi
  [ -n "$kernel" ] && [ -n "$initrd" ] || { _Vm32Log "the image has no kernel or initrd"; return 1; }
  _Vm32AsRoot cp "$kernel" "$work/vmlinuz"
  _Vm32AsRoot cp "$initrd" "$work/initrd.img"
  _Vm32AsRoot mke2fs -q -t ext4 -L vm32 -d "$root" "$work/image.ext4" 6G >>"$work/wine-install.log" 2>&1
  _Vm32AsRoot rm -rf "$root"
}

# A first boot that keeps its changes: the 32-bit prefix (about 2 min under emulation) and its settings.
_Vm32MakePrefix() {  # work
  local work=$1 share=$1/share
  mkdir -p "$share"
  _Vm32SettingsFile "$share/settings.reg"
  cat >"$share/job.sh" <<'EOF'
set -x
wine wineboot -i
wineserver -w
wine regedit /S 'Z:\share\settings.reg'
wineserver -w
grep -q '"Default"="1024x768"' "$WINEPREFIX/user.reg"
EOF
  _Vm32Log "making the 32-bit Wine prefix in the image (about 2-3 min)"
  VM32_IMAGE=$work Vm32Boot "$share" "$_kVm32PrefixTimeout" "$work/prefix-console.log" persist || return 1
  if [ "$(cat "$share/job.status")" != 0 ]; then
    _Vm32Log "making the prefix failed:"
    tail -n 30 "$share/job.log" >&2
    return 1
  fi
  rm -rf "$share"
}

Vm32Image() {
  local key
  key=$(_Vm32Key)
  VM32_IMAGE=$_kVm32Cache/$key
  [ -f "$VM32_IMAGE/ready" ] && return 0
  _Vm32AsRoot mkdir -p "$_kVm32Cache"
  (
    # Several work trees may ask at once: one builds, the others wait for it.
    flock 8
    [ -f "$VM32_IMAGE/ready" ] && exit 0
    local start work=$_kVm32Cache/building-$key
    start=$(date +%s)
    _Vm32Log "building the image $VM32_IMAGE (about 7 min, once per machine)"
    _Vm32AsRoot rm -rf "$work"
    _Vm32AsRoot mkdir -p "$work"
    _Vm32BuildRoot "$work" && _Vm32MakePrefix "$work" || { _Vm32Log "building the image failed (logs in $work)"; exit 1; }
    local old
    for old in "$_kVm32Cache"/*/; do
      old=${old%/}
      [ "$old" != "$work" ] && [ "$old" != "$VM32_IMAGE" ] && _Vm32AsRoot rm -rf "$old"
    done
    _Vm32AsRoot rm -rf "$VM32_IMAGE"
    _Vm32AsRoot mv "$work" "$VM32_IMAGE"
    touch "$VM32_IMAGE/ready"
    _Vm32Log "image ready after $(($(date +%s) - start)) s"
  ) 8>"$_kVm32Cache/.lock"
}
