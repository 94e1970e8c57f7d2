#!/bin/bash
# wine_display_test.sh WINE_SESSION: test sessions started at the same moment each get a display
# of their own, and one that ends leaves the others' displays alone.
set -u
work=$(mktemp -d)
pids=()
cleanup() {
  [ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export WINE_ROOT=$work/wine
# shellcheck disable=SC1090
. "$1"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

sessions=4
for i in $(seq "$sessions"); do
  (
    unset DISPLAY
    wine_display_start && echo "$DISPLAY $XVFB_PID" >"$work/display-$i"
  ) &
done
wait
for i in $(seq "$sessions"); do
  read -r display pid <"$work/display-$i" 2>/dev/null || {
    fail "session $i has no display"
    continue
  }
  displays+=("$display")
  pids+=("$pid")
done
[ "$(printf '%s\n' "${displays[@]}" | sort -u | wc -l)" -eq "$sessions" ] ||
  fail "sessions share a display: ${displays[*]}"

answers() { xdpyinfo -display "$1" >/dev/null 2>&1; }
for display in "${displays[@]}"; do
  answers "$display" || fail "display $display does not answer"
done
# The first session ends.
kill "${pids[0]}"
wait "${pids[0]}" 2>/dev/null
for display in "${displays[@]:1}"; do
  answers "$display" || fail "display $display went with the first session's"
done
[ "$failures" -eq 0 ]
