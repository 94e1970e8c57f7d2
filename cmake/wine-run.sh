#!/bin/sh
# Runs a Windows test executable under wine64 in the prefix that the test run prepared.
#   wine-run.sh [--marked] PROGRAM ARGS...
# --marked: the program writes the file named by INSTALLZARNIK_START_MARKER first of all
# (tests/win32/start_marker.cpp). A run that fails without it never reached the program's code:
# the Wine process ended on its way in. That, and nothing else, is said and tried once more.
# Wine's loader ends a process whose start fails (a DLL that does not load or initialise)
# silently, in a few milliseconds: Wine's error messages stay on (our test programs cause none
# when they pass), so that the reason is shown. Each such run is also added to
# WINE_START_FAILURE_LOG when it is set, since a retry that passes shows no output.
: "${WINEPREFIX:?WINEPREFIX must name the test prefix (scripts/test.sh prepares one)}"
export WINEPREFIX WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all,err+winediag}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml,winemenubuilder.exe=d}"
wine64="$(dirname "$0")/../scripts/wine64"
if [ "${1:-}" != --marked ]; then
  exec "$wine64" "$@"
fi
shift
export WINEDEBUG="$WINEDEBUG,err+all"
marker=$(mktemp "${TMPDIR:-/tmp}/wine-run-started.XXXXXX")
errors=$(mktemp "${TMPDIR:-/tmp}/wine-run-errors.XXXXXX")
trap 'rm -f "$marker" "$errors"' EXIT
export INSTALLZARNIK_START_MARKER="Z:$marker"
for attempt in 1 2; do
  rm -f "$marker"
  "$wine64" "$@" 2>"$errors"
  status=$?
  cat "$errors" >&2
  if [ "$status" -eq 0 ] || [ -e "$marker" ]; then
    exit "$status"
  fi
  said="wine-run.sh: the Wine process ended with status $status before $(basename "$1") ran any code of its own (attempt $attempt): $*"
  echo "$said" >&2
  if [ -n "${WINE_START_FAILURE_LOG:-}" ]; then
    { echo "$said"; sed 's/^/  /' "$errors"; } >>"$WINE_START_FAILURE_LOG"
  fi
done
exit "$status"
