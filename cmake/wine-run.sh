#!/bin/sh
# Runs a Windows test executable under wine64 in the prefix that the test run prepared.
#   wine-run.sh [--marked] PROGRAM ARGS...
# --marked: the program writes the file named by INSTALLZARNIK_START_MARKER first of all
# (tests/win32/start_marker.cpp). A run that fails without it never reached the program's code:
# the Wine process ended on its way in. That, and nothing else, is said and tried once more.
: "${WINEPREFIX:?WINEPREFIX must name the test prefix (scripts/test.sh prepares one)}"
export WINEPREFIX WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all,err+winediag}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=d}"
if [ "${1:-}" != --marked ]; then
  exec /usr/lib/wine/wine64 "$@"
fi
shift
marker=$(mktemp "${TMPDIR:-/tmp}/wine-run-started.XXXXXX")
trap 'rm -f "$marker"' EXIT
export INSTALLZARNIK_START_MARKER="Z:$marker"
for attempt in 1 2; do
  rm -f "$marker"
  /usr/lib/wine/wine64 "$@"
  status=$?
  if [ "$status" -eq 0 ] || [ -e "$marker" ]; then
    exit "$status"
  fi
  echo "wine-run.sh: the Wine process ended with status $status before $(basename "$1") ran any code of its own (attempt $attempt)" >&2
done
exit "$status"
