#!/bin/bash
# wine_run_test.sh WINE_RUN EXIT_WITH NEEDS_ABSENT_LIBRARY
set -u
wine_run=$1 exit_with=$2 needs_absent_library=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WINE_START_FAILURE_LOG=$work/start-failures.log
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# program status | expected status | attempts reported | noted in the log
while IFS='|' read -r what status expected attempts noted; do
  rm -f "$WINE_START_FAILURE_LOG"
  if [ "$what" = absent ]; then
    "$wine_run" --marked "$needs_absent_library" 2>"$work/stderr"
  else
    "$wine_run" --marked "$exit_with" "$status" 2>"$work/stderr"
  fi
  actual=$?
  [ "$actual" -eq "$expected" ] || fail "$what $status: status $actual, expected $expected"
  reported=$(grep -c 'ran any code of its own (attempt' "$work/stderr")
  [ "$reported" -eq "$attempts" ] || fail "$what $status: $reported attempts reported, expected $attempts"
  if [ "$noted" = yes ]; then
    grep -q 'attempt 2' "$WINE_START_FAILURE_LOG" 2>/dev/null || fail "$what: not noted in the log"
    # The loader's reason, which Wine's default debug settings of the tests would hide.
    grep -q 'err:module:import_dll.*wine_run_absent_library' "$WINE_START_FAILURE_LOG" ||
      fail "$what: the log does not name the library"
  elif [ -e "$WINE_START_FAILURE_LOG" ]; then
    fail "$what $status: noted in the log"
  fi
  [ "$failures" -eq 0 ] || cat "$work/stderr" >&2
done <<'CASES'
ran|0|0|0|no
ran|3|3|0|no
absent||53|2|yes
CASES

[ "$failures" -eq 0 ]
