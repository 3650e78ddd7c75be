#!/bin/bash
# First and only process of the emulated 32-bit test machine (installed as /sbin/vm32-init in its image).
# Mounts what Wine and X need and the host's shared folder at /share, starts Xvfb, runs /share/job.sh under
# the time limit given on the kernel command line (vm32.timeout=SECONDS), writes the job's output to
# /share/job.log and then its exit status to /share/job.status, and powers the machine off. The host counts a
# run without job.status as failed, so that file is written last and only here.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root LANG=C.UTF-8
# The one 32-bit prefix, made when the image is built; every job runs in it.
export WINEPREFIX=/opt/wine32 WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

Mount() {  # type source target
  mkdir -p "$3"
  mountpoint -q "$3" || mount -t "$1" "$2" "$3"
}

PowerOff() {
  sync
  mount -o remount,ro / 2>/dev/null
  # There is no init system to ask: power off directly (qemu runs with -no-reboot, so this ends it).
  echo o >/proc/sysrq-trigger
  sleep 10
}

Main() {
  Mount proc proc /proc
  Mount sysfs sys /sys
  Mount devtmpfs dev /dev
  Mount devpts devpts /dev/pts
  Mount tmpfs shm /dev/shm
  Mount tmpfs tmp /tmp
  # No udev here: the shared folder's transport is loaded by hand.
  modprobe -q 9pnet_virtio
  modprobe -q 9p
  mkdir -p /share
  if ! mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 share /share; then
    echo "vm32-init: the shared folder did not mount" >/dev/console
    PowerOff
  fi
  local limit
  limit=$(sed -nE 's/.*vm32\.timeout=([0-9]+).*/\1/p' /proc/cmdline)
  hostname vm32 2>/dev/null

  Xvfb :0 -screen 0 1024x768x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
  local tries
  for tries in $(seq 200); do
    [ -S /tmp/.X11-unix/X0 ] && break
    sleep 0.1
  done
  export DISPLAY=:0

  local status=0
  cd /share || PowerOff
  timeout --kill-after=10 "${limit:-600}" bash /share/job.sh >/share/job.log 2>&1 </dev/null || status=$?
  [ -S /tmp/.X11-unix/X0 ] || echo "vm32-init: Xvfb is not running: $(cat /tmp/xvfb.log)" >>/share/job.log
  echo "$status" >/share/job.status
  PowerOff
}

Main
