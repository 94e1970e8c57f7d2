#!/bin/sh
# small-volume.sh mount|unmount DIR: a 1 MiB tmpfs at DIR, so that a test can fill a disk.
# Mounting needs root; without it the disk-full test skips, so this never fails the run.
set -u
dir=$2

unmount() {
  mountpoint -q "$dir" || return 0
  # Wine's server may still hold a handle in it: then detach now and free it later.
  umount "$dir" 2>/dev/null || umount -l "$dir"
}

case $1 in
mount)
  mkdir -p "$dir"
  unmount # left over from an interrupted run
  mount -t tmpfs -o size=1m,mode=0755 installzarnik-small "$dir" 2>/dev/null ||
    echo "No small volume at $dir (mounting needs root): the disk-full test will skip."
  ;;
unmount)
  unmount
  ;;
esac
exit 0
