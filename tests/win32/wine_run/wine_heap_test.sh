#!/bin/bash
# wine_heap_test.sh WINE_RUN EXIT_WITH
set -u
wine_run=$1 exit_with=$2

# The kernel leaves the Wine process's heap right after the loader's image, not at random in the
# gigabyte above it, where it can take the address of Wine's shared user data.
"$wine_run" --marked "$exit_with" 0 5000 2>/dev/null &
runner=$!
heap="" image_end=""
for _ in $(seq 50); do
  sleep 0.1
  wine_process=$(pgrep -P "$runner") || continue
  maps=$(cat "/proc/$wine_process/maps" 2>/dev/null) || continue
  heap=$(awk '/\[heap\]/ { split($1, range, "-"); print range[1]; exit }' <<<"$maps")
  image_end=$(awk '$6 ~ /\/wine64$/ { split($1, range, "-"); end = range[2] } END { print end }' <<<"$maps")
  [ -n "$heap" ] && [ -n "$image_end" ] && break
done
wait "$runner"
if [ -z "$heap" ] || [ "$heap" != "$image_end" ]; then
  echo "FAIL: the Wine process's heap starts at ${heap:-?}, not right after the loader's image at ${image_end:-?}" >&2
  exit 1
fi
